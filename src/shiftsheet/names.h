#ifndef SHIFTSUM_SHIFTSHEET_NAMES_H_
#define SHIFTSUM_SHIFTSHEET_NAMES_H_

#include <string_view>

// Whether text, less a point at its end, is name, a word in lower case, in any case.
bool is_name(std::string_view text, std::string_view name);

// The month that text, less a point at its end, names, in any case; 0 where none.
int month_of(std::string_view text);

// The days of the week that word names, whole or as labels shorten it, as "Mon" or "mar", a bit
// each from Monday, 1, to Sunday, 64: "do" may be Thursday or Sunday. 0 where it names none.
int weekdays_of(std::string_view word);

// Whether text, less a point at its end, names a month, whole or as labels shorten it ("Dec",
// "juil."), in any case: a line that ends with one, as "Mon 14 Dec", names a day alone.
bool is_month_name(std::string_view text);

// Whether text, less a point at its end, names a day of the week, whole or in three letters at
// most, as "Mon", "X" or "Mié": a number after it may be a day of the month.
bool is_day_name(std::string_view text);

// Whether text, less a point at its end, names a part of the day or a shift, as "night",
// "mañana" or "Schicht", after which bare hours are times.
bool is_day_part(std::string_view text);

// Whether label names two days of the week or more, parted by a blank, a comma, a slash,
// an ampersand or a dash, as "Mon, Tue, Wed" or "Mon-Fri": the time could be each day's.
bool names_days(std::string_view label);

#endif  // SHIFTSUM_SHIFTSHEET_NAMES_H_
