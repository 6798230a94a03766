#ifndef SHIFTSUM_SHIFTSHEET_FORMS_H_
#define SHIFTSUM_SHIFTSHEET_FORMS_H_

#include <cstdint>
#include <string>

#include "shiftsheet/fault.h"

// How the words of faults write times, dates and numbers.

// "H:MM", as a message writes a time; minutes may be below zero.
std::string clock_text(std::int64_t minutes);

// An interval from from to to, as "9:00-17:00", or in parentheses where paren.
std::string interval_text(std::int64_t from, std::int64_t to, bool paren);

// Whether an end at to, an hour from 1 to 11, may be meant after noon: it is after from then.
bool may_be_pm(std::int64_t from, std::int64_t to);

// The interval from one clock to another, as written for it: where the end is not after the
// start, its end in the afternoon, "(5:30 pm)", or the next day.
std::string hours_text(std::int64_t from, std::int64_t to);

// "the time from 9:00 to 17:00, write 9:00-17:00", as hours_text writes it.
std::string time_from(std::int64_t from, std::int64_t to);

// A time of seconds as hours:minutes, and its seconds where there are any: "0:19 and 48 seconds".
std::string seconds_text(std::int64_t seconds);

// A date given as 20261207, as a message writes it: 2026-12-07.
std::string date_text(std::int64_t date);

// A number's whole part and its fraction with mark between: 9:30 for the clock 930.
std::string joined(const FaultNumber& number, const char* mark);

// A number's time as decimal hours, as 9:18 for 9.30 and 7:30 for 7,5; empty where it is no
// whole number of minutes.
std::string decimal_text(const FaultNumber& number);

// A number that words tell, its mark a point, with its unit: 7.5h for "7,5 Std"; or nothing.
std::string amount(const FaultNumber& number, char unit);

#endif  // SHIFTSUM_SHIFTSHEET_FORMS_H_
