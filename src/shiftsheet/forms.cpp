#include "shiftsheet/forms.h"

#include <array>
#include <cstdio>

#include "shiftsheet/csv.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/utf8.h"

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

std::string seconds_text(std::int64_t seconds)
{
  std::string text = clock_text(seconds / kMinute);
  if (seconds % kMinute != 0)
    text += " and " + std::to_string(seconds % kMinute) + " seconds";
  return text;
}

std::string date_text(std::int64_t date)
{
  constexpr std::int64_t kYear = 10000;
  constexpr std::int64_t kMonth = 100;
  std::array<char, sizeof "-2147483648-99-99"> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", static_cast<int>(date / kYear),
                static_cast<int>(date / kMonth % kMonth), static_cast<int>(date % kMonth));
  return text.data();
}

std::string joined(const FaultNumber& number, const char* mark)
{
  return std::string(number.whole) + mark + std::string(number.fraction);
}

std::string amount(const FaultNumber& number, char unit)
{
  std::string shown = number.fraction.empty() ? std::string(number.whole) : joined(number, ".");
  return shown.empty() ? shown : shown + unit;
}

bool may_be_pm(std::int64_t from, std::int64_t to)
{
  return to >= kHour && to < kNoon && to + kNoon > from;
}

std::string hours_text(std::int64_t from, std::int64_t to)
{
  if (to <= from && may_be_pm(from, to))
    return interval_text(from, to + kNoon, false) + " (" + clock_text(to) + " pm)";
  if (to <= from)
    return interval_text(from, to + kDay, false) + " (the next day)";
  return interval_text(from, to, false);
}

std::string time_from(std::int64_t from, std::int64_t to)
{
  return "the time from " + clock_text(from) + " to " + clock_text(to) + ", write " +
         hours_text(from, to);
}

std::string decimal_text(const FaultNumber& number)
{
  std::int64_t scale = number.fraction.size() == 1 ? 10 : kHundredths;
  if (number.whole.size() >= kLongestField || number.fraction.size() > 2 ||
      number.fraction_value * kHour % scale != 0)
    return {};
  return clock_text(number.whole_value * kHour + number.fraction_value * kHour / scale);
}
