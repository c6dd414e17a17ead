// Time texts: the system clock, a broken-down local time record and a few
// fixed English text forms, plus parsing of two English date forms
// ("12 March 2007" and "March 12, 2007"). All conversions use local time.
#pragma once

#include <ctime>

struct timeRecord {
  int year;    // full, e.g. 2007
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;
  int second;
};

// Indexed 1 to 12; index 0 is "".
extern const char* const timeMonthName[13];   // "January" ...
extern const char* const timeMonthShort[13];  // "Jan" ...

time_t timeCurrent();
void timeNow(timeRecord* t);
void timeFromTimeT(time_t seconds, timeRecord* t);
// The daylight-saving state is left to the platform.
void timeToTimeT(const timeRecord* t, time_t* seconds);

// 0 when the text is a date in the day-first or the month-first form (only
// full month names, any case), else nonzero. The record is cleared first.
int timeParse(const char* text, timeRecord* t);
int timeParseDMY(const char* text, timeRecord* t);
int timeParseMDY(const char* text, timeRecord* t);

// New tagged texts (for 5 March 2007 09:07:03):
char* timeStrFixed1(const timeRecord* t);  // "05 March 2007"
char* timeStrFixed2(const timeRecord* t);  // "March 05, 2007"
char* timeStrFixed3(const timeRecord* t);  // "Mar  5 2007"
char* timeStrFixed4(const timeRecord* t);  // "09:07:03"
char* timeStrFixed5(const timeRecord* t);  // "03/05/2007:09:07"
