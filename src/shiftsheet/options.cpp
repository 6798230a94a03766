#include "shiftsheet/options.h"

#include <array>
#include <string_view>

#include "core/term_reader.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/utf8.h"

namespace {

// What an option takes: nothing, or a value of its kind.
enum class Kind { kFlag, kClock, kKey, kFormat, kRounding };

// An option, and where its value goes: a flag, or that a clock is given, in flag; a clock
// in clock; a key, a format and a rounding in their fields of Options.
struct Option {
  std::string_view name;  // "--each"
  char letter;            // 'e' for -e, or none
  Kind kind;
  bool Options::*flag;
  ClockTime Options::*clock;
  std::string_view example;  // a value, where it takes one
};

constexpr std::array<Option, 10> kOptions = {{
    {"--each", 'e', Kind::kFlag, &Options::each, nullptr, ""},
    {"--decimal", 'd', Kind::kFlag, &Options::decimal, nullptr, ""},
    {"--target", 't', Kind::kClock, &Options::has_target, &Options::target, "40:00"},
    {"--target-each", '\0', Kind::kClock, &Options::has_target_each, &Options::target_each, "8:00"},
    {"--by", '\0', Kind::kKey, nullptr, nullptr, "day"},
    {"--format", '\0', Kind::kFormat, nullptr, nullptr, "csv"},
    {"--round", '\0', Kind::kRounding, nullptr, nullptr, "15"},
    {"--overnight", '\0', Kind::kFlag, &Options::overnight, nullptr, ""},
    {"--help", 'h', Kind::kFlag, &Options::help, nullptr, ""},
    {"--version", '\0', Kind::kFlag, &Options::version, nullptr, ""},
}};

// The words of --by, --format and the ways of --round, in the order that messages list them.
template <typename T>
struct Word {
  std::string_view word;
  T value;
};
constexpr std::array<Word<Key>, 6> kKeys = {{{"label", Key::kLabel},
                                             {"tag", Key::kTag},
                                             {"day", Key::kDay},
                                             {"week", Key::kWeek},
                                             {"month", Key::kMonth},
                                             {"file", Key::kFile}}};
constexpr std::array<Word<Format>, 3> kFormats = {
    {{"text", Format::kText}, {"csv", Format::kCsv}, {"json", Format::kJson}}};
constexpr std::array<Word<Rounding>, 3> kWays = {
    {{"", Rounding::kNearest}, {"up", Rounding::kUp}, {"down", Rounding::kDown}}};

// What can be wrong with a command line.
enum class Complaint {
  kNotClock,
  kClockTooLarge,
  kNotRound,
  kNotOneOf,
  kNeedsClock,
  kNeedsValue,
  kUnknown,
  kUnknownDash,
  kTakesNoValue,
  kEachAndBy,
  kTargetEachAlone,
};

// The words of a complaint about value, given to the option named option; more is the list
// of words it takes, or the example of a value it needs.
std::string words(Complaint complaint, std::string_view option, std::string_view value = "",
                  std::string_view more = "")
{
  std::string what = quote(value) + " for " + std::string(option);
  switch (complaint) {
    case Complaint::kNotClock:
      return what + " is not a clock; write hours:minutes, as 40:00";
    case Complaint::kClockTooLarge:
      return what + " is more than 2147483647 minutes";
    case Complaint::kNotRound:
      return what + " is not a whole number of minutes from 1 to 2147483647; write 15, 15up or " +
             "15down";
    case Complaint::kNotOneOf:
      return what + " is not one of: " + std::string(more);
    case Complaint::kNeedsClock:
      return std::string(option) + " needs a clock after it, as " + std::string(option) + " " +
             std::string(more);
    case Complaint::kNeedsValue:
      return std::string(option) + " needs a value after it, as " + std::string(option) + " " +
             std::string(more);
    case Complaint::kUnknown:
      return "unknown option " + quote(option);
    case Complaint::kUnknownDash:
      return "unknown option '-' in " + quote(option);
    case Complaint::kTakesNoValue:
      return "option " + quote(option) + " takes no value";
    case Complaint::kEachAndBy:
      return "--each and --by do not go together: --by prints a line for each group";
    case Complaint::kTargetEachAlone:
      return "--target-each needs --each or --by, which print the lines it is for";
  }
  return "";
}

// Reads a clock, given as the value of the option named name, into clock; has is set.
bool read_clock(std::string_view name, std::string_view value, bool& has, ClockTime& clock,
                std::string& complaint)
{
  has = true;
  if (parse_clock(value, clock))
    return true;
  // Digits, a colon and digits that are no clock are too many minutes.
  Digits hours = read_digits(value, 0);
  bool shaped = hours.end < value.size() && value[hours.end] == ':' &&
                read_digits(value, hours.end + 1).end == value.size();
  complaint = words(shaped ? Complaint::kClockTooLarge : Complaint::kNotClock, name, value);
  return false;
}

// Reads value as one of the words of table into found; false where it is none.
template <typename T, std::size_t N>
bool read_word(const std::array<Word<T>, N>& table, std::string_view value, T& found)
{
  for (const Word<T>& each : table) {
    if (each.word == value) {
      found = each.value;
      return true;
    }
  }
  return false;
}

// The words of table, as a message lists them: "text csv json".
template <typename T, std::size_t N>
std::string listed(const std::array<Word<T>, N>& table)
{
  std::string list;
  for (const Word<T>& each : table)
    list.append(list.empty() ? "" : " ").append(each.word);
  return list;
}

// Reads the value of --round: a whole number of minutes from 1, then up, down or nothing.
bool read_round(std::string_view value, Options& options)
{
  Digits step = read_digits(value, 0);
  options.round = 0;
  if (!read_word(kWays, value.substr(step.end), options.rounding) || step.value < 1 ||
      !fits_32_bits(step.value))
    return false;
  options.round = static_cast<std::int32_t>(step.value);
  return true;
}

// Reads value, given to option under the name name, into options.
bool read_value(const Option& option, std::string_view name, std::string_view value,
                Options& options, std::string& complaint)
{
  bool read = false;
  switch (option.kind) {
    case Kind::kFlag:
      options.*option.flag = true;
      return true;
    case Kind::kClock:
      return read_clock(name, value, options.*option.flag, options.*option.clock, complaint);
    case Kind::kKey:
      read = read_word(kKeys, value, options.by);
      complaint = read ? "" : words(Complaint::kNotOneOf, name, value, listed(kKeys));
      return read;
    case Kind::kFormat:
      read = read_word(kFormats, value, options.format);
      complaint = read ? "" : words(Complaint::kNotOneOf, name, value, listed(kFormats));
      return read;
    case Kind::kRounding:
      read = read_round(value, options);
      complaint = read ? "" : words(Complaint::kNotRound, name, value);
      return read;
  }
  return false;
}

// Reads option, named name, and its value: the rest of its word where given, or else the
// word after it, which next moves past.
bool read_option(const Option& option, std::string_view name, bool given, std::string_view rest,
                 int argc, const char* const* argv, int& next, Options& options,
                 std::string& complaint)
{
  if (option.kind == Kind::kFlag || given)
    return read_value(option, name, rest, options, complaint);
  if (next < argc)
    return read_value(option, name, argv[next++], options, complaint);
  Complaint needs = option.kind == Kind::kClock ? Complaint::kNeedsClock : Complaint::kNeedsValue;
  complaint = words(needs, name, "", option.example);
  return false;
}

// Reads one long option, with its value where it takes one: --by=day or --by day.
bool read_long(std::string_view word, int argc, const char* const* argv, int& next,
               Options& options, std::string& complaint)
{
  std::string_view name = word.substr(0, word.find('='));
  bool has_value = name.size() < word.size();
  for (const Option& option : kOptions) {
    if (option.name != name)
      continue;
    if (option.kind == Kind::kFlag && has_value) {
      complaint = words(Complaint::kTakesNoValue, name);
      return false;
    }
    std::string_view rest = has_value ? word.substr(name.size() + 1) : std::string_view();
    return read_option(option, name, has_value, rest, argc, argv, next, options, complaint);
  }
  complaint = words(Complaint::kUnknown, name);
  return false;
}

// Reads a word of short options, such as -ed or -t40:00; a value is the rest of the word, or
// the word after it.
bool read_short(std::string_view word, int argc, const char* const* argv, int& next,
                Options& options, std::string& complaint)
{
  for (std::size_t i = 1; i < word.size(); ++i) {
    const Option* found = nullptr;
    for (const Option& option : kOptions)
      found = option.letter == word[i] ? &option : found;
    if (found == nullptr) {
      // "-e-d" holds a '-', which names no option of its own.
      complaint = word[i] == '-' ? words(Complaint::kUnknownDash, word)
                                 : words(Complaint::kUnknown, std::string("-") + word[i]);
      return false;
    }
    if (found->kind != Kind::kFlag) {
      std::string name = std::string("-") + word[i];
      return read_option(*found, name, i + 1 < word.size(), word.substr(i + 1), argc, argv, next,
                         options, complaint);
    }
    options.*found->flag = true;
    // --help and --version end the reading.
    if (options.help || options.version)
      return true;
  }
  return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& options, std::string& complaint)
{
  bool options_end = false;
  int next = 1;
  while (next < argc && !options.help && !options.version) {
    std::string_view word = argv[next++];
    if (options_end || word == "-" || word.empty() || word.front() != '-') {
      options.files.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    bool read = word.substr(0, 2) == "--" ? read_long(word, argc, argv, next, options, complaint)
                                          : read_short(word, argc, argv, next, options, complaint);
    if (!read)
      return false;
  }
  // Options that make no sense together.
  if (options.help || options.version)
    return true;
  if (options.each && options.by != Key::kNone)
    complaint = words(Complaint::kEachAndBy, "");
  else if (options.has_target_each && !options.each && options.by == Key::kNone)
    complaint = words(Complaint::kTargetEachAlone, "");
  return complaint.empty();
}
