#include "shiftsheet/faults.h"

#include <cstdio>
#include <string>

#include "shiftsheet/messages.h"
#include "shiftsheet/utf8.h"

namespace {

// Counts a fault in a line; whether it is among those shown.
bool count_shown(Faults& faults)
{
  bool shown = shows_next(faults);
  ++faults.in_lines;
  return shown;
}

void print_fault(std::string_view file, std::size_t line, std::size_t column,
                 std::string_view message)
{
  std::fprintf(stderr, "%s:%zu:%zu: %.*s\n", escape(file).c_str(), line, column,
               static_cast<int>(message.size()), message.data());
}

}  // namespace

bool shows_next(const Faults& faults)
{
  return faults.in_lines < kShownFaults;
}

void name_line_fault(Faults& faults, std::string_view file, std::size_t line, std::string_view text,
                     const Fault& fault)
{
  if (count_shown(faults))
    print_fault(file, line, column_at(text, fault.offset), describe(fault));
}

void name_entry_fault(Faults& faults, std::string_view file, std::size_t line, std::size_t column,
                      const Fault& fault)
{
  if (count_shown(faults))
    print_fault(file, line, column, describe(fault));
}

void name_run_fault(Faults& faults, const Fault& fault)
{
  ++faults.others;
  std::fprintf(stderr, "shiftsheet: %s\n", describe(fault).c_str());
}

void name_run_fault(Faults& faults, FaultKind kind, std::string_view text, std::string_view other)
{
  Fault fault;
  fault.kind = kind;
  fault.text = text;
  fault.other = other;
  name_run_fault(faults, fault);
}

bool close_faults(const Faults& faults)
{
  if (faults.in_lines > kShownFaults) {
    Fault more;
    more.kind = FaultKind::kMoreFaults;
    more.from = static_cast<std::int64_t>(faults.in_lines - kShownFaults);
    std::fprintf(stderr, "shiftsheet: %s\n", describe(more).c_str());
  }
  return faults.in_lines == 0 && faults.others == 0;
}
