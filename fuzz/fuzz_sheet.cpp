// Reads any bytes as a timesheet and checks what holds for every one. Then writes a valid
// shiftsum expression, the input itself where shiftsum reads it, or else one built from the
// input, over lines at its operators, with blanks and comments around its terms, and checks
// that the timesheet totals what shiftsum gives for it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "core/term_reader.h"
#include "shiftsheet/print.h"
#include "shiftsheet/sheet.h"
#include "shiftsheet/sums.h"
#include "shiftsum/expression.h"

namespace {

// Reads bytes as the file "fuzz" under --each, checking that no entry and no total is below
// zero and that the total prints as a time that reads back as itself; how many faults it has,
// and the total, into total. The bytes are read from memory: a file each would cost more.
std::size_t read_sheet(std::string bytes, std::int64_t& total)
{
  Sheet sheet;
  sheet.input.file = fmemopen(bytes.data(), bytes.size(), "rb");
  check(sheet.input.file != nullptr);
  sheet.labels = true;
  sheet.entry.file = "fuzz";
  Options options;
  options.each = true;
  Sums sums;
  Printer printer;
  Faults faults;
  Entry entry;
  Row row;
  while (next_entry(sheet, entry, faults)) {
    check(entry.minutes >= 0);
    if (add_entry(sums, options, entry, row, faults))
      print_line(printer, row, faults);
  }
  std::fclose(sheet.input.file);
  std::vector<Row> rows;
  check(close_sums(sums, options, rows, faults) && sums.exact >= 0);
  Printer shown;  // "Total time: H:MM\n"
  print_line(shown, rows.at(0), faults);
  std::string figure = shown.held.substr(sizeof "Total time:");
  ClockTime read;
  check(shown.held.rfind("Total time: ", 0) == 0 && figure.size() - figure.find(':') == 4);
  check(!sums.ok ||
        (parse_clock(figure.substr(0, figure.size() - 1), read) && to_minutes(read) == sums.exact));
  total = sums.exact;
  return faults.in_lines + faults.others;
}

bool evaluate(const std::string& text, ClockTime& total)
{
  const char* argv[] = {"shiftsum", text.c_str()};
  return evaluate_arguments(2, argv, total);
}

// A clock of fields empty, small, zero-filled or of any size, 32 bits and past.
std::string make_clock(FuzzedDataProvider& data)
{
  std::string clock;
  for (const char* after : {":", ""}) {
    auto value = data.ConsumeIntegral<std::uint64_t>() >> data.ConsumeIntegralInRange(0, 63);
    std::string fields[] = {"", std::to_string(value % 60), "0" + std::to_string(value % 10),
                            std::to_string(value)};
    clock += fields[data.ConsumeIntegralInRange(0, 3)] + after;
  }
  return clock;
}

// A shiftsum expression: the input itself where shiftsum reads it, or else one built from it.
std::string make_expression(std::string_view input)
{
  ClockTime total;
  std::string text(input);
  if (input.find('\0') == std::string_view::npos && evaluate(text, total))
    return text;
  FuzzedDataProvider data(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  const char* signs[] = {"", "+", "-"};
  text = signs[data.ConsumeIntegralInRange(0, 2)];
  for (int n = data.ConsumeIntegralInRange(1, 16); n > 0; --n) {
    std::string start = make_clock(data);
    text += data.ConsumeBool() ? start : "(" + start + "," + make_clock(data) + ")";
    text += n == 1 ? "" : data.ConsumeBool() ? "+" : "-";
  }
  return text;
}

// Writes expression as a timesheet, as random draws it: blank and comment lines between its
// lines, blanks around its terms, operators and commas, comments after its terms, and each
// operator beginning a line or staying on it. A - between two clocks begins a line, as on one
// line with no blank it would make them an interval, or after a -, an interval that could be
// subtracted whole.
std::string write_sheet(const std::string& expression, std::minstd_rand& random)
{
  auto chance = [&random](unsigned in) { return random() % in == 0; };
  auto blanks = [&]() { return std::string(random() % 3, chance(2) ? ' ' : '\t'); };
  auto comment = [&]() {
    std::string text = blanks() + "# ";  // "#" before a letter would begin a tag
    for (unsigned n = random() % 8; n > 0; --n) {
      auto c = static_cast<char>(random() % 256);
      text += c == '\0' || c == '\n' || c == '\r' ? '.' : c;
    }
    return text;
  };
  const char* ends[] = {"\n", "\r\n", "\r"};
  std::string end = ends[random() % 3];
  auto between = [&]() {
    std::string text;
    while (chance(3))
      text += (chance(2) ? blanks() : comment()) + end;
    return text;
  };
  std::string text = between() + blanks();
  for (std::size_t i = 0; i < expression.size(); ++i) {
    char c = expression[i];
    bool op = c == '+' || c == '-';
    bool joins = i > 0 && c == '-' && expression[i - 1] != ')' && expression[i + 1] != '(';
    if (op && i > 0 && (joins || chance(2)))
      text += (chance(3) ? comment() : "") + end + between();
    text += op || c == ',' || c == ')' ? blanks() + c : std::string(1, c);
    text += op || c == ',' || c == '(' ? blanks() : "";
  }
  text += chance(3) ? comment() : "";
  return chance(4) ? text : text + end + between();
}

// text as systems save it, as how says: as it is, after a UTF-8 mark, or in UTF-16 of either
// byte order with its mark, each byte taken as a Latin-1 character.
std::string save(const std::string& text, unsigned how)
{
  if (how < 2)
    return (how == 1 ? "\xEF\xBB\xBF" : "") + text;
  std::string bytes = how == 2 ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text)
    bytes += how == 2 ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

void check_expression(std::string_view input)
{
  std::string expression = make_expression(input);
  ClockTime expected;
  bool valid = evaluate(expression, expected);
  auto seed = static_cast<std::uint32_t>(std::hash<std::string_view>{}(input));
  std::minstd_rand random(seed);
  std::int64_t total = 0;
  std::size_t faults = read_sheet(save(write_sheet(expression, random), seed >> 24 & 3), total);
  // An interval that ends where or before it starts is a fault in a timesheet alone.
  for (std::size_t at = 0; (at = expression.find('(', at)) != std::string::npos; ++at) {
    ClockTime start;
    ClockTime end;
    std::string interval = expression.substr(at, expression.find(')', at) + 1 - at);
    if (parse_interval(interval, start, end) && to_minutes(end) <= to_minutes(start))
      return;
  }
  // In a timesheet, a clock with nothing after its colon, as "9:", is no clock.
  for (std::size_t at = 0; (at = expression.find(':', at)) != std::string::npos; ++at) {
    if (at + 1 == expression.size() || expression[at + 1] < '0' || expression[at + 1] > '9')
      return;
  }
  // A term or a running total past 32 bits fails both; a timesheet takes no entry below zero.
  if (!valid || to_minutes(expected) < 0) {
    check(faults > 0);
    return;
  }
  check(faults == 0 && total == to_minutes(expected));
}

}  // namespace

// The reader names each bad line on standard error, which would bury libFuzzer's own output.
// Unless the command line says otherwise, libFuzzer is asked to drop the target's standard
// error; it keeps its own messages and the sanitizers' reports on a copy.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static std::vector<char*> args(*argv, *argv + *argc);
  static char quiet[] = "-close_fd_mask=2";
  for (char* arg : args)
    if (std::strncmp(arg, "-close_fd_mask=", 15) == 0)
      return 0;
  args.insert(args.begin() + 1, quiet);
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::int64_t total = 0;
  read_sheet(std::string(reinterpret_cast<const char*>(data), size), total);
  check_expression(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
