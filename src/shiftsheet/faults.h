#ifndef SHIFTSUM_SHIFTSHEET_FAULTS_H_
#define SHIFTSUM_SHIFTSHEET_FAULTS_H_

#include <cstddef>
#include <string_view>

#include "shiftsheet/fault.h"

// How many faults in lines are shown; past them, only how many more there are.
constexpr std::size_t kShownFaults = 50;

// The faults of a run, each named on standard error as it is found; the run has failed when
// there is any.
struct Faults {
  std::size_t in_lines = 0;  // faults in lines, of which the first kShownFaults are named
  std::size_t others = 0;    // files that cannot be read, and other faults of the run
};

// Whether the next fault in a line is shown, not only counted.
bool shows_next(const Faults& faults);

// Names fault, found in text, line number line of file; its column and words are worked out
// only where it is shown.
void name_line_fault(Faults& faults, std::string_view file, std::size_t line, std::string_view text,
                     const Fault& fault);

// Names fault, of the entry that begins at line and column of file.
void name_entry_fault(Faults& faults, std::string_view file, std::size_t line, std::size_t column,
                      const Fault& fault);

// Names a fault of the run, of a file or of the command line: shiftsheet: MESSAGE.
void name_run_fault(Faults& faults, const Fault& fault);

// Names a fault of the run of that kind, with its texts: a file's name and why, say.
void name_run_fault(Faults& faults, FaultKind kind, std::string_view text, std::string_view other);

// Says how many faults in lines went unnamed; true where the run has no fault at all.
bool close_faults(const Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_FAULTS_H_
