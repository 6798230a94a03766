#include "shiftsheet/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "shiftsheet/characters.h"
#include "shiftsheet/csv.h"
#include "shiftsheet/forms.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/readings.h"
#include "shiftsheet/utf8.h"

// The words of every fault, from the facts that the parser found: none reads the line again.

namespace {

constexpr std::int64_t kNineAm = 9 * kHour;                    // the start of an example's day
constexpr const char* kSeeHelp = "; see 'shiftsheet --help'";  // after a command line's fault
constexpr std::string_view kRange = "2147483647 minutes";      // what 32 bits hold
constexpr std::array<std::string_view, 7> kWeekdays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// Forms, not examples, where a fix must hold the writer's own date and time: an example
// copied as it stands would put the hours on another day.
constexpr std::string_view kOrgStamp = "[YYYY-MM-DD Day HH:MM]";
// The sums that may leave that range, of a kind from kEntryRange to kBalanceRange, in order.
constexpr std::array<std::string_view, 6> kSums = {"the entry's total",      "the total",
                                                   "the rounded time",       "the balance carried",
                                                   "the total of its group", "the balance"};

// A row's time that is not as written: a duration beside its times or another duration, from
// in seconds; or an end not after its start.
std::string describe_row_time(const Fault& fault)
{
  std::int64_t from = fault.from;
  if (fault.kind == FaultKind::kRowDisagrees) {
    std::string written = clock_text(from / kHour);
    if (from % kHour != 0)
      written += (from % kHour < 10 ? ":0" : ":") + std::to_string(from % kHour);
    return "the row's time is " + written + ", but its " + quote(fault.other) + " is " +
           quote(fault.text) + "; correct one of them";
  }
  std::string shown =
      "the row ends at " + clock_text(fault.to) + ", not after its start at " + clock_text(from);
  if (fault.overnight)
    return shown + "; correct its end date or its end";
  return shown + "; for an end the next day, give --overnight or add an End date column";
}

// "break 5", minutes or hours: from is the number.
std::string describe_break_number(const Fault& fault)
{
  std::string number = std::to_string(fault.from);
  bool one = fault.from == 1;
  return quote(fault.text) + " could be read two ways: for a break of " + number +
         (one ? " minute" : " minutes") + ", write " + number + "m; for " + number +
         (one ? " hour" : " hours") + ", write " + number + "h";
}

// A break or a duration of a table that is no time: below zero, or not as a time is written.
std::string describe_cell_time(const Fault& fault)
{
  std::string shown = quote(fault.text) + " in the column " + quote(fault.other);
  if (!fault.text.empty() && fault.text[0] == '-')
    return shown + " is below zero, which no row's time can be; mend the row that it corrects";
  return shown + " is no time in whole minutes or seconds; write it as hours:minutes, as " +
         "1:30, or with its unit, as 90m or 1.5h";
}

// A row's break whose start or end is missing, or whose end is not after its start.
std::string describe_break_clocks(const Fault& fault)
{
  if (fault.from < 0)
    return "the row's break has an end, at " + clock_text(fault.to) +
           ", but no start; give its start";
  if (fault.to < 0)
    return "the row's break has a start, at " + clock_text(fault.from) +
           ", but no end; give its end";
  return "the row's break ends at " + clock_text(fault.to) + ", not after its start at " +
         clock_text(fault.from);
}

// A row with no time: from and to are 1 where it has a start and an end.
std::string describe_no_time(const Fault& fault)
{
  if (fault.from != 0)
    return "the row has a start but no end, nor a duration; give its end";
  if (fault.to != 0)
    return "the row has an end but no start, nor a duration; give its start";
  return "the row has no start and end, nor a duration; fill them in, or empty the row";
}

// A total that is not the sum of the entries before it; a table's as its cell writes it, as
// 26.34 hours is no sum of 26:20 to the hundredth.
std::string describe_total(const Fault& fault)
{
  std::string written = fault.text.empty() ? clock_text(fault.from) : quote(fault.text);
  return "this total, " + written + ", is not the sum of the entries since the last total or " +
         "the file's start, " + clock_text(fault.to) +
         "; a total written in the sheet is checked, never counted";
}

}  // namespace

std::string describe(const Fault& fault)
{
  const std::string text = quote(fault.text);
  const std::string other = quote(fault.other);
  const std::string a(fault.text);
  const std::string b(fault.other);
  const std::int64_t from = fault.from;
  const std::int64_t to = fault.to;
  std::string written;  // what to write, where a message builds it up
  switch (fault.kind) {
    case FaultKind::kNone:
      break;  // no fault, no words
    case FaultKind::kForeign: {
      const LookAlike* look_alike = fault.look_alike;
      std::array<char, sizeof "the control character 0xFF"> name{};
      std::snprintf(name.data(), name.size(), "%s 0x%02X",
                    look_alike == nullptr ? "the control character" : "the byte",
                    static_cast<unsigned char>(fault.text[0]));
      if (look_alike == nullptr)
        return std::string(name.data()) + " cannot stand in a line; delete it";
      bool byte = look_alike->bytes.size() == 1 && look_alike->bytes[0] != '~';
      std::string shown = byte ? name.data() : quote(look_alike->bytes);
      return shown + " (" + look_alike->name + ") is not " + look_alike->taken_for + "; write " +
             look_alike->meant;
    }
    case FaultKind::kTooLarge:
      return text + " is more than " + std::string(kRange);
    case FaultKind::kNoonHours:
      return text + " has am or pm, which only hours 1 to 12 take";
    case FaultKind::kOverMinutes:
      return text + " has more than 59 minutes after its hours";
    case FaultKind::kDecimal:
      return describe_decimal(fault);
    case FaultKind::kNumber:
      if (b.empty())
        return describe_number(fault);
      return "after " + other + ", " + describe_number(fault) + "; and + or - before it";
    case FaultKind::kLabelAlone:
      if (!fault.hint)
        return "the label " + text + " has no term after it; put # before a heading or a note";
      [[fallthrough]];
    case FaultKind::kWords:
      return describe_words(fault);
    // Breaks in words that cannot be taken off as written.
    case FaultKind::kBreakEvery:
      return text + " speaks of several entries, and is taken off none: for a break in each, " +
             "write - " + std::to_string(from) + "m on a line of its own after each entry; or # " +
             "before it, if it is a note";
    case FaultKind::kBreakLength:
      return text + " names a break but not how long: if none was taken, put # before it; for " +
             "a break, give its length, as " + a + " 30 min";
    case FaultKind::kBreakNumber:
      return describe_break_number(fault);
    case FaultKind::kSeveralDays:
      return "the label " + text + " names several days, whose time it could be each: write a " +
             "line for each day, or one day's name";
    case FaultKind::kRepeat:
      return text + " in a label repeats no time: write an entry on a line of its own for each, " +
             "or the time they come to";
    case FaultKind::kRangeWord:
      return "a word between " + text + " and " + other + " is no operator: for the time from " +
             a + " to " + b + ", write " + a + "-" + b;
    case FaultKind::kEitherDash:
      return quote(a + " - " + b) + " could be read two ways: for the time from " + a + " to " + b +
             ", write " + a + "-" + b + "; to subtract " + b + ", put - " + b +
             " on a line of its own";
    case FaultKind::kEndsBefore:
      return describe_ends_before(fault);
    case FaultKind::kEndsAtStart:
      return text + " ends where it starts: for no time, leave it out; for 24 hours, write " +
             interval_text(from, to + kDay, fault.paren);
    case FaultKind::kHalfMeridiem:
      return text + " has am or pm at one end only: write " + quote(b + "am") + " or " +
             quote(b + "pm") + " for " + other;
    case FaultKind::kOverlap:
      return text + " and " + other + " overlap: to subtract the second, write " + a + " - " +
             interval_text(from, to, true) + "; to add both, write " + a + " + " +
             interval_text(from, to, true);
    case FaultKind::kHourRange:
      // "7-15:30": its start's hours alone, which no other reading before a later end takes.
      if (from < to && to % kHour != 0)
        return text + " has hours alone at its start: for " + time_from(from, to);
      written = clock_text(from) + " less " + clock_text(to) + ", write " + clock_text(from - to);
      if (from <= to)  // its hours written alone could be minutes: "8:30-11" less 11 minutes
        written = clock_text(from) + " less " + std::to_string(to / kHour) + " minutes, write " +
                  clock_text(from) + " - " + std::to_string(to / kHour) + "m";
      return text + " could be read two ways: for " + time_from(from, to) + "; for " + written;
    case FaultKind::kLoneMeridiem:
      return text + " is a time of day: for the hours worked, write an interval, as " +
             (from > kNineAm ? "9am-" + a : a + "-5pm") + ", or a duration, as 8h";
    case FaultKind::kBadEnd:
      return text + " is no time of day: write hours, a colon and the minutes in two digits, " +
             "below 60, as 17:45";
    case FaultKind::kClockHours:
      return text + " could be a clock or hours: for the clock, write " +
             joined(fault.number, ":") + "; for " + joined(fault.number, "") + " hours, write " +
             joined(fault.number, "") + ":00";
    case FaultKind::kClockRange:
      return text + " is no interval: write hours:minutes, as " + joined(fault.number, ":") + "-" +
             joined(fault.end, ":");
    // Clocks as people write them, at the ends of an interval.
    case FaultKind::kDateOrHours:
      return text +
             " could be a date or a span of days or years, or hours: for a date, write it as " +
             "2026-12-07 or 07.12.2026, or put # before a heading; for the hours from " +
             clock_text(from) + " to " + clock_text(to) + ", write " +
             interval_text(from, to, false);
    case FaultKind::kBareRange:
      return text + " after " + other + " could be hours, or numbers of the label, as rooms' " +
             "may be: for the hours, write " + hours_text(from, to) + "; for numbers, put # " +
             "before the line if it holds no time";
    case FaultKind::kHourThenClock:
      return text + " could be read two ways: for " + time_from(from, to) + "; for " +
             clock_text(to) + " of hours after the label " + other +
             ", end the label with a colon, as " + b + ": " + clock_text(to);
    case FaultKind::kMinusInterval:
      return quote("- " + a) + " could be read two ways: to subtract the interval, write - " +
             interval_text(from, to, true) + "; to subtract both clocks, write - " +
             clock_text(from) + " - " + clock_text(to);
    case FaultKind::kListItem:
      return quote("- " + a) + " could be a list item, an entry of its own, or a subtraction: " +
             "for an entry, write it without the '- '; to subtract the interval from the entry " +
             "above, write - " + interval_text(from, to, true);
    case FaultKind::kAfterTotal:
      return text + " after " + other + " is no note: a line's sum after = comes last, so " +
             "write any term before =, and # before a note";
    case FaultKind::kLineTotal:
      return text + " is not the sum of the line's terms, " + clock_text(from) +
             "; correct one of them: a total after = is checked, never counted";
    case FaultKind::kListTerm:
      return text + " could be a list item of its own, or time taken off the one above: for an " +
             "item, write it without the '- '; to take it off, write it at the end of the line " +
             "above";
    case FaultKind::kSideBySide:
      return text + " and " + other + " need + or - between them, as only intervals stand side " +
             "by side; or # before " + other + ", if it is a note";
    case FaultKind::kBlankInClock:
      written = a;
      written.erase(std::remove_if(written.begin(), written.end(), is_blank), written.end());
      return text + " has a blank inside a clock; write " + written;
    case FaultKind::kMarkedLabel:
      written = a;
      std::replace(written.begin(), written.end(), ':', ' ');
      while (!written.empty() && written.back() == ' ')
        written.pop_back();
      return text + " is no clock, and a label cannot hold " + other + "; write " + quote(written) +
             ", or # before the line, if it is a note";
    case FaultKind::kDigitsLabel:
      return "the label " + text + " is digits alone, as a mistyped clock would be; add a " +
             "word, as Day " + a;
    case FaultKind::kLabelNumber:
      return describe_label_number(fault);
    case FaultKind::kLabelThenMark:
      return "the label " + text + " is followed by " + other + ", not by a term";
    case FaultKind::kOperatorAlone:
      return text + " has no term after it on its line";
    case FaultKind::kTwoOperators:
      return text + " and " + other + " need a term between them";
    case FaultKind::kParenNoStart:
      return text + " needs a start and an end, as (9:00,17:00)";
    case FaultKind::kParenDash:
      return text + " has " + other + " where its comma should be; write (start,end), or the " +
             "interval without parentheses, as 9:00-17:00";
    case FaultKind::kParenNoComma:
      return text + " needs a comma between its start and its end";
    case FaultKind::kParenNoEnd:
      return text + " needs a clock after its comma";
    case FaultKind::kParenNoClose:
      return text + " has no closing parenthesis";
    case FaultKind::kStray:
      return text + " stands where a term should";
    case FaultKind::kStrayComma:
      return "',' after " + other + " is no operator: write + or -; a comma stands only " +
             "between intervals";
    case FaultKind::kStrayClose:
      return "')' after " + other + " has no '(' before it";
    case FaultKind::kNul:
      return "a NUL character cannot stand here";
    case FaultKind::kNoMark:
      return "a NUL byte: the file looks like UTF-16 without a byte-order mark; save it as "
             "UTF-8, or as UTF-16 with its mark";
    case FaultKind::kBelowZero:
      return "this entry comes to " + clock_text(from) +
             ", below zero: a clock after - is subtracted whole, so write a break as - 0:45, or " +
             "from its start to its end as - (12:00,12:45)";
    case FaultKind::kEntryRange:
    case FaultKind::kTotalRange:
    case FaultKind::kRoundedRange:
    case FaultKind::kCarriedRange:
    case FaultKind::kGroupRange:
    case FaultKind::kBalanceRange:
      return std::string(kSums[static_cast<std::size_t>(fault.kind) -
                               static_cast<std::size_t>(FaultKind::kEntryRange)]) +
             " leaves the range of " + std::string(kRange);
    case FaultKind::kNoDate:
      return "no date in the entry's label; write one as 2026-12-07 or 07.12.2026";
    case FaultKind::kTwoDates:
      return "the label holds two dates, " + text + " and " + other + "; write an entry for each";
    case FaultKind::kSlashDate:
      return describe_slashes(fault);
    case FaultKind::kNoSuchDate:
      return text + " is not a date";
    case FaultKind::kEitherDay:
      return text + " could be " + date_text(from) + " or " + date_text(to) +
             "; write its date whole";
    case FaultKind::kWrongWeekday:
      return text + " is on no such day near its heading's date, " + b + ": the nearest, " +
             date_text(from) + ", is a " + std::string(kWeekdays[static_cast<std::size_t>(to)]) +
             "; write its date whole";
    case FaultKind::kUnknownDay:
      return text + " may name a day, " + date_text(from) + ", in a word not known as a " +
             "day's name: for that day, write its date whole; if " + std::to_string(to) +
             " is no day, write it otherwise, as no. " + std::to_string(to);
    case FaultKind::kFarDay:
      return text + " names a day with no year, and its nearest, " + date_text(from) +
             ", is over a month from its heading's date, " + b + "; write its date whole";
    // Clock lines.
    case FaultKind::kClockUnread:
      return "this clock line does not read from here; org writes one as CLOCK: " +
             std::string(kOrgStamp) + "--" + std::string(kOrgStamp) + " =>  H:MM";
    case FaultKind::kClockRunning:
      return "this clock is still running: it has no end; clock out, or write its end after "
             "its start, as --" +
             std::string(kOrgStamp);
    case FaultKind::kClockBackwards:
      return "this clock ends before it starts";
    case FaultKind::kClockDiffers:
      return "the time after =>, " + clock_text(from) + ", is not the time from the start to " +
             "the end, " + clock_text(to) + "; write => " + clock_text(to) +
             ", or mend the start or the end";
    case FaultKind::kNoClockLines:
      return "the file was read as org, as its line " + text + " is one of org's, and it " +
             "holds no clock line; for a timesheet of text, give --input text";
    case FaultKind::kTimeclockUnread:
      return "this timeclock line does not read from here; write i YYYY/MM/DD HH:MM:SS ACCOUNT, "
             "o YYYY/MM/DD HH:MM:SS, or ; before a comment";
    case FaultKind::kInThenIn:
      return "this i has no o before the next i, at line " + std::to_string(from) + "; write o " +
             "and the date and time it ended";
    case FaultKind::kInAtEnd:
      return "this i has no o before the file ends; write o and the date and time it ended";
    case FaultKind::kOutWithoutIn:
      return "this o has no i before it; write i and the date, time and account it began";
    case FaultKind::kOutBeforeIn:
      return "this o is before its i, at line " + std::to_string(from);
    // A total the writer wrote.
    case FaultKind::kTotalDiffers:
      return describe_total(fault);
    case FaultKind::kNoTimeColumn:
      return "the table's header names no start, end nor duration that shiftsheet knows; name "
             "them Start, End, Break or Duration, or give --input text for a sheet of text";
    case FaultKind::kCellClock:
      return text + " in the column " + other + " is no time of day; write it as 9:00 or 9am";
    case FaultKind::kCellDuration:
      return describe_cell_time(fault);
    case FaultKind::kCellNoUnit:
      return text + " in the column " + other + " is a number with no unit: name its unit in " +
             "the header, as " + quote(b + " (h)") + " or " + quote(b + " (min)") +
             ", or write it as hours:minutes, as 1:30";
    case FaultKind::kCellSeconds:
      return text + " in the column " + other + " is " + seconds_text(from) +
             ", as decimal hours rounded to the hundredth may be: write the row's time as " +
             "hours:minutes, as " + clock_text((from + kMinute / 2) / kMinute) +
             " if that is its time";
    case FaultKind::kCellDecimal:
      return text + " in the column " + other + " could be read two ways: for " + clock_text(to) +
             ", write " + clock_text(to) + "; for decimal hours, " + seconds_text(from) +
             ", name the column " + quote(b + " (decimal)");
    case FaultKind::kRowNoDate:
      return "the row has hours but no date, start nor end: if it is a sum of the rows above, "
             "write Total in its first cell; if it is work, give its date";
    case FaultKind::kCellDate:
      return text + " in the column " + other + " is not a date; write it with its year in " +
             "full, as YYYY-MM-DD, D.M.YYYY or D/M/YYYY";
    case FaultKind::kRowDisagrees:
    case FaultKind::kRowEndsBefore:
      return describe_row_time(fault);
    case FaultKind::kRowNoTime:
      return describe_no_time(fault);
    case FaultKind::kExtraCell:
      return text + " stands past the header's last column; if it is the end of the cell " + other +
             ", as in a decimal comma, put that cell in quotes, as \"" + b + "," + a +
             "\"; else name its column in the header";
    case FaultKind::kDatedTotal:
      return text + " in the column " + other + " could make the row the writer's total, or " +
             "be words of its work: for a total, empty its date; for work, reword the cell so " +
             "that it holds no word of total";
    case FaultKind::kCommaNumber:
      return text + " could be one number with a decimal comma, or two cells: for the number, " +
             "put it in quotes, as \"" + a + "\"; for two cells, put the second in quotes";
    case FaultKind::kSplitNumber:
      return "the row has more cells than the header has columns: if " + text + " is a number " +
             "with a decimal comma, put it in quotes, as \"" + a + "\"; else name each column in " +
             "the header";
    case FaultKind::kUnknownTime:
      return text + " in the column " + other + " is a time, but shiftsheet does not know the " +
             "column's name: if it is a break, name the column Break; if it is the row's hours, " +
             "name it Hours; if it is not counted, remove the column";
    case FaultKind::kUnclosedQuote:
      return "the quote that begins this cell is not closed before the file ends; close it";
    case FaultKind::kBreakClocks:
      return describe_break_clocks(fault);
    case FaultKind::kBreakTwice:
      return "the row's break from " + clock_text(from) + " to " + clock_text(to) + " and " + text +
             " in the column " + other + " could be one break or two: if one, empty " +
             "the cell; if two, write their sum in it and empty the break's start and end";
    case FaultKind::kBreakTooLong:
      return "the row's break, " + clock_text(to) +
             ", is longer than its time from start to end, " + clock_text(from);
    case FaultKind::kCannotRead:
      return (a.empty() ? text : escape(a)) + ": " + b;
    case FaultKind::kSpillWrite:
      return "a temporary file for --each: " + b;
    case FaultKind::kSpillRead:
      return "a temporary file for --each cannot be read back";
    case FaultKind::kWriteError:
      return "write error: " + b;
    case FaultKind::kMoreFaults:
      return std::to_string(from) + " more lines cannot be read";
    case FaultKind::kUnknownOption:
      return "unknown option " + text + kSeeHelp;
    case FaultKind::kUnknownLetter:
      return "unknown option " + quote("-" + a) + kSeeHelp;
    case FaultKind::kDashInShort:
      return "unknown option '-' in " + text + kSeeHelp;
    case FaultKind::kTakesNoValue:
      return "option " + other + " takes no value" + kSeeHelp;
    case FaultKind::kNeedsValue:
      return b + " needs a value after it, as " + b + " " + a + kSeeHelp;
    case FaultKind::kNeedsClock:
      return b + " needs a clock after it, as " + b + " " + a + kSeeHelp;
    case FaultKind::kNotClock:
      return text + " for " + b +
             " is not a time; write hours:minutes or hours, as 40:00 or 37.5h" + kSeeHelp;
    case FaultKind::kTargetRange:
      return text + " for " + b + " is more than " + std::string(kRange) + kSeeHelp;
    case FaultKind::kNotOneOf:
      return text + " for " + b + " is not one of:" + std::string(fault.values) + kSeeHelp;
    case FaultKind::kNotRound:
      return text + " for " + b + " is not a whole number of minutes from 1 to 2147483647;" +
             " write 15, 15up or 15down" + kSeeHelp;
    case FaultKind::kEachAndBy:
      return std::string("--each and --by do not go together: --by prints a line for each group") +
             kSeeHelp;
    case FaultKind::kTargetEachAlone:
      return std::string("--target-each needs --each or --by, which print the lines it is for") +
             kSeeHelp;
  }
  return {};
}
