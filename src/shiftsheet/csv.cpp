#include "shiftsheet/csv.h"

#include <algorithm>
#include <array>
#include <vector>

#include "shiftsheet/characters.h"
#include "shiftsheet/dates.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/reader.h"
#include "shiftsheet/sheet.h"

namespace {

// The names of columns, in lower case and parted by '|', in English, German, French, Spanish,
// Dutch, Swedish, Italian, Portuguese and Polish, and as Toggl Track and Clockify export them; a
// unit in parentheses after one is read apart. The durations named in hours take a bare number as
// hours. A column of a break is also known by any word of a break.
struct ColumnNames {
  Role role;
  char unit;
  std::string_view names;
};
constexpr std::array<ColumnNames, 12> kColumnNames = {{
    {Role::kDate, 0,
     "date|datum|fecha|data|start date|date de d\303\251but|fecha de inicio|startdatum|"
     "work date"},
    {Role::kStart, 0,
     "start|start time|from|time in|clock in|in|beginn|von|d\303\251but|heure de d\303\251but|"
     "inicio|entrada|begin|van|inizio|in\303\255cio|pocz\304\205tek|hora de entrada|"
     "hora de inicio|hora de in\303\255cio|ora di inizio|od|begintijd|dienstbeginn|"
     "arbeitsbeginn"},
    {Role::kEnd, 0,
     "end|end time|stop|to|time out|clock out|out|ende|bis|fin|heure de fin|salida|eind|tot|slut|"
     "fine|fim|koniec|sa\303\255da|saida|hora de salida|hora de sa\303\255da|hora de saida|"
     "hora de fin|ora di fine|do|eindtijd|dienstende|arbeitsende"},
    {Role::kEndDate, 0, "end date|date de fin|fecha de fin|einddatum|slutdatum"},
    {Role::kBreak, 0,
     "break|pause|pausa|pauze|rast|przerwa|intervalo|almo\303\247o|almoco|coupure|repas|"
     "unterbrechung|meal|rest|unpaid|mola|tauko"},
    {Role::kDuration, 0, "duration|dauer|dur\303\251e|duraci\303\263n|duur|tid"},
    // A row's own total, beside its start and end, is its hours too.
    {Role::kDuration, 'h', "hours|stunden|heures|horas|uren|timmar|ore|godziny|total"},
    {Role::kProject, 0, "project|projekt|projet|proyecto|progetto|projeto"},
    {Role::kClient, 0, "client|customer|kunde|cliente|klant|kund|klient"},
    {Role::kTask, 0, "task|aufgabe|t\303\242che|tarea|taak|uppgift"},
    {Role::kDescription, 0,
     "description|beschreibung|notes|note|notiz|bemerkung|descripci\303\263n|omschrijving|"
     "beskrivning"},
    {Role::kTags, 0, "tags"},
}};

// The words that make a break's column the time of day it starts or ends: "Lunch out" is
// when it starts, and "Lunch in" when it ends, as a clock in and a clock out are the reverse.
constexpr std::array<std::string_view, 9> kBreakStarts = {
    {"out", "start", "begin", "beginn", "von", "from", "d\303\251but", "inicio", "inizio"}};
constexpr std::array<std::string_view, 9> kBreakEnds = {
    {"in", "end", "ende", "bis", "to", "back", "return", "fin", "fine"}};

// The words that make a column whose name is not known one of time, as "Overtime" or "Time
// spent": a number in it could be hours that count.
constexpr std::array<std::string_view, 7> kTimeNames = {
    {"time", "overtime", "zeit", "\303\234berstunden", "tiempo", "temps", "tempo"}};

// Whether text, in any case, is name.
bool same_name(std::string_view text, std::string_view name)
{
  return text.size() == name.size() && begins_with(text, 0, name);
}

// The word of a column's name that begins at name[at], up to a blank; at moves past both.
std::string_view next_name_word(std::string_view name, std::size_t& at)
{
  std::size_t blank = std::min(name.find(' ', at), name.size());
  std::string_view word = name.substr(at, blank - at);
  at = blank + 1;
  return word;
}

// The role of a break's column named name: its start or its end where a word of it says so,
// as "Lunch out" or "Pause Ende", else its length; a paid break, which is no time off, is one
// of time not known.
Role break_end_of(std::string_view name)
{
  for (std::size_t at = 0; at < name.size();) {
    std::string_view word = next_name_word(name, at);
    if (same_name(word, "paid") || same_name(word, "bezahlt") || same_name(word, "bezahlte"))
      return Role::kTimed;
    for (std::string_view start : kBreakStarts) {
      if (same_name(word, start))
        return Role::kBreakStart;
    }
    for (std::string_view end : kBreakEnds) {
      if (same_name(word, end))
        return Role::kBreakEnd;
    }
  }
  return Role::kBreak;
}

// The column that a name not known says by its words: hours or minutes where a word is a unit,
// as "Net hours" or "Total hrs", whose cells are then checked as durations are; one of time
// where a word speaks of it, as "Overtime".
TableColumn column_by_words(std::string_view name)
{
  constexpr std::size_t kShortest = 3;  // "hrs", and not "u", which names hours in Dutch
  TableColumn column;
  for (std::size_t at = 0; at < name.size();) {
    std::string_view word = next_name_word(name, at);
    char unit = unit_word(word);
    if (word.size() >= kShortest && unit != '\0')
      return {Role::kDuration, unit};
    for (std::string_view time : kTimeNames) {
      if (same_name(word, time))
        column.role = Role::kTimed;
    }
  }
  return column;
}

// The column that a header's name, as "Break (min)", says; its role none where it is unknown.
// named says that the table of names knows it, not only a word of a break in it.
TableColumn column_of(std::string_view name, bool& named)
{
  TableColumn column;
  std::string_view unit;
  std::size_t open = name.find('(');
  if (open != std::string_view::npos && name.back() == ')') {
    unit = trim(name.substr(open + 1, name.size() - open - 2));
    name = trim(name.substr(0, open));
  }
  for (const ColumnNames& known : kColumnNames) {
    for (std::size_t at = 0; at < known.names.size();) {
      std::size_t end = std::min(known.names.find('|', at), known.names.size());
      if (same_name(name, known.names.substr(at, end - at)))
        column = {known.role, known.unit};
      at = end + 1;
    }
  }
  named = column.role != Role::kNone;
  // A break is known by the words of breaks that text knows too: "Lunch", "Descanso (min)".
  if (!named && names_break(name))
    column.role = break_end_of(name);
  else if (!named)
    column = column_by_words(name);
  bool decimal =
      same_name(unit, "decimal") || same_name(unit, "d\303\251cimal") || same_name(unit, "dezimal");
  if (!unit.empty())
    column.unit = decimal ? 'd' : unit_word(unit);
  return column;
}

// The quoted cell at text[at], its quotes at at and at end: within text, or else, where it
// holds doubled quotes, in its own string in unquoted.
std::string_view unquote(std::string_view text, std::size_t at, std::size_t end,
                         std::deque<std::string>& unquoted, std::size_t cell)
{
  std::string_view inside = text.substr(at + 1, end - at - 1);
  if (inside.find('"') == std::string_view::npos)
    return trim(inside);
  while (unquoted.size() <= cell)
    unquoted.emplace_back();  // which keeps the strings before in their place
  std::string& out = unquoted[cell];
  out.clear();
  for (std::size_t i = 0; i < inside.size(); i += inside[i] == '"' ? 2 : 1)
    out += inside[i];
  return trim(out);
}

// Whether cell is digits alone, as either part of an unquoted 7,5 is.
bool is_digits(std::string_view cell)
{
  return !cell.empty() && std::all_of(cell.begin(), cell.end(), is_digit);
}

}  // namespace

bool split_row(std::string_view text, char separator, Table& table)
{
  table.cells.clear();
  table.offsets.clear();
  std::size_t at = 0;
  for (;;) {
    table.offsets.push_back(at);
    // Blanks before a quote are passed over, but not a tab that parts the cells.
    std::size_t quote = at;
    while (quote < text.size() && is_blank(text[quote]) && text[quote] != separator)
      ++quote;
    std::size_t end = quote;
    if (quote < text.size() && text[quote] == '"') {
      // A doubled quote inside is a quote: the cell ends at a quote that no other follows.
      end = text.find('"', quote + 1);
      while (end != std::string_view::npos && end + 1 < text.size() && text[end + 1] == '"')
        end = text.find('"', end + 2);
      if (end == std::string_view::npos)
        return false;
      table.cells.push_back(unquote(text, quote, end, table.unquoted, table.cells.size()));
      at = text.find(separator, end);
    } else {
      at = text.find(separator, at);
      table.cells.push_back(
          trim(text.substr(quote, at == std::string_view::npos ? at : at - quote)));
    }
    if (at == std::string_view::npos)
      return true;
    ++at;
  }
}

namespace {

// The separator that parts the most names of line, a header: tab, ';' or ','.
char separator_of(std::string_view line)
{
  char best = '\t';
  std::size_t most = 0;
  for (char separator : {'\t', ';', ','}) {
    std::size_t count = 0;
    bool quoted = false;
    for (char c : line) {
      quoted = quoted != (c == '"');
      count += !quoted && c == separator ? 1 : 0;
    }
    if (count > most) {
      most = count;
      best = separator;
    }
  }
  return best;
}

}  // namespace

// Reads the header, line, into the table; false where it names no time. A start or an end
// needs another column that it knows beside it, so that a title such as "Start, end and breaks
// for December" is no header; a duration alone may stand among names it does not know.
bool read_header(Table& table, std::string_view line)
{
  table.separator = separator_of(line);
  split_row(line, table.separator, table);
  int known = 0;
  bool timed = false;
  bool duration = false;
  for (std::string_view name : table.cells) {
    bool named = false;
    table.columns.push_back(column_of(name, named));
    table.names.emplace_back(name);
    Role role = table.columns.back().role;
    known += named ? 1 : 0;
    timed = timed || role == Role::kStart || role == Role::kEnd;
    // A duration found by a word of its name, as "Total hours for December", makes no header.
    duration = duration || (role == Role::kDuration && named);
  }
  return duration || (timed && known >= 2);
}

bool names_columns(std::string_view line)
{
  char separator = separator_of(line);
  auto count = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator));
  Table table;
  split_row(line, separator, table);
  return count >= (separator == ',' ? 3 : 2) && std::none_of(line.begin(), line.end(), is_digit) &&
         std::none_of(table.cells.begin(), table.cells.end(),
                      [](std::string_view cell) { return cell.empty(); });
}

bool holds_time(std::string_view cell, std::string& scratch)
{
  Time time;
  return read_time(cell, false, '\0', scratch, time) ||
         (cell.find(':') != std::string_view::npos && read_time(cell, true, '\0', scratch, time));
}

// Reads cell, trimmed, as a clock where clock, or else as a duration whose bare number is in
// unit; false where it is neither. Seconds after a clock's minutes, as 09:00:00, are cut out first.
bool read_time(std::string_view cell, bool clock, char unit, std::string& scratch, Time& time)
{
  time = Time{};
  std::size_t colon = cell.find(':');
  std::size_t second = colon == std::string_view::npos ? colon : cell.find(':', colon + 1);
  if (second != std::string_view::npos) {
    Digits seconds = read_digits(cell, second + 1);
    if (seconds.length != 2 || seconds.value >= kMinute)
      return false;
    scratch.assign(cell.substr(0, second)).append(cell.substr(seconds.end));
    cell = scratch;
    time.seconds = seconds.value;
    time.precision = 1;
  }
  Token token;
  Token end;
  lex(cell, 0, token);
  lex(cell, token.end, end);
  if (end.kind != TokenKind::kEnd)
    return false;
  if (clock) {
    time.seconds += token.minutes * kMinute;
    return (token.kind == TokenKind::kClock ||
            (token.kind == TokenKind::kNumber && token.mark == '.')) &&
           token.time_of_day && token.minutes <= kDay;
  }
  if (token.kind == TokenKind::kClock && !token.meridiem && token.fraction == 2 &&
      token.part < kHour) {
    time.seconds += (token.hour * kHour + token.part) * kMinute;
    return true;
  }
  if (token.kind == TokenKind::kDuration) {
    time.seconds = token.minutes * kMinute;
    return true;
  }
  constexpr std::array<std::int64_t, 3> kDecimals = {kHourSeconds, kHourSeconds / 10,
                                                     kHourSeconds / kHundredths};
  if (token.kind != TokenKind::kNumber || unit == '\0' || token.fraction > 2 ||
      (unit == 'm' && token.fraction > 0))
    return false;
  time.seconds =
      token.hour * (unit == 'm' ? kMinute : kHourSeconds) + token.part * kDecimals[token.fraction];
  time.precision = token.fraction > 0 ? kDecimals[token.fraction] : kMinute;
  return true;
}

// Whether the row read has only empty cells.
bool is_empty_row(const Table& table)
{
  for (std::string_view cell : table.cells) {
    if (!cell.empty())
      return false;
  }
  return true;
}

// Whether the table has a column of dates.
bool has_date(const Table& table)
{
  for (const TableColumn& column : table.columns) {
    if (column.role == Role::kDate)
      return true;
  }
  return false;
}

// Whether the row read repeats the header, as where two exports are joined into one file.
bool repeats_header(const Table& table)
{
  if (table.cells.size() != table.names.size())
    return false;
  for (std::size_t i = 0; i < table.cells.size(); ++i) {
    if (table.cells[i] != table.names[i])
      return false;
  }
  return true;
}

// Whether the row read is the writer's total: a cell holds a word of total, in any column, and
// no date, start nor end is filled in, which a row of work has, as "Total refactor" may.
bool is_total_row(const Table& table)
{
  std::size_t columns = std::min(table.cells.size(), table.columns.size());
  for (std::size_t i = 0; i < columns; ++i) {
    Role role = table.columns[i].role;
    bool dated =
        role == Role::kDate || role == Role::kEndDate || role == Role::kStart || role == Role::kEnd;
    if (dated && !table.cells[i].empty() && !is_total(table.cells[i]))
      return false;
  }
  for (std::string_view cell : table.cells) {
    if (is_total(cell))
      return true;
  }
  return false;
}

bool dated_total(const Table& table, std::size_t& column)
{
  std::size_t columns = std::min(table.cells.size(), table.columns.size());
  bool dated = false;
  for (std::size_t i = 0; i < columns; ++i) {
    Role role = table.columns[i].role;
    if ((role == Role::kStart || role == Role::kEnd) && !table.cells[i].empty())
      return false;
    dated = dated || (role == Role::kDate && !table.cells[i].empty());
  }
  for (column = 0; column < columns && dated; ++column) {
    if (table.columns[column].role != Role::kDate && is_total(table.cells[column]))
      return true;
  }
  return false;
}

std::size_t split_number(const Table& table)
{
  auto timed = [&table](std::size_t column) {
    Role role = column < table.columns.size() ? table.columns[column].role : Role::kNone;
    return role == Role::kDuration || role == Role::kBreak || role == Role::kStart ||
           role == Role::kEnd;
  };
  // The last such comma where the number joined falls in a column of time, and each cell after
  // it, a column to the left, holds a number where its column is one of time too.
  for (std::size_t i = table.cells.size(); i-- > 1 && table.separator == ',';) {
    bool fits = is_digits(table.cells[i - 1]) && is_digits(table.cells[i]) && timed(i - 1) &&
                table.offsets[i] == table.offsets[i - 1] + table.cells[i - 1].size() + 1;
    for (std::size_t k = i + 1; k < table.cells.size() && fits; ++k) {
      std::string_view cell = table.cells[k];
      fits = !timed(k - 1) || cell.empty() || is_digit(cell[0]);
    }
    if (fits)
      return i;
  }
  return 0;
}

// The cell after an unquoted comma between the digits of a column of time and those of a
// column of none, as 7,30 under Hours and Notes, which could be one number; 0 where none is.
std::size_t comma_number(const Table& table, std::string_view text)
{
  std::size_t cells = std::min(table.cells.size(), table.columns.size());
  for (std::size_t i = 1; i < cells && table.separator == ','; ++i) {
    Role role = table.columns[i - 1].role;
    Role next = table.columns[i].role;
    if ((role == Role::kDuration || role == Role::kBreak) && next != Role::kDuration &&
        next != Role::kBreak && is_digits(table.cells[i - 1]) && is_digits(table.cells[i]) &&
        text[table.offsets[i]] != '"')
      return i;
  }
  return 0;
}

bool cells_fault(const Table& table, std::string_view text, Fault& fault)
{
  // A cell past the header's columns, as the 5 of an unquoted 7,5, would be lost unread.
  std::size_t extra = std::min(table.columns.size(), table.cells.size());
  while (extra < table.cells.size() && table.cells[extra].empty())
    ++extra;
  std::size_t split = extra < table.cells.size() ? split_number(table) : comma_number(table, text);
  if (extra == table.cells.size() && split == 0)
    return false;
  fault.kind = extra < table.cells.size() ? FaultKind::kSplitNumber : FaultKind::kCommaNumber;
  if (split == 0) {
    fault.kind = FaultKind::kExtraCell;
    fault.text = table.cells[extra];
    fault.offset = table.offsets[extra];
    fault.other = table.cells[extra - 1];
    return true;
  }
  fault.offset = table.offsets[split - 1];
  fault.text =
      text.substr(fault.offset, table.offsets[split] + table.cells[split].size() - fault.offset);
  return true;
}

// Whether the row read gives its duration in a cell.
bool has_duration(const Table& table)
{
  for (std::size_t i = 0; i < table.cells.size() && i < table.columns.size(); ++i) {
    if (table.columns[i].role == Role::kDuration && !table.cells[i].empty())
      return true;
  }
  return false;
}

// Copies a cell of tags parted by commas, as "ops, dev", into tag in the order of their bytes,
// so that a set of tags is one group however it is written.
void sort_tags(std::string_view cell, std::string& tag)
{
  if (cell.find(',') == std::string_view::npos) {
    tag.assign(cell);
    return;
  }
  std::vector<std::string_view> tags;
  for (std::size_t at = 0; at <= cell.size();) {
    std::size_t comma = std::min(cell.find(',', at), cell.size());
    std::string_view one = trim(cell.substr(at, comma - at));
    if (!one.empty())
      tags.push_back(one);
    at = comma + 1;
  }
  std::sort(tags.begin(), tags.end());
  tag.clear();
  for (std::string_view one : tags)
    tag.append(tag.empty() ? "" : ", ").append(one);
}

// Whether cell is a number alone, as 3,75 or 8.
bool is_bare_number(std::string_view cell)
{
  Token token;
  Token end;
  lex(cell, 0, token);
  lex(cell, token.end, end);
  return token.kind == TokenKind::kNumber && end.kind == TokenKind::kEnd;
}

std::int64_t settle(const Table& table, std::string& heading)
{
  std::int64_t day_first = 0;
  std::int64_t month_first = 0;
  if (!cell_dates(heading, day_first, month_first) ||
      (day_first != month_first && table.order == '\0'))
    return 0;
  std::int64_t date = table.order == 'm' ? month_first : day_first;
  date_name(Key::kDay, date, heading);
  return date;
}
