#ifndef SHIFTSUM_SHIFTSHEET_CLOCKS_H_
#define SHIFTSUM_SHIFTSHEET_CLOCKS_H_

#include <string_view>

#include "shiftsheet/options.h"

struct Entry;
struct Faults;
struct Sheet;

// What the clock lines read so far leave open.
struct Clocks {};

// The kind of a file whose first line that is not blank is line: org or timeclock, where the
// line is one of theirs; text where it is neither.
Input clock_input(std::string_view line);

// Reads the next clock of sheet, an org or a timeclock file, into entry; false at the end of
// the file. Each fault found on the way is named in faults.
bool next_clock(Sheet& sheet, Entry& entry, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_CLOCKS_H_
