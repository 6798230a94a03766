#ifndef SHIFTSUM_SHIFTSHEET_CSV_H_
#define SHIFTSUM_SHIFTSHEET_CSV_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "shiftsheet/fault.h"
#include "shiftsheet/table.h"

constexpr std::int64_t kMinute = 60;  // seconds
constexpr std::int64_t kHourSeconds = 3600;

// A cell's time, in seconds, as a clock or a duration, and the precision it is written to.
struct Time {
  std::int64_t seconds = 0;
  std::int64_t precision = kMinute;
};

// Cuts text into the table's cells, trimmed, as RFC 4180 quotes them; false where a quoted
// cell runs on past the end of text.
bool split_row(std::string_view text, char separator, Table& table);

// Whether line looks like a header of names, none of them known: parted by tabs or ';' twice
// or more, or by ',' three times or more, with no digit and no name empty.
bool names_columns(std::string_view line);

// Reads the header, line, into the table: its separator, and each column as its name says;
// false where it names no time.
bool read_header(Table& table, std::string_view line);

// Reads cell, trimmed, as a clock where clock, or else as a duration whose bare number is in
// unit ('h', 'd' for decimal hours, or 'm'), into time; false where it is neither.
bool read_time(std::string_view cell, bool clock, char unit, std::string& scratch, Time& time);

// Whether cell is written as a time, a clock with a colon or a duration with its unit, as 0:30,
// 00:30:00 or 30m, and not as a bare number, which could be anything.
bool holds_time(std::string_view cell, std::string& scratch);

// Whether the row read has only empty cells.
bool is_empty_row(const Table& table);

// Whether the table has a column of dates.
bool has_date(const Table& table);

// Whether the row read repeats the header, as where two exports are joined into one file.
bool repeats_header(const Table& table);

// Whether the row read is the writer's total: a cell holds a word of total, in any column, and
// no date, start nor end is filled in, which a row of work has, as "Total refactor" may.
bool is_total_row(const Table& table);

// Whether a cell of the row read holds a word of total where the row has a date and no start
// nor end, which could be the writer's total dated on its last day, or a row of work: into
// column, its column.
bool dated_total(const Table& table, std::size_t& column);

// Whether the row read, of the line text, holds a cell past the header's columns, or a number
// that an unquoted comma parts; into fault, which names the number where one is.
bool cells_fault(const Table& table, std::string_view text, Fault& fault);

// The cell after the last comma that parts a number of a column of time of the row read in
// two, as an unquoted 7,5 does, the cells after it fitting their columns once it is joined;
// 0 where no comma does.
std::size_t split_number(const Table& table);

// Whether the row read gives its duration in a cell.
bool has_duration(const Table& table);

// Copies a cell of tags parted by commas, as "ops, dev", into tag in the order of their bytes,
// so that a set of tags is one group however it is written.
void sort_tags(std::string_view cell, std::string& tag);

// Whether cell is a number alone, as 3,75 or 8.
bool is_bare_number(std::string_view cell);

// Writes heading, a date cell as written, as its ISO date where the table's order reads it,
// and gives that date as 20261207; it stays as written, and 0 is given, where it could be
// either, for the fault of --by day to name both.
std::int64_t settle(const Table& table, std::string& heading);

#endif  // SHIFTSUM_SHIFTSHEET_CSV_H_
