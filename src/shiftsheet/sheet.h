#ifndef SHIFTSUM_SHIFTSHEET_SHEET_H_
#define SHIFTSUM_SHIFTSHEET_SHEET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shiftsheet/faults.h"
#include "shiftsheet/parser.h"
#include "shiftsheet/text_input.h"

// An entry as read whole from a timesheet, without fault.
struct Entry {
  std::string file;          // its file's name, as messages show it
  std::size_t line = 0;      // the line it begins on
  std::size_t column = 1;    // where its label, or its first term, begins
  std::string label;         // as written, blanks inside kept; empty where it has none
  std::string tag;           // its first word beginning with @ ("@acme"), in its label or in
                             // the comments on its lines; empty where it has none
  std::int64_t minutes = 0;  // its time, within 32 bits
  std::string heading;       // the date of the heading above it; empty where there is none
  bool relabelled = true;    // its label or heading differs from the entry's handed on before
                             // it, or it is its file's first
};

// A timesheet being read, an entry at a time.
struct Sheet {
  TextInput input;
  bool overnight = false;  // an interval from the afternoon to the morning ends the next day
  bool labels = false;     // the entries' labels are wanted: with --each or --by
  std::size_t number = 0;  // the line last read
  bool open = false;       // an entry is being read
  bool ok = true;          // no line of it has a fault, and its time is within 32 bits
  bool done = false;       // the file has no more lines, or no more that can be read
  bool held = false;       // the line read ended the entry before, and is still to be taken
  bool read = false;       // the line read has no fault
  bool listed = false;     // the lines since a heading are list items, blank or continuations
  std::int64_t since = 0;  // the time of the entries since the last total, or the file's start
  bool since_ok = true;    // each of them read, and since is within 32 bits
  std::string_view text;   // the line read, valid until the next is cut
  Entry entry;             // the entry being read; its minutes are its time so far
  SheetLine line;
  Fault fault;
};

// Reads the next entry of sheet into entry; false at the end of the file. Each fault found
// on the way, in a line or in an entry, is named in faults.
bool next_entry(Sheet& sheet, Entry& entry, Faults& faults);

#endif  // SHIFTSUM_SHIFTSHEET_SHEET_H_
