#include "shiftsheet/readings.h"

#include <cstdint>

#include "shiftsheet/forms.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/utf8.h"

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
  std::string minutes = decimal_text(number);
  std::string decimal = minutes.empty() ? "as decimal hours it is no whole number of minutes"
                                        : "as decimal hours, write " + minutes;
  if (fraction.size() > 2 || (fraction.size() == 2 && number.fraction_value >= kHour))
    return shown + " is no time: " + decimal;
  return shown + " could be read two ways: " + decimal + "; as hours and minutes, write " + whole +
         ":" + (fraction.size() == 1 ? "0" + fraction : fraction);
}

std::string describe_label_number(const Fault& fault)
{
  constexpr std::int64_t kLastDay = 31;
  constexpr std::int64_t kFirstYear = 1900;
  constexpr std::int64_t kLastYear = 2099;
  const FaultNumber& number = fault.number;
  // "Nov 2026": four digits of a year, which a clock's would put among the hours.
  std::int64_t year = number.whole_value * kHundredths + number.fraction_value;
  if (number.clock && year >= kFirstYear && year <= kLastYear)
    return quote(fault.text) + " could be a year or a clock: for a year, as in a heading, put # " +
           "before the line; for a clock, write " + joined(number, ":");
  if (!number.fraction.empty() || number.clock || number.whole.size() > 2 ||
      number.whole_value < 1 || number.whole_value > kLastDay)
    return describe_number(fault) + "; or # before the line, if it is a heading";
  std::string day(number.whole);
  return quote(fault.text) + " could be a day of the month or a time: for a day, give its " +
         "hours after it, as " + day + " 9:00-17:00, or put # before the line if it is a " +
         "heading; for a time, write " + day + "h for hours, or " + day + "m for minutes";
}

std::string describe_decimal(const Fault& fault)
{
  const FaultNumber& number = fault.number;
  bool hundredths = number.fraction.size() == 2;
  std::int64_t part = number.fraction_value;
  std::string decimal = "is not a whole number of minutes";
  if (hundredths && part * kHour % kHundredths == 0)
    decimal = "is " + clock_text(number.whole_value * kHour + part * kHour / kHundredths);
  std::string clock = "is no time";
  if (hundredths && part < kHour)
    clock = "is " + clock_text(number.whole_value * kHour + part) + " (write " +
            joined(number, "h") + ")";
  return quote(fault.text) + " could be read two ways: as decimal hours it " + decimal +
         ", and as hours and minutes it " + clock +
         "; decimal hours take a tenth or a quarter, as 7.5h or 7.25h";
}

std::string describe_words(const Fault& fault)
{
  std::string shown = quote(fault.text);
  if (!fault.other.empty())
    shown += " after " + quote(fault.other);
  if (!fault.hint)
    return shown + " is no term: put # before a note, as # " + escape(fault.text);
  std::string time = amount(fault.hours, 'h') + amount(fault.minutes, 'm');
  std::string term = ", as " + time;
  if (fault.other.empty() && fault.off)
    term = ", as - " + time + " on a line of its own after the hours it is taken from";
  else if (!fault.other.empty() && !fault.after_operator)
    term =
        fault.off ? ", as - " + time : ", as + " + time + ", or - " + time + " if it is taken off";
  return shown + " may hold a time: write it as a term" + (time.empty() ? "" : term) +
         ", and put # before it only if it is a note";
}

std::string describe_ends_before(const Fault& fault)
{
  std::int64_t from = fault.from;
  std::int64_t to = fault.to;
  std::string readings;
  if (fault.spaced && to <= 2 * kHour)  // the longest break that "8:00 - 0:30" may take off
    readings += "for " + clock_text(from) + " less a break of " + clock_text(to) + ", write " +
                clock_text(from - to) + ", or - " + clock_text(to) + " on the next line; ";
  if (!fault.end_marked && may_be_pm(from, to))
    readings += "for an end at " + clock_text(to) + " pm, write " +
                interval_text(from, to + kNoon, fault.paren) + "; ";
  if (fault.end_marked && to == 0 && from < kNoon)
    readings += "for an end at noon, write 12pm; ";
  readings += "for an end the next day, write " + interval_text(from, to + kDay, fault.paren);
  if (from >= kNoon && to < kNoon && !fault.overnight)
    readings += ", or give --overnight";
  return quote(fault.text) + " ends before it starts: " + readings;
}

std::string describe_slashes(const Fault& fault)
{
  if (fault.from == 0 && fault.to == 0)
    return quote(fault.text) + " is not a date";
  std::string readings = date_text(fault.from != 0 ? fault.from : fault.to);
  if (fault.from != 0 && fault.to != 0)
    readings += " or " + date_text(fault.to);
  return quote(fault.text) + " could be month or day first; write " + readings;
}
