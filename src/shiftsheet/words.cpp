#include "shiftsheet/reader.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "shiftsheet/characters.h"

// The words of a line that are no term: a label before the first term, its tag, and the times
// that words may hold, by one table of the words that tell of a time.

namespace {

// What a word tells of the time that words may hold. A word names a unit or a range only
// whole; it hints at a time, takes time off or names a part of an hour at the start of a
// word too, as in "Mittagspause" or "Stunden".
enum WordRole : std::uint16_t {
  kHours = 1,  // makes the number before it hours
  kMinutes = 2,
  kRange = 4,   // joins two times, as "10 till 12"
  kTimes = 8,   // "2 x 3h"
  kHint = 16,   // says that a time is meant
  kBreak = 32,  // takes a time off
  kHalf = 64,   // half an hour, where no number is given
  kQuarter = 128,
  kCased = 256,  // counts only as written: "X" is more often a name
};
constexpr std::uint16_t kWhole = kHours | kMinutes | kRange | kTimes;
constexpr std::uint16_t kStart = kHint | kBreak | kHalf | kQuarter;

struct TimeWord {
  std::string_view word;
  std::uint16_t roles;
};

// clang-format off
constexpr std::array<TimeWord, 36> kTimeWords = {{
    {"h", kHours}, {"hr", kHours | kHint}, {"hrs", kHours}, {"hour", kHours | kHint},
    {"hours", kHours}, {"std", kHours | kHint}, {"stunde", kHours | kHint}, {"stunden", kHours},
    {"m", kMinutes}, {"min", kMinutes | kHint}, {"mins", kMinutes}, {"minute", kMinutes},
    {"minutes", kMinutes}, {"minuten", kMinutes},
    {"to", kRange}, {"bis", kRange}, {"until", kRange}, {"till", kRange}, {"thru", kRange},
    {"x", kTimes | kCased},
    {"pause", kHint | kBreak}, {"break", kHint | kBreak}, {"lunch", kHint | kBreak},
    {"mittag", kHint | kBreak}, {"halb", kHint | kHalf}, {"half", kHint | kHalf},
    {"quarter", kHint | kQuarter}, {"viertel", kHint | kQuarter},
    {"minus", kBreak}, {"less", kBreak}, {"without", kBreak}, {"excl", kBreak}, {"off", kBreak},
    {"deduct", kBreak}, {"abz", kBreak}, {"ohne", kBreak},
}};
// clang-format on

// Whether text[at] begins word, in any case.
bool begins_with(std::string_view text, std::size_t at, std::string_view word)
{
  if (text.size() - at < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i])
      return false;
  }
  return true;
}

// The roles that word has as a whole word.
std::uint16_t whole_roles(std::string_view word)
{
  for (const TimeWord& entry : kTimeWords) {
    if (word.size() != entry.word.size() || (entry.roles & kWhole) == 0)
      continue;
    if ((entry.roles & kCased) != 0 ? word == entry.word : begins_with(word, 0, entry.word))
      return entry.roles & kWhole;
  }
  return 0;
}

// The roles of the words that text[at] begins, as the start of a word has them.
std::uint16_t start_roles(std::string_view text, std::size_t at)
{
  std::uint16_t roles = 0;
  for (const TimeWord& entry : kTimeWords) {
    if ((entry.roles & kStart) != 0 && begins_with(text, at, entry.word))
      roles |= entry.roles & kStart;
  }
  return roles;
}

// Whether a word of text may start at text[at]: at its start, or after a blank or a '('.
bool starts_word(std::string_view text, std::size_t at)
{
  return at == 0 || is_blank(text[at - 1]) || text[at - 1] == '(';
}

// The number that words[at] begins, with a decimal mark and digits after it or without; end
// is where it ends, at where there is none or it is too long to be a time.
FaultNumber number_in_words(std::string_view words, std::size_t at, std::size_t& end)
{
  FaultNumber number;
  end = read_digits(words, at).end;
  number.whole = words.substr(at, end - at);
  if (end + 1 < words.size() && (words[end] == '.' || words[end] == ',') &&
      is_digit(words[end + 1])) {
    std::size_t mark = end;
    end = read_digits(words, mark + 1).end;
    number.fraction = words.substr(mark + 1, end - mark - 1);
  }
  if (end - at > kLongestField)
    end = at;
  return number;
}

bool told(const FaultNumber& number)
{
  return !number.whole.empty() || !number.fraction.empty();
}

// The unit that the letters at text[at] name: 'h' for hours, 'm' for minutes, or 0.
char unit_at(std::string_view text, std::size_t at)
{
  std::size_t end = at;
  while (end < text.size() && lower(text[end]) >= 'a' && lower(text[end]) <= 'z')
    ++end;
  std::uint16_t roles = whole_roles(text.substr(at, end - at));
  if ((roles & kHours) != 0)
    return 'h';
  return (roles & kMinutes) != 0 ? 'm' : '\0';
}

// What the words of a label read so far say of the times they may hold.
struct LabelWords {
  std::size_t last = 0;                          // where the last word begins
  std::size_t suspect = std::string_view::npos;  // a number that a word of time follows
  std::size_t range = std::string_view::npos;    // a word that joins two numbers by a dash
  bool after_number = false;                     // the token before was a number
  bool has_number = false;                       // the last word begins with a number:
  Token number;                                  // this one
  bool has_range = false;                        // the range word begins "from-to":
  Token from;
  Token to;
  std::size_t term = 0;  // where a term that follows the words begins, once looked for
};

// Notes token, of a label, in words; joins says it is a dash inside a word.
void note_label_token(const Reader& reader, const Token& token, bool joins, LabelWords& words)
{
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
    if (words.has_number)
      words.number = token;
  }
  words.after_number = token.kind == TokenKind::kNumber;
}

// The words of months and of weeks, before which two numbers joined by a dash are days, as
// "Dec 21-27" or "Semana 14-20".
// clang-format off
constexpr std::array<std::string_view, 80> kMonthWords = {{
    "jan", "january", "januar", "janvier", "janv", "enero", "ene", "januari", "feb", "february",
    "februar", "février", "févr", "febrero", "februari", "mar", "march", "märz", "mars", "marzo",
    "maart", "apr", "april", "avril", "avr", "abril", "abr", "may", "mai", "mayo", "mei", "maj",
    "jun", "june", "juni", "juin", "junio", "jul", "july", "juli", "juillet", "juil", "julio",
    "aug", "august", "août", "agosto", "ago", "augustus", "augusti", "sep", "sept", "oct", "okt",
    "nov", "dec", "dez", "déc", "dic", "week", "wk", "woche", "kw", "semaine", "semana", "vecka",
    "september", "septembre", "septiembre", "october", "octobre", "octubre", "oktober", "november",
    "novembre", "noviembre", "december", "dezember", "décembre", "diciembre",
}};
// clang-format on

// Whether text, less a point at its end, is a word of a month or a week, in any case.
bool is_month_word(std::string_view text)
{
  if (!text.empty() && text.back() == '.')
    text.remove_suffix(1);
  for (std::string_view word : kMonthWords) {
    if (text.size() == word.size() && begins_with(text, 0, word))
      return true;
  }
  return false;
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
  if (is_month_word(slice(reader, words.last, end)))
    return false;
  if (words.term <= peek(reader, 2).end)
    words.term = term_after(reader, peek(reader, 2).end);
  return words.term == std::string_view::npos;
}

// Whether the word of a label that joins two numbers by a dash is no range of clocks or hours
// without a colon: false, with the fault, where it is, as 2200-630 or 9.30-5.75. Bare hours
// and dotted days or years, as 8-15, 07.12-13.12 or 2025-2026, are dates where a term follows
// them, and else, or beside an interval, could be either.
bool check_range_word(Reader& reader, const LabelWords& words, std::size_t end)
{
  const Token& from = words.from;
  const Token& to = words.to;
  if (!words.has_range || (to.end < end && !is_blank(reader.text[to.end])))
    return true;
  std::string_view word = slice(reader, words.range, to.end);
  const bool days = may_be_date(from) && may_be_date(to);
  if (is_clock_digits(from) && is_clock_digits(to) && !days) {
    Fault& fault = fault_at(reader, FaultKind::kClockRange, words.range, word);
    fault.number = number_of(reader, from);
    fault.end = number_of(reader, to);
    return false;
  }
  if (!(is_bare_hour(from) && is_bare_hour(to)) && !(days && from.time_of_day && to.time_of_day))
    return true;
  // "Sat 8-12 13:00-17:00" could be a day's date before its time, or hours beside an interval.
  bool beside = slice(reader, to.end, end).find_first_not_of(" \t/") == std::string_view::npos &&
                begins_interval(reader);
  if (!beside && term_after(reader, to.end) != std::string_view::npos)
    return true;
  return fail_times(reader, FaultKind::kDateOrHours, words.range, to.end, from.minutes, to.minutes);
}

// The fault of a label that no term follows, the token at hand being the end or a mark: its
// last word was probably meant as a term.
bool fail_label_alone(Reader& reader, std::size_t begin, const LabelWords& words, std::size_t end)
{
  const Token& next = peek(reader, 0);
  const Token& number = words.number;
  const bool last_number = words.has_number && number.end == end;
  // "Mon 9-5:30": the start of an interval without its colon.
  if (last_number && next.kind == TokenKind::kDash && peek(reader, 1).kind == TokenKind::kClock &&
      number.mark == '\0' && number.whole <= 2) {
    return fail_times(reader, FaultKind::kHourRange, words.last, peek(reader, 1).end,
                      number.hour * kHour, peek(reader, 1).minutes);
  }
  if (last_number)
    return fail_number(reader, FaultKind::kLabelNumber, words.last, number);
  std::string_view label = slice(reader, begin, end);
  if (next.kind == TokenKind::kEnd)
    return fail(reader, FaultKind::kLabelAlone, begin, label);
  return fail(reader, FaultKind::kLabelThenMark, next.begin, label, written(reader, next));
}

// The tag that text[at], an @, begins where it begins a word: up to a blank or a mark, as
// "@acme" in "@acme, after lunch"; empty where it is none.
std::string_view tag_at(std::string_view text, std::size_t at)
{
  std::size_t end = at + 1;
  while (end < text.size() && !is_blank(text[end]) &&
         std::string_view(",;:.!?()[]{}'\"").find(text[end]) == std::string_view::npos)
    ++end;
  if ((at > 0 && std::string_view(" \t#(\"'[").find(text[at - 1]) == std::string_view::npos) ||
      end == at + 1)
    return {};
  return text.substr(at, end - at);
}

// The first colon or comma of a label, which no label may hold; 0 where there is none. A loop,
// where find_first_of would look up each character in a call of its own.
char first_mark(std::string_view label)
{
  for (char c : label) {
    if (c == ':' || c == ',')
      return c;
  }
  return '\0';
}

bool is_digits_and_blanks(std::string_view text)
{
  for (char c : text) {
    if (!is_digit(c) && !is_blank(c))
      return false;
  }
  return true;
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
    // A dash inside a word, as in 2026-12-07, is the label's.
    bool joins = token.kind == TokenKind::kDash && end > begin && !token.blank_before &&
                 !next.blank_before &&
                 (next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber);
    // Of a label's tokens, only a number may begin an interval: a clock or a duration ends it.
    if ((token.kind != TokenKind::kWord && token.kind != TokenKind::kNumber && !joins) ||
        (token.kind == TokenKind::kNumber && ends_label(reader, words, end)))
      break;
    note_label_token(reader, token, joins, words);
    if (reader.text[token.begin] == '@' && reader.line->tag.empty())
      reader.line->tag = tag_at(reader.text, token.begin);
    end = token.end;
    advance(reader);
  }
  // "Mon, 9:00": a comma that parts the label from its terms is taken as the label's.
  if (end > begin && peek(reader, 0).kind == TokenKind::kComma && !peek(reader, 0).blank_before) {
    end = peek(reader, 0).end;
    advance(reader);
  }
  return end;
}

// Notes in fault what words that are no term tell of a time: whether they may hold one or
// take it off, and the one duration they name, as "7,5 Std"; none for a range of times.
void read_words(std::string_view words, Fault& fault)
{
  bool ranged = false;
  bool of_hour = false;
  std::string_view part;  // "30" for half an hour, "15" for a quarter
  for (std::size_t at = 0; at < words.size(); ++at) {
    fault.hint = fault.hint || is_digit(words[at]);
    if (!starts_word(words, at))
      continue;
    std::uint16_t roles = start_roles(words, at);
    fault.hint = fault.hint || (roles & kHint) != 0;
    fault.off = fault.off || (roles & kBreak) != 0;
    std::string_view word = words.substr(at, words.find_first_of(" \t", at) - at);
    ranged = ranged || (whole_roles(word) & (kRange | kTimes)) != 0;
    if (ranged)
      continue;
    of_hour = of_hour || unit_at(words, at) == 'h';
    part = (roles & kHalf) != 0 ? "30" : (roles & kQuarter) != 0 ? "15" : part;
    std::size_t end = at;
    FaultNumber number = number_in_words(words, at, end);
    char unit = end == at ? '\0' : unit_at(words, skip_blanks(words, end));
    if (unit == 'h')
      fault.hours = number;
    else if (unit == 'm')
      fault.minutes = number;
  }
  if (!told(fault.hours) && !told(fault.minutes) && of_hour)
    fault.minutes.whole = part;
  if (ranged || (!fault.hours.fraction.empty() && told(fault.minutes))) {
    fault.hours = {};
    fault.minutes = {};
  }
}

}  // namespace

bool is_time_word(std::string_view word, bool range)
{
  std::uint16_t roles = whole_roles(word);
  return range ? (roles & kRange) != 0 : roles != 0;
}

bool is_clock_digits(const Token& token)
{
  if (token.mark == '\0')
    return token.whole == 3 || token.whole == 4;
  return token.whole >= 1 && token.whole <= 2 && token.fraction == 2;
}

bool read_label(Reader& reader)
{
  const std::size_t begin = peek(reader, 0).begin;
  LabelWords words;
  const std::size_t end = read_label_words(reader, words);
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kEnDash ||
      (next.kind == TokenKind::kBad && next.bad == FaultKind::kForeign))
    return fail_token(reader, next);
  if (end == begin)
    return true;
  std::string_view label = slice(reader, begin, end);
  reader.line->label = label;
  if (!check_range_word(reader, words, end))
    return false;
  if (words.suspect != std::string_view::npos)
    return fail(reader, FaultKind::kWords, words.suspect, rest_of_line(reader, begin));
  if (next.kind != TokenKind::kClock && next.kind != TokenKind::kDuration &&
      next.kind != TokenKind::kOpen && next.kind != TokenKind::kBad && !begins_interval(reader))
    return fail_label_alone(reader, begin, words, end);
  char mark = first_mark(label);
  if (mark != '\0')
    return fail(reader, FaultKind::kMarkedLabel, begin, label, mark == ':' ? ":" : ",");
  if (!is_digits_and_blanks(label))
    return true;
  if (next.kind == TokenKind::kClock && reader.text[next.begin] == ':' && next.blank_before)
    return fail(reader, FaultKind::kBlankInClock, words.last, slice(reader, words.last, next.end));
  return fail(reader, FaultKind::kDigitsLabel, begin, label);
}

std::string_view first_tag(std::string_view text)
{
  std::string_view tag;
  for (std::size_t at = text.find('@'); tag.empty() && at != std::string_view::npos;
       at = text.find('@', at + 1))
    tag = tag_at(text, at);
  return tag;
}

void explain_fault(Fault& fault)
{
  if (fault.kind == FaultKind::kWords || fault.kind == FaultKind::kLabelAlone)
    read_words(fault.text, fault);
}
