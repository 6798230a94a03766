#include "shiftsheet/sums.h"

#include "shiftsheet/dates.h"
#include "shiftsheet/utf8.h"

namespace {

// minutes rounded to a multiple of step, which is 1 or more, the way rounding says.
std::int64_t round_minutes(std::int64_t minutes, std::int64_t step, Rounding rounding)
{
  std::int64_t down = minutes / step * step - (minutes % step < 0 ? step : 0);
  std::int64_t rest = minutes - down;
  bool up = rest > 0 &&
            (rounding == Rounding::kUp || (rounding == Rounding::kNearest && 2 * rest >= step));
  return up ? down + step : down;
}

// Adds a line of exact minutes, rounded where --round asks, to the total and the balance
// carried, and makes its row; the fault of a sum that would leave 32 bits, or none.
FaultKind add_line(Sums& sums, const Options& options, std::int64_t exact, Row& row)
{
  std::int64_t minutes =
      options.round > 0 ? round_minutes(exact, options.round, options.rounding) : exact;
  std::int64_t balance = minutes - to_minutes(options.target_each);
  bool each = options.has_target_each;
  if (!fits_32_bits(minutes))
    return FaultKind::kRoundedRange;
  if (!fits_32_bits(sums.total + minutes))
    return FaultKind::kTotalRange;
  if (each && !fits_32_bits(sums.carried + balance))
    return FaultKind::kCarriedRange;
  row.figures = {Figure{true, minutes, sums.total}, Figure{options.round > 0, exact, 0},
                 Figure{each, balance, sums.carried}, Figure{each, sums.carried + balance, 0}};
  sums.total += minutes;
  sums.carried += balance;
  return FaultKind::kNone;
}

// Into sums.recent, the group of entry's date under --by day, week or month, as date_key reads
// it from its label and its heading; false where it has none, its fault named.
bool date_entry(Sums& sums, Key by, const Entry& entry, Faults& faults)
{
  // Entries of one day mostly come together: their date is read once.
  if (sums.recent != nullptr && !entry.relabelled)
    return true;
  Fault& fault = sums.fault;
  std::int64_t date = 0;
  bool read =
      date_key(by, entry.dated ? std::string_view{} : entry.label, entry.heading, date, fault);
  sums.recent = nullptr;
  if (!read) {
    name_entry_fault(faults, entry.file, entry.line, entry.column, fault);
    fault = Fault{};
    return false;
  }
  // A date is looked up as a number: no name is made but a new group's.
  Group*& group = sums.dates[date];
  if (group == nullptr) {
    group = &sums.groups.emplace_back();
    date_name(by, date, group->name);
  }
  sums.recent = group;
  return true;
}

// Into sums.recent, the group called name, made where there is none.
void name_entry(Sums& sums, std::string_view name)
{
  // Entries of one group mostly come together too: the hash is skipped for them.
  if (sums.recent != nullptr && sums.recent->name == name)
    return;
  auto found = sums.places.find(name);
  if (found != sums.places.end()) {
    sums.recent = found->second;
    return;
  }
  // Its key is a view of its own name: name itself lasts only as long as entry.
  sums.recent = &sums.groups.emplace_back();
  sums.recent->name = name;
  sums.places.emplace(sums.recent->name, sums.recent);
}

// Adds entry's minutes to its group; the fault of a sum that would leave 32 bits, or none.
// An entry with no date under --by day, week or month is a fault, named.
FaultKind add_to_group(Sums& sums, const Options& options, const Entry& entry, Faults& faults)
{
  std::string_view name = entry.file;
  bool dated = options.by == Key::kDay || options.by == Key::kWeek || options.by == Key::kMonth;
  if (options.by == Key::kLabel)
    name = entry.label.empty() ? "(no label)" : std::string_view(entry.label);
  else if (options.by == Key::kTag)
    name = entry.tag.empty() ? "(no tag)" : std::string_view(entry.tag);
  else if (options.by == Key::kProject)
    name = entry.project.empty() ? "(no project)" : std::string_view(entry.project);
  else if (options.by == Key::kClient)
    name = entry.client.empty() ? "(no client)" : std::string_view(entry.client);
  if (dated && !date_entry(sums, options.by, entry, faults))
    return FaultKind::kNone;
  if (!dated)
    name_entry(sums, name);
  if (!fits_32_bits(sums.recent->minutes + entry.minutes))
    return FaultKind::kGroupRange;
  sums.recent->minutes += entry.minutes;
  return FaultKind::kNone;
}

// Adds entry's minutes to the sums, and makes its line where one is printed; the fault of a
// sum that would leave 32 bits, or none.
FaultKind add_minutes(Sums& sums, const Options& options, const Entry& entry, Row& row)
{
  if (!options.each && options.round == 0 && !options.has_target_each) {
    sums.total += entry.minutes;  // a total alone, which is the exact one: no line to make
    return FaultKind::kNone;
  }
  row.kind = RowKind::kEntry;
  row.name = entry.label;
  if (entry.label.empty() && options.each) {
    append_integer(sums.key.assign(entry.file).append(":"), static_cast<std::int64_t>(entry.line));
    row.name = sums.key;
  }
  return add_line(sums, options, entry.minutes, row);
}

}  // namespace

bool add_entry(Sums& sums, const Options& options, const Entry& entry, Row& row, Faults& faults)
{
  if (!sums.ok)
    return false;
  FaultKind leaves = FaultKind::kTotalRange;
  if (fits_32_bits(sums.exact + entry.minutes))
    leaves = options.by != Key::kNone ? add_to_group(sums, options, entry, faults)
                                      : add_minutes(sums, options, entry, row);
  if (leaves == FaultKind::kNone) {
    sums.exact += entry.minutes;
    return options.each && faults.in_lines + faults.others == 0;
  }
  sums.ok = false;
  Fault fault;  // made only here: it is large
  fault.kind = leaves;
  name_entry_fault(faults, entry.file, entry.line, entry.column, fault);
  return false;
}

bool close_sums(Sums& sums, const Options& options, std::vector<Row>& rows, Faults& faults)
{
  FaultKind leaves = FaultKind::kNone;
  for (auto group = sums.groups.begin(); group != sums.groups.end() && leaves == FaultKind::kNone;
       ++group) {
    rows.push_back({RowKind::kGroup, group->name});
    leaves = add_line(sums, options, group->minutes, rows.back());
  }
  std::int64_t target = to_minutes(options.target);
  if (leaves == FaultKind::kNone && options.has_target && !fits_32_bits(sums.total - target))
    leaves = FaultKind::kBalanceRange;
  if (leaves != FaultKind::kNone) {
    name_run_fault(faults, leaves, {}, {});
    return false;
  }
  rows.push_back({RowKind::kTotal, "", {Figure{true, sums.total, 0}}});
  rows.back().figures[kExactColumn] = {options.round > 0, sums.exact, 0};
  if (options.has_target_each)
    rows.push_back({RowKind::kTargetEach, "", {Figure{true, to_minutes(options.target_each), 0}}});
  if (options.has_target) {
    rows.push_back({RowKind::kTarget, "", {Figure{true, target, 0}}});
    rows.push_back({RowKind::kBalance, "", {Figure{true, sums.total - target, 0}}});
  }
  return true;
}
