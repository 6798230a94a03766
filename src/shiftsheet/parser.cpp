#include "shiftsheet/parser.h"

#include <iterator>
#include <map>
#include <optional>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/dates.h"
#include "shiftsheet/reader.h"

// The parser holds the token at hand and the two after it. A fault is decided where it stops,
// and recorded with every fact that its words need.

namespace {

// The ring's size is a power of two, so that an index wraps with a mask.
constexpr std::size_t kRingMask = 3;

// Cuts into token the token after last; nothing follows the end.
void cut_after(std::string_view text, const Token& last, Token& token)
{
  if (last.kind == TokenKind::kEnd)
    token = last;
  else
    lex(text, last.end, token);
}

// The text from begin to end, without the blanks at its end.
std::string_view trimmed(const Reader& reader, std::size_t begin, std::size_t end)
{
  while (end > begin && is_blank(reader.text[end - 1]))
    --end;
  return slice(reader, begin, end);
}

}  // namespace

const Token& peek(const Reader& reader, std::size_t ahead)
{
  return reader.ring[(reader.head + ahead) & kRingMask];
}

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

bool is_interval_end(const Token& token)
{
  if (token.kind == TokenKind::kNumber)
    return token.time_of_day && (token.mark == '.' || token.whole == 4);
  return token.kind == TokenKind::kClock ||
         (token.kind == TokenKind::kDuration && token.time_of_day);
}

bool is_bare_hour(const Token& token)
{
  return token.kind == TokenKind::kNumber && token.time_of_day && token.mark == '\0' &&
         token.whole <= 2;
}

bool may_be_date(const Token& token)
{
  constexpr std::int64_t kMonths = 12;
  constexpr std::int64_t kDays = 31;
  constexpr std::int64_t kCentury = 19;  // 1900 to 2059, read as clocks, could be years
  if (token.kind == TokenKind::kNumber && token.whole == 4)
    return token.time_of_day && (token.hour == kCentury || token.hour == kCentury + 1);
  return token.kind == TokenKind::kNumber && token.mark == '.' && token.whole <= 2 &&
         token.fraction == 2 && token.hour >= 1 && token.hour <= kDays && token.part >= 1 &&
         token.part <= kMonths;
}

bool is_dash(const Token& token)
{
  return token.kind == TokenKind::kDash || token.kind == TokenKind::kEnDash;
}

namespace {

bool is_four_digits(const Token& token)
{
  return token.kind == TokenKind::kNumber && token.whole == 4;
}

bool is_dotted(const Token& token)
{
  return token.kind == TokenKind::kNumber && token.mark == '.';
}

// Whether the tokens at hand are bare hours joined by a dash, as 8-15: not 07-12, which may
// be a date, nor the start of 9-5-6.
bool begins_bare_hours(const Reader& reader)
{
  const Token& start = peek(reader, 0);
  const Token& dash = peek(reader, 1);
  const Token& end = peek(reader, 2);
  const std::string_view text = reader.text;
  if (!is_bare_hour(start) || dash.kind != TokenKind::kDash || !is_bare_hour(end) ||
      dash.blank_before || end.blank_before)
    return false;
  if (start.whole == 2 && end.whole == 2 && (text[start.begin] == '0' || text[end.begin] == '0'))
    return false;
  return end.end == text.size() || is_blank(text[end.end]) || text[end.end] == ',';
}

// Whether the kinds of the tokens at hand may begin an interval: a look that tells most terms,
// which begin none.
bool may_begin_interval(const Reader& reader)
{
  const Token& joint = peek(reader, 1);
  const TokenKind end = peek(reader, 2).kind;
  return peek(reader, 0).kind == TokenKind::kOpen ||
         ((is_dash(joint) || joint.kind == TokenKind::kWord) &&
          (end == TokenKind::kClock || end == TokenKind::kDuration || end == TokenKind::kNumber));
}

}  // namespace

bool begins_interval(const Reader& reader)
{
  const Token& start = peek(reader, 0);
  const Token& joint = peek(reader, 1);
  const Token& end = peek(reader, 2);
  if (!may_begin_interval(reader))
    return false;
  // In parentheses, or 9:00-17:00, as most intervals are written.
  if (start.kind == TokenKind::kOpen ||
      (start.kind == TokenKind::kClock && end.kind == TokenKind::kClock && is_dash(joint)))
    return true;
  if (is_bare_hour(start) || is_bare_hour(end))
    return begins_bare_hours(reader);
  if (!is_interval_end(start) || !is_interval_end(end) ||
      is_four_digits(start) != is_four_digits(end) || (may_be_date(start) && may_be_date(end)))
    return false;
  bool word = joint.kind == TokenKind::kWord && joint.blank_before && end.blank_before &&
              is_time_word(written(reader, joint), true);
  if (!is_dash(joint) && !word)
    return false;
  // "9.30 - 0:30" may be decimal hours less a break, and "8h - 1h" a duration less another: a
  // spaced dash takes clocks of one form at both ends.
  return word || (!joint.blank_before && !end.blank_before) ||
         (start.kind == end.kind && is_dotted(start) == is_dotted(end));
}

bool fail_token(Reader& reader, const Token& token)
{
  fail_number(reader, token.bad, token.begin, token);
  if (token.bad == FaultKind::kForeign)
    reader.fault->look_alike = look_alike_at(reader.text, token.begin);
  return false;
}

namespace {

// The shortest afternoon that makes "12:00-4:00" two ways to read, even with --overnight.
constexpr std::int64_t kShortestAfternoon = 3 * kHour;

// Where a term is read: what stands before it says how a dash after a clock reads.
enum class Place {
  kFirst,   // an entry's first term: "9:00-17:00" and "9:00 - 17:00" are intervals
  kBeside,  // beside an interval, with blanks or a comma between: another interval
  kPlus,    // after +: "9:00-12:00" is an interval, "9:00 - 12:00" could be either
  kMinus,   // after -: a clock is subtracted, and a dash after it is a minus
};

// The intervals side by side so far, none of which overlaps another: in ascending order, as
// most lines write them, or else kept ordered by start, so that each new one is checked in
// one look-up and not against every one before it.
struct Beside {
  bool ascending = true;
  std::int64_t end = 0;  // where the last ends, while they ascend
  std::optional<std::map<std::int64_t, std::int64_t>> spans;  // start to end, once they do not
};

void advance_by(Reader& reader, int moves)
{
  for (int i = 0; i < moves; ++i)
    advance(reader);
}

// A fault of the interval in parentheses that begins at text[open], shown to its ')'.
bool fail_paren(Reader& reader, FaultKind kind, std::size_t open, std::string_view other = {})
{
  std::size_t close = reader.text.find(')', open);
  std::string_view shown =
      close == std::string_view::npos ? rest_of_line(reader, open) : slice(reader, open, close + 1);
  return fail(reader, kind, open, shown, other);
}

// Reads the interval from start to end, written from offset to stop, into term, and moves past
// its three tokens.
bool take_interval(Reader& reader, const Token& start, const Token& end, std::size_t offset,
                   std::size_t stop, bool paren, bool spaced, SheetTerm& term)
{
  const Token& plain = start.meridiem ? end : start;
  if (start.meridiem != end.meridiem && plain.hour >= 1 && plain.hour <= kHoursOfClock)
    return fail(reader, FaultKind::kHalfMeridiem, offset, slice(reader, offset, stop),
                written(reader, plain));
  std::int64_t to = end.minutes;
  // "12:00-4:00" could end at 16:00 as well as the next day: --overnight leaves it an error.
  bool afternoon = !end.meridiem && end.hour >= 1 && end.hour < kHoursOfClock &&
                   to + kNoon >= start.minutes + kShortestAfternoon;
  if (reader.overnight && start.minutes >= kNoon && to < kNoon && !afternoon)
    to += kDay;
  // "ma 14-12": bare hours that end at noon, before they start, are no afternoon and no night:
  // more likely a day of December.
  if (to < start.minutes && is_bare_hour(start) && is_bare_hour(end) && end.hour == kHoursOfClock)
    return fail_times(reader, FaultKind::kDateOrHours, offset, stop, start.minutes, to);
  if (to <= start.minutes) {
    FaultKind kind = to == start.minutes ? FaultKind::kEndsAtStart : FaultKind::kEndsBefore;
    fail_times(reader, kind, offset, stop, start.minutes, to);
    Fault& fault = *reader.fault;
    fault.paren = paren;
    fault.spaced = spaced;
    fault.end_marked = end.meridiem;
    return false;
  }
  term.minutes = to - start.minutes;
  term.from = start.minutes;
  term.to = to;
  advance_by(reader, 3);
  return true;
}

// Reads "(start,end)", the token at hand being its "(".
bool read_paren_interval(Reader& reader, SheetTerm& term)
{
  const std::size_t open = peek(reader, 0).begin;
  const Token& start = peek(reader, 1);  // valid through two moves
  if (start.kind == TokenKind::kBad)
    return fail_token(reader, start);
  if (start.kind == TokenKind::kWord || start.kind == TokenKind::kNumber)
    return fail(reader, FaultKind::kWords, open, rest_of_line(reader, open));
  if (start.kind != TokenKind::kClock)
    return fail_paren(reader, FaultKind::kParenNoStart, open);
  advance_by(reader, 2);
  const Token& comma = peek(reader, 0);
  if (is_dash(comma))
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
  return take_interval(reader, start, end, open, peek(reader, 2).end, true, false, term);
}

// The fault of a clock or a duration before a dash and hours, "22h-6h" or "9:00-17": a range
// of hours, or a subtraction; true where there is none, or where interval, the tokens at hand
// begin an interval.
bool check_hour_range(Reader& reader, Place place, bool interval)
{
  const Token& token = peek(reader, 0);
  const Token& next = peek(reader, 2);
  bool hour_end = token.kind == TokenKind::kClock && next.kind == TokenKind::kNumber &&
                  next.end - next.begin <= 2 && place != Place::kMinus &&
                  next.hour <= 2 * kHoursOfClock;
  if (peek(reader, 1).kind != TokenKind::kDash ||
      !((token.hour_form && next.hour_form && !interval) || hour_end))
    return true;
  // "9:45am-12": the hour at the end could be before noon or after.
  if (hour_end && token.meridiem && next.hour >= 1 && next.hour <= kHoursOfClock)
    return fail(reader, FaultKind::kHalfMeridiem, token.begin, slice(reader, token.begin, next.end),
                written(reader, next));
  return fail_times(reader, FaultKind::kHourRange, token.begin, next.end, token.minutes,
                    hour_end ? next.hour * kHour : next.minutes);
}

// Reads the interval "start-end" at hand into term.
bool read_dash_interval(Reader& reader, Place place, SheetTerm& term)
{
  const Token& token = peek(reader, 0);
  const Token& dash = peek(reader, 1);
  const Token& next = peek(reader, 2);
  bool spaced = is_dash(dash) && (dash.blank_before || next.blank_before);
  if (dash.kind == TokenKind::kDash && place == Place::kPlus && spaced)
    return fail(reader, FaultKind::kEitherDash, token.begin, written(reader, token),
                written(reader, next));
  if (!token.time_of_day)
    return fail(reader, FaultKind::kBadEnd, token.begin, written(reader, token));
  if (!next.time_of_day)
    return fail(reader, FaultKind::kBadEnd, next.begin, written(reader, next));
  return take_interval(reader, token, next, token.begin, next.end, false, spaced, term);
}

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

// After -, "12:00-12:30" could be subtracted as an interval or clock by clock; as a line's first
// term it could be a list item too. True where the tokens at hand are no such interval; interval
// says whether they begin one.
bool check_minus_interval(Reader& reader, bool interval)
{
  const Token& start = peek(reader, 0);
  const Token& dash = peek(reader, 1);
  const Token& end = peek(reader, 2);
  if (!interval || is_bare_hour(start) || dash.kind != TokenKind::kDash || dash.blank_before ||
      end.blank_before || !start.time_of_day || !end.time_of_day || end.minutes <= start.minutes)
    return true;
  FaultKind kind = reader.line->terms.empty() ? FaultKind::kListItem : FaultKind::kMinusInterval;
  return fail_times(reader, kind, start.begin, end.end, start.minutes, end.minutes);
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
               place == Place::kPlus ? "+" : "-")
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
  while (is_blank(reader.text[end - 1]) || reader.text[end - 1] == ',' ||
         reader.text[end - 1] == '/')
    --end;
  Fault& fault =
      fault_at(reader, FaultKind::kOverlap, last.offset, slice(reader, other.offset, end),
               trimmed(reader, last.offset, peek(reader, 0).begin));
  fault.from = last.from;
  fault.to = last.to;
  return false;
}

// Whether the interval just read, the last of the line's terms, overlaps none that it stands
// beside; they overlap none of each other.
bool check_overlap(Reader& reader, Beside& beside)
{
  const std::vector<SheetTerm>& terms = reader.line->terms;
  const SheetTerm& last = terms.back();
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
  // " / " between intervals, as "9h-12h30 / 14h-18h", stands as a comma does.
  const Token& after = peek(reader, 1);
  bool slash = next.kind == TokenKind::kWord && next.blank_before && after.blank_before &&
               written(reader, next) == "/" &&
               (after.kind == TokenKind::kOpen || is_interval_end(after) || is_bare_hour(after));
  if (next.kind == TokenKind::kComma || (interval && slash))
    advance(reader);
  if (interval && begins_interval(reader)) {
    place = Place::kBeside;
    return true;
  }
  if (next.kind == TokenKind::kComma)
    return fail(reader, FaultKind::kStrayComma, next.begin, {}, before);
  return fail_after(reader, before, interval);
}

// Reads the terms of a line from the token at hand, the first in place.
bool read_terms(Reader& reader, Place place, Beside& beside)
{
  for (;;) {
    SheetTerm term;
    term.op = place == Place::kMinus ? '-' : '+';
    term.beside = place == Place::kBeside;
    reader.open_clock = false;
    if (!read_term(reader, place, term))
      return false;
    reader.line->terms.push_back(term);
    bool interval = term.to > term.from;  // an interval ends after it starts; other terms have 0
    if (interval && !check_overlap(reader, beside))
      return false;
    if (peek(reader, 0).kind == TokenKind::kEnd)
      return reader.note.empty() || take_note(reader);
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
  if (is_break_alone(reader, said)) {
    line.kind = LineKind::kContinuation;
    return take_said(reader, said, first.begin);
  }
  if (first.kind == TokenKind::kPlus || first.kind == TokenKind::kDash) {
    line.kind = LineKind::kContinuation;
    Place place = first.kind == TokenKind::kPlus ? Place::kPlus : Place::kMinus;
    bool spaced = peek(reader, 1).blank_before;
    if (!read_operator(reader))
      return false;
    // Under a heading, "- 9:00-10:30" is a markdown list's item: the day's entry.
    line.item = listed && place == Place::kMinus && spaced && begins_interval(reader);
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
