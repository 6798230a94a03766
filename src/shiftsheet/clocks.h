#ifndef SHIFTSUM_SHIFTSHEET_CLOCKS_H_
#define SHIFTSUM_SHIFTSHEET_CLOCKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shiftsheet/options.h"

struct Entry;
struct Faults;
struct Sheet;

// An org heading above the line read.
struct OrgHeading {
  std::size_t level = 0;  // its stars
  std::string label;      // its title, without its TODO keyword and its tags
  std::string tags;       // its tags after those of the headings above it, as ":acme:web:"
};

// What the clock lines read so far leave open.
struct Clocks {
  std::string found;                 // the line that made the file org, where none said so
  std::size_t found_line = 0;        // its number
  bool clocked = false;              // a line of the file begins with CLOCK:
  std::vector<OrgHeading> headings;  // by level, outermost first: one for each level at most
  std::string file_tags;             // the tags of #+FILETAGS, which every heading after has
  bool in = false;                   // a timeclock i has no o yet
  std::size_t in_line = 0;           // its line; its account and date are in sheet.entry
  std::int64_t in_second = 0;        // its time, in seconds from the calendar's start
};

// The kind of a file whose first line that is no blank line nor comment is line: org or
// timeclock, where the line is one of theirs; text where it is neither.
Input clock_input(std::string_view line);

// Takes the tags of text, a line of #+FILETAGS: :acme:, for every org heading after it.
void take_file_tags(Clocks& clocks, std::string_view text);

// Reads the next clock of sheet, an org or a timeclock file, into entry; false at the end of
// the file. Each fault found on the way is named in faults.
bool next_clock(Sheet& sheet, Entry& entry, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_CLOCKS_H_
