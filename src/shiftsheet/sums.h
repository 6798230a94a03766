#ifndef SHIFTSUM_SHIFTSHEET_SUMS_H_
#define SHIFTSUM_SHIFTSHEET_SUMS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "shiftsheet/faults.h"
#include "shiftsheet/options.h"
#include "shiftsheet/print.h"
#include "shiftsheet/sheet.h"

// A group of entries under --by: its name and the sum of its entries.
struct Group {
  std::string name;
  std::int64_t minutes = 0;  // kept within 32 bits
};

// The sums of a run. Sums are 64 bits wide, and each is checked to stay within 32.
struct Sums {
  std::int64_t exact = 0;     // the sum of the entries as read
  bool ok = true;             // false once a sum has left 32 bits
  std::int64_t total = 0;     // the sum of the lines as printed: rounded where --round asks
  std::int64_t carried = 0;   // the balance carried over the lines, with --target-each
  std::vector<Group> groups;  // with --by, in the order first seen
  std::unordered_map<std::string, std::size_t> places;  // where each group's name is in groups
  std::size_t recent = 0;                               // the group last added to
  std::string key;    // the group of the entry last added, or the name of an entry unlabelled
  std::string dated;  // the label that key was read from, under --by day, week or month
};

// Adds entry to sums; true where that makes row, an entry's line to print. A fault found, no
// date under --by day, say, is named in faults, and from then on no row is made.
bool add_entry(Sums& sums, const Options& options, const Entry& entry, Row& row, Faults& faults);

// The line of group, its time added to the total; false, the fault named, where a sum would
// leave 32 bits.
bool group_row(Sums& sums, const Options& options, const Group& group, Row& row, Faults& faults);

// The rows that end the report: the total, then the targets and the balance, where asked;
// false, the fault named, where the balance would leave 32 bits.
bool end_rows(const Sums& sums, const Options& options, std::vector<Row>& rows, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_SUMS_H_
