#include "shiftsheet/lexer.h"

#include <array>
#include <utility>

#include "core/time_values.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/utf8.h"

// A line is cut into tokens, each character looked at once, through the table of byte classes.

namespace {

constexpr std::int64_t kTenth = kHour / 10;
constexpr std::int64_t kQuarter = kHundredths / 4;

constexpr const char* kOperator = "an operator";
constexpr std::array<LookAlike, 22> kLookAlikes = {{
    {"\xE2\x80\x93", "an en dash", kOperator, "-", true},
    // As Japanese writes the range of an interval, 9:00~17:00.
    {"~", "a tilde", kOperator, "-", true},
    {"\xE3\x80\x9C", "a wave dash", kOperator, "-", true},
    {"\xEF\xBD\x9E", "a full-width tilde", kOperator, "-", true},
    {"\xE2\x80\x94", "an em dash", kOperator, "-", false},
    {"\xE2\x88\x92", "a minus sign", kOperator, "-", false},
    {"\xE2\x80\x90", "a hyphen", kOperator, "-", false},
    {"\xE2\x80\x91", "a non-breaking hyphen", kOperator, "-", false},
    {"\xE2\x80\x92", "a figure dash", kOperator, "-", false},
    {"\xEF\xBC\x8D", "a full-width hyphen-minus", kOperator, "-", false},
    {"\xEF\xBC\x8B", "a full-width plus sign", kOperator, "+", false},
    {"\xEF\xBC\x9A", "a full-width colon", "a colon", ":", false},
    {"\xE2\x88\xB6", "a ratio sign", "a colon", ":", false},
    {"\xEF\xBC\x88", "a full-width parenthesis", "a parenthesis", "(", false},
    {"\xEF\xBC\x89", "a full-width parenthesis", "a parenthesis", ")", false},
    {"\xEF\xBC\x8C", "a full-width comma", "a comma", ",", false},
    {"\xC2\xA0", "a non-breaking space", "a blank", "a plain space", false},
    // As phones write it before AM and PM.
    {"\xE2\x80\xAF", "a narrow no-break space", "a blank", "a plain space", false},
    // The same, as Windows-1252 saves them: single bytes that are no part of UTF-8.
    {"\x96", "an en dash in Windows-1252", kOperator, "-", true},
    {"\x97", "an em dash in Windows-1252", kOperator, "-", false},
    {"\xA0", "a non-breaking space in Windows-1252", "a blank", "a plain space", false},
    {"\xAD", "a soft hyphen in Windows-1252", kOperator, "-", false},
}};

// The marks that are each a token of their own.
constexpr std::array<std::pair<char, TokenKind>, 5> kMarks = {{
    {'+', TokenKind::kPlus},
    {'-', TokenKind::kDash},
    {'(', TokenKind::kOpen},
    {')', TokenKind::kClose},
    {',', TokenKind::kComma},
}};

// What each byte is to the lexer, looked up once per byte.
enum CharClass : std::uint8_t {
  kPlain = 0,
  kBlank = 1,
  kDigit = 2,
  kMark = 4,     // one of kMarks
  kControl = 8,  // no line may hold one
  kHigh = 16,    // part of a character past ASCII, or '~': either may be a look-alike
};

constexpr std::size_t kBytes = 256;
constexpr std::size_t kDelete = 0x7F;
constexpr std::size_t kFirstHigh = 0x80;

constexpr std::array<std::uint8_t, kBytes> make_classes()
{
  std::array<std::uint8_t, kBytes> classes{};
  for (std::size_t c = 0; c < classes.size(); ++c) {
    if (c < ' ' || c == kDelete)
      classes[c] = kControl;
    if (c >= kFirstHigh)
      classes[c] = kHigh;
    if (c >= '0' && c <= '9')
      classes[c] = kDigit;
  }
  classes[' '] = kBlank;
  classes['\t'] = kBlank;
  classes['~'] = kHigh;  // the one look-alike in ASCII
  for (const auto& mark : kMarks)
    classes[static_cast<unsigned char>(mark.first)] = kMark;
  return classes;
}

constexpr std::array<std::uint8_t, kBytes> kClasses = make_classes();

// The kind of each byte that is a mark, looked up as its class is.
constexpr std::array<TokenKind, kBytes> make_mark_kinds()
{
  std::array<TokenKind, kBytes> kinds{};
  for (const auto& mark : kMarks)
    kinds[static_cast<unsigned char>(mark.first)] = mark.second;
  return kinds;
}

constexpr std::array<TokenKind, kBytes> kMarkKinds = make_mark_kinds();

std::uint8_t class_of(char c)
{
  return kClasses[static_cast<unsigned char>(c)];
}

// Where the blanks that begin at text[at] end: skip_blanks, by the table of classes.
std::size_t past_blanks(std::string_view text, std::size_t at)
{
  while (at < text.size() && class_of(text[at]) == kBlank)
    ++at;
  return at;
}

// How many bytes the character at text[at] takes: a byte that is no part of UTF-8 is one.
std::size_t width_at(std::string_view text, std::size_t at)
{
  std::size_t length = utf8_length(text.substr(at));
  return length == 0 ? 1 : length;
}

// Whether a token ends before text[at], a character's first byte: at a blank, a mark, a
// look-alike, or the end.
bool ends_token(std::string_view text, std::size_t at)
{
  if (at >= text.size())
    return true;
  std::uint8_t c = class_of(text[at]);
  if (c == kHigh)
    return look_alike_at(text, at) != nullptr;
  return (c & (kBlank | kMark | kControl)) != 0;
}

// Reads the rest of a word into token, a character at a time: letters and digits, most of
// a word, need no look at look-alikes.
void read_word(std::string_view text, Token& token)
{
  token.kind = TokenKind::kWord;
  for (;;) {
    while (token.end < text.size() && (class_of(text[token.end]) & ~kDigit) == 0)
      ++token.end;
    if (ends_token(text, token.end))
      return;
    token.end += width_at(text, token.end);
  }
}

// Where "am" or "pm" ends that follows text[at], blanks between or none; 0 where none does.
std::size_t meridiem_end(std::string_view text, std::size_t at, bool& pm)
{
  std::size_t from = past_blanks(text, at);
  if (from + 2 > text.size() || lower(text[from + 1]) != 'm' || !ends_token(text, from + 2))
    return 0;
  pm = lower(text[from]) == 'p';
  return pm || lower(text[from]) == 'a' ? from + 2 : 0;
}

void set_bad(Token& token, FaultKind fault)
{
  token.kind = TokenKind::kBad;
  token.bad = fault;
}

// A clock's value, from its hours and minutes, with pm where it says so.
void value_clock(const Digits& hours, const Digits& minutes, bool pm, Token& token)
{
  token.minutes = hours.value * kHour + minutes.value;
  token.time_of_day =
      token.meridiem || (hours.length > 0 && minutes.length == 2 && minutes.value < kHour);
  if (!fits_32_bits(token.minutes))  // nor then do its hours or its minutes
    return set_bad(token, FaultKind::kTooLarge);
  if (!token.meridiem)
    return;
  if (hours.value < 1 || hours.value > kHoursOfClock)
    return set_bad(token, FaultKind::kNoonHours);
  if (minutes.value >= kHour)
    return set_bad(token, FaultKind::kOverMinutes);
  token.minutes = hours.value % kHoursOfClock * kHour + (pm ? kNoon : 0) + minutes.value;
}

// Whether the digits that text[at] begins hold more than kLongestField digits past their
// leading zeros.
bool too_long(std::string_view text, std::size_t at, std::size_t digits)
{
  if (digits <= kLongestField)
    return false;
  std::size_t zeros = text.substr(at, digits).find_first_not_of('0');
  return zeros != std::string_view::npos && digits - zeros > kLongestField;
}

// A duration's value: 45m, 8h, 7h30, 7h30m, or decimal hours in tenths or quarters, 7.25h.
void value_duration(std::string_view text, const Digits& first, const Digits& part, Token& token)
{
  if (too_long(text, token.begin, first.length))
    return set_bad(token, FaultKind::kTooLarge);
  token.hour_form = token.mark == '\0' && token.unit == 'h';
  token.minutes = token.unit == 'm' ? first.value : first.value * kHour;
  if (token.hour_form && part.value >= kHour)
    return set_bad(token, FaultKind::kOverMinutes);
  if (token.hour_form && part.length == 0 && is_clock_hours(token))
    return set_bad(token, FaultKind::kClockHours);
  if (token.hour_form)
    token.minutes += part.value;
  else if (token.mark != '\0' && !decimal_minutes(token, token.minutes))
    return set_bad(token, FaultKind::kDecimal);
  if (!fits_32_bits(token.minutes))
    return set_bad(token, FaultKind::kTooLarge);
  // 9h, 9h30, 14h00: as a clock's hours and minutes may be, but not 9h30m.
  token.time_of_day = token.hour_form && first.length <= 2 && first.value <= kDay / kHour &&
                      part.length != 1 && lower(text[token.end - 1]) != 'm';
}

// A number that may be a clock at an end of an interval: dotted, 7.30; four digits, 0700; or
// a bare hour, 8. Its time of day is then its minutes, and its hour its clock's.
void value_number(Token& token)
{
  constexpr std::int64_t kFour = 100;
  std::int64_t hour = token.hour;
  std::int64_t minutes = 0;
  if (token.mark == '.' && token.whole <= 2 && token.fraction == 2) {
    minutes = token.part;
  } else if (token.mark == '\0' && token.whole == 4) {
    hour = token.hour / kFour;
    minutes = token.hour % kFour;
  } else if (token.mark != '\0' || token.whole > 2) {
    return;
  }
  if (hour > kDay / kHour || minutes >= kHour)
    return;
  token.time_of_day = true;
  token.hour = hour;
  token.minutes = hour * kHour + minutes;
}

// Reads what follows the first digits of a number token into token: a colon and minutes, a
// unit, a decimal mark and digits. The digits after the first, and where it all ends, are
// returned. Only a colon may follow no digits, as in ":30".
Digits read_unit(std::string_view text, const Digits& first, char unit, Token& token)
{
  const bool more = first.end + 1 < text.size() && is_digit(text[first.end + 1]);
  Digits part;
  part.end = first.end;
  token.kind = TokenKind::kNumber;
  if (unit == ':') {
    token.kind = TokenKind::kClock;
    token.mark = ':';
    return read_digits(text, first.end + 1);
  }
  if ((unit == '.' || unit == ',') && more) {
    token.mark = unit;
    part = read_digits(text, first.end + 1);
    if (part.end < text.size() && lower(text[part.end]) == 'h') {
      token.kind = TokenKind::kDuration;
      token.unit = 'h';
      ++part.end;
    }
  } else if (unit == 'h') {
    token.kind = TokenKind::kDuration;
    token.unit = 'h';
    part = read_digits(text, first.end + 1);
    if (part.length > 0 && part.end < text.size() && lower(text[part.end]) == 'm')
      ++part.end;
  } else if (unit == 'm') {
    token.kind = TokenKind::kDuration;
    token.unit = 'm';
    part.end = first.end + 1;
  } else if (unit == '-' && first.length == 4 && more && first.end + 3 < text.size() &&
             text[first.end + 3] == '-') {
    part.end = first.end + 4;  // a date, 2026-12-07: its dashes are no minus
  }
  return part;
}

constexpr std::size_t kDate = sizeof "2026-12-07" - 1;

// Whether text[at] begins a date, 2026-12-07, as most labels begin with: a word, with no look
// at what else it might be.
bool is_date(std::string_view text, std::size_t at)
{
  constexpr std::size_t kMonthDash = sizeof "2026-12" - 1;
  return at + kDate <= text.size() && text[at + 4] == '-' && text[at + kMonthDash] == '-' &&
         ends_token(text, at + kDate) && read_digits(text, at).end == at + 4;
}

// A token that begins with a digit or a colon: a clock, a duration, a number, or a word
// such as "45min", "2026-12-07" or "07.12.2026".
void lex_number(std::string_view text, Token& token)
{
  const std::size_t at = token.begin;
  if (is_date(text, at)) {
    token.kind = TokenKind::kWord;
    token.date = true;
    token.end = at + kDate;
    return;
  }
  const Digits first = read_digits(text, at);
  const char unit = first.end < text.size() ? lower(text[first.end]) : '\0';
  const Digits part = read_unit(text, first, unit, token);
  token.whole = static_cast<std::uint32_t>(first.length);
  token.hour = first.value;
  token.fraction = static_cast<std::uint32_t>(part.length);
  token.part = part.value;
  bool pm = false;
  std::size_t meridiem = 0;
  const bool dotted = token.kind == TokenKind::kNumber && unit == '.' && part.length == 2;
  if (token.kind == TokenKind::kClock || dotted ||
      (token.kind == TokenKind::kNumber && part.end == first.end))
    meridiem = meridiem_end(text, part.end, pm);
  token.end = meridiem != 0 ? meridiem : part.end;
  if (!ends_token(text, token.end))
    return read_word(text, token);  // "8hrs", "30min"
  token.meridiem = meridiem != 0;
  if (token.kind == TokenKind::kDuration)
    return value_duration(text, first, part, token);
  if (token.kind == TokenKind::kClock || token.meridiem) {
    token.kind = TokenKind::kClock;
    return value_clock(first, unit == ':' || dotted ? part : Digits{}, pm, token);
  }
  value_number(token);
}

// Reads into token a token that is no mark, as lex has begun it: a number, a look-alike of a
// mark, or a word.
void lex_other(std::string_view text, Token& token)
{
  const char c = text[token.begin];
  const std::uint8_t cls = class_of(c);
  if (cls == kDigit || c == ':')
    return lex_number(text, token);
  if (cls == kControl)
    return set_bad(token, FaultKind::kForeign);
  const LookAlike* look_alike = nullptr;
  if (cls == kHigh) {
    look_alike = look_alike_at(text, token.begin);
    token.end = token.begin + width_at(text, token.begin);
  }
  if (look_alike == nullptr)
    return read_word(text, token);
  set_bad(token, FaultKind::kForeign);
  if (look_alike->en_dash)
    token.kind = TokenKind::kEnDash;
}

}  // namespace

const LookAlike* look_alike_at(std::string_view text, std::size_t at)
{
  std::string_view character = text.substr(at, width_at(text, at));
  // A tilde is the dash of an interval only before a number, as in 9:00~17:00; elsewhere a word's.
  std::size_t next = past_blanks(text, at + 1);
  if (character == "~" && (next == text.size() || class_of(text[next]) != kDigit))
    return nullptr;
  for (const LookAlike& look_alike : kLookAlikes) {
    if (character == look_alike.bytes)
      return &look_alike;
  }
  return nullptr;
}

bool is_clock_hours(const Token& token)
{
  constexpr std::int64_t kFour = 100;
  constexpr std::uint32_t kDigits = 4;
  return token.whole == kDigits && token.hour / kFour <= kDay / kHour && token.hour % kFour < kHour;
}

bool decimal_minutes(const Token& token, std::int64_t& minutes)
{
  minutes = token.hour * kHour;
  if (token.fraction == 1)
    minutes += token.part * kTenth;
  else if (token.fraction == 2 && token.part % kQuarter == 0)
    minutes += token.part * kHour / kHundredths;
  else
    return false;
  return true;
}

void lex(std::string_view text, std::size_t at, Token& token)
{
  const std::size_t begin = past_blanks(text, at);
  token = Token{};                                // kEnd, and no value
  token.blank_before = begin == 0 || begin > at;  // no token ends with a blank
  token.begin = begin;
  token.end = begin;
  if (begin == text.size())
    return;
  token.end = begin + 1;
  if (class_of(text[begin]) != kMark)
    return lex_other(text, token);
  token.kind = kMarkKinds[static_cast<unsigned char>(text[begin])];
}
