#include "shiftsheet/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/names.h"
#include "shiftsheet/utf8.h"

// The words of a line before its first term: its label, with its colon, its dates and its
// tag, and a line of a week's heading.

namespace {
// What the words of a label read so far say of the times they may hold.
struct LabelWords {
  std::size_t last = 0;                          // where the last word begins
  std::size_t suspect = std::string_view::npos;  // a number that a word of time follows
  std::size_t range = std::string_view::npos;    // a word that joins two numbers by a dash
  bool after_number = false;                     // the token before was a number
  bool has_number = false;                       // the last word begins with a number:
  Token number;                                  // this one
  bool numbered = false;                         // number holds one read
  int lettered = 0;                              // words that begin with no digit
  int tokens = 0;                                // tokens read
  bool date = false;                             // the last one is a date, as 2026-12-07
  std::size_t since_number = 0;                  // words of letters after the last number
  bool has_range = false;                        // the range word begins "from-to":
  Token from;
  Token to;
  std::size_t term = 0;  // where a term that follows the words begins, once looked for
};

// Notes token, of a label, in words; joins says it is a dash inside a word.
void note_label_token(const Reader& reader, const Token& token, bool joins, LabelWords& words)
{
  ++words.tokens;
  words.date = token.date;
  const std::size_t none = std::string_view::npos;
  if (joins && words.after_number && peek(reader, 1).kind == TokenKind::kNumber &&
      words.range == none) {
    words.range = words.last;
    words.has_range = words.has_number && words.number.end == token.begin;
    words.from = words.number;
    words.to = peek(reader, 1);
  }
  if (token.blank_before && words.has_number && words.suspect == none &&
      is_time_word(written(reader, token), false))
    words.suspect = words.number.begin;
  // A number and its unit in one word, as 8hrs or 30min.
  if (token.blank_before && words.suspect == none && token.kind == TokenKind::kWord &&
      token.whole > 0 && unit_at(reader.text, token.begin + token.whole) != '\0')
    words.suspect = token.begin;
  if (token.blank_before) {
    words.last = token.begin;
    words.has_number = token.kind == TokenKind::kNumber;
    const char c = reader.text[token.begin];
    if (words.has_number) {
      words.number = token;
      words.numbered = true;
      words.since_number = 0;
    } else if (words.numbered && c != '@' && c != '#' && !is_digit(c)) {
      ++words.since_number;
    }
  }
  words.after_number = token.kind == TokenKind::kNumber;
}

// The words of a week, before which two numbers joined by a dash are days, as "Semana 14-20",
// and after which a number names the week: "KW 51" is a heading.
constexpr std::array<std::string_view, 12> kWeekWords = {{"week", "wk", "woche", "kw", "semaine",
                                                          "semana", "vecka", "v", "tydzie\xC5\x84",
                                                          "tydzien", "settimana", "uke"}};

// Whether text, less a point at its end, is one of words, in any case.
template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& words)
{
  return std::any_of(words.begin(), words.end(),
                     [text](std::string_view word) { return is_name(text, word); });
}

// Whether text is a word of a month or a week, in any case.
bool is_month_word(std::string_view text)
{
  return is_month_name(text) || is_one_of(text, kWeekWords);
}

// Where a term follows text[at] on its line, so that two numbers before it are a date in its
// label: a clock, a duration, an interval, or a number with a unit in words; npos where none
// does. One after an operator does not: the numbers were a term then.
std::size_t term_after(const Reader& reader, std::size_t at)
{
  Token token;
  lex(reader.text, at, token);
  while (token.kind != TokenKind::kEnd && token.kind != TokenKind::kPlus &&
         token.kind != TokenKind::kDash) {
    Token next;
    lex(reader.text, token.end, next);
    if (token.kind == TokenKind::kClock || token.kind == TokenKind::kDuration ||
        token.kind == TokenKind::kOpen || is_interval_end(token) ||
        (token.kind == TokenKind::kNumber && next.kind == TokenKind::kWord &&
         is_time_word(written(reader, next), false)))
      return token.begin;
    token = next;
  }
  return std::string_view::npos;
}

// Whether the tokens at hand, a number, begin an interval that ends the label, whose words so
// far end at end: bare hours, as 8-15, only where they cannot be days. The term that follows is
// looked for once, so that a line of many such pairs is read in one pass.
bool ends_label(const Reader& reader, LabelWords& words, std::size_t end)
{
  if (!begins_interval(reader))
    return false;
  if (!is_bare_hour(peek(reader, 0)))
    return true;
  std::string_view last = slice(reader, words.last, end);
  if (is_month_word(last))
    return false;
  // "table 5-6 18-23": bare hours after a word that is no day's name, with more after them,
  // could be the label's numbers.
  if (!last.empty() && !is_digit(last[0]) && !is_day_name(last) &&
      !rest_of_line(reader, peek(reader, 2).end).empty())
    return false;
  if (words.term <= peek(reader, 2).end)
    words.term = term_after(reader, peek(reader, 2).end);
  return words.term == std::string_view::npos;
}

// Whether token is a clock with a dot, as 6.30.
bool is_dotted_clock(const Token& token)
{
  return token.kind == TokenKind::kNumber && token.mark == '.' && token.time_of_day;
}

// Whether the word of a label that joins two numbers by a dash is no range of clocks or hours
// without a colon: false, with the fault, where it is, as 2200-630, 9.30-5.75 or 6.30-11.
// Dotted days or years, as 07.12-13.12 or 2025-2026, are dates where a term follows them, and
// bare hours, as 8-15, where they could be too; else, or beside an interval, either could be.
bool check_range_word(Reader& reader, const LabelWords& words, std::size_t end)
{
  const Token& from = words.from;
  const Token& to = words.to;
  // The range word ends at a blank or a comma, as "7.30-12, 1-4".
  if (!words.has_range ||
      (to.end < end && !is_blank(reader.text[to.end]) && reader.text[to.end] != ','))
    return true;
  std::string_view word = slice(reader, words.range, to.end);
  const bool days = may_be_date(from) && may_be_date(to);
  if (is_clock_digits(from) && is_clock_digits(to) && !days) {
    Fault& fault = fault_at(reader, FaultKind::kClockRange, words.range, word);
    fault.number = number_of(reader, from);
    fault.end = number_of(reader, to);
    return false;
  }
  const bool bare = is_bare_hour(from) && is_bare_hour(to);
  // "6.30-11": a dotted clock at either end, which no date has.
  const bool mixed = !days && !bare && (is_bare_hour(from) || is_dotted_clock(from)) &&
                     (is_bare_hour(to) || is_dotted_clock(to));
  if (!bare && !mixed && !(days && from.time_of_day && to.time_of_day))
    return true;
  // "Sat 8-12 13:00-17:00" could be a day's date before its time, or hours beside an interval.
  bool beside = slice(reader, to.end, end).find_first_not_of(" \t/") == std::string_view::npos &&
                begins_interval(reader);
  // Bare hours are days after a month's name, before an interval, or where they could be a day
  // and its month, as "Thu 12-8 1h"; "Tue 9-17 1h" could be the hours of a day less a break.
  constexpr std::int64_t kMonths = 12;
  bool dated = days || (bare && (is_month_word(last_word(slice(reader, 0, words.range))) ||
                                 begins_interval(reader) || to.hour <= kMonths));
  if (!beside && dated && term_after(reader, to.end) != std::string_view::npos)
    return true;
  return fail_times(reader, FaultKind::kDateOrHours, words.range, to.end, from.minutes, to.minutes);
}

// Whether text holds a word of a month or a week.
bool holds_month_word(std::string_view text)
{
  for (std::size_t at = skip_blanks(text, 0); at < text.size();) {
    std::size_t blank = std::min(text.find_first_of(" \t", at), text.size());
    if (is_month_word(text.substr(at, blank - at)))
      return true;
    at = skip_blanks(text, blank);
  }
  return false;
}

// Whether a label that ends with a bare hour and words, before a lone clock, is no range of
// hours with a word not known: false, with the fault, where it could be, as "dalle 9 alle
// 17:00" or "in 9 out 17:00". A month's word beside the number makes it a day, as in "Dec 16".
bool check_hour_then_clock(Reader& reader, const LabelWords& words, std::size_t begin,
                           std::size_t end)
{
  if (words.since_number == 0)  // as most labels: no words after a number
    return true;
  const Token& next = peek(reader, 0);
  const bool clock = (next.kind == TokenKind::kClock && next.time_of_day && !next.meridiem) ||
                     (next.kind == TokenKind::kDuration && next.hour_form);
  const std::size_t after = words.number.end;
  if (!is_bare_hour(words.number) || !clock || !is_blank(reader.text[after]) ||
      begins_interval(reader) ||
      is_month_word(last_word(slice(reader, begin, words.number.begin))) ||
      holds_month_word(slice(reader, after, end)))
    return true;
  Fault& fault = fault_at(reader, FaultKind::kHourThenClock, words.number.begin,
                          slice(reader, words.number.begin, next.end), trimmed(reader, begin, end));
  fault.from = words.number.hour * kHour;
  fault.to = next.minutes;
  return false;
}

// The fault of a label that no term follows, the token at hand being the end or a mark: its
// last word was probably meant as a term.
bool fail_label_alone(Reader& reader, std::size_t begin, const LabelWords& words, std::size_t end)
{
  const Token& next = peek(reader, 0);
  const Token& number = words.number;
  const bool last_number = words.has_number && number.end == end;
  // "Mon 9-5:30": the start of an interval without its colon; "4-6pm", with am or pm at its end
  // only, could start at 4am or at 4pm.
  const Token& clock = peek(reader, 1);
  if (last_number && next.kind == TokenKind::kDash && clock.kind == TokenKind::kClock &&
      number.mark == '\0' && number.whole <= 2 &&
      !is_month_name(last_word(slice(reader, begin, words.last)))) {
    if (clock.meridiem && number.hour >= 1 && number.hour <= kHoursOfClock)
      return fail(reader, FaultKind::kHalfMeridiem, words.last,
                  slice(reader, words.last, clock.end), written(reader, number));
    return fail_times(reader, FaultKind::kHourRange, words.last, peek(reader, 1).end,
                      number.hour * kHour, peek(reader, 1).minutes);
  }
  // "KW 51" or "Week 52" alone is a week's heading, not a day whose hours are missing.
  if (last_number && next.kind == TokenKind::kEnd && number.mark == '\0' && number.whole <= 2 &&
      is_one_of(last_word(slice(reader, begin, words.last)), kWeekWords)) {
    reader.line->kind = LineKind::kBlank;
    return true;
  }
  if (last_number)
    return fail_number(reader, FaultKind::kLabelNumber, words.last, number);
  std::string_view label = slice(reader, begin, end);
  if (next.kind == TokenKind::kEnd)
    return fail(reader, FaultKind::kLabelAlone, begin, label);
  return fail(reader, FaultKind::kLabelThenMark, next.begin, label, written(reader, next));
}

// Whether c ends a tag: a blank or a mark. Letters and digits, most of a tag, need one look.
bool ends_tag(char c)
{
  if (is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z'))
    return false;
  return is_blank(c) || std::string_view(",;:.!?()[]{}'\"").find(c) != std::string_view::npos;
}

// The tag that text[at] begins: up to a blank or a mark, as "@acme" in "@acme, after lunch";
// empty where it is none.
std::string_view tag_at(std::string_view text, std::size_t at)
{
  if (!begins_tag(text, at))
    return {};
  std::size_t end = at + 1;
  while (end < text.size() && !ends_tag(text[end]))
    ++end;
  return end == at + 1 ? std::string_view() : text.substr(at, end - at);
}

bool is_digits_and_blanks(std::string_view text)
{
  for (char c : text) {
    if (!is_digit(c) && !is_blank(c))
      return false;
  }
  return true;
}

// Whether the token at hand, which ends with a colon, ends a label with it where a blank or the
// line's end follows, as "Mon:", or "7:" and ":" after words: "lunes 7: 8:00", "lundi 14 : 9h". "9:
// 30" is a clock.
bool is_label_colon(const Reader& reader, bool after_words)
{
  const Token& token = peek(reader, 0);
  const Token& next = peek(reader, 1);
  if (!next.blank_before && next.kind != TokenKind::kEnd)
    return false;
  if (token.kind == TokenKind::kWord)
    return token.end - token.begin > 1;
  // "19 : 8-12": a number that begins bare hours is no clock's minutes.
  const Token& unit = peek(reader, 2);
  bool minutes = next.kind == TokenKind::kNumber && next.mark == '\0' && next.whole <= 2 &&
                 unit.kind != TokenKind::kDash && unit.kind != TokenKind::kEnDash &&
                 (unit.kind != TokenKind::kWord || unit_word(written(reader, unit)) == '\0');
  return token.kind == TokenKind::kClock && token.fraction == 0 && after_words && !minutes;
}

// The word of label that would repeat its time, as "2x", "x2" or "3×", which no label can do;
// empty where there is none.
std::string_view find_repeat(std::string_view label)
{
  constexpr char kCaseBit = 'a' - 'A';  // set, it makes X x, and no other byte
  for (std::size_t at = 0; at < label.size(); ++at) {
    if ((label[at] | kCaseBit) != 'x' && label[at] != '\xC3')
      continue;
    std::size_t begin = label.find_last_of(" \t", at);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    std::size_t end = std::min(label.find_first_of(" \t", at), label.size());
    std::size_t mark = label.substr(at, 2) == "\xC3\x97" ? 2 : lower(label[at]) == 'x' ? 1 : 0;
    Digits before = read_digits(label, begin);
    Digits after = read_digits(label, at + mark);
    if (mark > 0 && before.end == at && after.end == end &&
        (before.length > 0) != (after.length > 0))
      return label.substr(begin, end - begin);
  }
  return {};
}

// Whether token, after a word of a label, is a comma that the label holds, before a blank and
// another word, as in "Montag, 14.12.2026".
bool is_label_comma(const Token& token, const Token& next)
{
  return token.kind == TokenKind::kComma && !token.blank_before && next.blank_before &&
         (next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber);
}

// Whether the token at hand ends the words of a label read so far to end; joins says it is a
// dash inside a word. Of a label's tokens, only a number may begin an interval: a clock or a
// duration ends it, and so do a duration in words and a word that starts a range.
bool ends_words(const Reader& reader, LabelWords& words, std::size_t end, bool joins)
{
  const Token& token = peek(reader, 0);
  if (token.kind != TokenKind::kWord && token.kind != TokenKind::kNumber)
    return !joins;
  if (token.kind == TokenKind::kNumber && ends_label(reader, words, end))
    return true;
  if ((token.kind == TokenKind::kNumber || token.whole > 0) && !duration_unit(reader).empty())
    return true;
  return token.kind == TokenKind::kWord && peek(reader, 2).kind == TokenKind::kWord &&
         at_start_word(reader);
}

// Reads the words of a label from the token at hand into words; where they end.
std::size_t read_label_words(Reader& reader, LabelWords& words)
{
  const std::size_t begin = peek(reader, 0).begin;
  std::size_t end = begin;
  words.last = begin;
  for (;;) {
    const Token& token = peek(reader, 0);
    const Token& next = peek(reader, 1);
    // A label of dates and numbers alone, as most are, holds no word of total, which is looked
    // for only in the others.
    if ((token.kind == TokenKind::kWord || token.kind == TokenKind::kBad) &&
        !is_digit(reader.text[token.begin])) {
      reader.line->worded = true;
      ++words.lettered;
    }
    // A dash inside a word, as in 2026-12-07, is the label's.
    bool joins = token.kind == TokenKind::kDash && end > begin && !token.blank_before &&
                 !next.blank_before &&
                 (next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber);
    if (token.kind != TokenKind::kEnd && reader.text[token.end - 1] == ':' &&
        is_label_colon(reader, end > begin)) {
      end = token.kind == TokenKind::kWord || token.whole > 0 ? token.end - 1 : end;
      advance(reader);
      return end;
    }
    if (end > begin && is_label_comma(token, next)) {
      end = token.end;
      advance(reader);
      continue;
    }
    if (ends_words(reader, words, end, joins))
      break;
    note_label_token(reader, token, joins, words);
    char c = reader.text[token.begin];
    if ((c == '@' || c == '#') && reader.line->tag.empty())
      reader.line->tag = tag_at(reader.text, token.begin);
    end = token.end;
    advance(reader);
  }
  // "Mon, 9:00": a comma that parts the label from its terms is no part of it.
  if (end > begin && peek(reader, 0).kind == TokenKind::kComma && !peek(reader, 0).blank_before &&
      peek(reader, 1).blank_before)
    advance(reader);
  return end;
}

}  // namespace

bool is_clock_digits(const Token& token)
{
  if (token.mark == '\0')
    return token.whole == 3 || token.whole == 4;
  return token.whole >= 1 && token.whole <= 2 && token.fraction == 2;
}

// Whether the label from begin to end names its days and hours one way only: false, with the
// fault, where it names several days, or where numbers in it or after it could be hours.
bool check_label_days(Reader& reader, const LabelWords& words, std::size_t begin, std::size_t end)
{
  std::string_view label = slice(reader, begin, end);
  if (words.lettered >= 2 && names_days(label))
    return fail(reader, FaultKind::kSeveralDays, begin, label);
  return check_hour_then_clock(reader, words, begin, end) && check_bare_range(reader, label);
}

// Passes a dash with a blank on each side of it between a label and an interval, as in "Mon
// Dec 14 - 10PM-7AM" or "segunda 21/12 – 9h às 18h", which parts them as a colon does.
void pass_label_dash(Reader& reader, std::size_t begin, std::size_t end)
{
  const Token& dash = peek(reader, 0);
  if (end == begin || !is_dash(dash) || !dash.blank_before || !peek(reader, 1).blank_before)
    return;
  Reader ahead = reader;
  advance(ahead);
  if (begins_interval(ahead))
    advance(reader);
}

// Whether the label at begin, before its term, is written as one may be: false, with the fault,
// where it repeats a time, holds a colon, or is digits alone, as a mistyped clock would be.
bool check_label_form(Reader& reader, const LabelWords& words, std::size_t begin,
                      std::string_view label)
{
  const Token& next = peek(reader, 0);
  // A date alone, as most labels are, repeats no time and holds no colon.
  if (words.tokens == 1 && words.date)
    return true;
  std::string_view repeat = find_repeat(label);
  if (!repeat.empty())
    return fail(reader, FaultKind::kRepeat,
                begin + static_cast<std::size_t>(repeat.data() - label.data()), repeat);
  // A comma in a label stands before a blank, where it is the label's; a colon, nowhere.
  if (label.find(':') != std::string_view::npos)
    return fail(reader, FaultKind::kMarkedLabel, begin, label, ":");
  if (!is_digits_and_blanks(label))
    return true;
  if (next.kind == TokenKind::kClock && reader.text[next.begin] == ':' && next.blank_before)
    return fail(reader, FaultKind::kBlankInClock, words.last, slice(reader, words.last, next.end));
  return fail(reader, FaultKind::kDigitsLabel, begin, label);
}

bool read_label(Reader& reader)
{
  const std::size_t begin = peek(reader, 0).begin;
  LabelWords words;
  const std::size_t end = read_label_words(reader, words);
  pass_label_dash(reader, begin, end);
  const Token& next = peek(reader, 0);
  // A note alone on its line, after a label or in parentheses, as "Sick." or "Wed off sick"; or
  // a break of its own, as "pause 30min" or "half hour lunch".
  const bool duration = (next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber) &&
                        !duration_unit(reader).empty();
  // "lunch 1h" is a break, as "lunch 1 hr" is, and not an entry of work that lunch labels:
  // the word before a term names a break.
  const bool pause = duration
                         ? names_break(slice(reader, begin, end))
                         : (next.kind == TokenKind::kDuration || next.kind == TokenKind::kClock) &&
                               reader.line->worded &&
                               (word_roles(slice(reader, words.last, end)) & kPause) != 0;
  if (may_be_alone(reader, duration, pause)) {
    const Said said = read_said(rest_of_line(reader, begin), true);
    if (said.fault != FaultKind::kWords)
      return take_alone(reader, said, begin);
  }
  if (next.kind == TokenKind::kEnDash ||
      (next.kind == TokenKind::kBad && next.bad == FaultKind::kForeign))
    return fail_token(reader, next);
  if (end == begin)
    return true;
  std::string_view label = slice(reader, begin, end);
  reader.line->label = label;
  if (!check_range_word(reader, words, end))
    return false;
  if (words.suspect != std::string_view::npos || pause)
    return fail(reader, FaultKind::kWords,
                words.suspect == std::string_view::npos ? begin : words.suspect,
                rest_of_line(reader, begin));
  if (!check_label_days(reader, words, begin, end))
    return false;
  if (next.kind != TokenKind::kClock && next.kind != TokenKind::kDuration &&
      next.kind != TokenKind::kOpen && next.kind != TokenKind::kBad && !duration &&
      !at_start_word(reader) && !begins_interval(reader))
    return fail_label_alone(reader, begin, words, end);
  return check_label_form(reader, words, begin, label);
}

bool begins_tag(std::string_view text, std::size_t at)
{
  char next = at + 1 < text.size() ? lower(text[at + 1]) : '\0';
  if (text[at] != '@' && (text[at] != '#' || next < 'a' || next > 'z'))
    return false;
  return at == 0 || std::string_view(" \t#(\"'[").find(text[at - 1]) != std::string_view::npos;
}

std::string_view first_tag(std::string_view text)
{
  std::string_view tag;
  for (std::size_t at = text.find('@'); tag.empty() && at != std::string_view::npos;
       at = text.find('@', at + 1))
    tag = tag_at(text, at);
  return tag;
}

std::string_view note_tag(std::string_view note)
{
  std::string_view tag;
  for (std::size_t at = 0; tag.empty() && at < note.size(); ++at) {
    if (note[at] == '@' || note[at] == '#')
      tag = tag_at(note, at);
  }
  return tag;
}

std::size_t comment_at(std::string_view text)
{
  std::size_t hash = text.find('#');
  while (hash != std::string_view::npos && begins_tag(text, hash))
    hash = text.find('#', hash + 1);
  return hash;
}
