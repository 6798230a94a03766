#ifndef SHIFTSUM_SHIFTSHEET_READINGS_H_
#define SHIFTSUM_SHIFTSHEET_READINGS_H_

#include <string>

#include "shiftsheet/fault.h"

// The readings that the words of a fault name, where what was written could be meant two ways
// or more: a number, decimal hours, words of time, an end before its start, a date with slashes.

// Readings of a number with no colon and no unit, as 45, 930 or 4.25.
std::string describe_number(const Fault& fault);

// The last word of a label, a number that no term follows: one from 1 to 31 may be a day of
// the month, as in "Mon 21", which no fix may turn into hours unsaid.
std::string describe_label_number(const Fault& fault);

// Decimal hours of a fraction other than a tenth or a quarter, as 7.33h: its minutes, if any,
// and its hours and minutes.
std::string describe_decimal(const Fault& fault);

// Words that are no term. Those that tell how long are shown as a term: after a term, taken
// off where they say so and either way where they do not; after an operator, whose sign is there.
std::string describe_words(const Fault& fault);

// An interval that ends before it starts: its end after noon, the next day, or a break.
std::string describe_ends_before(const Fault& fault);

// A date with slashes that could be read month first or day first, or that is none.
std::string describe_slashes(const Fault& fault);

#endif  // SHIFTSUM_SHIFTSHEET_READINGS_H_
