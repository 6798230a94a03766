#ifndef SHIFTSUM_SHIFTSHEET_PARSER_H_
#define SHIFTSUM_SHIFTSHEET_PARSER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "shiftsheet/fault.h"

// What a line of a timesheet does.
enum class LineKind {
  kBlank,         // holds nothing but blanks and a comment
  kEntry,         // starts an entry: a label or a term comes first
  kContinuation,  // begins with + or -, and so goes on with the entry above
  kHeading,       // no term, and one full date: it dates the entries below it
};

// One term of a line, with the operator before it: '+' before an entry's first term and
// before an interval that stands beside another.
struct SheetTerm {
  char op = '+';
  bool beside = false;       // an interval beside the one before, with no operator between
  std::int64_t minutes = 0;  // within 32 bits
  std::size_t offset = 0;    // where it begins in the line's text
  std::int64_t from = 0;     // an interval's start and end, in minutes of its day
  std::int64_t to = 0;
};

// A line as read: its kind, an entry's label, or a heading's date, and the line's first tag
// (views of the line's text, empty where there is none), and its terms in order.
struct SheetLine {
  LineKind kind = LineKind::kBlank;
  bool item = false;    // a list item under a heading, "- 9:00-10:30": an entry, not a subtraction
  bool worded = false;  // its label holds more than numbers and dashes, so it may be a total
  std::string_view label;
  std::string_view tag;
  std::vector<SheetTerm> terms;
};

// Reads one line of a timesheet, without its line end, into line; false, with fault filled,
// where it cannot be read. With overnight, an interval from 12:00 or later to a time before
// 12:00 ends the next day; with listed, the line is right under a heading, where "- " and an
// interval begin an entry.
bool parse_line(std::string_view text, bool overnight, bool listed, SheetLine& line, Fault& fault);

// Finds in fault's texts what its words tell of a time, which only a fault that is shown is
// worth the cost of: words that are no term, and a label that no term follows.
void explain_fault(Fault& fault);

#endif  // SHIFTSUM_SHIFTSHEET_PARSER_H_
