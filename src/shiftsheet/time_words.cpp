#include "shiftsheet/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/time_values.h"
#include "shiftsheet/characters.h"

// The words that tell of a time, in one table with their roles: units, ranges, breaks, and the
// times that words which are no term may hold, for the words of a fault.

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
constexpr std::array<TimeWord, 147> kTimeWords = {{
    {"a", kRange}, {"almuerzo", kBreakWord}, {"almo\xC3\xA7o", kBreakWord}, {"almoco", kBreakWord},
    {"abz", kBreak}, {"all", kEvery}, {"alle", kEvery}, {"alla", kEvery}, {"bis", kRange},
    {"break", kBreakWord}, {"comida", kBreakWord}, {"chaque", kEvery}, {"cada", kEvery},
    {"de", kFrom}, {"desde", kFrom}, {"d\xC3\xA9jeuner", kBreakWord}, {"descanso", kBreakWord},
    {"demi", kHint | kHalf}, {"deduct", kBreak}, {"d\xC3\xAEner", kBreakWord}, {"daily", kEvery},
    {"dk", kMinutes}, {"dakika", kMinutes},
    {"do", kRange},
    {"excl", kBreak}, {"every", kEvery}, {"each", kEvery}, {"elke", kEvery},
    {"eb\xC3\xA9" "d", kBreakWord}, {"from", kFrom}, {"fr\xC3\xA5n", kFrom}, {"geen", kDeny},
    {"godz", kHours | kHint}, {"godzin", kHours}, {"godziny", kHours}, {"godzina", kHours},
    {"h", kHours}, {"hs", kHours}, {"hr", kHours | kHint}, {"hrs", kHours},
    {"hour", kHours | kHint}, {"hours", kHours}, {"heure", kHours | kHint}, {"heures", kHours},
    {"hora", kHours | kHint}, {"hod", kHours | kHint}, {"hodin", kHours}, {"hodiny", kHours}, {"hodina", kHours | kHint}, {"horas", kHours}, {"hasta", kRange}, {"halb", kHint | kHalf},
    {"half", kHint | kHalf}, {"ingen", kDeny}, {"intervalo", kBreakWord}, {"istirahat", kBreakWord},
    {"jeden", kEvery}, {"keine", kDeny}, {"kein", kDeny}, {"lunch", kBreakWord}, {"less", kBreak},
    {"m", kMinutes}, {"min", kMinutes | kHint}, {"mins", kMinutes}, {"minute", kMinutes},
    {"minutes", kMinutes}, {"minuten", kMinutes}, {"minuter", kMinutes}, {"minutos", kMinutes},
    {"minuti", kMinutes}, {"minuto", kMinutes}, {"minuuttia", kMinutes}, {"minut", kMinutes}, {"minuty", kMinutes},
    {"mittag", kBreakWord}, {"media", kHint | kHalf}, {"minus", kBreak}, {"midday", kHint},
    {"midnight", kHint}, {"midi", kHint}, {"minuit", kHint}, {"mezzogiorno", kHint},
    {"mezzanotte", kHint}, {"mediod\xC3\xAD" "a", kHint}, {"medianoche", kHint},
    {"mapumziko", kBreakWord}, {"marenda", kBreakWord}, {"no", kDeny},
    {"noon", kHint}, {"ngh\xE1\xBB\x89", kBreakWord}, {"off", kBreak},
    {"ob\xC4\x9B" "d", kBreakWord}, {"obiad", kBreakWord}, {"ohne", kBreak | kDeny},
    {"od", kFrom}, {"ore", kHours}, {"ora", kHours | kHint}, {"paus", kBreakWord}, {"pauze", kBreakWord},
    {"pauza", kBreakWord}, {"pauz\xC4\x83", kBreakWord}, {"p\xC5\x99" "est\xC3\xA1vka", kBreakWord},
    {"przerwa", kBreakWord}, {"pas", kDeny}, {"quarter", kHint | kQuarter}, {"rast", kBreakWord},
    {"std", kHours | kHint}, {"stunde", kHours | kHint}, {"stunden", kHours}, {"sans", kDeny},
    {"sin", kDeny}, {"sz\xC3\xBCnet", kBreakWord}, {"timme", kHours | kHint}, {"timmar", kHours},
    {"tim", kHours}, {"timer", kHours}, {"to", kRange}, {"till", kRange}, {"thru", kRange}, {"tot", kRange},
    {"tous", kEvery}, {"todos", kEvery}, {"uur", kHours}, {"u", kHours}, {"uren", kHours},
    {"until", kRange}, {"von", kFrom}, {"van", kFrom}, {"viertel", kHint | kQuarter},
    {"varje", kEvery}, {"without", kBreak | kDeny}, {"x", kTimes | kCased}, {"zonder", kDeny},
    {"\xC3\xA0", kRange}, {"\xC3\xA0s", kRange},
    {"\xCE\xB4\xCE\xB9\xCE\xAC\xCE\xBB\xCE\xB5\xCE\xB9\xCE\xBC\xCE\xBC\xCE\xB1", kBreakWord},
    {"\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB0", kBreakWord},
    {"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB0", kBreakWord},
    {"\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD1\x80\xD1\x8B\xD0\xB2", kBreakWord},
    {"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD1\x80\xD1\x8B\xD0\xB2", kBreakWord},
    {"\xD0\xBE\xD0\xB1\xD1\x96\xD0\xB4", kBreakWord},
    {"\xD0\x9E\xD0\xB1\xD1\x96\xD0\xB4", kBreakWord},
    {"\xD8\xA7\xD8\xB3\xD8\xAA\xD8\xB1\xD8\xA7\xD8\xAD\xD8\xA9", kBreakWord},
    {"\xE4\xBC\x91\xE6\x86\xA9", kBreakWord}, {"\xE4\xBC\x91\xE6\x81\xAF", kBreakWord},
    {"\xED\x9C\xB4\xEA\xB2\x8C", kBreakWord}, {"\xED\x9C\xB4\xEC\x8B\x9D", kBreakWord},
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

// Whether words hold a range of times, as "et 14h-18h", which no one duration tells.
bool holds_range(std::string_view words)
{
  for (std::size_t at = 1; at + 1 < words.size(); ++at) {
    if (words[at] == '-' && is_digit(words[at + 1]) &&
        (is_digit(words[at - 1]) || lower(words[at - 1]) == 'h'))
      return true;
  }
  return false;
}

// Notes in fault what words that are no term tell of a time: whether they may hold one or
// take it off, and the one duration they name, as "7,5 Std"; none for a range of times.
void read_words(std::string_view words, Fault& fault)
{
  bool ranged = holds_range(words);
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

void explain_fault(Fault& fault)
{
  if (fault.kind == FaultKind::kWords || fault.kind == FaultKind::kLabelAlone)
    read_words(fault.text, fault);
}
