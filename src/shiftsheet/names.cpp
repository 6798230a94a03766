#include "shiftsheet/names.h"

#include <algorithm>
#include <array>

#include "shiftsheet/characters.h"
#include "shiftsheet/utf8.h"

// The names of months and of the days of the week, in the languages that labels are written in.

namespace {

// The names of months, whole or as labels shorten them, in lower case, and their numbers.
struct MonthName {
  std::string_view name;
  int month;
};
// clang-format off
constexpr std::array<MonthName, 76> kMonthNames = {{
    {"jan", 1}, {"january", 1}, {"januar", 1}, {"janvier", 1}, {"janv", 1}, {"enero", 1},
    {"ene", 1}, {"januari", 1}, {"feb", 2}, {"february", 2}, {"februar", 2}, {"février", 2},
    {"févr", 2}, {"febrero", 2}, {"februari", 2}, {"fev", 2}, {"mar", 3}, {"march", 3},
    {"märz", 3}, {"mär", 3}, {"mars", 3}, {"marzo", 3}, {"maart", 3}, {"mrt", 3}, {"apr", 4},
    {"april", 4}, {"avril", 4}, {"avr", 4}, {"abril", 4}, {"abr", 4}, {"may", 5}, {"mai", 5},
    {"mayo", 5}, {"mei", 5}, {"maj", 5}, {"jun", 6}, {"june", 6}, {"juni", 6}, {"juin", 6},
    {"junio", 6}, {"jul", 7}, {"july", 7}, {"juli", 7}, {"juillet", 7}, {"juil", 7},
    {"julio", 7}, {"aug", 8}, {"august", 8}, {"août", 8}, {"agosto", 8}, {"ago", 8},
    {"augustus", 8}, {"augusti", 8}, {"sep", 9}, {"sept", 9}, {"september", 9},
    {"septembre", 9}, {"septiembre", 9}, {"oct", 10}, {"okt", 10}, {"october", 10},
    {"octobre", 10}, {"octubre", 10}, {"oktober", 10}, {"nov", 11}, {"november", 11},
    {"novembre", 11}, {"noviembre", 11}, {"dec", 12}, {"dez", 12}, {"déc", 12}, {"dic", 12},
    {"december", 12}, {"dezember", 12}, {"décembre", 12}, {"diciembre", 12},
}};
// clang-format on

// The names of the days of the week, in the languages of kMonthNames and in Portuguese and
// Polish; their short forms are of three letters at most.
// clang-format off
constexpr std::array<std::string_view, 63> kDayNames = {{
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
    "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche",
    "lunes", "martes", "miércoles", "miercoles", "jueves", "viernes", "sábado",
    "domingo", "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag", "sonntag",
    "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag",
    "måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag", "söndag",
    "lunedì", "martedì", "mercoledì", "giovedì", "venerdì",
    "sabato", "domenica", "segunda", "terça", "quarta", "quinta", "sexta",
    "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota",
    "niedziela", "sabado",
}};
// clang-format on

// The same as labels shorten them, where a number after one is a day of the month.
// clang-format off
constexpr std::array<std::string_view, 52> kDayShortNames = {{
    "mon", "tue", "tues", "wed", "thu", "thur", "thurs", "fri", "sat", "sun",
    "lun", "mar", "mer", "jeu", "ven", "sam", "dim", "mo", "di", "mi", "do", "fr", "sa", "so",
    "lu", "ma", "ju", "vi", "sá", "x", "wo", "vr", "za", "zo", "må", "ti", "on", "to", "lö", "sö",
    "gio", "sab", "dom", "seg", "ter", "qua", "qui", "sex", "sáb", "pon", "wt", "czw",
}};
// clang-format on

}  // namespace

bool is_name(std::string_view text, std::string_view name)
{
  if (text.size() > 1 && text.back() == '.')
    text.remove_suffix(1);
  if (text.size() != name.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != name[i])
      return false;
  }
  return true;
}

int month_of(std::string_view text)
{
  for (const MonthName& month : kMonthNames) {
    if (is_name(text, month.name))
      return month.month;
  }
  return 0;
}

bool names_day(std::string_view word)
{
  auto is_word = [word](std::string_view name) { return is_name(word, name); };
  return std::any_of(kDayNames.begin(), kDayNames.end(), is_word) ||
         std::any_of(kDayShortNames.begin(), kDayShortNames.end(), is_word);
}

bool is_month_name(std::string_view text)
{
  return month_of(text) != 0;
}

bool is_day_name(std::string_view text)
{
  if (text.size() > 1 && text.back() == '.')
    text.remove_suffix(1);
  constexpr std::size_t kShortest = 3;  // "Mon", "Mié", "X"
  if (text.empty() || std::any_of(text.begin(), text.end(), is_digit))
    return false;
  return column_at(text, text.size()) - 1 <= kShortest ||
         std::any_of(kDayNames.begin(), kDayNames.end(),
                     [text](std::string_view name) { return is_name(text, name); });
}
