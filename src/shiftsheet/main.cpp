#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shiftsheet/faults.h"
#include "shiftsheet/options.h"
#include "shiftsheet/print.h"
#include "shiftsheet/sheet.h"
#include "shiftsheet/sums.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

constexpr const char* kUsage =
    "Usage: shiftsheet [OPTION]... [FILE]...\n"
    "Total the working hours in timesheet FILEs, read in order as one timesheet.\n"
    "With no FILE, or for -, read standard input.\n"
    "\n"
    "  -e, --each          first print each entry: its label and its time\n"
    "  -d, --decimal       print decimal hours, as 15.13, not hours:minutes\n"
    "  -t, --target=H:MM   then print the target, and the total less the target\n"
    "      --by=KEY        a line for each label, tag (@word), day, week, month, file,\n"
    "                        or a table's project or client\n"
    "      --format=FORMAT text, csv or json\n"
    "      --input=KIND    read FILEs as text, table, org or timeclock; where not\n"
    "                        given, each file's first line says which\n"
    "      --round=N       round each line to N minutes: Nup, Ndown to round up, down\n"
    "      --target-each=H:MM  a target for each line: its balance, and that carried\n"
    "      --overnight     read an interval that ends before it starts, from 12:00 or\n"
    "                        later to before 12:00, as ending the next day\n"
    "  -h, --help          print this help and exit\n"
    "      --version       print the version and exit\n"
    "\n"
    "Each line holds an optional label, then terms joined by + and -: intervals\n"
    "(9:00-17:30, 9am-5:30pm, (9:00,17:30)), durations (8h, 45m, 7.5h) and clocks\n"
    "(7:30, as hours). A line that begins with + or - goes on with the entry above;\n"
    "# begins a note. Exit status: 0 when every line reads, 1 when one does not or a\n"
    "file cannot be read, 2 for a wrong option or target. The manual: man shiftsheet.\n";

// A run: what it is asked, its sums, the report being printed and the faults found.
struct Run {
  Options options;
  Sums sums;
  Printer printer;
  Faults faults;
};

// Adds each entry of file, called name in messages, to the sums, and its line to the report.
// Called twice, it is not inlined into main, where compilers build its loop as code run once.
void read_sheet(std::FILE* file, const std::string& name, Run& run)
{
  Sheet sheet;
  sheet.input.file = file;
  sheet.kind = run.options.input;
  sheet.overnight = run.options.overnight;
  sheet.labels = run.options.each || run.options.by != Key::kNone;
  sheet.entry.file = name;
  Entry entry;
  Row row;
  while (next_entry(sheet, entry, run.faults)) {
    if (add_entry(run.sums, run.options, entry, row, run.faults))
      print_line(run.printer, row, run.faults);
  }
}

// Reads the file called name, "-" being standard input.
void read_file(const std::string& name, Run& run)
{
  // Standard input as bytes: Windows would otherwise turn CR LF into LF and end at a Ctrl-Z, in
  // the middle of a file saved as UTF-16.
#ifdef _WIN32
  if (name == "-")
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  if (name == "-")
    return read_sheet(stdin, "(standard input)", run);
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr)
    return name_run_fault(run.faults, FaultKind::kCannotRead, name, std::strerror(errno));
  read_sheet(file, name, run);
  std::fclose(file);
}

}  // namespace

// Totals the timesheets that argv names, or standard input. Status: 0 when all is read, 2 for a
// command line it does not take, 1 for any other fault: a line, a file, or output not written.
int main(int argc, char* argv[])
{
  Run run;
  Options& options = run.options;
  Fault fault;
  if (!parse_options(argc, argv, options, fault)) {
    name_run_fault(run.faults, fault);
    return kBadCommandLine;
  }
  if (options.files.empty())
    options.files.emplace_back("-");
  run.printer.format = options.format;
  run.printer.decimal = options.decimal;
  run.printer.spills = options.each;
  if (options.help || options.version) {
    std::fputs(options.help ? kUsage : "shiftsheet " SHIFTSUM_VERSION "\n", stdout);
  } else {
    for (const std::string& name : options.files)
      read_file(name, run);
    std::vector<Row> rows;
    if (!close_faults(run.faults) || !close_sums(run.sums, options, rows, run.faults) ||
        !print_report(run.printer, rows, run.faults))
      return kFailed;
  }
  // A failed write, now or when the buffered output was last written, sets the stream's
  // error indicator, and so does a failed flush.
  std::fflush(stdout);
  if (std::ferror(stdout) == 0)
    return 0;
  name_run_fault(run.faults, FaultKind::kWriteError, {}, std::strerror(errno));
  return kFailed;
}
