#include "shiftsheet/options.h"

#include <array>
#include <string_view>

#include "core/term_reader.h"
#include "shiftsheet/characters.h"
#include "shiftsheet/lexer.h"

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
enum class Kind { kFlag, kClock, kKey, kFormat, kInput, kRounding };

// An option, its long and short names, and where its value goes: a flag, or that a clock is
// given, to flag; a clock to clock; a key, a format and a rounding to their fields.
struct Option {
  std::string_view name;
  std::string_view short_name;
  Kind kind;
  bool Options::*flag;
  ClockTime Options::*clock;
  std::string_view example;  // of a value
};
constexpr std::array<Option, 11> kOptions = {{
    {"--each", "-e", Kind::kFlag, &Options::each, nullptr, ""},
    {"--decimal", "-d", Kind::kFlag, &Options::decimal, nullptr, ""},
    {"--target", "-t", Kind::kClock, &Options::has_target, &Options::target, "40:00"},
    {"--target-each", "", Kind::kClock, &Options::has_target_each, &Options::target_each, "8:00"},
    {"--by", "", Kind::kKey, nullptr, nullptr, "day"},
    {"--format", "", Kind::kFormat, nullptr, nullptr, "csv"},
    {"--input", "", Kind::kInput, nullptr, nullptr, "table"},
    {"--round", "", Kind::kRounding, nullptr, nullptr, "15"},
    {"--overnight", "", Kind::kFlag, &Options::overnight, nullptr, ""},
    {"--help", "-h", Kind::kFlag, &Options::help, nullptr, ""},
    {"--version", "", Kind::kFlag, &Options::version, nullptr, ""},
}};

// The words of --by, --format and --input, and the ways of --round after its minutes.
template <typename T>
struct Word {
  std::string_view word;
  T value;
};
constexpr std::array<Word<Key>, 8> kKeys = {{{"label", Key::kLabel},
                                             {"tag", Key::kTag},
                                             {"day", Key::kDay},
                                             {"week", Key::kWeek},
                                             {"month", Key::kMonth},
                                             {"file", Key::kFile},
                                             {"project", Key::kProject},
                                             {"client", Key::kClient}}};
constexpr std::array<Word<Format>, 3> kFormats = {
    {{"text", Format::kText}, {"csv", Format::kCsv}, {"json", Format::kJson}}};
constexpr std::array<Word<Input>, 4> kInputs = {{{"text", Input::kText},
                                                 {"table", Input::kTable},
                                                 {"org", Input::kOrg},
                                                 {"timeclock", Input::kTimeclock}}};
constexpr std::array<Word<Rounding>, 3> kWays = {
    {{"", Rounding::kNearest}, {"up", Rounding::kUp}, {"down", Rounding::kDown}}};

// The option of that long or short name; none where there is none.
const Option* find_option(std::string_view name)
{
  for (const Option& option : kOptions) {
    if (option.name == name || option.short_name == name)
      return &option;
  }
  return nullptr;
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

// The fault of value, given to the option named name, that is none of the words of table.
template <typename T, std::size_t N>
bool fail_word(const std::array<Word<T>, N>& table, std::string_view value, std::string_view name,
               Fault& fault)
{
  // The words, each after a blank, made where a fault needs them and kept as long as it is.
  static std::string list;
  list.clear();
  for (const Word<T>& each : table)
    list.append(" ").append(each.word);
  fault.values = list;
  return fail(fault, FaultKind::kNotOneOf, value, name);
}

// Reads value, given to the option named name, as a time as a sheet writes one: hours:minutes,
// as 40:00, or a duration, as 40h, 37.5h, 7h30 or 45m.
bool read_time(std::string_view value, std::string_view name, ClockTime& time, Fault& fault)
{
  Token token;
  lex(value, 0, token);
  if (parse_clock(value, time))
    return true;
  if (token.kind == TokenKind::kDuration && token.begin == 0 && token.end == value.size()) {
    time = {static_cast<std::int32_t>(token.minutes / kHour),
            static_cast<std::int32_t>(token.minutes % kHour)};
    return true;
  }
  // Digits, a colon and digits, or a duration past 32 bits, are too many minutes.
  Digits hours = read_digits(value, 0);
  bool shaped = (hours.end < value.size() && value[hours.end] == ':' &&
                 read_digits(value, hours.end + 1).end == value.size()) ||
                token.bad == FaultKind::kTooLarge;
  return fail(fault, shaped ? FaultKind::kTargetRange : FaultKind::kNotClock, value, name);
}

// Reads option, found under the name name, into options. Its value is value where given, or
// else the word after it, which next moves past.
bool read_option(const Option& option, std::string_view name, bool given, std::string_view value,
                 int argc, const char* const* argv, int& next, Options& options, Fault& fault)
{
  bool needs = option.kind != Kind::kFlag && !given;
  FaultKind missing = option.kind == Kind::kClock ? FaultKind::kNeedsClock : FaultKind::kNeedsValue;
  if (needs && next == argc)
    return fail(fault, missing, option.example, name);
  value = needs ? argv[next++] : value;
  if (option.flag != nullptr)
    options.*option.flag = true;
  switch (option.kind) {
    case Kind::kFlag:
      return true;
    case Kind::kClock:
      break;
    case Kind::kKey:
      return read_word(kKeys, value, options.by) || fail_word(kKeys, value, name, fault);
    case Kind::kFormat:
      return read_word(kFormats, value, options.format) || fail_word(kFormats, value, name, fault);
    case Kind::kInput:
      return read_word(kInputs, value, options.input) || fail_word(kInputs, value, name, fault);
    case Kind::kRounding: {
      // A whole number of minutes from 1, then up, down or nothing.
      Digits step = read_digits(value, 0);
      options.round = static_cast<std::int32_t>(fits_32_bits(step.value) ? step.value : 0);
      return (read_word(kWays, value.substr(step.end), options.rounding) && options.round >= 1) ||
             fail(fault, FaultKind::kNotRound, value, name);
    }
  }
  return read_time(value, name, options.*option.clock, fault);
}

// Reads one long option, with its value where it takes one: --by=day or --by day.
bool read_long(std::string_view word, int argc, const char* const* argv, int& next,
               Options& options, Fault& fault)
{
  std::string_view name = word.substr(0, word.find('='));
  bool given = name.size() < word.size();
  const Option* option = find_option(name);
  if (option == nullptr)
    return fail(fault, FaultKind::kUnknownOption, name, {});
  if (option->kind == Kind::kFlag && given)
    return fail(fault, FaultKind::kTakesNoValue, {}, name);
  std::string_view value = given ? word.substr(name.size() + 1) : std::string_view();
  return read_option(*option, name, given, value, argc, argv, next, options, fault);
}

// Reads a word of short options, such as -ed or -t40:00; --help and --version end it.
bool read_short(std::string_view word, int argc, const char* const* argv, int& next,
                Options& options, Fault& fault)
{
  for (std::size_t i = 1; i < word.size() && !options.help && !options.version; ++i) {
    // "-e-d" holds a '-', which names no option of its own.
    if (word[i] == '-')
      return fail(fault, FaultKind::kDashInShort, word, {});
    const Option* option = find_option(std::string({'-', word[i]}));
    if (option == nullptr)
      return fail(fault, FaultKind::kUnknownLetter, word.substr(i, 1), {});
    std::string_view rest = word.substr(i + 1);
    bool read = read_option(*option, option->short_name, !rest.empty(), rest, argc, argv, next,
                            options, fault);
    if (!read || option->kind != Kind::kFlag)
      return read;
  }
  return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& options, Fault& fault)
{
  bool options_end = false;
  for (int next = 1; next < argc && !options.help && !options.version;) {
    std::string_view word = argv[next++];
    if (word == "--" && !options_end)
      options_end = true;
    else if (options_end || word.size() < 2 || word[0] != '-')
      options.files.emplace_back(word);
    else if (word[1] == '-' ? !read_long(word, argc, argv, next, options, fault)
                            : !read_short(word, argc, argv, next, options, fault))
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
