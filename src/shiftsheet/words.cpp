#include "shiftsheet/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/time_values.h"
#include "shiftsheet/characters.h"

// The words of a line that are no term: a label before the first term, its tag, and the times
// that words may hold, by one table of the words that tell of a time.

namespace {

constexpr std::uint16_t kWhole = kHours | kMinutes | kRange | kTimes | kFrom | kDeny | kEvery;
constexpr std::uint16_t kStart = kHint | kBreak | kHalf | kQuarter | kPause;
constexpr std::uint16_t kBreakWord = kHint | kBreak | kPause;

struct TimeWord {
  std::string_view word;
  std::uint16_t roles;
};

// Grouped by first letter, which kFirstWords indexes.
// clang-format off
constexpr std::array<TimeWord, 86> kTimeWords = {{
    {"a", kRange}, {"almuerzo", kBreakWord}, {"abz", kBreak}, {"all", kEvery}, {"alle", kEvery},
    {"alla", kEvery}, {"bis", kRange}, {"break", kBreakWord}, {"comida", kBreakWord},
    {"chaque", kEvery}, {"cada", kEvery}, {"de", kFrom}, {"desde", kFrom},
    {"d\xC3\xA9jeuner", kBreakWord}, {"descanso", kBreakWord}, {"demi", kHint | kHalf},
    {"deduct", kBreak}, {"daily", kEvery}, {"excl", kBreak}, {"every", kEvery}, {"each", kEvery},
    {"elke", kEvery}, {"from", kFrom}, {"fr\xC3\xA5n", kFrom}, {"geen", kDeny}, {"h", kHours},
    {"hr", kHours | kHint}, {"hrs", kHours}, {"hour", kHours | kHint}, {"hours", kHours},
    {"heure", kHours | kHint}, {"heures", kHours}, {"hora", kHours | kHint}, {"horas", kHours},
    {"hasta", kRange}, {"halb", kHint | kHalf}, {"half", kHint | kHalf}, {"ingen", kDeny},
    {"jeden", kEvery}, {"keine", kDeny}, {"kein", kDeny}, {"lunch", kBreakWord}, {"less", kBreak},
    {"m", kMinutes}, {"min", kMinutes | kHint}, {"mins", kMinutes}, {"minute", kMinutes},
    {"minutes", kMinutes}, {"minuten", kMinutes}, {"minuter", kMinutes}, {"minutos", kMinutes},
    {"mittag", kBreakWord}, {"media", kHint | kHalf}, {"minus", kBreak}, {"no", kDeny},
    {"off", kBreak}, {"ohne", kBreak | kDeny}, {"paus", kBreakWord}, {"pauze", kBreakWord},
    {"pas", kDeny}, {"quarter", kHint | kQuarter}, {"rast", kBreakWord}, {"std", kHours | kHint},
    {"stunde", kHours | kHint}, {"stunden", kHours}, {"sans", kDeny}, {"sin", kDeny},
    {"timme", kHours | kHint}, {"timmar", kHours}, {"to", kRange}, {"till", kRange},
    {"thru", kRange}, {"tot", kRange}, {"tous", kEvery}, {"todos", kEvery}, {"uur", kHours},
    {"uren", kHours}, {"until", kRange}, {"von", kFrom}, {"van", kFrom},
    {"viertel", kHint | kQuarter}, {"varje", kEvery}, {"without", kBreak | kDeny},
    {"x", kTimes | kCased}, {"zonder", kDeny}, {"\xC3\xA0", kRange},
}};
// clang-format on

constexpr std::size_t kBytes = 256;

// The first entry of kTimeWords that begins with each byte; the table's size where none does.
constexpr std::array<std::uint8_t, kBytes> make_first_words()
{
  std::array<std::uint8_t, kBytes> first{};
  for (std::uint8_t& index : first)
    index = kTimeWords.size();
  for (std::size_t i = kTimeWords.size(); i-- > 0;)
    first[static_cast<unsigned char>(kTimeWords[i].word[0])] = static_cast<std::uint8_t>(i);
  return first;
}

constexpr std::array<std::uint8_t, kBytes> kFirstWords = make_first_words();

// The bytes that may follow the first in the words of kTimeWords that begin with each byte,
// in either case: a bit each, by its last five bits, which a letter's are in either case; bit
// 0 is the word's end. Most words are in none of them, which one look tells.
constexpr std::array<std::uint32_t, kBytes> make_seconds()
{
  constexpr unsigned kFiveBits = 31;
  constexpr char kCase = 'a' - 'A';
  std::array<std::uint32_t, kBytes> seconds{};
  for (const TimeWord& entry : kTimeWords) {
    auto first = static_cast<unsigned char>(entry.word[0]);
    unsigned second = entry.word.size() > 1 ? static_cast<unsigned char>(entry.word[1]) : 0;
    seconds[first] |= 1U << (second & kFiveBits);
    if (first >= 'a' && first <= 'z')
      seconds[first - kCase] = seconds[first];
  }
  return seconds;
}

constexpr std::array<std::uint32_t, kBytes> kSeconds = make_seconds();

// Whether entry i of kTimeWords, from kFirstWords, is of those that begin with c, in any case.
bool begins_entry(std::size_t i, char c)
{
  return i < kTimeWords.size() && kTimeWords[i].word[0] == lower(c);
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
  std::uint16_t roles = word_roles(text.substr(at, end - at));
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

// Whether the word of a label that joins two numbers by a dash is no range of clocks or hours
// without a colon: false, with the fault, where it is, as 9-5, 2200-0630 or 9.30-5.30.
bool check_range_word(Reader& reader, const LabelWords& words, std::size_t end)
{
  const Token& from = words.from;
  const Token& to = words.to;
  if (!words.has_range || (to.end < end && !is_blank(reader.text[to.end])))
    return true;
  std::string_view word = slice(reader, words.range, to.end);
  if (is_clock_digits(from) && is_clock_digits(to)) {
    Fault& fault = fault_at(reader, FaultKind::kClockRange, words.range, word);
    fault.number = number_of(reader, from);
    fault.end = number_of(reader, to);
    return false;
  }
  if (from.mark != '\0' || to.mark != '\0' || from.whole > 2 || to.whole > 2)
    return true;
  return fail_times(reader, FaultKind::kHourRange, words.range, to.end, from.hour * kHour,
                    to.hour * kHour);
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
  const Token& unit = peek(reader, 2);
  bool minutes = next.kind == TokenKind::kNumber && next.mark == '\0' && next.whole <= 2 &&
                 (unit.kind != TokenKind::kWord || unit_word(written(reader, unit)) == '\0');
  return token.kind == TokenKind::kClock && token.fraction == 0 && after_words && !minutes;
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
    if (token.kind != TokenKind::kEnd && reader.text[token.end - 1] == ':' &&
        is_label_colon(reader, end > begin)) {
      end = token.kind == TokenKind::kWord || token.whole > 0 ? token.end - 1 : end;
      advance(reader);
      return end;
    }
    if ((token.kind != TokenKind::kWord && token.kind != TokenKind::kNumber && !joins) ||
        ((token.kind == TokenKind::kNumber || token.whole > 0) && !duration_unit(reader).empty()) ||
        (token.kind == TokenKind::kWord && peek(reader, 2).kind == TokenKind::kWord &&
         at_start_word(reader)))
      break;
    note_label_token(reader, token, joins, words);
    char c = reader.text[token.begin];
    if ((c == '@' || c == '#') && reader.line->tag.empty())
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
    std::string_view word = words.substr(at, words.find_first_of(" \t", at) - at);
    std::uint16_t roles = word_roles(word);
    fault.hint = fault.hint || (roles & kHint) != 0;
    fault.off = fault.off || (roles & kBreak) != 0;
    ranged = ranged || (roles & (kRange | kTimes)) != 0;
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

bool may_tell(std::string_view word)
{
  constexpr unsigned kFiveBits = 31;
  unsigned second = word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0;
  return (kSeconds[static_cast<unsigned char>(word[0])] >> (second & kFiveBits) & 1U) != 0;
}

std::uint16_t word_roles(std::string_view word)
{
  std::uint16_t roles = 0;
  if (word.empty() || !may_tell(word))
    return 0;
  for (std::size_t i = kFirstWords[static_cast<unsigned char>(lower(word[0]))];
       begins_entry(i, word[0]); ++i) {
    const TimeWord& entry = kTimeWords[i];
    if (!begins_with(word, 0, entry.word))
      continue;
    roles |= entry.roles & kStart;
    if (word.size() == entry.word.size() && ((entry.roles & kCased) == 0 || word == entry.word))
      roles |= entry.roles & kWhole;
  }
  return roles;
}

std::string_view duration_unit(const Reader& reader)
{
  const Token& token = peek(reader, 0);
  const Token& next = peek(reader, 1);
  if (token.kind == TokenKind::kNumber && next.kind == TokenKind::kWord && next.whole == 0 &&
      unit_word(written(reader, next)) != '\0')
    return written(reader, next);
  if (token.kind != TokenKind::kWord || token.whole == 0)
    return {};
  std::size_t letters = token.begin + token.whole + (token.mark != '\0' ? 1 + token.fraction : 0);
  std::string_view unit = slice(reader, letters, token.end);
  return unit_word(unit) == '\0' ? std::string_view() : unit;
}

bool at_start_word(const Reader& reader)
{
  const Token& range = peek(reader, 2);
  return peek(reader, 0).kind == TokenKind::kWord && range.kind == TokenKind::kWord &&
         is_interval_end(peek(reader, 1)) && is_start_word(written(reader, peek(reader, 0))) &&
         is_time_word(written(reader, range), true);
}

bool is_time_word(std::string_view word, bool range)
{
  std::uint16_t roles = word_roles(word);
  return (roles & (range ? kRange : kHours | kMinutes | kRange | kTimes)) != 0;
}

bool is_start_word(std::string_view word)
{
  return (word_roles(word) & kFrom) != 0;
}

char unit_word(std::string_view word)
{
  if (!word.empty() && word.back() == '.')
    word.remove_suffix(1);
  std::uint16_t roles = word_roles(word);
  if ((roles & kHours) != 0)
    return 'h';
  return (roles & kMinutes) != 0 ? 'm' : '\0';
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
  // A note alone on its line, after a label or in parentheses, as "Sick." or "Wed off sick"; or
  // a break of its own, as "pause 30min" or "half hour lunch".
  const bool duration = (next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber) &&
                        !duration_unit(reader).empty();
  const bool pause = duration && names_break(slice(reader, begin, end));
  if (may_be_alone(reader, duration, pause)) {
    const Said said = read_said(rest_of_line(reader, begin), true);
    if (said.fault != FaultKind::kWords)
      return take_alone(reader, said, begin);
  }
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
  if (next.kind != TokenKind::kClock && next.kind != TokenKind::kDuration &&
      next.kind != TokenKind::kOpen && next.kind != TokenKind::kBad && !duration &&
      !at_start_word(reader))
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

std::size_t comment_at(std::string_view text)
{
  std::size_t hash = text.find('#');
  while (hash != std::string_view::npos && begins_tag(text, hash))
    hash = text.find('#', hash + 1);
  return hash;
}

void explain_fault(Fault& fault)
{
  if (fault.kind == FaultKind::kWords || fault.kind == FaultKind::kLabelAlone)
    read_words(fault.text, fault);
}
