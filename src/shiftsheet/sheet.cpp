#include "shiftsheet/sheet.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/dates.h"

namespace {

// Whether c may stand inside a word: a letter, a digit, or a byte of a character past ASCII.
bool is_letter_of_word(char c)
{
  constexpr unsigned kFirstHigh = 0x80;  // a byte of a character past ASCII
  return (lower(c) >= 'a' && lower(c) <= 'z') || is_digit(c) ||
         static_cast<unsigned char>(c) >= kFirstHigh;
}

// The words that make a label the writer's own total, in lower case: checked, never counted.
// Each counts only as a whole word, where a longer one means something else ("Summer",
// "Totally", "tot" in "van 9 tot 17"); "gesamt" begins one too, as in "Gesamtstunden".
// Grouped by first byte, which kTotalFirsts indexes.
struct TotalWord {
  std::string_view word;
  bool whole;
};
constexpr std::array<TotalWord, 45> kTotalWords = {
    {{"=", true},
     {"celkem", true},
     {"gesamt", false},
     {"insgesamt", true},
     {"jumlah", true},
     {"jumla", true},
     {"kabuuan", true},
     {"razem", true},
     {"subtotal", true},
     {"summe", true},
     {"summa", true},
     {"suma", true},
     {"somme", true},
     {"soma", true},
     {"sveukupno", true},
     {"sum", true},
     {"total", true},
     {"totals", true},
     {"totalt", true},
     {"totaal", true},
     {"totale", true},
     {"toplam", true},
     {"t\xE1\xBB\x95ng", true},
     {"tot.", true},
     {"ukupno", true},
     {"yhteens\xC3\xA4", true},
     {"\xC3\xB6sszesen", true},
     {"\xC3\x96sszesen", true},
     {"\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF", true},
     {"\xCE\xA3", true},
     {"\xCF\x83\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF", true},
     {"\xCF\x83", true},
     {"\xD0\xA0\xD0\xB0\xD0\xB7\xD0\xBE\xD0\xBC", true},
     {"\xD0\xB2\xD1\x81\xD0\xB5\xD0\xB3\xD0\xBE", true},
     {"\xD0\x92\xD1\x81\xD0\xB5\xD0\xB3\xD0\xBE", true},
     {"\xD0\xA3\xD1\x81\xD1\x8C\xD0\xBE\xD0\xB3\xD0\xBE", true},
     {"\xD0\xB8\xD1\x82\xD0\xBE\xD0\xB3\xD0\xBE", true},
     {"\xD0\x98\xD1\x82\xD0\xBE\xD0\xB3\xD0\xBE", true},
     {"\xD1\x80\xD0\xB0\xD0\xB7\xD0\xBE\xD0\xBC", true},
     {"\xD1\x83\xD1\x81\xD1\x8C\xD0\xBE\xD0\xB3\xD0\xBE", true},
     {"\xD8\xA7\xD9\x84\xD9\x85\xD8\xAC\xD9\x85\xD9\x88\xD8\xB9", true},
     {"\xE5\x90\x88\xE8\xA8\x88", true},
     {"\xE5\xB0\x8F\xE8\xA8\x88", true},
     {"\xEC\xB4\x9D\xEA\xB3\x84", true},
     {"\xED\x95\xA9\xEA\xB3\x84", true}}};

// Whether text[at] begins word, in any case, and ends it there where whole.
bool is_total_word(std::string_view text, std::size_t at, const TotalWord& total)
{
  std::size_t end = at + total.word.size();
  if (end > text.size())
    return false;
  for (std::size_t i = 0; i < total.word.size(); ++i) {
    if (lower(text[at + i]) != total.word[i])
      return false;
  }
  return !total.whole || end == text.size() || !is_letter_of_word(text[end]);
}

// The first entry of kTotalWords that begins with each byte, in either case; the table's
// size where none does. Most labels hold none of them where a word begins, and are ruled out a
// byte at a time.
constexpr std::size_t kBytes = 256;
constexpr std::array<std::uint8_t, kBytes> total_firsts()
{
  std::array<std::uint8_t, kBytes> first{};
  for (std::uint8_t& index : first)
    index = kTotalWords.size();
  for (std::size_t i = kTotalWords.size(); i-- > 0;) {
    auto c = static_cast<unsigned char>(kTotalWords[i].word[0]);
    first[c] = static_cast<std::uint8_t>(i);
    if (c >= 'a' && c <= 'z')
      first[c - 'a' + 'A'] = static_cast<std::uint8_t>(i);
  }
  return first;
}
constexpr std::array<std::uint8_t, kBytes> kTotalFirsts = total_firsts();

// Copies text where it differs, as it mostly does not; true where it did.
bool copy_text(std::string& to, const std::string& from)
{
  if (to == from)
    return false;
  to = from;
  return true;
}

// Ends the entry being read, into entry; false where it comes to nothing that counts. What it
// comes to is decided here.
bool close_entry(Sheet& sheet, Entry& entry, Faults& faults)
{
  if (!sheet.open)
    return false;
  sheet.open = false;
  sheet.since_ok = sheet.since_ok && sheet.ok && sheet.entry.minutes >= 0 &&
                   fits_32_bits(sheet.since + sheet.entry.minutes);
  if (sheet.since_ok)
    sheet.since += sheet.entry.minutes;
  if (!sheet.ok)
    return false;
  if (sheet.entry.minutes < 0) {
    Fault fault;
    fault.kind = FaultKind::kBelowZero;
    fault.from = sheet.entry.minutes;
    name_entry_fault(faults, sheet.entry.file, sheet.entry.line, sheet.entry.column, fault);
    return false;
  }
  hand_on(sheet.entry, entry);
  return true;
}

void open_entry(Sheet& sheet)
{
  const SheetLine& line = sheet.line;
  Entry& entry = sheet.entry;
  sheet.open = true;
  sheet.ok = true;
  entry.minutes = 0;
  entry.line = sheet.number;
  // The label is kept only where the report shows it or groups by it; each is copied only
  // where it differs from the entry's before, as it mostly does not.
  if (sheet.labels && entry.label != line.label)
    entry.label.assign(line.label);
  if (entry.tag != line.tag)
    entry.tag.assign(line.tag);
  // Only blanks and an operator, all ASCII, stand before it, so its column is its offset's.
  std::size_t begin = line.label.empty()
                          ? line.terms.front().offset
                          : static_cast<std::size_t>(line.label.data() - sheet.text.data());
  entry.column = begin + 1;
}

// Adds the line's terms to the entry; false, with the fault, at the first that takes it out of
// 32 bits.
bool add_terms(Sheet& sheet)
{
  Entry& entry = sheet.entry;
  if (entry.tag.empty() && !sheet.line.tag.empty())
    entry.tag.assign(sheet.line.tag);
  for (const SheetTerm& term : sheet.line.terms) {
    entry.minutes += term.op == '-' ? -term.minutes : term.minutes;
    if (!fits_32_bits(entry.minutes)) {
      sheet.fault = Fault{};
      sheet.fault.kind = FaultKind::kEntryRange;
      sheet.fault.offset = term.offset;
      return false;
    }
  }
  return true;
}

// Cuts the next line into sheet.text, or takes the one cut to find the file's kind; false at
// the end of the file.
bool cut_next(Sheet& sheet)
{
  if (sheet.first) {
    sheet.first = false;
    return true;
  }
  if (!cut_line(sheet.input, sheet.text))
    return false;
  ++sheet.number;
  return true;
}

// Reads the next line that is not blank into sheet; false at the end of the file.
bool next_line(Sheet& sheet)
{
  std::string_view& text = sheet.text;
  while (cut_next(sheet)) {
    std::size_t nul = sheet.input.has_nul ? text.find('\0') : std::string_view::npos;
    sheet.read = nul == std::string_view::npos &&
                 parse_line(text, sheet.overnight, sheet.listed, sheet.line, sheet.fault);
    if (nul != std::string_view::npos) {
      // UTF-16 without its mark: every other byte of ASCII text is 0, and the rest is noise.
      sheet.fault.kind =
          sheet.input.encoding == Encoding::kBytes ? FaultKind::kNoMark : FaultKind::kNul;
      sheet.fault.offset = nul;
    }
    LineKind kind = sheet.line.kind;
    if (sheet.read)
      sheet.listed = kind == LineKind::kHeading ||
                     (sheet.listed && (kind != LineKind::kEntry || sheet.line.item));
    if (!sheet.read || kind != LineKind::kBlank)
      return true;
  }
  return false;
}

// Whether the line read starts an entry, which ends the one before.
bool starts_entry(const Sheet& sheet)
{
  return sheet.read && (sheet.line.kind != LineKind::kContinuation || !sheet.open);
}

// Checks the writer's total, the line read, against the entries since the last: where they
// differ, a fault names both. It is no work either way.
void check_total(Sheet& sheet, Faults& faults)
{
  std::int64_t written = 0;
  for (const SheetTerm& term : sheet.line.terms) {
    if (fits_32_bits(written))
      written += term.op == '-' ? -term.minutes : term.minutes;
  }
  // A total of the totals above it, as a month's after its weeks', is the sum of all before it.
  bool whole = sheet.all_ok && sheet.since_ok && written == sheet.all + sheet.since;
  if (sheet.since_ok && written != sheet.since && !whole) {
    sheet.fault = Fault{};
    sheet.fault.kind = FaultKind::kTotalDiffers;
    sheet.fault.offset = sheet.line.terms.front().offset;
    sheet.fault.from = written;
    sheet.fault.to = sheet.since;
    name_line_fault(faults, sheet.entry.file, sheet.number, sheet.text, sheet.fault);
  }
  sheet.all_ok = sheet.all_ok && sheet.since_ok && fits_32_bits(sheet.all + sheet.since);
  sheet.all += sheet.all_ok ? sheet.since : 0;
  sheet.since = 0;
  sheet.since_ok = true;
}

// Takes the line read into the entry being read, opening one where the line starts one.
void take_line(Sheet& sheet, Faults& faults)
{
  // Both end the entry before: a heading dates those after it, a total checks those before.
  if (sheet.read && sheet.line.kind == LineKind::kHeading) {
    sheet.entry.heading.assign(sheet.line.label);
    return;
  }
  if (sheet.read && sheet.line.kind == LineKind::kEntry && sheet.line.worded &&
      is_total(sheet.line.label))
    return check_total(sheet, faults);
  if (starts_entry(sheet))
    open_entry(sheet);
  if (sheet.read && (!sheet.ok || add_terms(sheet)))
    return;
  if (shows_next(faults))
    explain_fault(sheet.fault);
  name_line_fault(faults, sheet.entry.file, sheet.number, sheet.text, sheet.fault);
  // What the entry adds up to no longer counts, so it can leave the range unsaid; nor can a
  // total written after it be checked.
  sheet.ok = false;
  sheet.since_ok = false;
  if (sheet.fault.kind == FaultKind::kNoMark)
    sheet.done = true;
}

// Names a failed read of the file, once.
void name_failed_read(Sheet& sheet, Faults& faults)
{
  if (!sheet.input.failed)
    return;
  sheet.input.failed = false;
  name_run_fault(faults, FaultKind::kCannotRead, sheet.entry.file,
                 std::strerror(sheet.input.error));
}

// Whether text is a blank line or a comment, which text passes over: a # that begins no tag,
// on a line that is no heading with a date, as "# 2026-12-14" is.
bool is_comment(std::string_view text)
{
  std::size_t at = skip_blanks(text, 0);
  if (at == text.size())
    return true;
  char next = at + 1 < text.size() ? lower(text[at + 1]) : ' ';
  return text[at] == '#' && (next < 'a' || next > 'z') && heading_date(text).empty();
}

// Finds the kind of the file from its first line, or from its first that is no blank line nor
// comment, which is held to be read first.
void find_kind(Sheet& sheet)
{
  sheet.kind = Input::kText;
  if (!cut_next(sheet))
    return;
  sheet.first = true;
  if (is_table_header(sheet.text)) {
    sheet.kind = Input::kTable;
    return;
  }
  // Blank lines and comments are passed over, as text passes them: an org or a timeclock file
  // may begin with its own.
  sheet.first = false;
  while (is_comment(sheet.text)) {
    // Among them may stand an org file's tags.
    take_file_tags(sheet.clocks, sheet.text);
    if (!cut_next(sheet))
      break;
  }
  sheet.first = true;
  sheet.kind = clock_input(sheet.text);
}

// Reads the next entry of a text file.
bool next_text_entry(Sheet& sheet, Entry& entry, Faults& faults)
{
  for (;;) {
    // A line that ended the entry before is taken once that entry has been handed on, so
    // that faults are named in the order of the lines.
    if (sheet.held) {
      sheet.held = false;
      take_line(sheet, faults);
    }
    if (sheet.done || !next_line(sheet))
      break;
    if (starts_entry(sheet) && close_entry(sheet, entry, faults)) {
      sheet.held = true;
      return true;
    }
    take_line(sheet, faults);
  }
  sheet.done = true;
  if (close_entry(sheet, entry, faults))
    return true;
  name_failed_read(sheet, faults);
  return false;
}

}  // namespace

bool next_entry(Sheet& sheet, Entry& entry, Faults& faults)
{
  if (sheet.kind == Input::kFound)
    find_kind(sheet);
  if (sheet.kind == Input::kTable)
    return next_row(sheet, entry, faults);
  if (sheet.kind == Input::kOrg || sheet.kind == Input::kTimeclock)
    return next_clock(sheet, entry, faults);
  return next_text_entry(sheet, entry, faults);
}

bool next_text(Sheet& sheet, Faults& faults)
{
  if (cut_next(sheet))
    return true;
  name_failed_read(sheet, faults);
  return false;
}

bool is_total(std::string_view label)
{
  for (std::size_t at = 0; at < label.size(); ++at) {
    std::size_t i = kTotalFirsts[static_cast<unsigned char>(label[at])];
    if (i == kTotalWords.size() || (at > 0 && is_letter_of_word(label[at - 1])))
      continue;
    for (; i < kTotalWords.size() && kTotalWords[i].word[0] == lower(label[at]); ++i) {
      if (is_total_word(label, at, kTotalWords[i]))
        return true;
    }
  }
  return false;
}

std::int64_t carry_seconds(Sheet& sheet, std::int64_t seconds)
{
  constexpr std::int64_t kMinute = 60;
  // At -30 or more, all rounds without a quotient below zero.
  std::int64_t all = sheet.seconds + seconds;
  std::int64_t minutes = (all + kMinute / 2) / kMinute;
  sheet.seconds = all - minutes * kMinute;
  return minutes;
}

void hand_on(const Entry& from, Entry& to)
{
  // The first entry a file hands on, at line 0 until then, takes the file's name, and is new
  // however it is labelled.
  bool first = to.line == 0;
  if (first)
    to.file = from.file;
  to.relabelled = copy_text(to.label, from.label) || first;
  to.relabelled = copy_text(to.heading, from.heading) || to.relabelled;
  copy_text(to.tag, from.tag);
  copy_text(to.project, from.project);
  copy_text(to.client, from.client);
  to.dated = from.dated;
  to.line = from.line;
  to.column = from.column;
  to.minutes = from.minutes;
}
