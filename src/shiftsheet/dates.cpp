#include "shiftsheet/dates.h"

#include <array>
#include <cstdint>

#include "shiftsheet/characters.h"

namespace {

constexpr std::int64_t kDaysPerWeek = 7;
constexpr std::int64_t kDaysPerYear = 365;
constexpr int kCentury = 100;
constexpr int kLeapCycle = 400;
constexpr int kThousand = 1000;
constexpr std::int64_t kHundred = 100;
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::size_t kYearDigits = 4;

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

int month_days(int year, int month)
{
  bool leap = year % 4 == 0 && (year % kCentury != 0 || year % kLeapCycle == 0);
  return kMonthDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

bool is_date(const Date& date)
{
  return date.year >= 1 && date.month >= 1 && date.month <= static_cast<int>(kMonthDays.size()) &&
         date.day >= 1 && date.day <= month_days(date.year, date.month);
}

// Days from 0001-01-01, a Monday in the calendar of today carried back, to date.
std::int64_t day_number(const Date& date)
{
  std::int64_t years = date.year - 1;
  std::int64_t days =
      years * kDaysPerYear + years / 4 - years / kCentury + years / kLeapCycle + date.day - 1;
  for (int month = 1; month < date.month; ++month)
    days += month_days(date.year, month);
  return days;
}

// Appends value, below 10,000, in width digits (2 or 4): printf takes ten times as long.
void append_digits(std::string& text, std::int64_t value, std::size_t width)
{
  for (std::int64_t unit = width == 2 ? 10 : kThousand; unit > 0; unit /= 10)
    text += static_cast<char>('0' + value / unit % 10);
}

// The group of date under by, as a number: its day 20261207, its ISO week 202650 or its month
// 202612.
std::int64_t date_group(Date date, Key by)
{
  if (by == Key::kWeek) {
    // An ISO week belongs to the year of its Thursday, and week 1 holds that year's first.
    std::int64_t day = day_number(date);
    std::int64_t thursday = day - day % kDaysPerWeek + 3;
    if (thursday < day_number({date.year, 1, 1}))
      --date.year;
    else if (thursday >= day_number({date.year + 1, 1, 1}))
      ++date.year;
    return date.year * kHundred + (thursday - day_number({date.year, 1, 1})) / kDaysPerWeek + 1;
  }
  if (by == Key::kMonth)
    return date.year * kHundred + date.month;
  return (date.year * kHundred + date.month) * kHundred + date.day;
}

// A date as a number, 20261207, where it is one; 0 where it is none.
std::int64_t date_number(const Date& date)
{
  return is_date(date) ? date_group(date, Key::kDay) : 0;
}

// A run of one or two digits, as a day or a month written day first.
bool is_short(const Digits& digits)
{
  return digits.length >= 1 && digits.length <= 2;
}

// Reads the word at text[at], which ends at a blank or at text's end, where it is written as a
// date: 2026-12-07, 7.12.2026 (day first), or 12/07/2026 or 12-07-2026, which is a fault that
// names both its readings, as is a date that is none: fault is written only then. The word read, or
// empty where it is not written so.
std::string_view read_date(std::string_view text, std::size_t at, Date& date, Fault& fault)
{
  Digits first = read_digits(text, at);
  char mark = first.end < text.size() ? text[first.end] : '\0';
  Digits second = read_digits(text, first.end + 1);
  Digits third = read_digits(text, second.end + 1);
  bool parted = second.end < text.size() && text[second.end] == mark &&
                (third.end == text.size() || is_blank(text[third.end]));
  bool iso = mark == '-' && first.length == kYearDigits && second.length == 2 && third.length == 2;
  bool day_first = (mark == '.' || mark == '/' || mark == '-') && is_short(first) &&
                   is_short(second) && third.length == kYearDigits;
  if (!parted || (!iso && !day_first))
    return {};
  std::array<int, 3> n = {static_cast<int>(first.value), static_cast<int>(second.value),
                          static_cast<int>(third.value)};
  date = iso ? Date{n[0], n[1], n[2]} : Date{n[2], n[1], n[0]};
  if (mark == '/' || (mark == '-' && !iso)) {
    // Month first, as in the US, or day first, as in Britain and, with dashes, the Netherlands:
    // neither is guessed.
    fault.kind = FaultKind::kSlashDate;
    fault.from = date_number({n[2], n[0], n[1]});
    fault.to = n[0] == n[1] ? 0 : date_number({n[2], n[1], n[0]});
  } else if (!is_date(date)) {
    fault.kind = FaultKind::kNoSuchDate;
  }
  return text.substr(at, third.end - at);
}

// The date that a number as date_number gives it, 20261207, stands for.
Date date_of(std::int64_t number)
{
  return {static_cast<int>(number / kHundred / kHundred),
          static_cast<int>(number / kHundred % kHundred), static_cast<int>(number % kHundred)};
}

// Takes into date the one reading of a date with slashes that only one order makes a date, as
// 14/12/2026, and clears its fault; where both orders make one, or neither, the fault stays.
void only_reading(Fault& fault, Date& date)
{
  if (fault.kind != FaultKind::kSlashDate || (fault.from == 0) == (fault.to == 0))
    return;
  date = date_of(fault.from != 0 ? fault.from : fault.to);
  fault = Fault{};
}

}  // namespace

bool date_key(Key by, std::string_view label, std::int64_t& key, Fault& fault)
{
  Date date;
  std::string_view found;  // the date read, where there is one
  for (std::size_t at = 0; at < label.size(); ++at) {
    // A date is a word of its own, and begins with a digit.
    if (!is_digit(label[at]) || (at > 0 && !is_blank(label[at - 1])))
      continue;
    Date other;
    std::string_view word = read_date(label, at, found.empty() ? date : other, fault);
    if (word.empty())
      continue;
    only_reading(fault, found.empty() ? date : other);
    if (!found.empty()) {
      fault.kind = FaultKind::kTwoDates;
      fault.text = found;
      fault.other = word;
      return false;
    }
    if (fault.kind != FaultKind::kNone) {
      fault.text = word;
      return false;
    }
    found = word;
    at += word.size();
  }
  if (found.empty()) {
    fault.kind = FaultKind::kNoDate;
    return false;
  }
  key = date_group(date, by);
  return true;
}

void date_name(Key by, std::int64_t key, std::string& name)
{
  std::int64_t year = by == Key::kDay ? key / kHundred / kHundred : key / kHundred;
  name.clear();
  append_digits(name, year, kYearDigits);
  append_digits(name.append(by == Key::kWeek ? "-W" : "-"),
                by == Key::kDay ? key / kHundred % kHundred : key % kHundred, 2);
  if (by == Key::kDay)
    append_digits(name.append("-"), key % kHundred, 2);
}

std::string_view heading_date(std::string_view text)
{
  // The word of the first digit, which must be a date, and no digit after it.
  std::size_t begin = 0;
  while (begin < text.size() && !is_digit(text[begin]))
    ++begin;
  if (begin == text.size())
    return {};
  while (begin > 0 && !is_blank(text[begin - 1]))
    --begin;
  std::size_t end = begin;
  while (end < text.size() && !is_blank(text[end]))
    ++end;
  if (text.find_first_of("0123456789", end) != std::string_view::npos)
    return {};
  // "Montag, 14.12.2026:" ends its date with a mark.
  while (text[end - 1] == ':' || text[end - 1] == ',' || text[end - 1] == ';')
    --end;
  Date date;
  Fault fault;
  std::string_view word = text.substr(begin, end - begin);
  return read_date(word, 0, date, fault);
}

std::size_t read_day(std::string_view text, std::size_t at, std::int64_t& day)
{
  Digits year = read_digits(text, at);
  char mark = year.end < text.size() ? text[year.end] : '\0';
  Digits month = read_digits(text, year.end + 1);
  Digits days = read_digits(text, month.end + 1);
  if ((mark != '-' && mark != '/') || year.length != kYearDigits || month.length != 2 ||
      month.end >= text.size() || text[month.end] != mark || days.length != 2)
    return 0;
  Date date{static_cast<int>(year.value), static_cast<int>(month.value),
            static_cast<int>(days.value)};
  if (!is_date(date))
    return 0;
  day = day_number(date);
  return days.end;
}

bool cell_dates(std::string_view text, std::int64_t& day_first, std::int64_t& month_first)
{
  Date date;
  Fault fault;
  if (text.empty() || read_date(text, 0, date, fault).size() != text.size())
    return false;
  day_first = date_number(date);
  month_first = day_first;
  if (fault.kind == FaultKind::kSlashDate)
    month_first = fault.from;
  return true;
}

std::int64_t day_count(std::int64_t date)
{
  return day_number(date_of(date));
}
