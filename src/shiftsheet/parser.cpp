#include "shiftsheet/parser.h"

#include <array>
#include <iterator>
#include <map>

#include "shiftsheet/characters.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/reader.h"
#include "shiftsheet/time_words.h"

// The parser holds the token at hand and the two after it. A fault is decided where it stops,
// and recorded with every fact that its words need.

namespace {

// The shortest afternoon that makes "12:00-4:00" two ways to read, even with --overnight.
constexpr std::int64_t kShortestAfternoon = 3 * kHour;

// Cuts into token the token after last; nothing follows the end.
void cut_after(std::string_view text, const Token& last, Token& token)
{
  if (last.kind == TokenKind::kEnd)
    token = last;
  else
    lex(text, last.end, token);
}

// The ring's size is a power of two, so that an index wraps with a mask.
constexpr std::size_t kRingMask = 3;

}  // namespace

// The token ahead of the one at hand, 0 being that one.
const Token& peek(const Reader& reader, std::size_t ahead)
{
  return reader.ring[(reader.head + ahead) & kRingMask];
}

// Moves on to the next token; the one that was at hand stays valid until the next move.
void advance(Reader& reader)
{
  cut_after(reader.text, peek(reader, 2), reader.ring[(reader.head + 3) & kRingMask]);
  reader.head = (reader.head + 1) & kRingMask;
}

std::string_view slice(const Reader& reader, std::size_t begin, std::size_t end)
{
  return reader.text.substr(begin, end - begin);
}

std::string_view written(const Reader& reader, const Token& token)
{
  return slice(reader, token.begin, token.end);
}

// The rest of the line from offset, without the blanks at its end.
std::string_view rest_of_line(const Reader& reader, std::size_t offset)
{
  std::size_t end = reader.text.size();
  while (end > offset && is_blank(reader.text[end - 1]))
    --end;
  return slice(reader, offset, end);
}

// Starts the line's fault: its kind, where it is, and the texts it names.
Fault& fault_at(Reader& reader, FaultKind kind, std::size_t offset, std::string_view text,
                std::string_view other)
{
  Fault& fault = *reader.fault;
  fault = Fault{};
  fault.kind = kind;
  fault.offset = offset;
  fault.text = text;
  fault.other = other;
  fault.overnight = reader.overnight;
  return fault;
}

bool fail(Reader& reader, FaultKind kind, std::size_t offset, std::string_view text,
          std::string_view other)
{
  fault_at(reader, kind, offset, text, other);
  return false;
}

// What a fault names of a number token: a clock without its colon, as 930, cut in two.
FaultNumber number_of(const Reader& reader, const Token& token)
{
  FaultNumber number;
  std::size_t digits = token.begin + token.whole;
  number.clock = token.mark == '\0' && (token.whole == 3 || token.whole == 4);
  number.whole = slice(reader, token.begin, number.clock ? digits - 2 : digits);
  if (number.clock)
    number.fraction = slice(reader, digits - 2, digits);
  else if (token.fraction > 0)
    number.fraction = slice(reader, digits + 1, digits + 1 + token.fraction);
  number.whole_value = token.hour;
  number.fraction_value = token.part;
  number.marked = token.mark != '\0';
  return number;
}

// Whether token, a number, is a clock written without its colon: 930, 0630, 9.30 or 17,00.
bool is_clock_digits(const Token& token)
{
  if (token.mark == '\0')
    return token.whole == 3 || token.whole == 4;
  return token.whole >= 1 && token.whole <= 2 && token.fraction == 2;
}

bool fail_token(Reader& reader, const Token& token)
{
  Fault& fault = fault_at(reader, token.bad, token.begin, written(reader, token));
  fault.number = number_of(reader, token);
  if (token.bad == FaultKind::kForeign)
    fault.look_alike = look_alike_at(reader.text, token.begin);
  return false;
}

// The fault of words where a term should be, after the term or operator after, if any.
bool fail_words(Reader& reader, std::size_t offset, std::string_view words, std::string_view after)
{
  read_words(words, fault_at(reader, FaultKind::kWords, offset, words, after));
  return false;
}

namespace {

// A fault of the interval in parentheses that begins at text[open], shown to its ')'.
bool fail_paren(Reader& reader, FaultKind kind, std::size_t open, std::string_view other = {})
{
  std::size_t close = reader.text.find(')', open);
  std::string_view shown =
      close == std::string_view::npos ? rest_of_line(reader, open) : slice(reader, open, close + 1);
  return fail(reader, kind, open, shown, other);
}

// Reads the interval from start to end, written as text at offset, into term.
bool take_interval(Reader& reader, const Token& start, const Token& end, std::size_t offset,
                   std::string_view text, bool paren, bool spaced, SheetTerm& term)
{
  const Token& plain = start.meridiem ? end : start;
  if (start.meridiem != end.meridiem && plain.hour >= 1 && plain.hour <= kHoursOfClock)
    return fail(reader, FaultKind::kHalfMeridiem, offset, text, written(reader, plain));
  std::int64_t to = end.minutes;
  // "12:00-4:00" could end at 16:00 as well as the next day: --overnight leaves it an error.
  bool afternoon = !end.meridiem && end.hour >= 1 && end.hour < kHoursOfClock &&
                   to + kNoon >= start.minutes + kShortestAfternoon;
  if (reader.overnight && start.minutes >= kNoon && to < kNoon && !afternoon)
    to += kDay;
  if (to <= start.minutes) {
    FaultKind kind = to == start.minutes ? FaultKind::kEndsAtStart : FaultKind::kEndsBefore;
    Fault& fault = fault_at(reader, kind, offset, text);
    fault.from = start.minutes;
    fault.to = to;
    fault.paren = paren;
    fault.spaced = spaced;
    fault.end_marked = end.meridiem;
    return false;
  }
  term.minutes = to - start.minutes;
  term.from = start.minutes;
  term.to = to;
  return true;
}

void advance_by(Reader& reader, int moves)
{
  for (int i = 0; i < moves; ++i)
    advance(reader);
}

// Reads "(start,end)", the token at hand being its "(".
bool read_paren_interval(Reader& reader, SheetTerm& term)
{
  const std::size_t open = peek(reader, 0).begin;
  const Token& start = peek(reader, 1);  // valid through two moves
  if (start.kind == TokenKind::kBad)
    return fail_token(reader, start);
  if (start.kind == TokenKind::kWord || start.kind == TokenKind::kNumber)
    return fail_words(reader, open, rest_of_line(reader, open));
  if (start.kind != TokenKind::kClock)
    return fail_paren(reader, FaultKind::kParenNoStart, open);
  advance_by(reader, 2);
  const Token& comma = peek(reader, 0);
  if (comma.kind == TokenKind::kDash || comma.kind == TokenKind::kEnDash)
    return fail_paren(reader, FaultKind::kParenDash, open, written(reader, comma));
  if (comma.kind != TokenKind::kComma)
    return fail_paren(reader, FaultKind::kParenNoComma, open);
  const Token& end = peek(reader, 1);
  if (end.kind == TokenKind::kBad)
    return fail_token(reader, end);
  if (end.kind != TokenKind::kClock)
    return fail_paren(reader, FaultKind::kParenNoEnd, open);
  if (peek(reader, 2).kind != TokenKind::kClose)
    return fail_paren(reader, FaultKind::kParenNoClose, open);
  const std::size_t close = peek(reader, 2).end;
  if (!take_interval(reader, start, end, open, slice(reader, open, close), true, false, term))
    return false;
  advance_by(reader, 3);
  return true;
}

// The operator that place follows, as a message names it.
std::string_view operator_before(Place place)
{
  // Words stand where a term should only after an operator: a label takes them elsewhere.
  return place == Place::kPlus ? "+" : "-";
}

// The fault of a clock or a duration before a dash and hours, "22h-6h" or "9:00-17": a range
// of hours, or a subtraction; true where there is none.
bool check_hour_range(Reader& reader, Place place)
{
  const Token& token = peek(reader, 0);
  const Token& next = peek(reader, 2);
  bool hour_end = token.kind == TokenKind::kClock && next.kind == TokenKind::kNumber &&
                  next.end - next.begin <= 2 && place != Place::kMinus &&
                  next.hour <= 2 * kHoursOfClock;
  if (peek(reader, 1).kind != TokenKind::kDash ||
      !((token.hour_form && next.hour_form) || hour_end))
    return true;
  Fault& fault =
      fault_at(reader, FaultKind::kHourRange, token.begin, slice(reader, token.begin, next.end));
  fault.from = token.minutes;
  fault.to = hour_end ? next.hour * kHour : next.minutes;
  return false;
}

// Reads the term at hand into term, in place; interval says whether it is one.
bool read_term(Reader& reader, Place place, SheetTerm& term, bool& interval)
{
  const Token& token = peek(reader, 0);  // valid through one move
  const Token& dash = peek(reader, 1);
  const Token& next = peek(reader, 2);
  term.offset = token.begin;
  interval = token.kind == TokenKind::kOpen;
  switch (token.kind) {
    case TokenKind::kOpen:
      return read_paren_interval(reader, term);
    case TokenKind::kBad:
    case TokenKind::kEnDash:
      return fail_token(reader, token);
    case TokenKind::kNumber:
      if (dash.kind != TokenKind::kWord) {  // "30 min lunch" is words
        fault_at(reader, FaultKind::kNumber, token.begin, written(reader, token)).number =
            number_of(reader, token);
        return false;
      }
      [[fallthrough]];
    case TokenKind::kWord:
      fail_words(reader, token.begin, rest_of_line(reader, token.begin), operator_before(place));
      reader.fault->after_operator = true;
      return false;
    case TokenKind::kClock:
    case TokenKind::kDuration:
      break;
    default:
      return fail(reader, FaultKind::kStray, token.begin, written(reader, token));
  }
  if (!check_hour_range(reader, place))
    return false;
  bool dashed = token.kind == TokenKind::kClock && next.kind == TokenKind::kClock &&
                (dash.kind == TokenKind::kDash || dash.kind == TokenKind::kEnDash);
  bool spaced = dash.blank_before || next.blank_before;
  if (dashed && dash.kind == TokenKind::kDash && place == Place::kPlus && spaced)
    return fail(reader, FaultKind::kEitherDash, token.begin, written(reader, token),
                written(reader, next));
  if (dashed && (place != Place::kMinus || dash.kind == TokenKind::kEnDash)) {
    interval = true;
    if (!token.time_of_day)
      return fail(reader, FaultKind::kBadEnd, token.begin, written(reader, token));
    if (!next.time_of_day)
      return fail(reader, FaultKind::kBadEnd, next.begin, written(reader, next));
    if (!take_interval(reader, token, next, token.begin, slice(reader, token.begin, next.end),
                       false, spaced, term))
      return false;
    advance_by(reader, 3);
    return true;
  }
  if (token.meridiem) {
    fault_at(reader, FaultKind::kLoneMeridiem, token.begin, written(reader, token)).from =
        token.minutes;
    return false;
  }
  reader.open_clock = token.kind == TokenKind::kClock && token.mark == ':' && token.fraction == 0 &&
                      !token.meridiem;
  term.minutes = token.minutes;
  advance(reader);
  return true;
}

// The fault of the interval just read, the last of the line's terms, where it overlaps one
// that it stands beside: the nearest before it that does.
bool fail_overlap(Reader& reader)
{
  const std::vector<SheetTerm>& terms = reader.line->terms;
  const SheetTerm& last = terms.back();
  std::size_t i = terms.size() - 1;
  while (last.from >= terms[i - 1].to || terms[i - 1].from >= last.to)
    --i;
  const SheetTerm& other = terms[i - 1];
  std::size_t end = terms[i].offset;
  while (is_blank(reader.text[end - 1]) || reader.text[end - 1] == ',')
    --end;
  std::size_t stop = peek(reader, 0).begin;
  while (is_blank(reader.text[stop - 1]))
    --stop;
  Fault& fault = fault_at(reader, FaultKind::kOverlap, last.offset,
                          slice(reader, other.offset, end), slice(reader, last.offset, stop));
  fault.from = last.from;
  fault.to = last.to;
  return false;
}

// Whether the interval just read, the last of the line's terms, overlaps none that it stands
// beside; they overlap none of each other.
bool check_overlap(Reader& reader)
{
  const std::vector<SheetTerm>& terms = reader.line->terms;
  const SheetTerm& last = terms.back();
  Beside& beside = reader.beside;
  if (!last.beside) {
    beside.ascending = true;
    beside.end = last.to;
    return true;
  }
  if (beside.ascending && last.from >= beside.end) {
    beside.end = last.to;
    return true;
  }
  if (beside.ascending) {
    beside.ascending = false;
    beside.spans.emplace();
    for (std::size_t i = terms.size() - 1; i > 0 && terms[i].beside; --i)
      beside.spans->emplace(terms[i - 1].from, terms[i - 1].to);
  }
  // Of those that start before it ends, the last to start ends last.
  auto after = beside.spans->lower_bound(last.to);
  if (after != beside.spans->begin() && std::prev(after)->second > last.from)
    return fail_overlap(reader);
  beside.spans->emplace(last.from, last.to);
  return true;
}

// Whether the tokens at hand begin an interval, of either form.
bool begins_interval(const Reader& reader)
{
  if (peek(reader, 0).kind == TokenKind::kOpen)
    return true;
  TokenKind dash = peek(reader, 1).kind;
  return peek(reader, 0).kind == TokenKind::kClock && peek(reader, 2).kind == TokenKind::kClock &&
         (dash == TokenKind::kDash || dash == TokenKind::kEnDash);
}

// Reads the operator at hand, which a term must follow on its line.
bool read_operator(Reader& reader)
{
  const std::size_t begin = peek(reader, 0).begin;
  advance(reader);
  const Token& next = peek(reader, 0);
  std::string_view sign = slice(reader, begin, begin + 1);
  if (next.kind == TokenKind::kEnd)
    return fail(reader, FaultKind::kOperatorAlone, begin, sign);
  if (next.kind == TokenKind::kPlus || next.kind == TokenKind::kDash)
    return fail(reader, FaultKind::kTwoOperators, next.begin, sign, written(reader, next));
  return true;
}

// The fault of what follows the term before, which no operator parts from it.
bool fail_after(Reader& reader, std::string_view before, bool interval)
{
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kWord) {
    if (!interval && peek(reader, 1).kind == TokenKind::kClock &&
        is_range_word(written(reader, next)))
      return fail(reader, FaultKind::kRangeWord, next.begin, before,
                  written(reader, peek(reader, 1)));
    return fail_words(reader, next.begin, rest_of_line(reader, next.begin), before);
  }
  auto from = static_cast<std::size_t>(before.data() - reader.text.data());
  switch (next.kind) {
    case TokenKind::kBad:
    case TokenKind::kEnDash:
      return fail_token(reader, next);
    case TokenKind::kClose:
      return fail(reader, FaultKind::kStrayClose, next.begin, {}, before);
    case TokenKind::kNumber:
      if (reader.open_clock && next.end - next.begin <= 2)
        return fail(reader, FaultKind::kBlankInClock, from, slice(reader, from, next.end));
      if (peek(reader, 1).kind == TokenKind::kWord)
        return fail_words(reader, next.begin, rest_of_line(reader, next.begin), before);
      fault_at(reader, FaultKind::kNumber, next.begin, written(reader, next), before).number =
          number_of(reader, next);
      return false;
    default:
      break;
  }
  // "Week 50: 9:00": the colon is the label's, not that of a clock "50:".
  const SheetLine& line = *reader.line;
  if (reader.open_clock && line.terms.size() == 1 && !line.label.empty()) {
    auto label = static_cast<std::size_t>(line.label.data() - reader.text.data());
    fault_at(reader, FaultKind::kMarkedLabel, label, slice(reader, label, from + before.size()))
        .mark = ':';
    return false;
  }
  std::string_view shown = written(reader, next);
  if (next.kind == TokenKind::kOpen)
    shown = rest_of_line(reader, next.begin);
  return fail(reader, FaultKind::kSideBySide, next.begin, before, shown);
}

// Reads what follows the term that begins at offset, not the end of the line: an operator,
// which sets op and place for the next term, or blanks or a comma between intervals.
bool read_joint(Reader& reader, std::size_t offset, bool interval, Place& place, char& op)
{
  const Token& next = peek(reader, 0);  // valid through the one move below
  if (next.kind == TokenKind::kPlus || next.kind == TokenKind::kDash) {
    op = next.kind == TokenKind::kPlus ? '+' : '-';
    place = next.kind == TokenKind::kPlus ? Place::kPlus : Place::kMinus;
    return read_operator(reader);
  }
  std::size_t stop = next.begin;
  while (stop > offset && is_blank(reader.text[stop - 1]))
    --stop;
  std::string_view before = slice(reader, offset, stop);
  if (next.kind == TokenKind::kComma)
    advance(reader);
  if (interval && begins_interval(reader)) {
    place = Place::kBeside;
    op = '+';
    return true;
  }
  if (next.kind == TokenKind::kComma)
    return fail(reader, FaultKind::kStrayComma, next.begin, {}, before);
  return fail_after(reader, before, interval);
}

// Reads the terms of a line from the token at hand, the first in place, with op before it.
bool read_terms(Reader& reader, Place place, char op)
{
  for (;;) {
    SheetTerm term;
    term.op = op;
    term.beside = place == Place::kBeside;
    bool interval = false;
    reader.open_clock = false;
    if (!read_term(reader, place, term, interval))
      return false;
    reader.line->terms.push_back(term);
    if (interval && !check_overlap(reader))
      return false;
    if (peek(reader, 0).kind == TokenKind::kEnd)
      return true;
    if (!read_joint(reader, term.offset, interval, place, op))
      return false;
  }
}

}  // namespace

bool parse_line(std::string_view text, bool overnight, SheetLine& line, Fault& fault)
{
  line.kind = LineKind::kBlank;
  line.label = {};
  line.tag = {};
  line.terms.clear();
  fault.kind = FaultKind::kNone;
  std::size_t hash = text.find('#');
  std::string_view code = text.substr(0, hash);
  if (skip_blanks(code, 0) == code.size())
    return true;  // a blank line, or a comment
  Reader reader;
  reader.text = code;
  reader.overnight = overnight;
  reader.line = &line;
  reader.fault = &fault;
  lex(reader.text, 0, reader.ring[0]);
  cut_after(reader.text, reader.ring[0], reader.ring[1]);
  cut_after(reader.text, reader.ring[1], reader.ring[2]);
  const Token& first = peek(reader, 0);
  if (first.kind == TokenKind::kPlus || first.kind == TokenKind::kDash) {
    line.kind = LineKind::kContinuation;
    bool plus = first.kind == TokenKind::kPlus;
    if (!read_operator(reader) ||
        !read_terms(reader, plus ? Place::kPlus : Place::kMinus, plus ? '+' : '-'))
      return false;
  } else {
    line.kind = LineKind::kEntry;
    if (!read_label(reader) || !read_terms(reader, Place::kFirst, '+'))
      return false;
  }
  if (line.tag.empty() && hash != std::string_view::npos)
    line.tag = first_tag(text.substr(hash));
  return true;
}
