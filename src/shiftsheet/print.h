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

// A row of a report: a line, an entry's or a group's, or one of the rows that end it.
enum class RowKind { kEntry, kGroup, kTotal, kTargetEach, kTarget, kBalance };

// A time of a row: minutes, a step from a running sum before, which --decimal shows as the
// step between the sums rounded, so that the steps shown add up to the sum shown.
struct Figure {
  bool given = false;
  std::int64_t minutes = 0;
  std::int64_t before = 0;
};

// A row's times; the last three with --round or --target-each.
enum Column : std::size_t { kTimeColumn, kExactColumn, kBalanceColumn, kCarriedColumn, kColumns };

struct Row {
  RowKind kind = RowKind::kEntry;
  std::string_view name;  // a line's, valid until the next row is made
  std::array<Figure, kColumns> figures{};
};

// A report being printed. Its lines wait for the end in memory, and then, past 64 KiB of
// entries, in a temporary file, so that memory stays the same however many there are.
struct Printer {
  Format format = Format::kText;
  bool decimal = false;        // times in hundredths of an hour
  bool spills = false;         // the lines are entries, which may go to a temporary file
  std::string held;            // lines not moved to the spill file
  std::FILE* spill = nullptr;  // the spill file, once made
  bool spill_tried = false;
};

// Keeps row, an entry's or a group's line, for the report; a failed write named in faults.
void print_line(Printer& printer, const Row& row, Faults& faults);

// Prints the report, the lines kept, then rows; false, the fault named, where it cannot be.
bool print_report(Printer& printer, const std::vector<Row>& rows, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_PRINT_H_
