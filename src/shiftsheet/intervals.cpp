#include "shiftsheet/reader.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

#include "shiftsheet/characters.h"
#include "shiftsheet/names.h"

// Intervals as people write them: in parentheses, or two clocks of any form with a dash or a
// range word between; and the check that those side by side do not overlap.

namespace {

// The shortest afternoon that makes "12:00-4:00" two ways to read, even with --overnight.
constexpr std::int64_t kShortestAfternoon = 3 * kHour;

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
  // The terms before it, without what joins them to it: blanks, a comma, or a word as "and".
  std::size_t end = terms[i].offset;
  while (is_blank(reader.text[end - 1]) || reader.text[end - 1] == ',')
    --end;
  std::size_t word = reader.text.find_last_of(" \t", end - 1) + 1;
  if (word > other.offset && is_joint(slice(reader, word, end)))
    end = trimmed(reader, other.offset, word).size() + other.offset;
  Fault& fault =
      fault_at(reader, FaultKind::kOverlap, last.offset, slice(reader, other.offset, end),
               trimmed(reader, last.offset, peek(reader, 0).begin));
  fault.from = last.from;
  fault.to = last.to;
  return false;
}

}  // namespace

bool may_begin_interval(const Reader& reader)
{
  const Token& joint = peek(reader, 1);
  const TokenKind end = peek(reader, 2).kind;
  return peek(reader, 0).kind == TokenKind::kOpen ||
         ((is_dash(joint) || joint.kind == TokenKind::kWord) &&
          (end == TokenKind::kClock || end == TokenKind::kDuration || end == TokenKind::kNumber));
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

bool check_bare_range(Reader& reader, std::string_view label)
{
  const Token& from = peek(reader, 0);
  const Token& to = peek(reader, 2);
  if (!is_bare_hour(from) || !is_bare_hour(to) || !begins_interval(reader))
    return true;
  std::string_view last = last_word(label);
  if (is_day_name(last) || is_day_part(last) || is_start_word(last) ||
      std::any_of(last.begin(), last.end(), is_digit))
    return true;
  Fault& fault =
      fault_at(reader, FaultKind::kBareRange, from.begin, slice(reader, from.begin, to.end), last);
  fault.from = from.hour * kHour;
  fault.to = to.hour * kHour;
  return false;
}
