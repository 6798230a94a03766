#ifndef SHIFTSUM_SHIFTSHEET_SHEET_H_
#define SHIFTSUM_SHIFTSHEET_SHEET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shiftsheet/clocks.h"
#include "shiftsheet/faults.h"
#include "shiftsheet/options.h"
#include "shiftsheet/parser.h"
#include "shiftsheet/table.h"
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
  bool dated = false;        // heading is its date, whatever its label holds: a row of a table,
                             // or a clock line
  std::string project;       // a table's project and client; empty in text
  std::string client;
  bool relabelled = true;  // its label or heading differs from the entry's handed on before
                           // it, or it is its file's first
};

// A timesheet being read, an entry at a time.
struct Sheet {
  TextInput input;
  Input kind = Input::kFound;  // as --input says, or else found from the first lines
  bool first = false;          // text holds a line cut to find the kind, and not yet read
  bool overnight = false;      // an interval from the afternoon to the morning ends the next day
  bool labels = false;         // the entries' labels are wanted: with --each or --by
  std::size_t number = 0;      // the line last read
  bool open = false;           // an entry is being read
  bool ok = true;              // no line of it has a fault, and its time is within 32 bits
  bool done = false;           // the file has no more lines, or no more that can be read
  bool held = false;           // the line read ended the entry before, and is still to be taken
  bool read = false;           // the line read has no fault
  bool listed = false;         // the lines since a heading are list items, blank or continuations
  std::int64_t since = 0;      // the time of the entries since the last total, or the file's start
  bool since_ok = true;        // each of them read, and since is within 32 bits
  std::int64_t all = 0;        // the time of the entries before the last total, for a total
                               // of totals, which is it and since
  bool all_ok = true;
  std::string_view text;  // the line read, valid until the next is cut
  Entry entry;            // the entry being read; its minutes are its time so far
  SheetLine line;
  Fault fault;
  std::int64_t seconds = 0;  // the entries' seconds less their minutes: -30 to 29
  Table table;               // a table's columns, as its header names them
  Clocks clocks;             // the clock lines' state
};

// Reads the next entry of sheet into entry; false at the end of the file. Each fault found
// on the way, in a line or in an entry, is named in faults.
bool next_entry(Sheet& sheet, Entry& entry, Faults& faults);

// Cuts the next line of sheet into sheet.text, and counts it; false at the end of the file,
// where a failed read is named.
bool next_text(Sheet& sheet, Faults& faults);

// Whether label holds a word of total, as "Total", "#Total", "| Total |" or "Total hours:": a
// line or a row that the writer's own total is.
bool is_total(std::string_view label);

// The minutes of seconds, an entry's time, 0 or more: those that it brings the sum of the
// file's seconds to, to the nearest minute, 30 seconds up. So each entry is less than a minute
// from its time, and the file's entries add up to all their seconds, to the nearest minute.
std::int64_t carry_seconds(Sheet& sheet, std::int64_t seconds);

// Hands on from, an entry read whole, as to: each of its texts is copied only where it
// differs from to's, which is the entry handed on before.
void hand_on(const Entry& from, Entry& to);

#endif  // SHIFTSUM_SHIFTSHEET_SHEET_H_
