#ifndef SHIFTSUM_SHIFTSHEET_CSV_H_
#define SHIFTSUM_SHIFTSHEET_CSV_H_

#include <cstdint>
#include <string>
#include <string_view>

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

// Reads the header, line, into the table: its separator, and each column as its name says;
// false where it names no time.
bool read_header(Table& table, std::string_view line);

// Reads cell, trimmed, as a clock where clock, or else as a duration whose bare number is in
// unit ('h', 'd' for decimal hours, or 'm'), into time; false where it is neither.
bool read_time(std::string_view cell, bool clock, char unit, std::string& scratch, Time& time);

// Whether cell is written as a time, a clock with a colon or a duration with its unit, as 0:30,
// 00:30:00 or 30m, and not as a bare number, which could be anything.
bool holds_time(std::string_view cell, std::string& scratch);

#endif  // SHIFTSUM_SHIFTSHEET_CSV_H_
