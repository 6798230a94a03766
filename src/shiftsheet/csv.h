#ifndef SHIFTSUM_SHIFTSHEET_CSV_H_
#define SHIFTSUM_SHIFTSHEET_CSV_H_

#include <string_view>

#include "shiftsheet/table.h"

// Cuts text into the table's cells, trimmed, as RFC 4180 quotes them; false where a quoted
// cell runs on past the end of text.
bool split_row(std::string_view text, char separator, Table& table);

// Reads the header, line, into the table: its separator, and each column as its name says;
// false where it names no time.
bool read_header(Table& table, std::string_view line);

#endif  // SHIFTSUM_SHIFTSHEET_CSV_H_
