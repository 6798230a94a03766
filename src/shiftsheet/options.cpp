#include "shiftsheet/options.h"

#include <array>
#include <string_view>

#include "core/term_reader.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/utf8.h"

namespace {

// Sets fault to kind, the value value given to the option named name.
bool fail(Fault& fault, FaultKind kind, std::string_view value, std::string_view name)
{
  fault.kind = kind;
  fault.text = value;
  fault.other = name;
  return false;
}

// What an option takes: nothing, or a value of a kind.
enum class Kind { kFlag, kClock, kKey, kFormat, kRounding };

// An option, and where its value goes: a flag, or that a clock is given, to flag; a clock to
// clock; a key, a format and a rounding to their fields.
struct Option {
  std::string_view name;
  char letter;  // of its short form, or none
  Kind kind;
  bool Options::*flag;
  ClockTime Options::*clock;
  std::string_view example;  // of a value
};
constexpr std::array<Option, 10> kOptions = {{
    {"--each", 'e', Kind::kFlag, &Options::each, nullptr, ""},
    {"--decimal", 'd', Kind::kFlag, &Options::decimal, nullptr, ""},
    {"--target", 't', Kind::kClock, &Options::has_target, &Options::target, "40:00"},
    {"--target-each", 0, Kind::kClock, &Options::has_target_each, &Options::target_each, "8:00"},
    {"--by", 0, Kind::kKey, nullptr, nullptr, "day"},
    {"--format", 0, Kind::kFormat, nullptr, nullptr, "csv"},
    {"--round", 0, Kind::kRounding, nullptr, nullptr, "15"},
    {"--overnight", 0, Kind::kFlag, &Options::overnight, nullptr, ""},
    {"--help", 'h', Kind::kFlag, &Options::help, nullptr, ""},
    {"--version", 0, Kind::kFlag, &Options::version, nullptr, ""},
}};

// The words of --by and --format, and the ways of --round after its minutes.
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

// Reads value as one of the words of table into found; false, the words listed, where none.
template <typename T, std::size_t N>
bool read_word(const std::array<Word<T>, N>& table, std::string_view value, T& found,
               std::string& list)
{
  for (const Word<T>& each : table) {
    if (each.word == value) {
      found = each.value;
      return true;
    }
    list.append(" ").append(each.word);
  }
  return false;
}

// Reads a clock, the value of the option named name, into clock; has is set.
bool read_clock(std::string_view name, std::string_view value, bool& has, ClockTime& clock,
                Fault& fault)
{
  has = true;
  if (parse_clock(value, clock))
    return true;
  // Digits, a colon and digits that are no clock are too many minutes.
  Digits hours = read_digits(value, 0);
  bool shaped = hours.end < value.size() && value[hours.end] == ':' &&
                read_digits(value, hours.end + 1).end == value.size();
  return fail(fault, shaped ? FaultKind::kTargetRange : FaultKind::kNotClock, value, name);
}

// Reads the value of --round: a whole number of minutes from 1, then up, down or nothing.
bool read_round(std::string_view value, Options& options)
{
  Digits step = read_digits(value, 0);
  std::string list;
  options.round = static_cast<std::int32_t>(fits_32_bits(step.value) ? step.value : 0);
  return read_word(kWays, value.substr(step.end), options.rounding, list) && options.round >= 1;
}

// Reads value, given to option under the name name, into options.
bool read_value(const Option& option, std::string_view name, std::string_view value,
                Options& options, Fault& fault)
{
  std::string& list = fault.owned;
  switch (option.kind) {
    case Kind::kFlag:
      options.*option.flag = true;
      return true;
    case Kind::kClock:
      return read_clock(name, value, options.*option.flag, options.*option.clock, fault);
    case Kind::kKey:
      if (read_word(kKeys, value, options.by, list))
        return true;
      break;
    case Kind::kFormat:
      if (read_word(kFormats, value, options.format, list))
        return true;
      break;
    case Kind::kRounding:
      if (read_round(value, options))
        return true;
      return fail(fault, FaultKind::kNotRound, value, name);
  }
  return fail(fault, FaultKind::kNotOneOf, value, name);
}

// Reads option, named name, and its value: the rest of its word where given, or else the
// word after it, which next moves past.
bool read_option(const Option& option, std::string_view name, bool given, std::string_view rest,
                 int argc, const char* const* argv, int& next, Options& options, Fault& fault)
{
  if (option.kind == Kind::kFlag || given)
    return read_value(option, name, rest, options, fault);
  if (next < argc)
    return read_value(option, name, argv[next++], options, fault);
  FaultKind needs = option.kind == Kind::kClock ? FaultKind::kNeedsClock : FaultKind::kNeedsValue;
  return fail(fault, needs, option.example, name);
}

// Reads one long option, with its value where it takes one: --by=day or --by day.
bool read_long(std::string_view word, int argc, const char* const* argv, int& next,
               Options& options, Fault& fault)
{
  std::string_view name = word.substr(0, word.find('='));
  bool given = name.size() < word.size();
  for (const Option& option : kOptions) {
    if (option.name != name)
      continue;
    if (option.kind == Kind::kFlag && given)
      return fail(fault, FaultKind::kTakesNoValue, {}, name);
    std::string_view rest = given ? word.substr(name.size() + 1) : std::string_view();
    return read_option(option, name, given, rest, argc, argv, next, options, fault);
  }
  return fail(fault, FaultKind::kUnknownOption, name, {});
}

// Reads a word of short options, such as -ed or -t40:00.
bool read_short(std::string_view word, int argc, const char* const* argv, int& next,
                Options& options, Fault& fault)
{
  for (std::size_t i = 1; i < word.size(); ++i) {
    const Option* found = nullptr;
    for (const Option& option : kOptions)
      found = option.letter == word[i] ? &option : found;
    // The option as a message names it, its letter after a dash, kept where the fault is.
    std::string_view name = fault.owned.assign("-").append(1, word[i]);
    // "-e-d" holds a '-', which names no option of its own.
    if (found == nullptr && word[i] == '-')
      return fail(fault, FaultKind::kDashInShort, word, {});
    if (found == nullptr)
      return fail(fault, FaultKind::kUnknownOption, name, {});
    if (found->kind != Kind::kFlag)
      return read_option(*found, name, i + 1 < word.size(), word.substr(i + 1), argc, argv, next,
                         options, fault);
    options.*found->flag = true;
    if (options.help || options.version)
      return true;  // they end the reading
  }
  return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& options, Fault& fault)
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
    bool read = word.substr(0, 2) == "--" ? read_long(word, argc, argv, next, options, fault)
                                          : read_short(word, argc, argv, next, options, fault);
    if (!read)
      return false;
  }
  // Options that make no sense together.
  if (options.help || options.version)
    return true;
  if (options.each && options.by != Key::kNone)
    return fail(fault, FaultKind::kEachAndBy, {}, {});
  if (options.has_target_each && !options.each && options.by == Key::kNone)
    return fail(fault, FaultKind::kTargetEachAlone, {}, {});
  return true;
}
