#include "shiftsheet/clocks.h"

#include <algorithm>
#include <array>

#include "shiftsheet/characters.h"
#include "shiftsheet/dates.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/sheet.h"
#include "shiftsheet/utf8.h"

namespace {

constexpr std::int64_t kSecond = 60;  // seconds in a minute
constexpr std::string_view kClock = "CLOCK:";
constexpr std::size_t kIsoDate = sizeof "2026-12-07" - 1;
// Org's words of a task's state, which a heading may begin with and its label leaves out.
constexpr std::array<std::string_view, 2> kTodoWords = {"TODO", "DONE"};

// Whether text[at] is c.
bool is_at(std::string_view text, std::size_t at, char c)
{
  return at < text.size() && text[at] == c;
}

// The stars of an org heading that text is, as "** Acme"; 0 where it is none.
std::size_t heading_level(std::string_view text)
{
  std::size_t level = text.find_first_not_of('*');
  return level != 0 && level != std::string_view::npos && is_blank(text[level]) ? level : 0;
}

// Reads a time of day at text[at], as 9:00 or 09:00:00, into seconds and moves at past it;
// false where there is none.
bool read_time(std::string_view text, std::size_t& at, std::int64_t& seconds)
{
  constexpr std::int64_t kLastHour = 23;
  constexpr std::int64_t kLastMinute = 59;
  Digits hours = read_digits(text, at);
  Digits minutes = read_digits(text, hours.end + 1);
  if (hours.length == 0 || hours.length > 2 || hours.value > kLastHour ||
      !is_at(text, hours.end, ':') || minutes.length != 2 || minutes.value > kLastMinute)
    return false;
  seconds = (hours.value * kHour + minutes.value) * kSecond;
  at = minutes.end;
  if (!is_at(text, at, ':'))
    return true;
  Digits rest = read_digits(text, at + 1);
  if (rest.length != 2 || rest.value > kLastMinute)
    return false;
  seconds += rest.value;
  at = rest.end;
  return true;
}

// Reads a date and a time at text[at], parted by blanks and, in org, a day's name in any
// language, which org does not read either; into seconds from the calendar's start, and
// moves at past them. false where they do not read, at where they stop.
bool read_moment(std::string_view text, std::size_t& at, std::int64_t& seconds)
{
  std::int64_t day = 0;
  std::size_t end = read_day(text, at, day);
  if (end == 0 || end == text.size() || !is_blank(text[end]))
    return false;
  at = skip_blanks(text, end);
  while (at < text.size() && !is_blank(text[at]) && !is_digit(text[at]) && text[at] != ']')
    ++at;
  at = skip_blanks(text, at);
  if (!read_time(text, at, seconds))
    return false;
  seconds += day * kDay * kSecond;
  return true;
}

// Reads an org timestamp, as [2026-12-07 Mon 09:00], at text[at]; as read_moment. Org
// writes no seconds, and one that does is not read.
bool read_stamp(std::string_view text, std::size_t& at, std::int64_t& seconds)
{
  if (!is_at(text, at, '['))
    return false;
  ++at;
  if (!read_moment(text, at, seconds) || !is_at(text, at, ']'))
    return false;
  if (seconds % kSecond != 0) {
    at -= sizeof ":00" - 1;  // at its seconds
    return false;
  }
  ++at;
  return true;
}

// Reads the org clock line that begins at text[at] into minutes; false, with the fault, where
// it does not read, runs still, or disagrees with its figure.
bool read_org_clock(std::string_view text, std::size_t at, std::int64_t& minutes, Fault& fault)
{
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::size_t& next = fault.offset;  // where reading goes on, and where it stops at a fault
  std::size_t stamp = skip_blanks(text, at + kClock.size());
  next = stamp;
  fault.kind = FaultKind::kClockUnread;
  if (!read_stamp(text, next, start))
    return false;
  if (skip_blanks(text, next) == text.size()) {
    fault.kind = FaultKind::kClockRunning;
    next = stamp;
    return false;
  }
  if (text.substr(next, 2) != "--")
    return false;
  next += 2;
  std::size_t end_stamp = next;
  if (!read_stamp(text, next, end))
    return false;
  minutes = (end - start) / kSecond;
  if (end < start || !fits_32_bits(minutes)) {
    fault.kind = end < start ? FaultKind::kClockBackwards : FaultKind::kEntryRange;
    next = end_stamp;
    return false;
  }
  next = skip_blanks(text, next);
  if (next == text.size())
    return true;  // no figure to check, as a clock written by hand may have
  if (text.substr(next, 2) != "=>")
    return false;
  next = skip_blanks(text, next + 2);
  Digits hours = read_digits(text, next);
  Digits rest = read_digits(text, hours.end + 1);
  if (hours.length == 0 || !is_at(text, hours.end, ':') || rest.length != 2 ||
      skip_blanks(text, rest.end) != text.size())
    return false;
  fault.from = hours.value * kHour + rest.value;
  fault.to = minutes;
  fault.kind = fault.from == minutes ? FaultKind::kNone : FaultKind::kClockDiffers;
  return fault.kind == FaultKind::kNone;
}

// Dates entry by the date at text[at], as read_day reads it: as 2026-12-07.
void date_entry(Entry& entry, std::string_view text, std::size_t at)
{
  entry.heading.assign(text.substr(at, kIsoDate));
  std::replace(entry.heading.begin(), entry.heading.end(), '/', '-');
  entry.dated = true;
}

// Adds to tags the tags of word, as ":acme:web:", each once; false where word is none.
bool add_tags(std::string& tags, std::string_view word)
{
  if (word.size() <= 2 || word.front() != ':' || word.back() != ':' ||
      word.find("::") != std::string_view::npos)
    return false;
  for (std::size_t at = 1; at < word.size(); at = word.find(':', at) + 1) {
    std::string tag(word.substr(at, word.find(':', at) - at + 1));
    if (tags.empty())
      tags = ":";
    if (tags.find(":" + tag) == std::string::npos)
      tags += tag;
  }
  return true;
}

// The tags of the headings above the line read, or of the file where it is under none.
const std::string& tags_above(const Clocks& clocks)
{
  return clocks.headings.empty() ? clocks.file_tags : clocks.headings.back().tags;
}

// Takes an org heading of level stars, the line read: its label, and its tags after those of
// the headings above it, each once.
void take_heading(Clocks& clocks, std::string_view text, std::size_t level)
{
  while (!clocks.headings.empty() && clocks.headings.back().level >= level)
    clocks.headings.pop_back();
  std::string tags = tags_above(clocks);
  std::string_view title = trim(text.substr(level));
  std::size_t blank = title.find_last_of(" \t");
  std::string_view last = title.substr(blank == std::string_view::npos ? 0 : blank + 1);
  if (add_tags(tags, last))
    title = trim(title.substr(0, title.size() - last.size()));
  for (std::string_view word : kTodoWords) {
    if (title.substr(0, word.size()) == word &&
        (title.size() == word.size() || is_blank(title[word.size()])))
      title = trim(title.substr(word.size()));
  }
  // A priority, as [#A], follows the keyword.
  if (title.size() > 4 && title.substr(0, 2) == "[#" && title[3] == ']' && is_blank(title[4]))
    title = trim(title.substr(4));
  clocks.headings.push_back({level, std::string(title), tags});
}

// Takes the line read of an org file; true where it is a clock line, read whole into
// sheet.entry.
bool take_org(Sheet& sheet, Faults& faults)
{
  std::string_view text = sheet.text;
  Clocks& clocks = sheet.clocks;
  std::size_t level = heading_level(text);
  std::size_t at = skip_blanks(text, 0);
  if (level > 0)
    take_heading(clocks, text, level);
  take_file_tags(clocks, text);
  if (text.substr(at, kClock.size()) != kClock)
    return false;
  clocks.clocked = true;
  Entry& entry = sheet.entry;
  sheet.fault = Fault{};
  if (!read_org_clock(text, at, entry.minutes, sheet.fault)) {
    name_line_fault(faults, entry.file, sheet.number, text, sheet.fault);
    return false;
  }
  entry.line = sheet.number;
  entry.column = column_at(text, at);
  date_entry(entry, text, skip_blanks(text, at + kClock.size()) + 1);
  entry.label.clear();
  entry.tag.assign(tags_above(clocks));
  if (!clocks.headings.empty())
    entry.label.assign(clocks.headings.back().label);
  return true;
}

// Names a timeclock i that has no o, as the kind of fault says, the next i at line next.
void name_lone_in(Sheet& sheet, FaultKind kind, std::size_t next, Faults& faults)
{
  sheet.fault = Fault{};
  sheet.fault.kind = kind;
  sheet.fault.from = static_cast<std::int64_t>(next);
  name_entry_fault(faults, sheet.entry.file, sheet.clocks.in_line, 1, sheet.fault);
}

// Takes the i of a timeclock file, the line read, whose time ends at text[at]: its account,
// up to two blanks or a tab, is its label, and the account's first part its tag.
void clock_in(Sheet& sheet, std::size_t at, std::int64_t second, Faults& faults)
{
  std::string_view text = sheet.text;
  Entry& entry = sheet.entry;
  if (sheet.clocks.in)
    name_lone_in(sheet, FaultKind::kInThenIn, sheet.number, faults);
  sheet.clocks.in = true;
  sheet.clocks.in_line = sheet.number;
  sheet.clocks.in_second = second;
  std::string_view account = trim(text.substr(at));
  // An account may hold single blanks; two, or a tab, end it, as ledger reads it.
  account = account.substr(0, std::min(account.find("  "), account.find('\t')));
  entry.label.assign(account);
  entry.tag.assign(account.substr(0, account.find(':')));
  date_entry(entry, text, 2);
  entry.line = sheet.number;
  entry.column = 1;
}

// Takes the o of a timeclock file, the line read, at second; true where it ends the i open.
bool clock_out(Sheet& sheet, std::int64_t second, Faults& faults)
{
  Clocks& clocks = sheet.clocks;
  Entry& entry = sheet.entry;
  sheet.fault = Fault{};
  sheet.fault.kind = FaultKind::kOutWithoutIn;
  if (clocks.in && second < clocks.in_second) {
    sheet.fault.kind = FaultKind::kOutBeforeIn;
    sheet.fault.from = static_cast<std::int64_t>(clocks.in_line);
  }
  if (clocks.in && second >= clocks.in_second) {
    entry.minutes = carry_seconds(sheet, second - clocks.in_second);
    sheet.fault.kind = fits_32_bits(entry.minutes) ? FaultKind::kNone : FaultKind::kEntryRange;
  }
  clocks.in = false;
  if (sheet.fault.kind == FaultKind::kNone)
    return true;
  name_line_fault(faults, entry.file, sheet.number, sheet.text, sheet.fault);
  return false;
}

// Takes the line read of a timeclock file; true where it is an o that ends an entry, read
// whole into sheet.entry.
bool take_timeclock(Sheet& sheet, Faults& faults)
{
  std::string_view text = sheet.text;
  if (skip_blanks(text, 0) == text.size() || text[0] == ';' || text[0] == '#' || text[0] == '*')
    return false;
  std::size_t at = 2;
  std::int64_t second = 0;
  char code = text[0];
  bool blank = text.size() > 1 && is_blank(text[1]);
  bool coded = (code == 'i' || code == 'o' || code == 'O') && blank;
  bool read = coded && read_moment(text, at, second) && (at == text.size() || is_blank(text[at]));
  if (read && code == 'i')
    clock_in(sheet, at, second, faults);
  if (read)
    return code != 'i' && clock_out(sheet, second, faults);
  sheet.fault = Fault{};
  sheet.fault.kind = FaultKind::kTimeclockUnread;
  sheet.fault.offset = coded ? at : 0;
  name_line_fault(faults, sheet.entry.file, sheet.number, text, sheet.fault);
  return false;
}

// Names what the end of the file leaves open: an i without its o, or a file read as org from
// its first line, that may be text, as it holds no clock line.
void end_clocks(Sheet& sheet, Faults& faults)
{
  Clocks& clocks = sheet.clocks;
  if (clocks.in)
    name_lone_in(sheet, FaultKind::kInAtEnd, 0, faults);
  if (clocks.found.empty() || clocks.clocked)
    return;
  sheet.fault = Fault{};
  sheet.fault.kind = FaultKind::kNoClockLines;
  sheet.fault.text = clocks.found;
  name_entry_fault(faults, sheet.entry.file, clocks.found_line, 1, sheet.fault);
}

}  // namespace

void take_file_tags(Clocks& clocks, std::string_view text)
{
  constexpr std::string_view kFileTags = "#+filetags:";
  std::string_view keyword = text.substr(0, kFileTags.size());
  if (keyword.size() == kFileTags.size() &&
      std::equal(keyword.begin(), keyword.end(), kFileTags.begin(),
                 [](char c, char k) { return lower(c) == k; }))
    add_tags(clocks.file_tags, trim(text.substr(kFileTags.size())));
}

Input clock_input(std::string_view line)
{
  std::string_view word = trim(line);
  std::int64_t day = 0;
  bool drawer = word.size() > 2 && word.front() == ':' && word.back() == ':' &&
                word.find_first_of(" \t") == std::string_view::npos;
  if (heading_level(line) > 0 || drawer || word.substr(0, kClock.size()) == kClock)
    return Input::kOrg;
  // A line that begins with ';' is a comment of timeclock's, and no line of text.
  if (line.substr(0, 1) == ";" ||
      (line.size() > 2 && (line[0] == 'i' || line[0] == 'o' || line[0] == 'O') && line[1] == ' ' &&
       read_day(line, 2, day) != 0))
    return Input::kTimeclock;
  return Input::kText;
}

bool next_clock(Sheet& sheet, Entry& entry, Faults& faults)
{
  Clocks& clocks = sheet.clocks;
  // The line that made the file org is held unread, only on the first call.
  if (sheet.first && sheet.kind == Input::kOrg) {
    clocks.found.assign(sheet.text);
    clocks.found_line = sheet.number;
  }
  while (next_text(sheet, faults)) {
    bool taken =
        sheet.kind == Input::kOrg ? take_org(sheet, faults) : take_timeclock(sheet, faults);
    if (taken) {
      hand_on(sheet.entry, entry);
      return true;
    }
  }
  end_clocks(sheet, faults);
  return false;
}
