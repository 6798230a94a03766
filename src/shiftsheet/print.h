#ifndef SHIFTSUM_SHIFTSHEET_PRINT_H_
#define SHIFTSUM_SHIFTSHEET_PRINT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shiftsheet/faults.h"
#include "shiftsheet/options.h"

// What a row of a report is: a line, an entry's or a group's, or one of the rows that end it.
enum class RowKind { kEntry, kGroup, kTotal, kTargetEach, kTarget, kBalance };

// A time of a row: minutes, a step from the running sum before. --decimal shows the step
// between the sums rounded, so that the steps shown add up to the sum shown.
struct Figure {
  bool given = false;
  std::int64_t minutes = 0;
  std::int64_t before = 0;
};

// A row's times, as CSV and JSON name them; the last three with --round or --target-each.
enum Column : std::size_t { kTimeColumn, kExactColumn, kBalanceColumn, kCarriedColumn, kColumns };

// A row of a report, as the sums make it. A line's name is valid until the next row is made.
struct Row {
  RowKind kind = RowKind::kEntry;
  std::string_view name;
  std::array<Figure, kColumns> figures{};
};

// A report being printed. Its lines wait for the end, first in memory, then, once they are
// many, in a temporary file, so that memory stays the same however many entries there are.
struct Printer {
  Format format = Format::kText;
  bool decimal = false;        // times in hundredths of an hour
  bool spills = false;         // the lines are entries (--each), which may go to a file
  std::size_t lines = 0;       // how many lines wait
  std::string held;            // lines not yet moved to the spill file
  std::FILE* spill = nullptr;  // the spill file, once made
  bool spill_tried = false;    // a spill file was asked for, made or not
};

// Keeps row, a line, for the report; a spill file that cannot be written is named in faults.
void print_line(Printer& printer, const Row& row, Faults& faults);

// Prints the report to standard output: the lines kept, then ends, the total and the targets;
// false, the fault named in faults, where the lines cannot be read back.
bool print_report(Printer& printer, const std::vector<Row>& ends, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_PRINT_H_
