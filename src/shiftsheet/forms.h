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

// A time of seconds as hours:minutes, and its seconds where there are any: "0:19 and 48 seconds".
std::string seconds_text(std::int64_t seconds);

// A date given as 20261207, as a message writes it: 2026-12-07.
std::string date_text(std::int64_t date);

// A number's whole part and its fraction with mark between: 9:30 for the clock 930.
std::string joined(const FaultNumber& number, const char* mark);

// A number that words tell, its mark a point, with its unit: 7.5h for "7,5 Std"; or nothing.
std::string amount(const FaultNumber& number, char unit);

#endif  // SHIFTSUM_SHIFTSHEET_FORMS_H_
