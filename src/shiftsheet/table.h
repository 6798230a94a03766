#ifndef SHIFTSUM_SHIFTSHEET_TABLE_H_
#define SHIFTSUM_SHIFTSHEET_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct Entry;
struct Faults;
struct Sheet;

// What a column of a table holds, as its header names it.
enum class Role : std::uint8_t {
  kNone,
  kDate,   // the date of the row, or of its start
  kStart,  // a time of day
  kEnd,
  kEndDate,     // the date of the end, where it may be a later one
  kBreak,       // a time taken off
  kBreakStart,  // the time of day a break starts, as "Lunch out" writes it
  kBreakEnd,
  kDuration,  // the row's time, or a check of it
  kProject,
  kClient,
  kTask,
  kDescription,
  kTags,
  kTimed,  // not known, but its name speaks of time, as "Overtime": a number in it is a fault
};

// A column: its role, and the unit of a bare number in it, 'h' or 'm', or none.
struct TableColumn {
  Role role = Role::kNone;
  char unit = '\0';
};

// A table's columns, as its header names them, and what its rows read so far leave open.
struct Table {
  char separator = ',';
  std::vector<TableColumn> columns;     // empty until the header is read
  std::vector<std::string> names;       // as the header writes them
  std::vector<std::string_view> cells;  // the row read, trimmed and unquoted
  std::deque<std::string> unquoted;     // cells that held doubled quotes, by their place
  std::vector<std::size_t> offsets;     // where each cell begins in the row's text
  std::string row;                      // a row whose quoted cell runs over several lines
  std::string scratch;                  // a cell without its seconds
  std::string date_cell;                // the date cell read last, and its readings
  std::array<std::int64_t, 2> readings = {};
  std::int64_t heading_date = 0;  // the date that the entry's heading is written from
  char order = '\0';              // slash dates: 'd' day first, 'm' month first, or unknown
  std::vector<Entry> held;        // rows whose dates wait for the order, in order
  std::size_t handed = 0;         // the held rows handed on
  std::int64_t since = 0;         // the seconds of the rows since the last total
  bool since_ok = true;
  std::int64_t all = 0;  // the seconds of the rows before the last total, for a total of
                         // totals, which is it and since
  bool all_ok = true;
};

// Whether line, a file's first, is a table's header: names parted by tabs, ',' or ';' that
// name a duration, or a start or an end beside another column that a table may have; or that
// look like a header's, none known, which is then an error that says so.
bool is_table_header(std::string_view line);

// Reads the next row of sheet, a table, into entry; false at the end of the file. Each fault
// found on the way is named in faults.
bool next_row(Sheet& sheet, Entry& entry, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_TABLE_H_
