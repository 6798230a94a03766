// Runs the cases of cli.cases through the built programs, as a user would, and checks each
// one's whole output; that file's head says how a case is written.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// The system whose commands are not run here.
#ifdef _WIN32
const std::string kElsewhere = "posix";
#else
const std::string kElsewhere = "windows";
#endif

struct Command {
  int line = 0;
  std::vector<std::string> words;
};

struct File {
  std::string name;  // "-" for standard input; a folder's ends in '/'
  std::string bytes;
  std::string encoding;  // "", "utf-16le" or "utf-16be"
};

// Commands that give one output, with the files they read.
struct Case {
  std::vector<Command> commands;
  std::vector<File> files;
  std::string out;
  std::string err;
  int status = 0;
};

std::string program_path(const std::string& name)
{
  return name == "shiftsum" ? SHIFTSUM_PATH : SHIFTSHEET_PATH;
}

// text with its escapes made bytes; a \c at its end drops the newline after it.
std::string unescape(const std::string& text, bool& newline)
{
  const std::string escapes = "\\trne0";
  const std::string bytes_of = {'\\', '\t', '\r', '\n', '\x1B', '\0'};
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t escape = text[i] == '\\' ? escapes.find(text[i + 1]) : std::string::npos;
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (text.compare(i, 2, "\\c") == 0 || escape != std::string::npos) {
      newline = newline && text[i + 1] != 'c';
      bytes += text[i + 1] == 'c' ? "" : bytes_of.substr(escape, 1);
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// A command line's words: split at blanks, but for blanks in '...', which may be empty.
std::vector<std::string> words_of(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::string> words;
  bool newline = true;
  for (std::string word; in >> std::quoted(word, '\'', '\0');)
    words.push_back(unescape(word, newline));
  return words;
}

// UTF-8 text as UTF-16 in the byte order asked for.
std::string utf16(const std::string& text, bool big_endian)
{
  std::string bytes;
  auto put = [&bytes, big_endian](unsigned unit) {
    auto high = static_cast<char>(unit >> 8);
    auto low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  };
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i++]);
    int more = c < 0xC0 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    unsigned point = c & (0x7F >> more);
    for (; more > 0 && i < text.size(); --more)
      point = point << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    if (point >= 0x10000) {
      put(0xD800 + ((point - 0x10000) >> 10));
      point = 0xDC00 + (point & 0x3FF);
    }
    put(point);
  }
  return bytes;
}

// Adds a line of a case's text to what it names: "<" a file's, ">" standard output's, "!"
// standard error's. "X*N TEXT" is N lines, {n} standing in each for its count from 1.
bool add_text(Case& c, const std::string& line)
{
  std::size_t times = 1;
  std::size_t at = 1;
  if (line.size() > 1 && line[1] == '*')
    at += std::to_string(times = std::stoul(line.substr(2))).size() + 1;
  if ((at < line.size() && line[at] != ' ') || c.files.empty())
    return false;
  std::string& into = line[0] == '<' ? c.files.back().bytes : line[0] == '>' ? c.out : c.err;
  for (std::size_t n = 1; n <= times; ++n) {
    std::string text = line.substr(std::min(at + 1, line.size()));
    for (std::size_t i; (i = text.find("{n}")) != std::string::npos && times > 1;)
      text.replace(i, 3, std::to_string(n));
    for (std::size_t i; (i = text.find("{version}")) != std::string::npos;)
      text.replace(i, 9, SHIFTSUM_VERSION);
    bool newline = true;
    into += unescape(text, newline) + (newline ? "\n" : "");
  }
  return true;
}

// The first line where got differs from what the case expects, and both forms of it.
std::string first_difference(const std::string& got, const std::string& expected)
{
  auto at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first;
  auto offset = static_cast<std::size_t>(at - got.begin());
  std::size_t start = offset == 0 ? 0 : got.rfind('\n', offset - 1) + 1;
  auto line = [start](const std::string& text) {
    return "'" + text.substr(start, text.find('\n', start) - start) + "'";
  };
  return " differs on its line " + std::to_string(std::count(got.begin(), at, '\n') + 1) + ": " +
         line(got) + ", where the case has " + line(expected);
}

// Makes a fresh folder holding the files of c, named by tag; its standard input goes to input.
fs::path make_folder(const Case& c, const std::string& tag, std::string& input)
{
  fs::path folder = fs::current_path() / ("case_" + tag);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const File& file : c.files) {
    std::string bytes =
        file.encoding.empty() ? file.bytes : utf16(file.bytes, file.encoding == "utf-16be");
    if (file.name == "-")
      input += bytes;
    else if (file.name.back() == '/')
      fs::create_directories(folder / file.name);
    else
      std::ofstream(folder / file.name, std::ios::binary) << bytes;
  }
  return folder;
}

// Runs command in folder, as a case gives it, with input as its standard input.
Outcome run_command(const Command& command, const fs::path& folder, const std::string& input)
{
  RunSettings settings;
  settings.folder = folder;
  settings.input = input;
  std::vector<std::string> args(command.words.begin() + 1, command.words.end());
  if (!args.empty() && args.back().size() > 1 && args.back()[0] == '<') {
    std::ifstream file(folder / args.back().substr(1), std::ios::binary);
    settings.input.assign(std::istreambuf_iterator<char>(file), {});
    args.pop_back();
  }
  return run_program(program_path(command.words[0]), args, settings);
}

// Runs each command of c in a fresh folder holding its files.
void run_case(const Case& c)
{
  if (c.commands.empty())
    return;
  std::string input;
  fs::path folder = make_folder(c, std::to_string(c.commands[0].line), input);
  for (const Command& command : c.commands) {
    Outcome r = run_command(command, folder, input);
    std::string where = std::string(CASES_PATH) + ":" + std::to_string(command.line) + ": ";
    std::string out = native_lines(c.out);
    std::string err = native_lines(c.err);
    EXPECT_TRUE(r.out == out) << where << "standard output" << first_difference(r.out, out);
    EXPECT_TRUE(r.err == err) << where << "standard error" << first_difference(r.err, err);
    EXPECT_EQ(r.status, c.status) << where << "status";
  }
  fs::remove_all(folder);
}

// Reads the case file into cases. A comment begins a heading: the files given under it before
// its first case are in each of its cases.
void read_cases(std::vector<Case>& cases)
{
  std::ifstream file(CASES_PATH, std::ios::binary);
  ASSERT_TRUE(file.is_open()) << CASES_PATH;
  std::string line;
  Case shared;
  Case c;
  bool in_case = false;  // c has begun under this heading
  bool in_commands = false;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r')  // a checkout with CR LF: a CR in a case is \r
      line.pop_back();
    std::size_t prompt = line.find("$ ");
    std::string system = line.substr(0, std::min(prompt, line.size()));
    bool command =
        prompt != std::string::npos && (system.empty() || system == "posix" || system == "windows");
    if ((command && !in_commands) || line.empty() || line[0] == '#') {
      if (in_case && !line.empty())
        cases.push_back(c);
      in_case = in_case && !command && line.empty();
      in_commands = false;
      shared = line.empty() || line[0] != '#' ? shared : Case();
      if (!command)
        continue;
      c = shared;
      c.files.push_back({"-", "", ""});
      in_case = true;
    }
    in_commands = command;
    Case& into = in_case ? c : shared;
    bool read = true;
    if (command && system != kElsewhere) {
      into.commands.push_back({number, words_of(line.substr(prompt + 2))});
    } else if (line[0] == '=') {
      std::vector<std::string> words = words_of(line.substr(1));
      into.files.push_back({words.at(0), "", words.size() > 1 ? words[1] : ""});
    } else if (line[0] == '?' && in_case) {
      into.status = std::stoi(line.substr(1));
    } else if (!command) {
      read = (in_case || line[0] == '<') && std::strchr("<>!", line[0]) != nullptr &&
             add_text(into, line);
    }
    ASSERT_TRUE(read) << CASES_PATH << ":" << number << ": no part of a case";
  }
  if (in_case)
    cases.push_back(c);
}

// A fault that names a line of a file: the file as a case names it, its line, the text the
// fault quotes first, and each text that it says to write instead.
struct Offer {
  std::string file;
  int line = 0;
  std::string message;  // what it says of the quoted text, as "'9.30' could be read two ways"
  std::string quoted;
  std::vector<std::string> fixes;
};

// The offer of a line of standard error, "FILE:LINE:COL: 'TEXT' ... write FIX; ...", where the
// fault quotes its text first; false where it is no such fault.
bool read_offer(const std::string& fault, Offer& offer)
{
  std::size_t quote = fault.find(": '");
  std::size_t line = fault.rfind(':', fault.rfind(':', quote - 1) - 1);
  if (quote == std::string::npos || line == std::string::npos || line == 0)
    return false;
  offer.file = fault.substr(0, line);
  offer.file = offer.file == "(standard input)" ? "-" : offer.file;
  offer.line = std::atoi(fault.c_str() + line + 1);
  // What the fault says of the text, before what it says to write.
  offer.message =
      fault.substr(quote + 2, fault.find(": ", fault.find('\'', quote + 3)) - quote - 2);
  std::size_t end = fault.find('\'', quote + 3);
  offer.quoted = fault.substr(quote + 3, end - quote - 3);
  for (std::size_t at = fault.find("write ", end); at != std::string::npos;
       at = fault.find("write ", at + 1)) {
    std::size_t from = at + 6;
    std::size_t to = fault.size();
    for (const char* stop : {"; ", ", or ", ", and ", " (", " on ", ", if "})
      to = std::min(to, fault.find(stop, from));
    std::string fix = fault.substr(from, to - from);
    if (fix.size() > 1 && fix.front() == '\'' && fix.back() == '\'')
      fix = fix.substr(1, fix.size() - 2);
    if (!fix.empty() && std::strchr("0123456789(:+-", fix[0]) != nullptr)
      offer.fixes.push_back(fix);
  }
  return !offer.fixes.empty();
}

// The total that a text report ends with, in minutes; false where it has none.
bool total_of(const std::string& out, long& minutes)
{
  std::size_t at = out.rfind("Total time: ");
  if (at == std::string::npos)
    return false;
  long hours = 0;
  int part = 0;
  char colon = 0;
  std::istringstream(out.substr(at + 12)) >> hours >> colon >> part;
  minutes = hours * 60 + (hours < 0 || out[at + 12] == '-' ? -part : part);
  return colon == ':';
}

// The total of c's first command run on the line that offer names alone, its quoted text
// replaced by text; false where the run has no total.
bool total_with(const Case& c, const Offer& offer, const std::string& text, Outcome& r,
                long& minutes)
{
  Case changed = c;
  for (File& file : changed.files) {
    std::size_t begin = 0;
    for (int n = 1; n < offer.line && begin != std::string::npos; ++n)
      begin = file.bytes.find('\n', begin) + 1;
    if (file.name != offer.file || !file.encoding.empty() || begin == std::string::npos)
      continue;
    std::string line = file.bytes.substr(begin, file.bytes.find('\n', begin) - begin);
    std::size_t at = line.find(offer.quoted);
    if (at == std::string::npos)
      return false;
    file.bytes = line.replace(at, offer.quoted.size(), text) + "\n";
    std::string input;
    fs::path folder = make_folder(changed, "fix", input);
    r = run_command(c.commands[0], folder, input);
    fs::remove_all(folder);
    return total_of(r.out, minutes);
  }
  return false;
}

// A fix that a fault offers, applied as written, gives the time it says or another fault:
// where the sheet then has a total, the fix adds what it reads as on a line of its own to the
// total with the quoted text read as 0m, and the fault is gone.
TEST(Cli, OfferedFixesGiveWhatTheySay)
{
  std::vector<Case> cases;
  read_cases(cases);
  std::set<std::string> tried;  // each fix of a text once, as many cases repeat their lines
  for (const Case& c : cases) {
    if (c.commands.empty() || c.commands[0].words[0] != "shiftsheet" || c.status != 1)
      continue;
    std::istringstream faults(c.err);
    for (std::string fault; std::getline(faults, fault);) {
      Offer offer;
      if (!read_offer(fault, offer))
        continue;
      for (const std::string& fix : offer.fixes) {
        if (!tried.insert(offer.message + '\n' + fix).second)
          continue;
        Outcome fixed;
        Outcome zero;
        Outcome alone;
        long with_fix = 0;
        long without = 0;
        long worth = 0;
        bool totalled = total_with(c, offer, fix, fixed, with_fix);
        std::string where = std::string(CASES_PATH) + ":" + std::to_string(c.commands[0].line) +
                            ": '" + fix + "' for '" + offer.quoted + "'";
        EXPECT_EQ(fixed.err.find(offer.message), std::string::npos) << where << ": it stays";
        if (!totalled)
          continue;
        Case one;
        one.files.push_back({"-", fix + "\n", ""});
        one.commands.push_back({0, {"shiftsheet"}});
        Offer whole{"-", 1, "", fix, {}};
        if (!total_with(c, offer, "0m", zero, without) ||
            !total_with(one, whole, fix, alone, worth))
          continue;
        EXPECT_EQ(with_fix - without, worth) << where << ": read as another time";
      }
    }
  }
}

TEST(Cli, Cases)
{
  std::vector<Case> cases;
  read_cases(cases);
  for (const Case& c : cases)
    run_case(c);
}

// Output that cannot be written fails the run, with the cause in one line on standard error:
// a total, the usage, the entry lines (past what is kept in memory) or the version.
TEST(Cli, UnwritableOutputFailsTheRun)
{
  RunSettings settings;
  for (int i = 0; i < 20000; ++i)
    settings.input += "Day" + std::to_string(i) + " 8:00\n";
  const std::vector<std::string> commands[] = {{"shiftsum", "1:00"},
                                               {"shiftsum", "1:00+"},
                                               {"shiftsheet", "-e"},
                                               {"shiftsheet", "--version"}};
  for (const Unwritable& c : unwritable_outputs()) {
    settings.output = c.output;
    for (const auto& words : commands) {
      Outcome r = run_program(program_path(words[0]), {words.begin() + 1, words.end()}, settings);
      std::string said = words[0] + ": write error: " + c.cause;
      EXPECT_EQ(r.err.rfind(said, 0), 0U) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_TRUE(*c.cause == '\0' || r.err == native_lines(said + "\n")) << r.err;
      EXPECT_EQ(r.status, 1) << words.back();
    }
  }
}

// As long an expression as the platform's command line holds, over arguments of at most
// 120,000 bytes: about 390,000 terms on Linux, 7,500 on Windows.
TEST(Cli, LongExpressionOverManyArguments)
{
  const std::size_t terms = longest_arguments() / 4;
  for (const char* operators : {"+", "+-"}) {
    std::vector<std::string> args(1, "0:1");
    for (std::size_t i = 1; i < terms; ++i) {
      if (args.back().size() >= 120000)
        args.emplace_back();
      args.back() += operators[i % std::strlen(operators)] + std::string("0:1");
    }
    std::size_t minutes = operators[1] == '\0' ? terms : terms % 2;
    Outcome r = run_program(SHIFTSUM_PATH, args);
    std::string total = std::to_string(minutes / 60) + ":" + std::to_string(minutes % 60);
    EXPECT_EQ(r.out, native_lines("\nTotal time: " + total + "\n\n")) << operators;
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
