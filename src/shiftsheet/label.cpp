#include "shiftsheet/reader.h"

#include <string_view>

#include "shiftsheet/characters.h"
#include "shiftsheet/time_words.h"

// The words before a line's first term, and the times that they may hold.

namespace {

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
  if (next.kind == TokenKind::kEnd) {
    read_words(label, fault_at(reader, FaultKind::kLabelAlone, begin, label));
    return false;
  }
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
    if (token.kind != TokenKind::kWord && token.kind != TokenKind::kNumber && !joins)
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

}  // namespace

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
    return fail_words(reader, words.suspect, rest_of_line(reader, begin));
  if (next.kind != TokenKind::kClock && next.kind != TokenKind::kDuration &&
      next.kind != TokenKind::kOpen && next.kind != TokenKind::kBad)
    return fail_label_alone(reader, begin, words, end);
  char mark = first_mark(label);
  if (mark != '\0') {
    fault_at(reader, FaultKind::kMarkedLabel, begin, label).mark = mark;
    return false;
  }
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
