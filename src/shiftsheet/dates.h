#ifndef SHIFTSUM_SHIFTSHEET_DATES_H_
#define SHIFTSUM_SHIFTSHEET_DATES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "shiftsheet/fault.h"
#include "shiftsheet/options.h"

// Into key, the day, ISO week or month under by, as 20261207, 202650 or 202612, of label's one
// date, or of a day and month it names with no year, in the year of heading's date nearest it,
// or else of heading's date; false, the fault, which is written only then.
bool date_key(Key by, std::string_view label, std::string_view heading, std::int64_t& key,
              Fault& fault);

// Into name, the name of key, a group of dates under by: 2026-12-07, 2026-W50 or 2026-12.
void date_name(Key by, std::int64_t key, std::string& name);

// The one full date of text, a line with no term, where no other word of it holds a digit, as
// "## 2026-12-14" or "Montag, 14.12.2026"; empty where there is none.
std::string_view heading_date(std::string_view text);

// Into day, the day number of the date at text[at], written 2026-12-07 or 2026/12/07, where
// it is one; where it ends, or 0 where there is none.
std::size_t read_day(std::string_view text, std::size_t at, std::int64_t& day);

// Into day_first and month_first, the readings of text, a table's date cell, as 20261207:
// ISO and D.M.YYYY have one, the same in both, and D/M/YYYY two; 0 where a reading is no date.
// False where text is not written as a date.
bool cell_dates(std::string_view text, std::int64_t& day_first, std::int64_t& month_first);

// The days from 0001-01-01 to date, a date as 20261207.
std::int64_t day_count(std::int64_t date);

#endif  // SHIFTSUM_SHIFTSHEET_DATES_H_
