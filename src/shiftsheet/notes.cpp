#include "shiftsheet/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/names.h"

// Words after a line's terms, or alone on a line, as a note or a break: most are plain notes,
// which one look at their bytes decides; others are read word by word.

namespace {

constexpr std::size_t kBytes = 256;

// The roles that make words after a term more than a note: a time, or a break.
constexpr std::uint16_t kTells = kHours | kMinutes | kTimes | kHint | kHalf | kQuarter | kPause;

constexpr std::string_view kMarks = ",.:;!?'\"";  // what ends a sentence or quotes it

// What parts the words of a note or a break: a blank or a parenthesis, and a dash or a comma
// that no digit follows, so that "7,5" and "2026-12-14" stay whole. @ and digits join too;
// an @ may begin a plain note's tag, and a digit ends the note.
enum Parts : std::uint8_t { kJoins, kParts, kPartsBeforeLetter, kAt, kDigit };

constexpr std::array<std::uint8_t, kBytes> make_parts()
{
  std::array<std::uint8_t, kBytes> parts{};
  parts[' '] = parts['\t'] = parts['('] = parts[')'] = kParts;
  parts['-'] = parts[','] = kPartsBeforeLetter;
  for (char c = '0'; c <= '9'; ++c)
    parts[static_cast<unsigned char>(c)] = kDigit;
  parts['@'] = parts['#'] = kAt;  // a # left in the code begins a tag
  return parts;
}

constexpr std::array<std::uint8_t, kBytes> kPartsOf = make_parts();

bool parts_said(std::string_view text, std::size_t at)
{
  std::uint8_t parts = kPartsOf[static_cast<unsigned char>(text[at])];
  return parts == kParts ||
         (parts == kPartsBeforeLetter && (at + 1 == text.size() || !is_digit(text[at + 1])));
}

// The word of text that begins at or after at, or empty at the end; at moves past it.
std::string_view next_said(std::string_view text, std::size_t& at)
{
  while (at < text.size() && parts_said(text, at))
    ++at;
  std::size_t begin = at;
  while (at < text.size() && !parts_said(text, at))
    ++at;
  return text.substr(begin, at - begin);
}

// Whether rest, what follows the digits that begin a word, makes it a date or a day of the
// month: 16, 09/12, 14.12., 2026-12-14, 25th, 1er, or "9:" before a note.
bool is_date_rest(std::string_view rest, std::size_t digits)
{
  if (rest.empty())
    return digits <= 2;
  if (rest == ":" || (rest.size() <= 3 && unit_word(rest) == '\0' && lower(rest[0]) >= 'a' &&
                      lower(rest[0]) <= 'z'))
    return true;
  std::size_t marks = 0;
  for (char c : rest) {
    if (c == '/' || c == '.' || c == '-')
      ++marks;
    else if (!is_digit(c))
      return false;
  }
  return rest.find('/') != std::string_view::npos || marks >= 2 || rest.back() == '.';
}

// Whether a plain note may begin at code[at]: with a letter, '(' or '@', which the lexer would
// make a word or a parenthesis of; but not with am or pm, which it takes with the clock before.
bool begins_note(std::string_view code, std::size_t at)
{
  const char c = lower(code[at]);
  if (c == '(' || c == '@')
    return true;
  if (c < 'a' || c > 'z')
    return false;
  const char next = at + 1 < code.size() ? lower(code[at + 1]) : '\0';
  return next != 'm' || (c != 'a' && c != 'p');
}

// The roles of a word of a note or a break, a '.' after it or none.
std::uint16_t said_roles(std::string_view word)
{
  if (word.back() == '.')
    word.remove_suffix(1);
  return word.empty() || !may_tell(word) ? 0 : word_roles(word);
}

// What the words of a note or a break have said so far.
struct SaidSoFar {
  Said said;
  bool time = false;    // a time that is no break's length, or a number that is no date
  bool dates = false;   // a date or a day of the month
  bool length = false;  // a break's length is given
  bool deny = false;    // a word of denial has been read
  bool every = false;   // a word that speaks of several entries
  bool pause = false;   // the word just read names a break
  int pauses = 0;       // break words, and of those denied
  int denied = 0;
  int others = 0;           // words that tell nothing of a time
  std::string_view before;  // the word before the one at hand
};

// Reads into so_far the word that begins with a digit, and the unit after it, where a word of
// its own: a length, a date, or a time that is neither.
void read_said_number(std::string_view text, std::size_t& at, std::string_view word,
                      SaidSoFar& so_far)
{
  Token number{};
  Digits whole = read_digits(word, 0);
  number.hour = whole.value;
  std::size_t end = whole.end;
  if (end + 1 < word.size() && (word[end] == '.' || word[end] == ',') && is_digit(word[end + 1])) {
    Digits part = read_digits(word, end + 1);
    number.mark = word[end];
    number.fraction = static_cast<std::uint32_t>(part.length);
    number.part = part.value;
    end = part.end;
  }
  std::string_view rest = word.substr(end);
  std::size_t after = at;
  std::string_view next = next_said(text, after);
  if (rest.empty() && unit_word(next) != '\0') {
    rest = next;
    at = after;
  }
  char unit = unit_word(rest);
  std::int64_t minutes = number.hour;
  if (end > kLongestField ||
      (unit == 'h' && number.mark != '\0' && !decimal_minutes(number, minutes)) ||
      (unit == 'm' && number.mark != '\0'))
    unit = 'x';  // no time this reads
  else if (unit == 'h' && number.mark == '\0')
    minutes *= kHour;
  if (unit == 'h' || unit == 'm') {
    so_far.said.minutes += minutes;
    so_far.length = true;
  } else if (unit == '\0' && rest.empty() && so_far.pause && number.mark == '\0' &&
             end <= kLongestField) {
    // "break 30": minutes, as a break is not hours long; "break 5" could be either.
    so_far.said.minutes += number.hour;
    so_far.length = true;
    if (number.hour < kTenMinutes && so_far.said.fault == FaultKind::kNone) {
      so_far.said.fault = FaultKind::kBreakNumber;
      so_far.said.minutes = number.hour;
    }
  } else if (unit == '\0' && number.mark == '\0' && is_date_rest(rest, whole.length) &&
             (!rest.empty() || is_day_name(so_far.before) || is_month_name(next))) {
    // A bare number is a day of the month after a day's name or before a month's, as in
    // "X 16 libre" or "3 déc.", and not in "Kurs 3 timer".
    so_far.dates = true;
  } else {
    so_far.time = true;
  }
  so_far.pause = false;
}

// Whether the word before a word of text that ends at at, or the word after it, begins with a
// digit.
bool beside_number(std::string_view text, std::size_t at, std::string_view before)
{
  std::string_view after = next_said(text, at);
  return (!before.empty() && is_digit(before[0])) || (!after.empty() && is_digit(after[0]));
}

// Reads into so_far a word that begins with no digit.
void read_said_word(std::string_view text, std::size_t& at, std::string_view word,
                    SaidSoFar& so_far)
{
  std::uint16_t roles = said_roles(word);
  so_far.pause = (roles & kPause) != 0;
  if (so_far.pause) {
    ++so_far.pauses;
    so_far.denied += so_far.deny ? 1 : 0;
  } else if ((roles & kHalf) != 0) {
    std::size_t after = at;
    so_far.time = so_far.time || unit_word(next_said(text, after)) != 'h';
    so_far.said.minutes += kHour / 2;
    so_far.length = true;
    at = after;
  } else if ((roles & (kHint | kQuarter | kHours | kMinutes | kTimes)) != 0 ||
             ((roles & kRange) != 0 && beside_number(text, at, so_far.before))) {
    so_far.time = true;  // a range word too, as in "9 to 5" or "8 a 1"
  } else if ((roles & kDeny) != 0) {
    so_far.deny = true;
  } else if ((roles & kEvery) != 0) {
    so_far.every = true;
  } else {
    ++so_far.others;
  }
}

}  // namespace

bool names_break(std::string_view text)
{
  std::size_t at = 0;
  for (std::string_view word = next_said(text, at); !word.empty(); word = next_said(text, at)) {
    if ((word_roles(word) & kPause) != 0)
      return true;
  }
  return false;
}

bool may_be_alone(const Reader& reader, bool duration, bool pause)
{
  const Token& next = peek(reader, 0);
  bool words = next.kind == TokenKind::kWord || next.kind == TokenKind::kNumber;
  // "Karta pracy – Marek Nowak": words parted by a dash.
  bool parted = is_dash(next) && next.blank_before && peek(reader, 1).kind == TokenKind::kWord &&
                peek(reader, 1).blank_before;
  return pause || next.kind == TokenKind::kEnd || (words && !duration) || parted ||
         (next.kind == TokenKind::kOpen && peek(reader, 1).kind == TokenKind::kWord);
}

bool take_alone(Reader& reader, const Said& said, std::size_t begin)
{
  bool note = said.fault == FaultKind::kNone && said.minutes == 0;
  reader.line->kind = note ? LineKind::kBlank : LineKind::kContinuation;
  return take_said(reader, said, begin);
}

bool is_break_alone(const Reader& reader, Said& said)
{
  const Token& first = peek(reader, 0);
  if (first.kind != TokenKind::kNumber && first.kind != TokenKind::kDash)
    return false;
  const TokenKind second = peek(reader, 1).kind;
  if (first.kind == TokenKind::kDash && second != TokenKind::kWord && second != TokenKind::kDash)
    return false;
  said = read_said(rest_of_line(reader, first.begin), false);
  return said.fault != FaultKind::kWords && (said.fault != FaultKind::kNone || said.minutes > 0);
}

Said read_said(std::string_view text, bool alone)
{
  SaidSoFar so_far;
  std::size_t at = 0;
  std::size_t words = 0;
  bool last_digit = false;
  std::string_view last;
  for (std::string_view word = next_said(text, at); !word.empty(); word = next_said(text, at)) {
    if (word.find_first_not_of(kMarks) == std::string_view::npos)
      continue;  // marks alone, as the colon of "mercredi : repos"
    ++words;
    last = word;
    last_digit = is_digit(word[0]);
    if (last_digit)
      read_said_number(text, at, word, so_far);
    else
      read_said_word(text, at, word, so_far);
    so_far.before = word;
  }
  Said& said = so_far.said;
  if (so_far.pauses == so_far.denied) {
    // A note: no time, no break taken; alone on its line, more than a day's name.
    bool more = !alone || (!last_digit && !is_month_name(last) &&
                           (words > 1 || text.back() == '.' || text.back() == ')'));
    bool note = !so_far.time && !so_far.length && (alone || !so_far.dates) && more;
    return {note ? FaultKind::kNone : FaultKind::kWords, 0};
  }
  if (said.fault != FaultKind::kNone)
    return said;  // "break 5"
  if (so_far.every)
    said.fault = so_far.length ? FaultKind::kBreakEvery : FaultKind::kBreakLength;
  else if (so_far.time || so_far.dates || so_far.others > 0 || so_far.pauses - so_far.denied > 1 ||
           !fits_32_bits(said.minutes))
    said.fault = FaultKind::kWords;
  else if (!so_far.length)
    said.fault = FaultKind::kBreakLength;
  return said;
}

bool take_said(Reader& reader, const Said& said, std::size_t offset)
{
  if (said.fault != FaultKind::kNone) {
    fault_at(reader, said.fault, offset, rest_of_line(reader, offset)).from = said.minutes;
    return false;
  }
  if (said.minutes == 0) {
    if (reader.line->tag.empty())
      reader.line->tag = note_tag(rest_of_line(reader, offset));
    return true;
  }
  SheetTerm term;
  term.op = '-';
  term.minutes = said.minutes;
  term.offset = offset;
  reader.line->terms.push_back(term);
  return true;
}

bool read_words_after(Reader& reader, bool& said)
{
  const Token& at = peek(reader, peek(reader, 0).kind == TokenKind::kComma ? 1 : 0);
  if (at.kind != TokenKind::kWord && at.kind != TokenKind::kNumber && at.kind != TokenKind::kOpen)
    return true;
  Said words = read_said(rest_of_line(reader, at.begin), false);
  // "- 30 min lunch": the break word names what was taken off.
  if (words.fault == FaultKind::kBreakLength && reader.line->terms.back().op == '-')
    words.fault = FaultKind::kNone;
  said = words.fault != FaultKind::kWords;
  return !said || take_said(reader, words, at.begin);
}

std::string_view plain_note(std::string_view code, bool& tagged)
{
  if (is_blank(code.back()))
    return {};  // before a comment, or with blanks after it, a note goes the general way
  // Read from the end back, a byte at a time; most are letters, which need no look at the
  // table, as they and the bytes past ASCII come after '@'.
  const char* const first = code.data();
  const char* at = first + code.size();  // the bytes from at on are read
  const char* end = at;                  // where the word at hand ends
  for (; at != first; --at) {
    const auto c = static_cast<unsigned char>(at[-1]);
    if (c > '@')
      continue;
    const std::uint8_t part = kPartsOf[c];
    if (part == kJoins)
      continue;
    if (part <= kPartsBeforeLetter) {
      std::string_view word(at, static_cast<std::size_t>(end - at));
      if (!word.empty() && (said_roles(word) & kTells) != 0)
        return {};
      end = at - 1;
    } else if (part == kAt) {
      tagged = true;
    } else {
      break;  // a digit
    }
  }
  const auto digits = static_cast<std::size_t>(at - first);  // the code up to the last digit
  const std::size_t begin = skip_blanks(code, digits);       // blanks after it, then the note
  if (digits == 0 || begin == digits || !begins_note(code, begin))
    return {};
  return code.substr(digits);
}

bool take_note(Reader& reader)
{
  reader.noted = true;
  if (reader.tagged && reader.line->tag.empty())
    reader.line->tag = note_tag(reader.note);
  return true;
}

bool fail_after(Reader& reader, std::string_view before, bool interval)
{
  const Token& next = peek(reader, 0);
  if (next.kind == TokenKind::kWord) {
    if (!interval && peek(reader, 1).kind == TokenKind::kClock &&
        is_time_word(written(reader, next), true))
      return fail(reader, FaultKind::kRangeWord, next.begin, before,
                  written(reader, peek(reader, 1)));
    return fail(reader, FaultKind::kWords, next.begin, rest_of_line(reader, next.begin), before);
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
        return fail(reader, FaultKind::kWords, next.begin, rest_of_line(reader, next.begin),
                    before);
      return fail_number(reader, FaultKind::kNumber, next.begin, next, before);
    default:
      break;
  }
  // "9:00-12:30 14:00-18": the rest of an interval, which no # may drop.
  const Token& end = peek(reader, 2);
  if (next.kind == TokenKind::kClock && peek(reader, 1).kind == TokenKind::kDash &&
      end.kind == TokenKind::kNumber && end.end - end.begin <= 2)
    return fail_times(reader, FaultKind::kHourRange, next.begin, end.end, next.minutes,
                      end.hour * kHour);
  std::string_view shown = written(reader, next);
  if (next.kind == TokenKind::kOpen)
    shown = rest_of_line(reader, next.begin);
  return fail(reader, FaultKind::kSideBySide, next.begin, before, shown);
}
