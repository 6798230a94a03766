#ifndef SHIFTSUM_SHIFTSHEET_SUMS_H_
#define SHIFTSUM_SHIFTSHEET_SUMS_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shiftsheet/faults.h"
#include "shiftsheet/options.h"
#include "shiftsheet/print.h"
#include "shiftsheet/sheet.h"

struct Group {
  std::string name;
  std::int64_t minutes = 0;
};

// The sums of a run, each 64 bits wide and checked to stay within 32.
struct Sums {
  std::int64_t exact = 0;    // the sum of the entries as read
  bool ok = true;            // false once a sum has left 32 bits
  std::int64_t total = 0;    // the sum of the lines as printed: rounded where --round asks
  std::int64_t carried = 0;  // the balance carried over the lines, with --target-each
  std::deque<Group> groups;  // with --by, in the order first seen; a deque, so that none moves
  std::unordered_map<std::string_view, Group*> places;  // each group, by its name
  std::unordered_map<std::int64_t, Group*> dates;  // or by its date, with --by day, week or month
  Group* recent = nullptr;                         // the group last added to
  std::string key;  // the name of an entry with no label, with --each
  Fault fault;      // of a date being read: none but while it is named, as it is large to make
};

// Adds entry to sums; true where that makes row, its line to print. A fault is named.
bool add_entry(Sums& sums, const Options& options, const Entry& entry, Row& row, Faults& faults);

// Into rows, the groups' lines, the total, the targets and the balance; false, a fault named.
bool close_sums(Sums& sums, const Options& options, std::vector<Row>& rows, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_SUMS_H_
