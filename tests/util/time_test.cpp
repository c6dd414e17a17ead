/*
 * Checks the date helpers: parsing the day-month-year and month-day-year text forms into a
 * timeRecord, formatting a record into five fixed layouts, and converting between a record and
 * time_t through the clock. Records are written with their fields in the order year, month, day,
 * hour, minute, second.
 */
#include "util/system/time.h"

#include <gtest/gtest.h>

#include <string>

#include "util/fil_tempdir.h"
#include "util/memory/mem.h"

namespace {

TEST(Time, ParsesBothFixedForms) {
  struct Case {
    const char* text;
    int day;
    int month;
    int year;
  } good[] = {
      {"12 march 2007", 12, 3, 2007},
      {"March 12 2007", 12, 3, 2007},
      {"March 12, 2007", 12, 3, 2007},
      {" \t5 DECEMBER   1999", 5, 12, 1999},
      {"january 1,1970", 1, 1, 1970},
      {"May3 2001", 3, 5, 2001},
  };
  for (const Case& c : good) {
    // Pre-set fields show that a successful parse resets hour, minute and second to zero.
    timeRecord t{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(timeParse(c.text, &t), 0) << c.text;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.hour + t.minute + t.second, 0) << c.text;
  }
  // Rejected: abbreviated month, missing year, year or day 0, unknown month, empty text and a bare
  // year.
  const char* bad[] = {"12 Mar 2007", "12 march", "12 march 0", "0 march 2007", "march 0 2007",
                       "Smarch 12 2007", "", "2007"};
  for (const char* text : bad) {
    timeRecord t{9, 9, 9, 9, 9, 9};
    EXPECT_NE(timeParse(text, &t), 0) << text;
    EXPECT_EQ(t.year, 0) << text;  // cleared even on failure
  }
  timeRecord t;
  EXPECT_NE(timeParse(nullptr, &t), 0);
  // timeParseDMY and timeParseMDY each accept only their own order, while timeParse accepts both.
  EXPECT_EQ(timeParseDMY("12 march 2007", &t), 0);
  EXPECT_NE(timeParseDMY("March 12 2007", &t), 0);
  EXPECT_EQ(timeParseMDY("March 12 2007", &t), 0);
  EXPECT_NE(timeParseMDY("12 march 2007", &t), 0);
}

TEST(Time, FormatsTheFixedForms) {
  timeRecord t{2007, 3, 5, 9, 7, 3};
  EXPECT_EQ(take(timeStrFixed1(&t)), "05 March 2007");
  EXPECT_EQ(take(timeStrFixed2(&t)), "March 05, 2007");
  // Fixed3 uses the short month name and pads the day with a space, as in "Mar  5"; Fixed5 gives
  // month/day/year, then hours and minutes without seconds.
  EXPECT_EQ(take(timeStrFixed3(&t)), "Mar  5 2007");
  EXPECT_EQ(take(timeStrFixed4(&t)), "09:07:03");
  EXPECT_EQ(take(timeStrFixed5(&t)), "03/05/2007:09:07");
  timeRecord old{999, 12, 25, 0, 0, 0};
  // Year 999 stays unpadded in Fixed1 but becomes 0999 in Fixed2.
  EXPECT_EQ(take(timeStrFixed1(&old)), "25 December 999");
  EXPECT_EQ(take(timeStrFixed2(&old)), "December 25, 0999");
  timeRecord odd{2007, 13, 1, 0, 0, 0};
  // Month 13 prints no name, leaving two spaces between day and year.
  EXPECT_EQ(take(timeStrFixed1(&odd)), "01  2007");

  // A parsed text formats back to itself.
  timeRecord p;
  // The leading zero of "05" is parsed and written back the same way.
  ASSERT_EQ(timeParse("05 March 2007", &p), 0);
  EXPECT_EQ(take(timeStrFixed1(&p)), "05 March 2007");
}

TEST(Time, ConvertsThroughTheClock) {
  timeRecord t{2007, 3, 5, 9, 7, 3};
  time_t s = 0;
  // The round trip through time_t must return every field unchanged.
  timeToTimeT(&t, &s);
  timeRecord back{};
  timeFromTimeT(s, &back);
  EXPECT_EQ(back.year, 2007);
  EXPECT_EQ(back.month, 3);
  EXPECT_EQ(back.day, 5);
  EXPECT_EQ(back.hour, 9);
  EXPECT_EQ(back.minute, 7);
  EXPECT_EQ(back.second, 3);

  // before is read first, so the whole-second value from timeNow can only be equal or later; 2
  // seconds allows for clock ticks between the calls.
  time_t before = timeCurrent();
  timeRecord now{};
  timeNow(&now);
  time_t nowSeconds = 0;
  timeToTimeT(&now, &nowSeconds);
  EXPECT_LE(before, nowSeconds);
  EXPECT_LE(nowSeconds - before, 2);
}

}  // namespace
