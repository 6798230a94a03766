#include "shiftsheet/parser.h"

#include <array>
#include <iterator>
#include <map>

#include "shiftsheet/characters.h"
#include "shiftsheet/lexer.h"

// The parser holds the token at hand and the two after it. A fault is decided where it stops,
// and recorded with every fact that its words need.

namespace {

// The shortest afternoon that makes "12:00-4:00" two ways to read, even with --overnight.
constexpr std::int64_t kShortestAfternoon = 3 * kHour;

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

constexpr std::array<TimeWord, 36> kTimeWords = {{
    {"h", kHours},
    {"hr", kHours | kHint},
    {"hrs", kHours},
    {"hour", kHours | kHint},
    {"hours", kHours},
    {"std", kHours | kHint},
    {"stunde", kHours | kHint},
    {"stunden", kHours},
    {"m", kMinutes},
    {"min", kMinutes | kHint},
    {"mins", kMinutes},
    {"minute", kMinutes},
    {"minutes", kMinutes},
    {"minuten", kMinutes},
    {"to", kRange},
    {"bis", kRange},
    {"until", kRange},
    {"till", kRange},
    {"thru", kRange},
    {"x", kTimes | kCased},
    {"pause", kHint | kBreak},
    {"break", kHint | kBreak},
    {"lunch", kHint | kBreak},
    {"mittag", kHint | kBreak},
    {"halb", kHint | kHalf},
    {"half", kHint | kHalf},
    {"quarter", kHint | kQuarter},
    {"viertel", kHint | kQuarter},
    {"minus", kBreak},
    {"less", kBreak},
    {"without", kBreak},
    {"excl", kBreak},
    {"off", kBreak},
    {"deduct", kBreak},
    {"abz", kBreak},
    {"ohne", kBreak},
}};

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
    number.marked = true;
  }
  if (end - at > kLongestField)
    end = at;
  return number;
}

bool told(const FaultNumber& number)
{
  return !number.whole.empty() || !number.fraction.empty();
}

// Notes in fault what words that are no term tell of a time: whether they may hold one or
// take it off, and the one duration they name, as "7 hours 30 min", "7,5 Std" or "halbe
// Stunde"; none where they name a range of times.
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
  if (ranged || (fault.hours.marked && told(fault.minutes))) {
    fault.hours = {};
    fault.minutes = {};
  }
}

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
  std::int64_t end = 0;                        // where the last ends, while they ascend
  std::map<std::int64_t, std::int64_t> spans;  // start to end, once they do not
};

struct Reader {
  std::string_view text;  // the line without its comment
  bool overnight = false;
  bool open_clock = false;    // the term just read is a clock without minutes, as "50:"
  std::array<Token, 4> ring;  // the token at hand, then the two after it, and a spare
  std::size_t head = 0;
  SheetLine* line = nullptr;
  Fault* fault = nullptr;
  Beside beside;
};

// Where the token after token is looked for.
std::size_t resume(const Token& token)
{
  return token.next > token.end ? token.next : token.end;
}

// Cuts into token the token after last; nothing follows the end.
void cut_after(std::string_view text, const Token& last, Token& token)
{
  if (last.kind == TokenKind::kEnd)
    token = last;
  else
    lex(text, resume(last), token);
}

// The ring's size is a power of two, so that an index wraps with a mask.
constexpr std::size_t kRingMask = 3;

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
                std::string_view other = {})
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
          std::string_view other = {})
{
  fault_at(reader, kind, offset, text, other);
  return false;
}

// What a fault names of a number token: a clock without its colon, as 930, cut in two.
FaultNumber number_of(const Token& token)
{
  FaultNumber number{token.whole, token.fraction,     token.hour,
                     token.part,  token.mark != '\0', false};
  std::size_t digits = token.whole.size();
  if (token.mark == '\0' && (digits == 3 || digits == 4)) {
    number.whole = token.whole.substr(0, digits - 2);
    number.fraction = token.whole.substr(digits - 2);
    number.clock = true;
  }
  return number;
}

// Whether token, a number, is a clock written without its colon: 930, 0630, 9.30 or 17,00.
bool is_clock_digits(const Token& token)
{
  std::size_t digits = token.whole.size();
  if (token.mark == '\0')
    return digits == 3 || digits == 4;
  return digits >= 1 && digits <= 2 && token.fraction.size() == 2;
}

bool fail_token(Reader& reader, const Token& token)
{
  Fault& fault = fault_at(reader, token.bad, token.begin, written(reader, token));
  fault.number = number_of(token);
  fault.look_alike = token.look_alike;
  return false;
}

// The fault of words where a term should be, after the term or operator after, if any.
bool fail_words(Reader& reader, std::size_t offset, std::string_view words,
                std::string_view after = {})
{
  read_words(words, fault_at(reader, FaultKind::kWords, offset, words, after));
  return false;
}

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
      if (dash.kind == TokenKind::kWord)  // "30 min lunch"
        return fail_words(reader, token.begin, rest_of_line(reader, token.begin),
                          operator_before(place));
      fault_at(reader, FaultKind::kNumber, token.begin, written(reader, token)).number =
          number_of(token);
      return false;
    case TokenKind::kWord:
      return fail_words(reader, token.begin, rest_of_line(reader, token.begin),
                        operator_before(place));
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
  reader.open_clock = token.kind == TokenKind::kClock && token.mark == ':' &&
                      token.fraction.empty() && !token.meridiem;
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
    beside.spans.clear();
    for (std::size_t i = terms.size() - 1; i > 0 && terms[i].beside; --i)
      beside.spans.emplace(terms[i - 1].from, terms[i - 1].to);
  }
  // Of those that start before it ends, the last to start ends last.
  auto after = beside.spans.lower_bound(last.to);
  if (after != beside.spans.begin() && std::prev(after)->second > last.from)
    return fail_overlap(reader);
  beside.spans.emplace(last.from, last.to);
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
  const Token sign = peek(reader, 0);
  advance(reader);
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kEnd)
    return fail(reader, FaultKind::kOperatorAlone, sign.begin, written(reader, sign));
  if (next.kind == TokenKind::kPlus || next.kind == TokenKind::kDash)
    return fail(reader, FaultKind::kTwoOperators, next.begin, written(reader, sign),
                written(reader, next));
  return true;
}

// The fault of what follows the term before, which no operator parts from it.
bool fail_after(Reader& reader, std::string_view before, bool interval)
{
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kWord) {
    if (!interval && peek(reader, 1).kind == TokenKind::kClock &&
        (whole_roles(written(reader, next)) & kRange) != 0)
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
          number_of(next);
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

// Whether token, a word of a label, is a number and its unit, as 8hrs or 30min.
bool is_timed(const Reader& reader, const Token& token)
{
  return token.kind == TokenKind::kWord && !token.whole.empty() &&
         unit_at(reader.text, token.begin + token.whole.size()) != '\0';
}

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
      whole_roles(written(reader, token)) != 0)
    words.suspect = words.number.begin;
  if (token.blank_before && words.suspect == none && is_timed(reader, token))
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
    fault.number = number_of(from);
    fault.end = number_of(to);
    return false;
  }
  if (from.mark != '\0' || to.mark != '\0' || from.whole.size() > 2 || to.whole.size() > 2)
    return true;
  Fault& fault = fault_at(reader, FaultKind::kHourRange, words.range, word);
  fault.from = from.hour * kHour;
  fault.to = to.hour * kHour;
  return false;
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
      number.mark == '\0' && number.whole.size() <= 2) {
    Fault& fault = fault_at(reader, FaultKind::kHourRange, words.last,
                            slice(reader, words.last, peek(reader, 1).end));
    fault.from = number.hour * kHour;
    fault.to = peek(reader, 1).minutes;
    return false;
  }
  if (last_number) {
    fault_at(reader, FaultKind::kLabelNumber, words.last, written(reader, number)).number =
        number_of(number);
    return false;
  }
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

// The first tag in text, a comment, or empty.
std::string_view first_tag(std::string_view text)
{
  std::string_view tag;
  for (std::size_t at = text.find('@'); tag.empty() && at != std::string_view::npos;
       at = text.find('@', at + 1))
    tag = tag_at(text, at);
  return tag;
}

// The first colon or comma of a label, which no label may hold; 0 where there is none.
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

// Reads the label, if any, at the token at hand: the words before the first term.
bool read_label(Reader& reader)
{
  const std::size_t begin = peek(reader, 0).begin;
  std::size_t end = begin;
  LabelWords words;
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
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kEnDash ||
      (next.kind == TokenKind::kBad && next.bad == FaultKind::kForeign))
    return fail_token(reader, next);
  if (end == begin)
    return true;
  std::string_view label = slice(reader, begin, end);
  reader.line->label = label;
  if (words.range != std::string_view::npos && !check_range_word(reader, words, end))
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

}  // namespace

bool parse_line(std::string_view text, bool overnight, SheetLine& line, Fault& fault)
{
  line.kind = LineKind::kBlank;
  line.label = {};
  line.tag = {};
  line.terms.clear();
  fault.kind = FaultKind::kNone;
  std::size_t hash = text.find('#');
  Reader reader;
  reader.text = text.substr(0, hash);
  reader.overnight = overnight;
  reader.line = &line;
  reader.fault = &fault;
  lex(reader.text, 0, reader.ring[0]);
  cut_after(reader.text, reader.ring[0], reader.ring[1]);
  cut_after(reader.text, reader.ring[1], reader.ring[2]);
  const Token& first = peek(reader, 0);
  if (first.kind == TokenKind::kEnd)
    return true;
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
