#include "shiftsheet/messages.h"

#include <array>
#include <cstdio>

#include "shiftsheet/characters.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/utf8.h"

// The words of every fault, each put together from the facts that the reader found: none of
// them reads the line again.

namespace {

constexpr std::int64_t kLongestBreak = 2 * kHour;          // what "8:00 - 0:30" may take off
constexpr std::int64_t kNineAm = 9 * kHour;                // the start of an example's day
constexpr std::string_view kRange = "2147483647 minutes";  // what 32 bits hold

// "H:MM", as a message writes a time; minutes may be below zero.
std::string clock_text(std::int64_t minutes)
{
  std::string text;
  append_figure(text, minutes, false);
  return text;
}

std::string interval_text(std::int64_t from, std::int64_t to, bool paren)
{
  if (paren)
    return "(" + clock_text(from) + "," + clock_text(to) + ")";
  return clock_text(from) + "-" + clock_text(to);
}

// Why the look-alike or the control character that the fault's text begins with stands in no
// line.
std::string describe_foreign(const Fault& fault)
{
  const LookAlike* look_alike = fault.look_alike;
  std::array<char, sizeof "the control character 0xFF"> name{};
  std::snprintf(name.data(), name.size(), "%s 0x%02X",
                look_alike == nullptr ? "the control character" : "the byte",
                static_cast<unsigned char>(fault.text[0]));
  if (look_alike == nullptr)
    return std::string(name.data()) + " cannot stand in a line; delete it";
  std::string shown = look_alike->bytes.size() == 1 ? name.data() : quote(look_alike->bytes);
  return shown + " (" + look_alike->name + ") is not " + look_alike->taken_for + "; write " +
         look_alike->meant;
}

// A number's whole part and its fraction with mark between: 9:30 for the clock 930.
std::string joined(const FaultNumber& number, const char* mark)
{
  return std::string(number.whole) + mark + std::string(number.fraction);
}

// A number as written, its decimal mark a point: 7.5 for 7,5.
std::string number_text(const FaultNumber& number)
{
  return number.fraction.empty() ? std::string(number.whole) : joined(number, ".");
}

// What words that may hold a time could be as a term, where they tell. After a term, it is
// taken off where they say so, and where they do not, either way; after an operator, its sign
// is there already.
std::string term_in_words(const Fault& fault)
{
  bool after_term = !fault.other.empty() && !fault.after_operator;
  // The duration they tell, as 7h30m or 7.5h.
  std::string hours = number_text(fault.hours);
  std::string minutes = number_text(fault.minutes);
  std::string amount = (hours.empty() ? "" : hours + "h") + (minutes.empty() ? "" : minutes + "m");
  if (amount.empty())
    return "a term";
  if (fault.other.empty() && fault.off)
    return "a term, as - " + amount + " on a line of its own after the hours it is taken from";
  if (!after_term)
    return "a term, as " + amount;
  if (fault.off)
    return "a term, as - " + amount;
  return "a term, as + " + amount + ", or - " + amount + " if it is taken off";
}

std::string describe_words(const Fault& fault)
{
  std::string where = fault.other.empty() ? "" : " after " + quote(fault.other);
  if (fault.hint) {
    return quote(fault.text) + where + " may hold a time: write it as " + term_in_words(fault) +
           ", and put # before it only if it is a note";
  }
  return quote(fault.text) + where + " is no term: put # before a note, as # " + escape(fault.text);
}

// Readings of a number with no colon and no unit, as 45, 930 or 4.25.
std::string describe_number(const Fault& fault)
{
  const FaultNumber& number = fault.number;
  std::string shown = quote(fault.text);
  std::string whole(number.whole);
  std::string fraction(number.fraction);
  if (number.clock)
    return shown + " is no clock: write hours:minutes, as " + joined(number, ":");
  if (fraction.empty())
    return shown + " has no unit: write " + whole + "h for hours, or " + whole + "m for minutes";
  // Decimal hours are a whole number of minutes where the fraction's minutes are: 9.30 is
  // 9:18, 7,5 is 7:30.
  std::int64_t scale = kHundredths / (fraction.size() == 1 ? 10 : 1);
  std::string decimal = "as decimal hours it is no whole number of minutes";
  if (whole.size() <= kLongestField - 1 && fraction.size() <= 2 &&
      number.fraction_value * kHour % scale == 0)
    decimal = "as decimal hours, write " +
              clock_text(number.whole_value * kHour + number.fraction_value * kHour / scale);
  if (fraction.size() > 2 || (fraction.size() == 2 && number.fraction_value >= kHour))
    return shown + " is no time: " + decimal;
  return shown + " could be read two ways: " + decimal + "; as hours and minutes, write " + whole +
         ":" + (fraction.size() == 1 ? "0" + fraction : fraction);
}

// Readings of decimal hours past tenths and quarters, as 7.30h.
std::string describe_decimal(const Fault& fault)
{
  const FaultNumber& number = fault.number;
  std::int64_t hours = number.whole_value;
  bool hundredths = number.fraction.size() == 2;
  std::int64_t part = hundredths ? number.fraction_value : 0;
  std::string decimal = "is not a whole number of minutes";
  if (hundredths && part * kHour % kHundredths == 0)
    decimal = "is " + clock_text(hours * kHour + part * kHour / kHundredths);
  std::string clock = "is no time";
  if (hundredths && part < kHour)
    clock = "is " + clock_text(hours * kHour + part) + " (write " + joined(number, "h") + ")";
  return quote(fault.text) + " could be read two ways: as decimal hours it " + decimal +
         ", and as hours and minutes it " + clock +
         "; decimal hours take a tenth or a quarter, as 7.5h or 7.25h";
}

// Readings of a range of hours, as 9-5, 9:00-17 or 22h-6h30.
std::string describe_hours(const Fault& fault)
{
  std::int64_t from = fault.from;
  std::int64_t to = fault.to;
  std::string reading = interval_text(from, to, false);
  if (to <= from && to >= kHour && to < kNoon && to + kNoon > from)
    reading = interval_text(from, to + kNoon, false) + " (" + clock_text(to) + " pm)";
  else if (to <= from)
    reading = interval_text(from, to + kDay, false) + " (the next day)";
  std::string less;
  if (from > to)
    less = "; for " + clock_text(from) + " less " + clock_text(to) + ", write " +
           clock_text(from - to);
  return quote(fault.text) + " could be read two ways: for the time from " + clock_text(from) +
         " to " + clock_text(to) + ", write " + reading + less;
}

// Readings of an interval that ends before it starts.
std::string describe_ends_before(const Fault& fault)
{
  std::int64_t from = fault.from;
  std::int64_t to = fault.to;
  std::string readings;
  if (fault.spaced && to <= kLongestBreak) {
    readings += "for " + clock_text(from) + " less a break of " + clock_text(to) + ", write " +
                clock_text(from - to) + ", or - " + clock_text(to) + " on the next line; ";
  }
  if (!fault.end_marked && to >= kHour && to < kNoon && to + kNoon > from)
    readings += "for an end at " + clock_text(to) + " pm, write " +
                interval_text(from, to + kNoon, fault.paren) + "; ";
  if (fault.end_marked && to == 0 && from < kNoon)
    readings += "for an end at noon, write 12pm; ";
  readings += "for an end the next day, write " + interval_text(from, to + kDay, fault.paren);
  if (from >= kNoon && to < kNoon && !fault.overnight)
    readings += ", or give --overnight";
  return quote(fault.text) + " ends before it starts: " + readings;
}

// text with each colon and comma made a blank, and none at its end.
std::string without_marks(std::string_view text)
{
  std::string kept(text);
  for (char& c : kept)
    c = c == ':' || c == ',' ? ' ' : c;
  while (!kept.empty() && kept.back() == ' ')
    kept.pop_back();
  return kept;
}

std::string without_blanks(std::string_view text)
{
  std::string kept;
  for (char c : text) {
    if (!is_blank(c))
      kept += c;
  }
  return kept;
}

// A date given as 20261207, as a message writes it: 2026-12-07.
std::string date_text(std::int64_t date)
{
  constexpr std::int64_t kYear = 10000;
  constexpr std::int64_t kMonth = 100;
  std::array<char, sizeof "-2147483648-99-99"> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", static_cast<int>(date / kYear),
                static_cast<int>(date / kMonth % kMonth), static_cast<int>(date % kMonth));
  return text.data();
}

// The readings of a date written with slashes, month first or day first, where it is one.
std::string describe_slashes(const Fault& fault)
{
  if (fault.from == 0 && fault.to == 0)
    return quote(fault.text) + " is not a date";
  std::string readings = date_text(fault.from != 0 ? fault.from : fault.to);
  if (fault.from != 0 && fault.to != 0)
    readings += " or " + date_text(fault.to);
  return quote(fault.text) + " could be month or day first; write " + readings;
}

// A sum past 32 bits, of a kind from kEntryRange to kBalanceRange, in their order.
std::string leaves(FaultKind kind)
{
  constexpr std::array<std::string_view, 6> kSums = {
      "the entry's total",      "the total",  "the rounded time", "the balance carried",
      "the total of its group", "the balance"};
  auto sum = static_cast<std::size_t>(kind) - static_cast<std::size_t>(FaultKind::kEntryRange);
  return std::string(kSums[sum]) + " leaves the range of " + std::string(kRange);
}

// A fault of the command line, which the usage text says more of.
std::string usage(const std::string& words)
{
  return words + "; see 'shiftsheet --help'";
}

}  // namespace

std::string describe(const Fault& fault)
{
  const std::string text = quote(fault.text);
  const std::string other = quote(fault.other);
  const std::string a(fault.text);
  const std::string b(fault.other);
  switch (fault.kind) {
    case FaultKind::kNone:
      break;  // no fault, no words
    case FaultKind::kForeign:
      return describe_foreign(fault);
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
    case FaultKind::kWords:
      return describe_words(fault);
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
             interval_text(fault.from, fault.to + kDay, fault.paren);
    case FaultKind::kHalfMeridiem:
      return text + " has am or pm at one end only: write " + quote(b + "am") + " or " +
             quote(b + "pm") + " for " + other;
    case FaultKind::kOverlap:
      return text + " and " + other + " overlap: to subtract the second, write " + a + " - " +
             interval_text(fault.from, fault.to, true) + "; to add both, write " + a + " + " +
             interval_text(fault.from, fault.to, true);
    case FaultKind::kHourRange:
      return describe_hours(fault);
    case FaultKind::kLoneMeridiem:
      return text + " is a time of day: for the hours worked, write an interval, as " +
             (fault.from > kNineAm ? "9am-" + a : a + "-5pm") + ", or a duration, as 8h";
    case FaultKind::kBadEnd:
      return text + " is no time of day: write hours, a colon and the minutes in two digits, " +
             "below 60, as 17:45";
    case FaultKind::kClockRange:
      return text + " is no interval: write hours:minutes, as " + joined(fault.number, ":") + "-" +
             joined(fault.end, ":");
    case FaultKind::kSideBySide:
      return text + " and " + other + " need + or - between them, as only intervals stand side " +
             "by side; or # before " + other + ", if it is a note";
    case FaultKind::kBlankInClock:
      return text + " has a blank inside a clock; write " + without_blanks(a);
    case FaultKind::kMarkedLabel:
      return text + " is no clock, and a label cannot hold " + other + "; write " +
             quote(without_marks(a)) + ", or # before the line, if it is a note";
    case FaultKind::kDigitsLabel:
      return "the label " + text + " is digits alone, as a mistyped clock would be; add a " +
             "word, as Day " + a;
    case FaultKind::kLabelAlone:
      if (fault.hint)
        return describe_words(fault);
      return "the label " + text + " has no term after it; put # before a heading or a note";
    case FaultKind::kLabelNumber:
      return describe_number(fault) + "; or # before the line, if it is a heading";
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
      return "this entry comes to " + clock_text(fault.from) +
             ", below zero: a clock after - is subtracted whole, so write a break as - 0:45, or " +
             "from its start to its end as - (12:00,12:45)";
    case FaultKind::kEntryRange:
    case FaultKind::kTotalRange:
    case FaultKind::kRoundedRange:
    case FaultKind::kCarriedRange:
    case FaultKind::kGroupRange:
    case FaultKind::kBalanceRange:
      return leaves(fault.kind);
    case FaultKind::kNoDate:
      return "no date in the entry's label; write one as 2026-12-07 or 07.12.2026";
    case FaultKind::kTwoDates:
      return "the label holds two dates, " + text + " and " + other + "; write an entry for each";
    case FaultKind::kSlashDate:
      return describe_slashes(fault);
    case FaultKind::kNoSuchDate:
      return text + " is not a date";
    case FaultKind::kCannotRead:
      return (a.empty() ? text : escape(a)) + ": " + b;
    case FaultKind::kSpillWrite:
      return "a temporary file for --each: " + b;
    case FaultKind::kSpillRead:
      return "a temporary file for --each cannot be read back";
    case FaultKind::kWriteError:
      return "write error: " + b;
    case FaultKind::kMoreFaults:
      return std::to_string(fault.from) + " more lines cannot be read";
    case FaultKind::kUnknownOption:
      return usage("unknown option " + text);
    case FaultKind::kUnknownLetter:
      return usage("unknown option " + quote("-" + a));
    case FaultKind::kDashInShort:
      return usage("unknown option '-' in " + text);
    case FaultKind::kTakesNoValue:
      return usage("option " + other + " takes no value");
    case FaultKind::kNeedsValue:
      return usage(b + " needs a value after it, as " + b + " " + a);
    case FaultKind::kNeedsClock:
      return usage(b + " needs a clock after it, as " + b + " " + a);
    case FaultKind::kNotClock:
      return usage(text + " for " + b + " is not a clock; write hours:minutes, as 40:00");
    case FaultKind::kTargetRange:
      return usage(text + " for " + b + " is more than " + std::string(kRange));
    case FaultKind::kNotOneOf:
      return usage(text + " for " + b + " is not one of:" + std::string(fault.values));
    case FaultKind::kNotRound:
      return usage(text + " for " + b + " is not a whole number of minutes from 1 to 2147483647;" +
                   " write 15, 15up or 15down");
    case FaultKind::kEachAndBy:
      return usage("--each and --by do not go together: --by prints a line for each group");
    case FaultKind::kTargetEachAlone:
      return usage("--target-each needs --each or --by, which print the lines it is for");
  }
  return {};
}
