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

// The days of the week that a name may be, a bit each from Monday to Sunday, as a short name
// may be two, as "do" is Donnerstag in German and domingo in Spanish.
constexpr int kMon = 1;
constexpr int kTue = 2;
constexpr int kWed = 4;
constexpr int kThu = 8;
constexpr int kFri = 16;
constexpr int kSat = 32;
constexpr int kSun = 64;
struct DayName {
  std::string_view name;
  int days;
};
// The names of the days of the week, whole and as labels shorten them, in lower case where they
// are written in ASCII, and else as they begin a line; each once.
// clang-format off
constexpr std::array<DayName, 220> kDayNames = {{
    {"monday", kMon}, {"tuesday", kTue}, {"wednesday", kWed}, {"thursday", kThu},
    {"friday", kFri}, {"saturday", kSat}, {"sunday", kSun}, {"mon", kMon}, {"tue", kTue},
    {"tues", kTue}, {"wed", kWed}, {"thu", kThu}, {"thur", kThu}, {"thurs", kThu},
    {"fri", kFri}, {"sat", kSat}, {"sun", kSun},
    {"lundi", kMon}, {"mardi", kTue}, {"mercredi", kWed}, {"jeudi", kThu}, {"vendredi", kFri},
    {"samedi", kSat}, {"dimanche", kSun}, {"lun", kMon}, {"mar", kTue}, {"mer", kWed},
    {"jeu", kThu}, {"ven", kFri}, {"sam", kSat}, {"dim", kSun},
    {"lunes", kMon}, {"martes", kTue}, {"miércoles", kWed}, {"miercoles", kWed},
    {"jueves", kThu}, {"viernes", kFri}, {"sábado", kSat}, {"sabado", kSat}, {"domingo", kSun},
    {"mié", kWed}, {"mie", kWed}, {"jue", kThu}, {"vie", kFri}, {"sáb", kSat}, {"dom", kSun},
    {"lu", kMon}, {"ma", kMon | kTue}, {"mi", kWed}, {"ju", kThu}, {"vi", kFri}, {"sá", kSat},
    {"do", kThu | kSun}, {"x", kWed},
    {"montag", kMon}, {"dienstag", kTue}, {"mittwoch", kWed}, {"donnerstag", kThu},
    {"freitag", kFri}, {"samstag", kSat}, {"sonntag", kSun}, {"mo", kMon}, {"di", kTue},
    {"fr", kFri}, {"sa", kSat}, {"so", kSat | kSun},
    {"maandag", kMon}, {"dinsdag", kTue}, {"woensdag", kWed}, {"donderdag", kThu},
    {"vrijdag", kFri}, {"zaterdag", kSat}, {"zondag", kSun}, {"wo", kWed}, {"vr", kFri},
    {"za", kSat}, {"zo", kSun},
    {"måndag", kMon}, {"tisdag", kTue}, {"onsdag", kWed}, {"torsdag", kThu}, {"fredag", kFri},
    {"lördag", kSat}, {"söndag", kSun}, {"må", kMon}, {"ti", kTue}, {"on", kWed}, {"to", kThu},
    {"lö", kSat}, {"sö", kSun},
    {"mandag", kMon}, {"tirsdag", kTue}, {"lørdag", kSat}, {"søndag", kSun}, {"man", kMon},
    {"tir", kTue}, {"ons", kWed}, {"tor", kThu}, {"fre", kFri}, {"lør", kSat}, {"søn", kSun},
    {"lunedì", kMon}, {"martedì", kTue}, {"mercoledì", kWed}, {"giovedì", kThu},
    {"venerdì", kFri}, {"sabato", kSat}, {"domenica", kSun}, {"gio", kThu}, {"sab", kSat},
    {"segunda", kMon}, {"terça", kTue}, {"terca", kTue}, {"quarta", kWed}, {"quinta", kThu},
    {"sexta", kFri}, {"seg", kMon}, {"ter", kTue}, {"qua", kWed}, {"qui", kThu}, {"sex", kFri},
    {"poniedziałek", kMon}, {"wtorek", kTue}, {"środa", kWed}, {"czwartek", kThu},
    {"piątek", kFri}, {"sobota", kSat}, {"niedziela", kSun}, {"pon", kMon}, {"wt", kTue},
    {"śr", kWed}, {"czw", kThu}, {"pt", kFri}, {"sob", kSat}, {"nie", kSun}, {"ndz", kSun},
    {"pondělí", kMon}, {"úterý", kTue}, {"středa", kWed}, {"čtvrtek", kThu}, {"pátek", kFri},
    {"neděle", kSun}, {"po", kMon}, {"út", kTue}, {"st", kWed}, {"čt", kThu}, {"pá", kFri},
    {"ne", kSun},
    {"luni", kMon}, {"marți", kTue}, {"marti", kTue}, {"miercuri", kWed}, {"joi", kThu},
    {"vineri", kFri}, {"sâmbătă", kSat}, {"sambata", kSat}, {"duminică", kSun},
    {"duminica", kSun},
    {"maanantai", kMon}, {"tiistai", kTue}, {"keskiviikko", kWed}, {"torstai", kThu},
    {"perjantai", kFri}, {"lauantai", kSat}, {"sunnuntai", kSun}, {"ke", kWed}, {"pe", kFri},
    {"la", kSat}, {"su", kSun},
    {"pazartesi", kMon}, {"salı", kTue}, {"sali", kTue}, {"çarşamba", kWed}, {"perşembe", kThu},
    {"cuma", kFri}, {"cumartesi", kSat}, {"pazar", kSun}, {"pzt", kMon}, {"sal", kTue},
    {"çar", kWed}, {"per", kThu}, {"cum", kFri}, {"cmt", kSat}, {"paz", kSun},
    {"senin", kMon}, {"selasa", kTue}, {"rabu", kWed}, {"kamis", kThu}, {"jumat", kFri},
    {"sabtu", kSat}, {"minggu", kSun},
    {"jumatatu", kMon}, {"jumanne", kTue}, {"jumatano", kWed}, {"alhamisi", kThu},
    {"ijumaa", kFri}, {"jumamosi", kSat}, {"jumapili", kSun},
    {"Δευτέρα", kMon}, {"Τρίτη", kTue}, {"Τετάρτη", kWed}, {"Πέμπτη", kThu},
    {"Παρασκευή", kFri}, {"Σάββατο", kSat}, {"Κυριακή", kSun}, {"Δευ", kMon}, {"Τρι", kTue},
    {"Τετ", kWed}, {"Πεμ", kThu}, {"Παρ", kFri}, {"Σαβ", kSat}, {"Κυρ", kSun},
    {"Пн", kMon}, {"Вт", kTue}, {"Ср", kWed}, {"Чт", kThu}, {"Пт", kFri}, {"Сб", kSat},
    {"Нд", kSun}, {"Вс", kSun},
}};
// clang-format on

// The words of a part of the day, or of a shift, after which bare hours are times, as in
// "mañana 8-15" or "noche 22-6".
// clang-format off
constexpr std::array<std::string_view, 40> kDayParts = {{
    "morning", "afternoon", "evening", "night", "day", "early", "late", "shift", "mañana",
    "manana", "tarde", "noche", "madrugada", "turno", "matin", "soir", "nuit", "après-midi",
    "früh", "spät", "nacht", "abend", "morgen", "vormittag", "nachmittag", "schicht", "dienst",
    "ochtend", "middag", "avond", "morgon", "kväll", "natt", "dag", "mattina", "pomeriggio",
    "sera", "notte", "manhã", "noite",
}};
// clang-format on

}  // namespace

bool is_day_part(std::string_view text)
{
  return std::any_of(kDayParts.begin(), kDayParts.end(),
                     [text](std::string_view name) { return is_name(text, name); });
}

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

int weekdays_of(std::string_view word)
{
  int days = 0;
  for (const DayName& day : kDayNames)
    days |= is_name(word, day.name) ? day.days : 0;
  return days;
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
  return column_at(text, text.size()) - 1 <= kShortest || weekdays_of(text) != 0;
}

bool names_days(std::string_view label)
{
  constexpr std::string_view kParts = " ,/&-";
  constexpr std::size_t kShortest = 3;  // "Mon", and not "to" or "do", which are words too
  // Most labels part no words so, as "Mon 2026-12-07": one look at their bytes tells.
  bool parted = false;
  for (std::size_t i = 1; i < label.size() && !parted; ++i) {
    char c = label[i];
    parted = c == ',' || c == '/' || c == '&' || (c == '-' && !is_digit(label[i - 1]));
  }
  if (!parted)
    return false;
  int days = 0;
  for (std::size_t at = 0; at < label.size();) {
    std::size_t end = std::min(label.find_first_of(kParts, at), label.size());
    std::string_view part = label.substr(at, end - at);
    days += part.size() >= kShortest && weekdays_of(part) != 0 ? 1 : 0;
    at = end + 1;
  }
  return days >= 2;
}
