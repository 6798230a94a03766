#ifndef SHIFTSUM_SHIFTSHEET_FAULT_H_
#define SHIFTSUM_SHIFTSHEET_FAULT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

// What is wrong with a line, an entry, a file, the run or the command line. The texts it
// names are text and other, the times from and to, in minutes.
enum class FaultKind : std::uint8_t {
  kNone,
  kForeign,      // a look-alike of a mark, or a control character
  kTooLarge,     // more than 32 bits of minutes
  kNoonHours,    // am or pm on an hour past 1 to 12
  kOverMinutes,  // minutes past 59 after hours
  kDecimal,      // decimal hours other than tenths and quarters
  kNumber,       // a number with no unit, after the term other where there is one
  kWords,        // words where a term or an operator should be, after the term other
  kRepeat,       // "2x" or "x2" in a label, which repeats no time
  kSeveralDays,  // a label, text, that names several days of the week, as "Mon-Fri"
  // Breaks in words that cannot be taken off as written: from is their minutes.
  kBreakEvery,     // a break of several entries, as "lunch 30 min every day"
  kBreakLength,    // a break word with no length, as "lunch"
  kBreakNumber,    // "break 5": minutes or hours
  kRangeWord,      // a word such as "to" between the clocks text and other
  kEitherDash,     // "+ 0:15 - 0:30": an interval or a subtraction of the clock other
  kEndsBefore,     // an interval that ends before it starts
  kEndsAtStart,    // an interval that ends where it starts
  kHalfMeridiem,   // an interval with am or pm at one end, the end other without
  kOverlap,        // intervals side by side that overlap; from and to are other's
  kHourRange,      // "9-5", "9:00-17" or "22h-6h": a range of hours, or a subtraction
  kLoneMeridiem,   // "5pm" alone, at from: a time of day, not hours worked
  kBadEnd,         // an end of a dash interval that is no time of day, as 17:75
  kClockRange,     // "2200-0630": clocks without their colons, number and end
  kClockHours,     // "1800hrs": a clock of four digits, number, or as many hours
  kDateOrHours,    // clocks as people write them: "wo 09-12" alone, a date or the hours from to to
  kBareRange,      // "12-18", text, bare hours after the word other, as "Zimmer 12-18"
  kHourThenClock,  // "9 alle 17:00": the hours from to to, or hours to after the label other
  kMinusInterval,  // "- 12:00-12:30": an interval subtracted, or both of its clocks
  kListItem,       // the same first on its line: a list item, an entry, or a subtraction
  kListTerm,       // "- 45 min emails", text, in a list: an item of its own, or time taken off
  kSideBySide,     // terms with no operator between, where only intervals may stand
  kAfterTotal,     // words, text, after a line's own sum, other
  kLineTotal,      // "= 7h" after a line's terms, text, that is not their sum, from
  kBlankInClock,   // "9: 30"
  kMarkedLabel,    // a label with a colon, other
  kDigitsLabel,    // a label of digits alone
  kLabelAlone,     // a label with no term after it
  kLabelNumber,    // a label whose last word, a number, no term follows
  kLabelThenMark,  // a label followed by the mark other, not by a term
  kOperatorAlone,  // an operator at the end of its line
  kTwoOperators,   // two operators with no term between
  kParenNoStart,   // an interval in parentheses without its start, comma, end or ')'
  kParenDash,
  kParenNoComma,
  kParenNoEnd,
  kParenNoClose,
  kStray,       // a mark where a term should begin
  kStrayComma,  // a comma after the term other, not between intervals
  kStrayClose,  // a ')' after the term other
  kNul,         // a NUL character in a line
  kNoMark,      // a NUL byte in a file read as bytes: UTF-16 without its mark
  kBelowZero,   // an entry that comes to from, below zero
  kEntryRange,  // an entry's time past 32 bits
  // Faults of the sums, each of an entry or of the run: a sum past 32 bits.
  kTotalRange,
  kRoundedRange,
  kCarriedRange,
  kGroupRange,
  kBalanceRange,
  // Faults of an entry's date, under --by day, week or month.
  kNoDate,
  kTwoDates,   // the dates text and other in one label
  kSlashDate,  // the date text, month first from and day first to, as 20261207; 0 where none
  kNoSuchDate,
  kFarDay,     // the day and month text, in its year nearest from, over a month from the heading's
  kEitherDay,  // "mar 24", text, the day from, of March, or to, a Tuesday, near its heading's
  kWrongWeekday,  // the day text, nearest its heading's other on none of its weekdays: the
                  // nearest, from, a weekday to from Monday, 0
  kUnknownDay,    // "Jumatatu 30", text, that may be the day from, the day to of its month
                  // other
  // Faults of clock lines.
  kClockUnread,      // a line of CLOCK: that does not read from its offset on
  kClockRunning,     // an org clock with a start and no end
  kClockBackwards,   // an org clock whose end, at its offset, is before its start
  kClockDiffers,     // an org clock whose figure from is not its times' to
  kNoClockLines,     // a file read as org from its first line, text, with no clock line
  kTimeclockUnread,  // a timeclock line that does not read from its offset on
  kInThenIn,         // a timeclock i whose o never came before the next i, at line from
  kInAtEnd,          // a timeclock i whose o never came before the file's end
  kOutWithoutIn,     // a timeclock o with no i open
  kOutBeforeIn,      // a timeclock o before its i, at line from
  // A total the writer wrote, from, that is not the sum of the entries before it, to.
  kTotalDiffers,
  // Faults of a table's rows: text is the cell named, other its column's name.
  kNoTimeColumn,   // a header that names no start, end nor duration
  kCellClock,      // a start or an end that is no time of day
  kCellDuration,   // a break or a duration that is no time
  kCellNoUnit,     // a number alone in a column of durations whose name gives no unit
  kCellSeconds,    // decimal hours alone, from seconds, that come to no whole minute
  kCellDecimal,    // hours of two decimals, from seconds as decimal hours, to as hours:minutes
  kCellDate,       // a date cell that is no date
  kRowDisagrees,   // a duration that is not the row's time, from, in seconds
  kRowEndsBefore,  // an end, to, at or before its start, from; overnight: with an end date
  kRowNoTime,      // a row with no start and end, nor a duration; from, to: 1 where it has one
  kRowNoDate,      // a row of a dated table with a duration alone: a sum, or work of no date
  kBreakTooLong,   // a break, to, longer than the time from start to end, from
  kBreakClocks,    // a break's start, from, with no end, to, or an end not after it; -1: none
  kBreakTwice,     // a break from from to to, and a break's length, text, in the column other
  kUnclosedQuote,  // a quoted cell that the file ends in
  kExtraCell,      // a cell past the header's last column, text, after the cell other
  kDatedTotal,     // a word of total, text, in the column other of a dated row of hours alone
  kCommaNumber,    // "7,30", text, under Hours and Notes: one number, or two cells
  kSplitNumber,    // a cell past the header's last column, as 7,5, text, parts a number
  kUnknownTime,    // a time, text, in a column that no known name says how to count
  // Faults of files and of the run.
  kCannotRead,  // the file text cannot be opened or read, for the reason other
  kSpillWrite,  // the temporary file for --each takes no more, for the reason other
  kSpillRead,
  kWriteError,  // standard output cannot be written, for the reason other
  kMoreFaults,  // from more faults in lines than are shown
  // Faults of the command line: the option other, given the value text.
  kUnknownOption,
  kUnknownLetter,  // text, a letter of short options, names none
  kDashInShort,    // text, a word of short options, holds a '-'
  kTakesNoValue,
  kNeedsValue,  // text is an example of a value
  kNeedsClock,
  kNotClock,
  kTargetRange,
  kNotOneOf,
  kNotRound,
  kEachAndBy,
  kTargetEachAlone,
};

struct LookAlike;

// A number as a fault names it: its digits before and after its decimal mark, and their
// values. A clock written without its colon, as 930, is cut into its hours and minutes.
struct FaultNumber {
  std::string_view whole;
  std::string_view fraction;
  std::int64_t whole_value = 0;
  std::int64_t fraction_value = 0;
  bool clock = false;  // three or four digits: a clock without its colon
};

// A fault as it is found: its kind, its offset in its line's text, and every fact its words need.
struct Fault {
  FaultKind kind = FaultKind::kNone;
  std::size_t offset = 0;
  std::string_view text;
  std::string_view other;
  std::int64_t from = 0;
  std::int64_t to = 0;
  FaultNumber number;             // the number text is or ends with
  FaultNumber end;                // for kClockRange, the clock at its end
  const LookAlike* look_alike{};  // for kForeign, the look-alike; none for a control character
  bool paren = false;             // the interval is written in parentheses
  bool spaced = false;            // its dash has a blank beside it
  bool end_marked = false;        // its end has am or pm
  bool overnight = false;         // --overnight is given
  bool hint = false;              // kWords, kLabelAlone: the words may hold a time
  bool off = false;               // they take it off
  bool after_operator = false;    // other is the operator before them, not a term
  FaultNumber hours;              // the hours and the minutes they name, where they name one time
  FaultNumber minutes;
  std::string_view values;  // the values an option takes, each after a blank
};

#endif  // SHIFTSUM_SHIFTSHEET_FAULT_H_
