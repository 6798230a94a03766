#ifndef SHIFTSUM_SHIFTSHEET_TABLE_H_
#define SHIFTSUM_SHIFTSHEET_TABLE_H_

#include <string_view>

struct Entry;
struct Faults;
struct Sheet;

// A table's columns, as its header names them.
struct Table {};

// Whether line, a file's first, is a table's header: names parted by tabs, ',' or ';', of which
// one names a start, an end or a duration.
bool is_table_header(std::string_view line);

// Reads the next row of sheet, a table, into entry; false at the end of the file. Each fault
// found on the way is named in faults.
bool next_row(Sheet& sheet, Entry& entry, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_TABLE_H_
