// What no case of cli.cases can reach: a spill file that fails or cannot be made, sums past 32
// bits that only entries below zero, which a timesheet never gives, could make, and the words
// of no fault.
#include "shiftsheet/messages.h"
#include "shiftsheet/print.h"
#include "shiftsheet/sums.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temporary_files.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// An entry of file "a"; its line is its place in the table, from 1.
struct Line {
  std::string label;
  std::int64_t minutes;
};

// A run's sums and report, as main keeps them.
struct Report {
  Options options;
  Sums sums;
  Printer printer;
  Faults faults;
};

void add_lines(Report& run, const std::vector<Line>& lines)
{
  run.printer.format = run.options.format;
  run.printer.spills = run.options.each;
  Row row;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The row's name points into the entry, which must live until the row is printed.
    Entry entry;
    entry.file = "a";
    entry.line = i + 1;
    entry.label = lines[i].label;
    entry.minutes = lines[i].minutes;
    if (add_entry(run.sums, run.options, entry, row, run.faults))
      print_line(run.printer, row, run.faults);
  }
}

// Adds the lines to run, then prints it: what it wrote on standard output, or "failed: " and
// what it said on standard error.
std::string report_of(Report& run, const std::vector<Line>& lines)
{
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  add_lines(run, lines);
  std::vector<Row> rows;
  bool printed = close_faults(run.faults) && close_sums(run.sums, run.options, rows, run.faults) &&
                 print_report(run.printer, rows, run.faults);
  std::string out = testing::internal::GetCapturedStdout();
  std::string errors = testing::internal::GetCapturedStderr();
  return printed ? out : "failed: " + out + errors;
}

// Each of 9000 entry lines, past what is kept in memory.
const std::vector<Line> kMany(9000, {"Day", 60});

TEST(ReportEdges, SumsBelowZeroLeave32Bits)
{
  Report group;
  group.options.by = Key::kLabel;
  EXPECT_EQ(report_of(group, {{"a", kMax}, {"b", -kMax}, {"a", 1}}),
            "failed: a:3:1: the total of its group leaves the range of 2147483647 minutes\n");
  Report balance;
  balance.options.has_target = true;
  balance.options.target = from_minutes(1);
  EXPECT_EQ(report_of(balance, {{"a", -std::int64_t{kMax} - 1}}),
            "failed: shiftsheet: the balance leaves the range of 2147483647 minutes\n");
}

// A spill file that takes no writes, or gives nothing back, is a failure, said.
TEST(ReportEdges, SaysWhenTheSpillFileFails)
{
  std::string path = temporary_path("report_spill");
  std::fclose(std::fopen(path.c_str(), "wb"));
  Report run;
  run.options.each = true;
  run.printer.spill = std::fopen(path.c_str(), "rb");
  run.printer.spill_tried = true;
  ASSERT_NE(run.printer.spill, nullptr);
  std::string said = report_of(run, kMany);
  EXPECT_EQ(said.rfind("failed: shiftsheet: a temporary file for --each: ", 0), 0U) << said;
  std::remove(path.c_str());

  Report unreadable;
  unreadable.options.each = true;
  unreadable.printer.spill = unreadable_stream("report_spill_write_only");
  unreadable.printer.spill_tried = true;
  ASSERT_NE(unreadable.printer.spill, nullptr);
  EXPECT_EQ(report_of(unreadable, {{"Day", 60}}),
            "failed: shiftsheet: a temporary file for --each cannot be read back\n");
}

// Where no temporary file can be made, the entry lines stay in memory, all of them.
TEST(ReportEdges, KeepsEntryLinesInMemoryWhereNoTemporaryFileCanBeMade)
{
  Report run;
  run.options.each = true;
#ifdef _WIN32
  // The C library has streams for a few thousand files at most: with all of them open, no
  // temporary file can be made.
  std::vector<std::FILE*> all;
  for (std::FILE* file; all.size() < 100000 && (file = std::fopen("NUL", "rb")) != nullptr;)
    all.push_back(file);
  add_lines(run, kMany);
  for (std::FILE* file : all)
    std::fclose(file);
#else
  // With no descriptor allowed, no file can be opened.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit none = limit;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  add_lines(run, kMany);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
#endif
  EXPECT_EQ(run.printer.spill, nullptr);
  EXPECT_EQ(run.faults.in_lines + run.faults.others, 0U);
  std::string lines;
  for (int i = 0; i < 9000; ++i)
    lines += "Day 1:00\n";
  EXPECT_EQ(report_of(run, {}), lines + "Total time: 9000:00\n");
}

// A fault that was never set has no words, so that nothing is named where nothing is wrong.
TEST(ReportEdges, NoFaultHasNoWords)
{
  EXPECT_EQ(describe(Fault{}), "");
}

}  // namespace
