#include "shiftsheet/parser.h"

#include <array>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/dates.h"
#include "shiftsheet/reader.h"

// The parser holds the token at hand and the two after it. A fault is decided where it stops,
// and recorded with every fact that its words need.

namespace {

// Cuts into token the token after last; nothing follows the end.
void cut_after(std::string_view text, const Token& last, Token& token)
{
  if (last.kind == TokenKind::kEnd)
    token = last;
  else
    lex(text, last.end, token);
}

}  // namespace

std::string_view trimmed(const Reader& reader, std::size_t begin, std::size_t end)
{
  while (end > begin && is_blank(reader.text[end - 1]))
    --end;
  return slice(reader, begin, end);
}

void advance_by(Reader& reader, int moves)
{
  for (int i = 0; i < moves; ++i)
    advance(reader);
}

void advance(Reader& reader)
{
  cut_after(reader.text, peek(reader, 2), reader.ring[(reader.head + 3) & kRingMask]);
  reader.head = (reader.head + 1) & kRingMask;
}

std::string_view written(const Reader& reader, const Token& token)
{
  return slice(reader, token.begin, token.end);
}

std::string_view rest_of_line(const Reader& reader, std::size_t offset)
{
  return trimmed(reader, offset, reader.text.size());
}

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

bool fail_times(Reader& reader, FaultKind kind, std::size_t offset, std::size_t end,
                std::int64_t from, std::int64_t to)
{
  Fault& fault = fault_at(reader, kind, offset, slice(reader, offset, end));
  fault.from = from;
  fault.to = to;
  return false;
}

FaultNumber number_of(const Reader& reader, const Token& token)
{
  FaultNumber number;
  std::size_t digits = token.begin + token.whole;
  number.clock = token.mark == '\0' && is_clock_digits(token);
  number.whole = slice(reader, token.begin, number.clock ? digits - 2 : digits);
  if (number.clock)
    number.fraction = slice(reader, digits - 2, digits);
  else if (token.fraction > 0)
    number.fraction = slice(reader, digits + 1, digits + 1 + token.fraction);
  number.whole_value = token.hour;
  number.fraction_value = token.part;
  return number;
}

bool fail_number(Reader& reader, FaultKind kind, std::size_t offset, const Token& token,
                 std::string_view other)
{
  fault_at(reader, kind, offset, written(reader, token), other).number = number_of(reader, token);
  return false;
}

bool fail_token(Reader& reader, const Token& token)
{
  fail_number(reader, token.bad, token.begin, token);
  if (token.bad == FaultKind::kForeign)
    reader.fault->look_alike = look_alike_at(reader.text, token.begin);
  return false;
}

namespace {

// Reads into term the minutes of the duration in words at hand, as "45 min", "1hr" or "7,5 uur",
// and of minutes in words after whole hours, as "2 hrs 15 mins".
bool read_word_duration(Reader& reader, SheetTerm& term)
{
  const Token token = peek(reader, 0);  // a copy, as the moves below pass it
  const std::string_view unit = duration_unit(reader);
  const auto end = static_cast<std::size_t>(unit.data() - reader.text.data()) + unit.size();
  std::int64_t minutes = token.hour;
  if (unit_word(unit) == 'm' && token.mark != '\0')
    return fail(reader, FaultKind::kWords, token.begin, rest_of_line(reader, token.begin));
  if (unit_word(unit) == 'h' && token.mark != '\0' && !decimal_minutes(token, minutes))
    return fail_number(reader, FaultKind::kDecimal, token.begin, token);
  if (unit_word(unit) == 'h' && token.mark == '\0' && is_clock_hours(token))
    return fail_number(reader, FaultKind::kClockHours, token.begin, token);
  if (unit_word(unit) == 'h' && token.mark == '\0')
    minutes *= kHour;
  if (!fits_32_bits(minutes))
    return fail(reader, FaultKind::kTooLarge, token.begin, slice(reader, token.begin, end));
  advance_by(reader, token.kind == TokenKind::kNumber ? 2 : 1);
  term.minutes += minutes;
  if (unit_word(unit) != 'h' || token.mark != '\0')
    return true;
  // Minutes after whole hours, in words or as 15m, are the same term.
  const Token& next = peek(reader, 0);
  std::string_view rest = duration_unit(reader);
  if (next.kind == TokenKind::kDuration && next.unit == 'm' && next.minutes < kHour) {
    term.minutes += next.minutes;
    advance(reader);
  } else if (unit_word(rest) == 'm' && next.mark == '\0' && next.hour < kHour) {
    return read_word_duration(reader, term);
  }
  return true;
}

// The operator that place follows.
std::string_view sign_of(Place place)
{
  if (place == Place::kTotal)
    return "=";
  return place == Place::kPlus ? "+" : "-";
}

// Whether the token at hand is "=", before a line's own sum.
bool at_equals(const Reader& reader)
{
  const Token& token = peek(reader, 0);
  return token.kind == TokenKind::kWord && token.end == token.begin + 1 &&
         reader.text[token.begin] == '=';
}

// Reads the term at hand into term, in place.
bool read_term(Reader& reader, Place place, SheetTerm& term)
{
  const Token& token = peek(reader, 0);  // valid through one move
  term.offset = token.begin;
  switch (token.kind) {
    case TokenKind::kOpen:
      return read_paren_interval(reader, term);
    case TokenKind::kBad:
    case TokenKind::kEnDash:
      return fail_token(reader, token);
    case TokenKind::kNumber:
      if (begins_interval(reader))
        break;
      [[fallthrough]];
    case TokenKind::kWord:
      if (!duration_unit(reader).empty())
        return read_word_duration(reader, term);
      if (at_start_word(reader)) {
        advance(reader);
        return read_term(reader, place, term);
      }
      if (token.kind == TokenKind::kNumber && peek(reader, 1).kind != TokenKind::kWord)
        return fail_number(reader, FaultKind::kNumber, token.begin, token);
      // Words stand where a term should only after an operator: a label takes them elsewhere.
      fault_at(reader, FaultKind::kWords, token.begin, rest_of_line(reader, token.begin),
               sign_of(place))
          .after_operator = true;
      return false;
    case TokenKind::kClock:
    case TokenKind::kDuration:
      break;
    default:
      return fail(reader, FaultKind::kStray, token.begin, written(reader, token));
  }
  // The look at kinds, made here too, spares most terms a call.
  const bool interval = may_begin_interval(reader) && begins_interval(reader);
  if (!check_hour_range(reader, place, interval) ||
      (place == Place::kMinus && !check_minus_interval(reader, interval)))
    return false;
  // After -, a dash is a minus; an en dash or a range word makes an interval all the same.
  if (interval && (place != Place::kMinus || peek(reader, 1).kind != TokenKind::kDash))
    return read_dash_interval(reader, place, term);
  if (token.kind == TokenKind::kNumber)
    return fail_number(reader, FaultKind::kNumber, token.begin, token);
  if (token.meridiem)
    return fail_times(reader, FaultKind::kLoneMeridiem, token.begin, token.end, token.minutes, 0);
  reader.open_clock = token.kind == TokenKind::kClock && token.mark == ':' && token.fraction == 0;
  // "9:" is no clock, as "miércoles 9: libre" shows; "9: 30" is one with a blank inside.
  const Token& next = peek(reader, 1);
  if (reader.open_clock && token.whole > 0 &&
      (next.kind != TokenKind::kNumber || next.end - next.begin > 2))
    return fail_number(reader, FaultKind::kNumber, token.begin, token);
  term.minutes = token.minutes;
  advance(reader);
  return true;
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

// The words that join two intervals of a split shift as a comma does, in lower case: "9h-12h et
// 14h-18h", "9:00-12:00 and 13:00-17:00", "9h-12h30 / 14h-18h".
constexpr std::array<std::string_view, 10> kJoints = {"/", "&", "and", "und", "et",
                                                      "y", "e", "en",  "och", "og"};

// Reads what follows the term that begins at offset, not the end of the line: an operator,
// which sets place for the next term, or blanks or a comma between intervals.
bool read_joint(Reader& reader, std::size_t offset, bool interval, Place& place)
{
  const Token& next = peek(reader, 0);  // valid through the one move below
  if (next.kind == TokenKind::kPlus || next.kind == TokenKind::kDash) {
    place = next.kind == TokenKind::kPlus ? Place::kPlus : Place::kMinus;
    return read_operator(reader);
  }
  std::string_view before = trimmed(reader, offset, next.begin);
  const Token& after = peek(reader, 1);
  bool joint = next.kind == TokenKind::kWord && next.blank_before && after.blank_before &&
               (after.kind == TokenKind::kOpen ||
                ((is_interval_end(after) || is_bare_hour(after)) && is_dash(peek(reader, 2)))) &&
               is_joint(written(reader, next));
  if (next.kind == TokenKind::kComma || (interval && joint))
    advance(reader);
  if (interval && begins_interval(reader)) {
    place = Place::kBeside;
    return true;
  }
  if (next.kind == TokenKind::kComma)
    return fail(reader, FaultKind::kStrayComma, next.begin, {}, before);
  return fail_after(reader, before, interval);
}

// Checks total, the term after "=" at offset, against the sum of the line's terms before it;
// false, the fault, where anything follows it, or it is not their sum.
bool check_line_total(Reader& reader, std::size_t offset, const SheetTerm& total)
{
  const Token& next = peek(reader, 0);
  if (next.kind != TokenKind::kEnd)
    return fail(reader, FaultKind::kAfterTotal, next.begin, rest_of_line(reader, next.begin),
                trimmed(reader, offset, next.begin));
  std::int64_t sum = 0;
  for (const SheetTerm& term : reader.line->terms)
    sum += term.op == '-' ? -term.minutes : term.minutes;
  if (sum != total.minutes)
    return fail_times(reader, FaultKind::kLineTotal, offset, next.begin, sum, total.minutes);
  return reader.note.empty() || take_note(reader);
}

// Reads the terms of a line from the token at hand, the first in place.
bool read_terms(Reader& reader, Place place, Beside& beside)
{
  std::size_t equals = 0;  // where "=" stands before the line's own sum
  for (;;) {
    SheetTerm term;
    term.op = place == Place::kMinus ? '-' : '+';
    term.beside = place == Place::kBeside;
    reader.open_clock = false;
    if (!read_term(reader, place, term))
      return false;
    if (place == Place::kTotal)
      return check_line_total(reader, equals, term);
    reader.line->terms.push_back(term);
    bool interval = term.to > term.from;  // an interval ends after it starts; other terms have 0
    if (interval && !check_overlap(reader, beside))
      return false;
    if (peek(reader, 0).kind == TokenKind::kEnd)
      return reader.note.empty() || take_note(reader);
    if (at_equals(reader)) {
      equals = peek(reader, 0).begin;
      place = Place::kTotal;
      if (!read_operator(reader))
        return false;
      continue;
    }
    bool said = false;
    if (peek(reader, 0).kind != TokenKind::kPlus && peek(reader, 0).kind != TokenKind::kDash &&
        !read_words_after(reader, said))
      return false;
    if (said)
      return true;
    if (!read_joint(reader, term.offset, interval, place))
      return false;
  }
}

// Whether words beside a heading's date tell of a time, as "lunch" does.
bool tells_time(std::string_view words)
{
  Fault fault;
  fault.kind = FaultKind::kWords;
  fault.text = words;
  explain_fault(fault);
  return fault.hint || fault.off;
}

// Whether a line with no term, read as a note or not read, is a heading with a date, as
// "2026-12-14" or "Montag, 14.12.2026"; if so, line is that heading, and fault none.
bool is_heading(std::string_view text, bool read, SheetLine& line, Fault& fault)
{
  FaultKind kind = fault.kind;
  bool words = kind == FaultKind::kWords || kind == FaultKind::kLabelAlone ||
               kind == FaultKind::kLabelThenMark || kind == FaultKind::kLabelNumber;
  if (read ? line.kind != LineKind::kBlank : !words)
    return false;
  std::string_view date = heading_date(text);
  if (date.empty() || (!read && (tells_time(text.substr(0, date.data() - text.data())) ||
                                 tells_time(text.substr(date.data() - text.data() + date.size())))))
    return false;
  line.kind = LineKind::kHeading;
  line.label = date;
  fault.kind = FaultKind::kNone;
  return true;
}

void clear_line(SheetLine& line, Fault& fault)
{
  line.kind = LineKind::kBlank;
  line.item = false;
  line.worded = false;
  line.label = {};
  line.tag = {};
  line.terms.clear();
  fault.kind = FaultKind::kNone;
}

// Reads the code in reader.text, a line's text before its comment, into reader.line.
bool read_code(Reader& reader, bool listed)
{
  SheetLine& line = *reader.line;
  reader.head = 0;
  lex(reader.text, 0, reader.ring[0]);
  cut_after(reader.text, reader.ring[0], reader.ring[1]);
  cut_after(reader.text, reader.ring[1], reader.ring[2]);
  Beside beside;
  const Token& first = peek(reader, 0);
  Said said;
  // In a markdown list, "- 45 min emails" could be an item of its own or time taken off.
  const bool bullet = listed && first.kind == TokenKind::kDash && peek(reader, 1).blank_before;
  if (is_break_alone(reader, said)) {
    if (bullet)
      return fail(reader, FaultKind::kListTerm, first.begin, rest_of_line(reader, first.begin));
    line.kind = LineKind::kContinuation;
    return take_said(reader, said, first.begin);
  }
  if (first.kind == TokenKind::kPlus || first.kind == TokenKind::kDash) {
    line.kind = LineKind::kContinuation;
    Place place = first.kind == TokenKind::kPlus ? Place::kPlus : Place::kMinus;
    if (!read_operator(reader))
      return false;
    // Under a heading, "- 9:00-10:30" is a markdown list's item: the day's entry.
    line.item = bullet && begins_interval(reader);
    if (bullet && !line.item)
      return fail(reader, FaultKind::kListTerm, first.begin, rest_of_line(reader, first.begin));
    if (line.item) {
      line.kind = LineKind::kEntry;
      place = Place::kFirst;
    }
    return read_terms(reader, place, beside);
  }
  line.kind = LineKind::kEntry;
  return read_label(reader) &&
         (line.kind != LineKind::kEntry || read_terms(reader, Place::kFirst, beside));
}

}  // namespace

bool parse_line(std::string_view text, bool overnight, bool listed, SheetLine& line, Fault& fault)
{
  clear_line(line, fault);
  std::size_t hash = comment_at(text);
  std::string_view code = text.substr(0, hash);
  if (skip_blanks(code, 0) == code.size()) {
    // A blank line, or a comment, which may be a heading with a date.
    line.label = heading_date(text);
    line.kind = line.label.empty() ? LineKind::kBlank : LineKind::kHeading;
    return true;
  }
  Reader reader;
  reader.overnight = overnight;
  reader.line = &line;
  reader.fault = &fault;
  // A plain note is read apart, unlexed; where the terms do not end right before it, all again.
  reader.note = plain_note(code, reader.tagged);
  reader.text = code;
  reader.text.remove_suffix(reader.note.size());
  if (reader.note.empty() || !read_code(reader, listed) || !reader.noted) {
    if (!reader.note.empty()) {
      clear_line(line, fault);
      reader.text = code;
      reader.note = {};
    }
    bool read = read_code(reader, listed);
    if (line.terms.empty() && is_heading(text, read, line, fault))
      return true;
    if (!read)
      return false;
  }
  if (line.tag.empty() && hash != std::string_view::npos)
    line.tag = first_tag(text.substr(hash));
  return true;
}

bool is_joint(std::string_view text)
{
  for (std::string_view joint : kJoints) {
    if (text.size() == joint.size() && begins_with(text, 0, joint))
      return true;
  }
  return false;
}
