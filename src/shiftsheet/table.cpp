#include "shiftsheet/table.h"

#include <algorithm>
#include <array>
#include <deque>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/csv.h"
#include "shiftsheet/dates.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/reader.h"
#include "shiftsheet/sheet.h"

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// What a row holds, as its cells are read.
struct Row {
  std::string_view text;  // the row's text, for its faults
  bool ok = true;
  bool timed = false;  // its time is read, from its start and end or from a duration
  bool total = false;  // it is the writer's total of the rows above, its time their sum
  bool start = false;
  bool end = false;
  bool night = false;                      // its end date is a later one
  std::int64_t days = 0;                   // from its start's date to its end's
  std::array<std::int64_t, 2> clock = {};  // its start's and end's seconds
  std::array<std::int64_t, 2> dates = {};  // its start's and end's dates, -1 where unsettled
  std::array<std::size_t, 2> at = {};      // their columns
  std::string_view description;
  std::int64_t pause = 0;
  std::size_t pause_column = 0;
  std::size_t length_column = 0;  // the column of its break's length, where it has one
  std::array<std::int64_t, 2> pause_clock = {-1, -1};  // its break's start and end, where given
  std::int64_t seconds = 0;
  std::size_t column = 0;  // its last start or end cell, where its faults of time are named
};

void name_cell_fault(Sheet& sheet, Faults& faults, Row& row, std::size_t column, Fault& fault)
{
  fault.offset = sheet.table.offsets[column];
  fault.other = sheet.table.names[column];
  name_line_fault(faults, sheet.entry.file, sheet.entry.line, row.text, fault);
  row.ok = false;
}

void fail_cell(Sheet& sheet, Faults& faults, Row& row, std::size_t column, FaultKind kind)
{
  Fault fault;
  fault.kind = kind;
  fault.text = sheet.table.cells[column];
  name_cell_fault(sheet, faults, row, column, fault);
}

// Reads a date cell into the row's heading, settling the table's order of slash dates where
// its day is over 12; an unsettled one stays as written.
void read_date_cell(Sheet& sheet, Faults& faults, Row& row, std::size_t column, std::int64_t& date)
{
  Table& table = sheet.table;
  std::string_view cell = table.cells[column];
  // Most rows have the date of the row above, and their end that of their start.
  if (cell != table.date_cell && !cell_dates(cell, table.readings[0], table.readings[1])) {
    table.date_cell.clear();
    return fail_cell(sheet, faults, row, column, FaultKind::kCellDate);
  }
  table.date_cell.assign(cell);
  std::int64_t day_first = table.readings[0];
  std::int64_t month_first = table.readings[1];
  if (table.order == '\0' && (day_first == 0 || month_first == 0) && day_first != month_first)
    table.order = day_first != 0 ? 'd' : 'm';
  date = table.order == 'm' ? month_first : day_first;
  if (day_first != month_first && table.order == '\0')
    date = -1;  // unsettled
  if (date == 0)
    fail_cell(sheet, faults, row, column, FaultKind::kCellDate);
}

// Whether a written figure, time, is seconds to its own precision, as 1.28 hours is 1:17.
bool agrees(std::int64_t seconds, const Time& time)
{
  std::int64_t off = 2 * (seconds - time.seconds);
  return off >= -time.precision && off < time.precision;
}

// Checks a row's written figure in column against its time.
void check_time(Sheet& sheet, Faults& faults, Row& row, std::size_t column, const Time& time)
{
  // A total of the totals above it, as a month's after its weeks', is the sum of all before it.
  if (agrees(row.seconds, time) ||
      (row.total && sheet.table.all_ok && agrees(sheet.table.all + row.seconds, time)))
    return;
  Fault fault;
  fault.kind = row.total ? FaultKind::kTotalDiffers : FaultKind::kRowDisagrees;
  fault.text = sheet.table.cells[column];
  fault.from = row.total ? time.seconds / kMinute : row.seconds;
  fault.to = row.seconds / kMinute;
  name_cell_fault(sheet, faults, row, column, fault);
}

// Reads cell, of column i, a break, into the row. A bare number is minutes, as in text, where
// the header names no unit; 0 is none either way.
void read_break(Sheet& sheet, Faults& faults, Row& row, std::size_t i, std::string_view cell)
{
  Table& table = sheet.table;
  Digits bare = read_digits(cell, 0);
  char unit = table.columns[i].unit;
  bool minutes =
      unit == '\0' && bare.end == cell.size() && (bare.value >= kTenMinutes || bare.value == 0);
  Time time;
  if (unit == '\0' && bare.end == cell.size() && !minutes) {
    Fault fault;
    fault.kind = FaultKind::kBreakNumber;
    fault.text = cell;
    fault.from = bare.value;
    name_cell_fault(sheet, faults, row, i, fault);
  } else if (!read_time(cell, false, minutes ? 'm' : unit, table.scratch, time)) {
    fail_cell(sheet, faults, row, i, FaultKind::kCellDuration);
  }
  row.pause += time.seconds;  // as "Break" and "Lunch" both are
  row.pause_column = i;
  row.length_column = time.seconds > 0 ? i : row.length_column;
}

// Reads cell, of column i, a time of day, into the row: its start or end, or its break's.
void read_clock_cell(Sheet& sheet, Faults& faults, Row& row, std::size_t i, std::string_view cell)
{
  Role role = sheet.table.columns[i].role;
  Time time;
  if (!read_time(cell, true, '\0', sheet.table.scratch, time))
    fail_cell(sheet, faults, row, i, FaultKind::kCellClock);
  if (role == Role::kBreakStart || role == Role::kBreakEnd) {
    row.pause_clock[role == Role::kBreakEnd ? 1 : 0] = time.seconds;
    row.pause_column = i;
    return;
  }
  std::size_t end = role == Role::kEnd ? 1 : 0;
  row.clock[end] = time.seconds;
  (end == 1 ? row.end : row.start) = true;
  row.column = i;
}

// Reads cell, of column i, into the row: a date, a time, or the entry's words as they are.
void read_cell(Sheet& sheet, Faults& faults, Row& row, std::size_t i, std::string_view cell)
{
  Table& table = sheet.table;
  Entry& entry = sheet.entry;
  Role role = table.columns[i].role;
  std::size_t end = role == Role::kEndDate ? 1 : 0;
  if (role == Role::kDate || role == Role::kEndDate) {
    read_date_cell(sheet, faults, row, i, row.dates[end]);
    row.at[end] = i;
    // Written as ISO once for the rows of a day; an unsettled date stays as written.
    if (role == Role::kDate && row.dates[0] < 0)
      entry.heading.assign(cell);
    else if (role == Role::kDate && row.dates[0] != table.heading_date)
      date_name(Key::kDay, row.dates[0], entry.heading);
    table.heading_date = role == Role::kDate ? row.dates[0] : table.heading_date;
  } else if (role == Role::kStart || role == Role::kEnd || role == Role::kBreakStart ||
             role == Role::kBreakEnd) {
    read_clock_cell(sheet, faults, row, i, cell);
  } else if (role == Role::kBreak) {
    read_break(sheet, faults, row, i, cell);
  } else if (role == Role::kProject) {
    entry.project.assign(cell);
  } else if (role == Role::kClient) {
    entry.client.assign(cell);
  } else if (role == Role::kTags) {
    sort_tags(cell, entry.tag);
  } else if (role == Role::kDescription) {
    row.description = cell;
  } else if ((role == Role::kTimed && is_digit(cell[0])) ||
             (role == Role::kNone && is_digit(cell[0]) && holds_time(cell, table.scratch))) {
    // A break under a name not known, as "Intervalo", would be lost without a word.
    fail_cell(sheet, faults, row, i, FaultKind::kUnknownTime);
  }
}

// Reads the row's start date where its end date settled the order of slash dates that the start
// left open, as 13/07/2026 does after 12/07/2026.
void settle_start(Table& table, Row& row, Entry& entry)
{
  if (row.dates[0] >= 0 || table.order == '\0')
    return;
  entry.heading.assign(table.cells[row.at[0]]);
  row.dates[0] = settle(table, entry.heading);
  table.heading_date = row.dates[0];
}

// Reads the cells of a row other than its durations into it, and its dates into the entry's
// heading; an end date other than its start's, which an unsettled order of slash dates could
// read two ways, is a fault.
void read_cells(Sheet& sheet, Faults& faults, Row& row)
{
  Table& table = sheet.table;
  Entry& entry = sheet.entry;
  for (std::size_t i = 0; i < table.cells.size() && i < table.columns.size(); ++i) {
    std::string_view cell = table.cells[i];
    if (!cell.empty() && table.columns[i].role != Role::kDuration)
      read_cell(sheet, faults, row, i, cell);
  }
  Fault fault;
  if (cells_fault(table, row.text, fault)) {
    name_line_fault(faults, sheet.entry.file, sheet.entry.line, row.text, fault);
    row.ok = false;
  }
  settle_start(table, row, entry);
  const std::array<std::int64_t, 2>& dates = row.dates;
  const std::array<std::size_t, 2>& at = row.at;
  if (dates[0] > 0 && dates[1] > 0 && dates[0] != dates[1])
    row.days = day_count(dates[1]) - day_count(dates[0]);
  std::size_t end_date = at[1];
  if (end_date != 0 && (dates[0] < 0 || dates[1] < 0) &&
      table.cells[at[0]] != table.cells[end_date]) {
    // The one of the two that could be read either way is named.
    std::size_t unsettled = dates[1] < 0 ? end_date : at[0];
    Fault fault;
    fault.kind = FaultKind::kSlashDate;
    fault.text = table.cells[unsettled];
    cell_dates(fault.text, fault.to, fault.from);
    name_cell_fault(sheet, faults, row, unsettled, fault);
  }
  row.night = end_date != 0;
  if (sheet.labels) {
    entry.label.assign(entry.project.empty() ? entry.client : entry.project);
    if (!row.description.empty())
      entry.label.append(entry.label.empty() ? "" : ": ").append(row.description);
  }
}

// The fault of hours of two decimals in column i, named as hours and not as decimal hours,
// that are no quarter: "7,30" under "Stunden" may be 7:30 or 7:18; true where it is so.
bool two_readings(Sheet& sheet, Faults& faults, Row& row, std::size_t i)
{
  constexpr std::int64_t kQuarter = 25;
  Token token;
  Token end;
  std::string_view cell = sheet.table.cells[i];
  lex(cell, 0, token);
  lex(cell, token.end, end);
  if (sheet.table.columns[i].unit != 'h' || token.kind != TokenKind::kNumber ||
      end.kind != TokenKind::kEnd || token.fraction != 2 || token.part % kQuarter == 0)
    return false;
  Fault fault;
  fault.kind = FaultKind::kCellDecimal;
  fault.text = cell;
  fault.from = token.hour * kHourSeconds + token.part * kHourSeconds / kHundredths;
  fault.to = token.hour * kHour + token.part;
  name_cell_fault(sheet, faults, row, i, fault);
  return true;
}

// The fault of decimal hours alone in column i that come to seconds, no whole minute.
void fail_seconds(Sheet& sheet, Faults& faults, Row& row, std::size_t i, std::int64_t seconds)
{
  Fault fault;
  fault.kind = FaultKind::kCellSeconds;
  fault.text = sheet.table.cells[i];
  fault.from = seconds;
  name_cell_fault(sheet, faults, row, i, fault);
}

// Works out a row's time from its start and end less its break. An end before its start is
// the next day's with --overnight, or where the row gives its duration, which is then checked
// against that night's time as any other.
void time_row(const Sheet& sheet, Row& row)
{
  row.seconds = row.days * kDaySeconds + row.clock[1] - row.clock[0];
  if (row.seconds < 0 && !row.night && (sheet.overnight || has_duration(sheet.table)))
    row.seconds += kDaySeconds;
  row.timed = row.seconds > 0;
  row.seconds -= row.pause;
}

// The fault of a row with no time: an end not after its start, or a start, an end or both
// missing with no duration.
void fail_time(Sheet& sheet, Faults& faults, Row& row)
{
  Fault fault;
  fault.kind = FaultKind::kRowEndsBefore;
  fault.from = row.clock[0] / kMinute;
  fault.to = row.clock[1] / kMinute;
  fault.overnight = row.night;
  if (!row.start || !row.end) {
    fault.kind = FaultKind::kRowNoTime;
    fault.from = row.start ? 1 : 0;
    fault.to = row.end ? 1 : 0;
  }
  name_cell_fault(sheet, faults, row, row.column, fault);
}

// Reads the duration in column i: the row's time where it has none yet, or else a check of it;
// false, with the fault, where it is no time, or no time that can be taken.
bool read_duration(Sheet& sheet, Faults& faults, Row& row, std::size_t i)
{
  Table& table = sheet.table;
  std::string_view cell = table.cells[i];
  Time time;
  if (two_readings(sheet, faults, row, i))
    return false;
  if (!read_time(cell, false, table.columns[i].unit, table.scratch, time)) {
    fail_cell(sheet, faults, row, i,
              table.columns[i].unit == '\0' && is_bare_number(cell) ? FaultKind::kCellNoUnit
                                                                    : FaultKind::kCellDuration);
    return false;
  }
  if (!row.timed && time.seconds % kMinute != 0 && time.precision > 1) {
    fail_seconds(sheet, faults, row, i, time.seconds);
    return false;
  }
  if (row.timed)
    check_time(sheet, faults, row, i, time);
  row.seconds = row.timed ? row.seconds : time.seconds;
  row.timed = true;
  return true;
}

// Takes the break between a row's cells of a break's start and end, where it has them, off
// its time; false, with the fault, where it has one and not the other, or its end is not after
// its start.
bool take_break_clocks(Sheet& sheet, Faults& faults, Row& row)
{
  const std::array<std::int64_t, 2>& clock = row.pause_clock;
  if (clock[0] < 0 && clock[1] < 0)
    return true;
  Fault fault;
  if (clock[0] >= 0 && clock[1] > clock[0] && row.length_column != 0) {
    // "Lunch Out", "Lunch In" and "Lunch (min)" may all tell of one lunch.
    fault.kind = FaultKind::kBreakTwice;
    fault.from = clock[0] / kMinute;
    fault.to = clock[1] / kMinute;
    fault.text = sheet.table.cells[row.length_column];
    name_cell_fault(sheet, faults, row, row.length_column, fault);
    return false;
  }
  if (clock[0] >= 0 && clock[1] > clock[0]) {
    row.pause += clock[1] - clock[0];
    return true;
  }
  fault.kind = FaultKind::kBreakClocks;
  fault.from = clock[0] < 0 ? -1 : clock[0] / kMinute;
  fault.to = clock[1] < 0 ? -1 : clock[1] / kMinute;
  name_cell_fault(sheet, faults, row, row.pause_column, fault);
  return false;
}

// Works out a row's time from its start and end less its break, and checks it against its
// durations, or takes the first of them where it has no start and end.
void read_times(Sheet& sheet, Faults& faults, Row& row)
{
  Table& table = sheet.table;
  if (!row.ok || !take_break_clocks(sheet, faults, row))
    return;
  if (row.start && row.end)
    time_row(sheet, row);
  if (row.timed && row.seconds < 0) {
    Fault fault;
    fault.kind = FaultKind::kBreakTooLong;
    fault.from = (row.seconds + row.pause) / kMinute;
    fault.to = row.pause / kMinute;
    return name_cell_fault(sheet, faults, row, row.pause_column, fault);
  }
  for (std::size_t i = 0; i < table.cells.size() && i < table.columns.size(); ++i) {
    if (table.columns[i].role == Role::kDuration && !table.cells[i].empty() &&
        !read_duration(sheet, faults, row, i))
      return;
  }
  if (row.ok && !row.timed)
    fail_time(sheet, faults, row);
}

// Reads the next row's text into row, joining the lines of a quoted cell that runs on, and
// cuts it into cells; false at the end of the file, or where it ends in a quoted cell.
bool cut_row(Sheet& sheet, Faults& faults, Row& row)
{
  Table& table = sheet.table;
  if (!next_text(sheet, faults))
    return false;
  sheet.entry.line = sheet.number;
  row.text = sheet.text;
  while (!split_row(row.text, table.separator, table)) {
    if (row.text.data() != table.row.data())
      table.row.assign(sheet.text);
    if (!next_text(sheet, faults)) {
      // The file ends in a quoted cell: its row is cut short, and is not read.
      Fault fault;
      fault.kind = FaultKind::kUnclosedQuote;
      fault.offset = table.offsets.back();
      name_line_fault(faults, sheet.entry.file, sheet.entry.line, row.text, fault);
      return false;
    }
    table.row.append("\n").append(sheet.text);
    row.text = table.row;
  }
  return true;
}

// Reads the next row into sheet.entry; false where it is no entry: empty, a total, or at fault.
bool read_row(Sheet& sheet, Faults& faults, Row& row)
{
  Table& table = sheet.table;
  Entry& entry = sheet.entry;
  if (is_empty_row(table) || repeats_header(table))
    return false;
  if (is_total_row(table)) {
    // The writer's own total, checked as a row's durations are against the rows since the
    // last, and never counted.
    row.total = true;
    row.timed = true;
    row.seconds = table.since;
    if (table.since_ok)
      read_times(sheet, faults, row);
    table.all_ok =
        table.all_ok && table.since_ok && fits_32_bits((table.all + table.since) / kMinute);
    table.all += table.all_ok ? table.since : 0;
    table.since = 0;
    table.since_ok = true;
    return false;
  }
  if (std::size_t column = 0; dated_total(table, column)) {
    fail_cell(sheet, faults, row, column, FaultKind::kDatedTotal);
    table.since_ok = false;
    return false;
  }
  entry.project.clear();
  entry.client.clear();
  entry.tag.clear();
  entry.dated = false;
  read_cells(sheet, faults, row);
  if (row.dates[0] == 0) {
    entry.heading.clear();
    table.heading_date = 0;
  }
  read_times(sheet, faults, row);
  if (row.ok && row.timed && row.dates[0] == 0 && !row.start && !row.end && has_date(table)) {
    Fault fault;
    fault.kind = FaultKind::kRowNoDate;
    name_line_fault(faults, entry.file, entry.line, row.text, fault);
    row.ok = false;
  }
  table.since_ok = table.since_ok && row.ok && fits_32_bits((table.since + row.seconds) / kMinute);
  table.since += table.since_ok ? row.seconds : 0;
  if (row.ok && !fits_32_bits(row.seconds / kMinute)) {
    Fault fault;
    fault.kind = FaultKind::kEntryRange;
    name_line_fault(faults, entry.file, entry.line, row.text, fault);
    return false;
  }
  entry.dated = !entry.heading.empty();
  entry.column = 1;
  entry.minutes = row.ok ? carry_seconds(sheet, row.seconds) : 0;
  return row.ok;
}

}  // namespace

bool is_table_header(std::string_view line)
{
  Table table;
  return !line.empty() && line[0] != '#' && (read_header(table, line) || names_columns(line));
}

bool next_row(Sheet& sheet, Entry& entry, Faults& faults)
{
  Table& table = sheet.table;
  Row row;
  if (table.columns.empty() && cut_row(sheet, faults, row) && !read_header(table, sheet.text)) {
    Fault fault;
    fault.kind = FaultKind::kNoTimeColumn;
    name_line_fault(faults, sheet.entry.file, sheet.number, sheet.text, fault);
    sheet.done = true;
  }
  for (;;) {
    if (table.handed < table.held.size() && (table.order != '\0' || sheet.done)) {
      settle(table, table.held[table.handed].heading);
      hand_on(table.held[table.handed++], entry);
      return true;
    }
    if (table.handed == table.held.size()) {
      table.held.clear();
      table.handed = 0;
    }
    if (sheet.done)
      return false;
    row = Row{};
    if (!cut_row(sheet, faults, row)) {
      sheet.done = true;
      continue;
    }
    if (!read_row(sheet, faults, row))
      continue;
    if (sheet.labels && (!table.held.empty() || (table.order == '\0' && row.dates[0] < 0))) {
      table.held.push_back(sheet.entry);
      continue;
    }
    hand_on(sheet.entry, entry);
    return true;
  }
}
