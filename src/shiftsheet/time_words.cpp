#include "shiftsheet/time_words.h"

#include <array>
#include <cstdint>

#include "shiftsheet/characters.h"
#include "shiftsheet/lexer.h"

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

}  // namespace

bool is_time_word(std::string_view word, bool range)
{
  std::uint16_t roles = whole_roles(word);
  return range ? (roles & kRange) != 0 : roles != 0;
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
