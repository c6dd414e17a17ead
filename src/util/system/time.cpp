/*
 * Converts between time_t and a broken-down local timeRecord, parses two English date forms and
 * formats a record as fixed texts. Parsing clears the record, then reads it token by token: skip
 * passes blanks, strchr or strpbrk finds the token end, atoi turns numbers and monthOf turns full
 * month names. The formatters join zero-padded pieces from num with table month names and hand the
 * text to result as a new tagged allocation.
 */
#include "util/system/time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/memory/mem.h"
#include "util/text/str.h"

const char* const timeMonthName[13] = {"",     "January", "February",  "March",   "April",
                                       "May",  "June",    "July",      "August",  "September",
                                       "October", "November", "December"};
const char* const timeMonthShort[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

time_t timeCurrent() { return std::time(nullptr); }

void timeFromTimeT(time_t seconds, timeRecord* t) {
  if (!t) return;
  struct tm tm {};
  localtime_r(&seconds, &tm);
  // struct tm counts years from 1900 and months from 0, while the record holds full years and
  // months 1 to 12.
  t->year = tm.tm_year + 1900;
  t->month = tm.tm_mon + 1;
  t->day = tm.tm_mday;
  t->hour = tm.tm_hour;
  t->minute = tm.tm_min;
  t->second = tm.tm_sec;
}

void timeNow(timeRecord* t) { timeFromTimeT(timeCurrent(), t); }

void timeToTimeT(const timeRecord* t, time_t* seconds) {
  if (!t || !seconds) return;
  struct tm tm {};
  tm.tm_year = t->year - 1900;
  tm.tm_mon = t->month - 1;
  tm.tm_mday = t->day;
  tm.tm_hour = t->hour;
  tm.tm_min = t->minute;
  tm.tm_sec = t->second;
  // -1 lets mktime decide whether daylight saving applies. mktime also normalises out-of-range
  // fields, so day 32 of month 1 gives 1 February.
  tm.tm_isdst = -1;
  *seconds = std::mktime(&tm);
}

namespace {

// The NUL test must come first: strchr also finds the terminator of set, so without it the loop
// would run past the end of the text.
const char* skip(const char* p, const char* set) {
  while (*p && std::strchr(set, *p)) ++p;
  return p;
}

// The month (1 to 12) whose full name equals the word ignoring case, or 0.
int monthOf(const std::string& word) {
  for (int m = 1; m <= 12; ++m) {
    if (strICmp(word.c_str(), timeMonthName[m]) == 0) return m;
  }
  return 0;
}

// Zeroes every field, so a failed parse leaves an all-zero record.
void clear(timeRecord* t) {
  if (t) *t = timeRecord{};
}

}  // namespace

// Day-first form. For "12 March 2007" the day ends at the first space and the month name at the
// next one, and the year is the atoi of the rest, giving 2007/3/12. A missing space, a zero day,
// an unknown month or a zero year returns 1.
int timeParseDMY(const char* text, timeRecord* t) {
  clear(t);
  if (!text || !t) return 1;
  const char* p = skip(text, " \t");
  const char* end = std::strchr(p, ' ');
  if (!end) return 1;
  int day = std::atoi(std::string(p, end).c_str());
  if (day == 0) return 1;
  p = skip(end, " \t");
  end = std::strchr(p, ' ');
  if (!end) return 1;
  int month = monthOf(std::string(p, end));
  if (month == 0) return 1;
  int year = std::atoi(skip(end, " \t"));
  if (year == 0) return 1;
  t->year = year;
  t->month = month;
  t->day = day;
  return 0;
}

// Month-first form. The month ends at the first blank or digit, so "March12, 2007" also parses;
// the day ends at a comma or blank.
int timeParseMDY(const char* text, timeRecord* t) {
  clear(t);
  if (!text || !t) return 1;
  const char* p = skip(text, " \t");
  const char* end = std::strpbrk(p, " \t0123456789");
  if (!end) return 1;
  int month = monthOf(std::string(p, end));
  if (month == 0) return 1;
  p = skip(end, " \t");
  end = std::strpbrk(p, ", \t");
  if (!end) return 1;
  int day = std::atoi(std::string(p, end).c_str());
  if (day == 0) return 1;
  int year = std::atoi(skip(end, ", \t"));
  if (year == 0) return 1;
  t->year = year;
  t->month = month;
  t->day = day;
  return 0;
}

// Each attempt clears the record first, so after a failure it is all zero.
int timeParse(const char* text, timeRecord* t) {
  if (timeParseDMY(text, t) == 0) return 0;
  return timeParseMDY(text, t);
}

namespace {

std::string num(const char* format, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned long>(value));
  return buf;
}

// Month names for out-of-range months are empty rather than read out of the
// tables' bounds.
const char* monthName(int m, const char* const* table) { return m >= 1 && m <= 12 ? table[m] : ""; }

char* result(const std::string& s, const char* tag) { return memString(s.c_str(), tag); }

}  // namespace

char* timeStrFixed1(const timeRecord* t) {
  if (!t) return nullptr;
  return result(num("%02lu", t->day) + " " + monthName(t->month, timeMonthName) + " " +
                    num("%0lu", t->year),
                "timeStrFixed1");
}

char* timeStrFixed2(const timeRecord* t) {
  if (!t) return nullptr;
  return result(std::string(monthName(t->month, timeMonthName)) + " " + num("%02lu", t->day) +
                    ", " + num("%04lu", t->year),
                "timeStrFixed2");
}

char* timeStrFixed3(const timeRecord* t) {
  if (!t) return nullptr;
  // %2lu pads a one-digit day with a space, so day 5 gives "Mar  5 2007".
  return result(std::string(monthName(t->month, timeMonthShort)) + " " + num("%2lu", t->day) + " " +
                    num("%04lu", t->year),
                "timeStrFixed3");
}

char* timeStrFixed4(const timeRecord* t) {
  if (!t) return nullptr;
  return result(num("%02lu", t->hour) + ":" + num("%02lu", t->minute) + ":" +
                    num("%02lu", t->second),
                "timeStrFixed4");
}

char* timeStrFixed5(const timeRecord* t) {
  if (!t) return nullptr;
  return result(num("%02lu", t->month) + "/" + num("%02lu", t->day) + "/" + num("%04lu", t->year) +
                    ":" + num("%02lu", t->hour) + ":" + num("%02lu", t->minute),
                "timeStrFixed5");
}
