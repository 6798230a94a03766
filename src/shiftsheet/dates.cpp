#include "shiftsheet/dates.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "shiftsheet/characters.h"
#include "shiftsheet/names.h"

namespace {

constexpr std::int64_t kDaysPerWeek = 7;
constexpr std::int64_t kDaysPerYear = 365;
constexpr int kCentury = 100;
constexpr int kLeapCycle = 400;
constexpr int kThousand = 1000;
constexpr std::int64_t kHundred = 100;
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::size_t kYearDigits = 4;
constexpr int kMonths = 12;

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

// Into date and found, the one full date of text, and its word; found is empty where text has
// none. False, the fault, where it has two, or one that is not read.
bool find_date(std::string_view text, Date& date, std::string_view& found, Fault& fault)
{
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A date is a word of its own, and begins with a digit.
    if (!is_digit(text[at]) || (at > 0 && !is_blank(text[at - 1])))
      continue;
    Date other;
    std::string_view word = read_date(text, at, found.empty() ? date : other, fault);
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
  return true;
}

// The word of text that begins at or after text[at], up to a blank, less a comma at its end.
std::string_view word_at(std::string_view text, std::size_t at)
{
  at = std::min(skip_blanks(text, at), text.size());
  std::size_t end = at;
  while (end < text.size() && !is_blank(text[end]))
    ++end;
  std::string_view word = text.substr(at, end - at);
  if (!word.empty() && word.back() == ',')
    word.remove_suffix(1);
  return word;
}

// Where the word after word, a word of text, may begin: past its comma or its blank.
std::size_t past(std::string_view text, std::string_view word)
{
  return static_cast<std::size_t>(word.data() - text.data()) + word.size() + 1;
}

// The words of text from first to last, words of it.
std::string_view span(std::string_view text, std::string_view first, std::string_view last)
{
  return text.substr(static_cast<std::size_t>(first.data() - text.data()),
                     static_cast<std::size_t>(last.data() + last.size() - first.data()));
}

// The day of the month that word is, as 16, 16. or 16th; 0 where it is none.
int day_of(std::string_view word)
{
  constexpr int kLongestMonth = 31;
  Digits digits = read_digits(word, 0);
  std::string_view rest = word.substr(digits.end);
  if (!is_short(digits) || digits.value < 1 || digits.value > kLongestMonth ||
      !(rest.empty() || rest == "." || rest == "st" || rest == "nd" || rest == "rd" ||
        rest == "th" || rest == "er"))
    return 0;
  return static_cast<int>(digits.value);
}

// Into day, the day and month of word where it is written with no year, as 15.12, 15.12. or
// 15/12, day first, and into other the same read month first, as a slash may be; false where
// it is not written so.
bool read_day_month(std::string_view word, Date& day, Date& other)
{
  constexpr int kCenturyYears = 2000;
  Digits first = read_digits(word, 0);
  char mark = first.end < word.size() ? word[first.end] : '\0';
  Digits second = read_digits(word, first.end + 1);
  if ((mark != '.' && mark != '/') || !is_short(first) || !is_short(second))
    return false;
  // A year of two digits after them is of this century, as 14.12.26.
  Digits year = read_digits(word, second.end + 1);
  bool yeared = second.end < word.size() && word[second.end] == mark && year.length == 2 &&
                year.end == word.size();
  std::string_view rest = word.substr(second.end);
  if (!yeared && !rest.empty() && (mark != '.' || rest != "."))
    return false;
  int in = yeared ? kCenturyYears + static_cast<int>(year.value) : 0;
  day = {in, static_cast<int>(second.value), static_cast<int>(first.value)};
  other = mark == '/' ? Date{in, day.day, day.month} : day;
  return true;
}

// A day that a label names with no full date: its day and month, read day first and, where a
// slash could make it so, month first; the days of the week the label's words name for each;
// whether a word names it that is known as a day's or a month's name; and its words.
struct OwnDay {
  Date day;
  Date other;
  int weekdays = 0;
  int other_weekdays = 0;
  bool known = true;
  std::string_view words;
};

// The days of the week that the words of label name, but for skip.
int label_weekdays(std::string_view label, std::string_view skip)
{
  int days = 0;
  for (std::string_view word = word_at(label, 0); !word.empty();
       word = word_at(label, past(label, word)))
    days |= word.data() == skip.data() ? 0 : weekdays_of(word);
  return days;
}

// Into own, the day that a month's name, words[1], names with the day before or after it, as
// "16 Dec" or "Dec 16", and the year after them where one is written. "mar 15" is the 15th of
// March, or a Tuesday the 15th, which is other.
void named_day(std::string_view label, const std::array<std::string_view, 3>& words, OwnDay& own)
{
  auto [before, word, after] = words;
  bool later = day_of(before) == 0;
  std::string_view year = word_at(label, past(label, later ? after : word));
  Digits digits = read_digits(year, 0);
  bool whole = digits.length == kYearDigits && digits.end == year.size();
  own.day = {whole ? static_cast<int>(digits.value) : 0, month_of(word),
             day_of(later ? after : before)};
  own.other = own.day;
  own.weekdays = label_weekdays(label, word);
  own.other_weekdays = own.weekdays;
  if (later && !whole && weekdays_of(word) != 0) {
    own.other = {0, 0, own.day.day};
    own.other_weekdays = label_weekdays(label, {});
  }
  own.words = later ? span(label, word, after) : span(label, before, word);
}

// Takes into own the words that name its day, and the days of the week that label names; true.
bool take_words(std::string_view label, std::string_view words, OwnDay& own)
{
  own.weekdays = label_weekdays(label, {});
  own.other_weekdays = own.weekdays;
  own.words = words;
  return true;
}

// Into own, the day that label names with no full date: a day and month, as 15.12, read as
// read_day_month reads it; a day and a month's name, as named_day reads them; or a day of the
// month after a day's name, as "Mon 14", or after a first word that may be one, as
// "Jumatatu 30", with month 0. False where it names none.
bool day_month(std::string_view label, OwnDay& own)
{
  std::string_view before;
  for (std::string_view word = word_at(label, 0); !word.empty();
       before = word, word = word_at(label, past(label, word))) {
    std::string_view after = word_at(label, past(label, word));
    if (read_day_month(word, own.day, own.other))
      return take_words(label, word, own);
    if (month_of(word) != 0 && (day_of(before) != 0 || day_of(after) != 0)) {
      named_day(label, {before, word, after}, own);
      return true;
    }
    // Not "Mon 14 Dec", whose month comes after its day.
    bool day = weekdays_of(word) != 0 || (before.empty() && !is_digit(word[0]));
    if (day && day_of(after) != 0 && month_of(word_at(label, past(label, after))) == 0) {
      own.day = {0, 0, day_of(after)};
      own.other = own.day;
      take_words(label, span(label, word, after), own);
      own.known = own.weekdays != 0;
      return true;
    }
  }
  return false;
}

// The date of day, a day and month with no year, or a day with no month, nearest to date and
// within a year of it, on one of weekdays where there are any; year 0 where none is a date.
Date nearest(const Date& day, const Date& date, int weekdays)
{
  Date best;
  std::int64_t gap = 0;
  for (int step = -1; step <= 1; ++step) {
    Date near{date.year + step, day.month, day.day};
    if (day.month == 0) {  // the month before, the same, or the next
      int months = date.year * kMonths + date.month - 1 + step;
      near = {months / kMonths, months % kMonths + 1, day.day};
    }
    if (!is_date(near))
      continue;
    std::int64_t apart = std::abs(day_number(near) - day_number(date));
    bool weekday = weekdays == 0 || (weekdays >> (day_number(near) % kDaysPerWeek) & 1) != 0;
    if (weekday && (best.year == 0 || apart < gap)) {
      best = near;
      gap = apart;
    }
  }
  return best;
}

// Whether date is one, within a month of heading's.
bool is_near(const Date& date, const Date& heading)
{
  constexpr std::int64_t kMonth = 31;
  return date.year != 0 && std::abs(day_number(date) - day_number(heading)) <= kMonth;
}

// Into date, the day that own names with its own year, as a whole date is read; false, the fault,
// where it is none, or could be read two ways.
bool own_year(const OwnDay& own, Date& date, Fault& fault)
{
  date = is_date(own.day) ? own.day : own.other;
  fault.from = date_number(own.other);
  fault.to = date_number(own.day);
  if (!is_date(date))
    fault.kind = FaultKind::kNoSuchDate;
  else if (is_date(own.day) && is_date(own.other) && own.other.month != own.day.month)
    fault.kind = FaultKind::kSlashDate;
  return fault.kind == FaultKind::kNone;
}

// The fault of a day that own names near no date of the heading's, head: none on its weekday,
// none at all, or one over a month from it.
bool fail_day(const OwnDay& own, const Date& head, Fault& fault)
{
  Date any = nearest(own.other, head, 0);
  if (any.year == 0)
    any = nearest(own.day, head, 0);
  Date first = nearest(own.day, head, own.weekdays);
  Date second = nearest(own.other, head, own.other_weekdays);
  fault.from = date_number(first.year != 0 ? first : second.year != 0 ? second : any);
  fault.kind = FaultKind::kFarDay;
  if (first.year == 0 && second.year == 0)
    fault.kind = any.year == 0 ? FaultKind::kNoSuchDate : FaultKind::kWrongWeekday;
  fault.to = day_number(any) % kDaysPerWeek;
  return false;
}

// Into date, the date of a label with no full date: the day it names, in its own year or
// nearest its heading's date, or else the heading's date. False, the fault, where it has none,
// or its day is no date, or could be read two ways near the heading's, or is none near it, or
// is named in words not known as a day's.
bool own_day(std::string_view label, std::string_view heading, Date& date, Fault& fault)
{
  OwnDay own;
  bool named = day_month(label, own);
  fault.text = own.words;
  if (named && own.day.year != 0)
    return own_year(own, date, fault);
  Date head;
  std::string_view found;
  if (!find_date(heading, head, found, fault))
    return false;
  fault.kind = found.empty() ? FaultKind::kNoDate : FaultKind::kNone;
  fault.other = found;
  date = head;
  if (found.empty() || !named)
    return !found.empty();
  // The readings day first and month first, or of a month's name and of a day's: two dates
  // with slashes are an error, and so are two near the heading's; else the one near it is read.
  Date first = nearest(own.day, head, 0);
  Date second = nearest(own.other, head, 0);
  if (own.other.month != 0 && own.other.month != own.day.month && first.year != 0 &&
      second.year != 0) {
    fault.kind = FaultKind::kSlashDate;
    fault.from = date_number(second);
    fault.to = date_number(first);
    return false;
  }
  first = nearest(own.day, head, own.weekdays);
  second = nearest(own.other, head, own.other_weekdays);
  if (is_near(first, head) && is_near(second, head) && day_number(first) != day_number(second)) {
    fault.kind = FaultKind::kEitherDay;
    fault.from = date_number(first);
    fault.to = date_number(second);
    return false;
  }
  date = is_near(second, head) ? second : first;
  if (!is_near(date, head))
    return fail_day(own, head, fault);
  if (own.known || day_number(date) == day_number(head))
    return true;
  fault.kind = FaultKind::kUnknownDay;
  fault.from = date_number(date);
  fault.to = date.day;
  return false;
}

// Whether text is a blank and a time of day, as a date cell may end with its row's start:
// " 09:00", " 9:13:27" or " 9:13:27 AM".
bool is_clock_after(std::string_view text)
{
  std::size_t at = skip_blanks(text, 0);
  Digits hours = read_digits(text, at);
  if (at == 0 || !is_short(hours) || hours.end >= text.size() || text[hours.end] != ':')
    return false;
  Digits minutes = read_digits(text, hours.end + 1);
  if (minutes.length != 2)
    return false;
  at = minutes.end;
  if (at < text.size() && text[at] == ':') {
    Digits seconds = read_digits(text, at + 1);
    if (seconds.length != 2)
      return false;
    at = seconds.end;
  }
  std::string_view rest = trim(text.substr(at));
  return rest.empty() || is_name(rest, "am") || is_name(rest, "pm");
}

}  // namespace

bool date_key(Key by, std::string_view label, std::string_view heading, std::int64_t& key,
              Fault& fault)
{
  Date date;
  std::string_view found;
  if (!find_date(label, date, found, fault) ||
      (found.empty() && !own_day(label, heading, date, fault)))
    return false;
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
  std::size_t end = text.empty() ? 0 : read_date(text, 0, date, fault).size();
  if (end == 0 || (end != text.size() && !is_clock_after(text.substr(end))))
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
