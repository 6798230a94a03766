#ifndef SHIFTSUM_SHIFTSHEET_LEXER_H_
#define SHIFTSUM_SHIFTSHEET_LEXER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shiftsheet/fault.h"

// The times that terms are written in, in minutes.
constexpr std::int64_t kHour = 60;
constexpr std::int64_t kHoursOfClock = 12;  // the hours that take am or pm: 1 to 12
constexpr std::int64_t kNoon = kHoursOfClock * kHour;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kHundredths = 100;  // decimal hours are written in hundredths at most
constexpr std::size_t kLongestField = 10;  // digits; more leave 32 bits in any case

enum class TokenKind : std::uint8_t {
  kEnd,
  kClock,     // 9:30, 9am, 9:30 pm
  kDuration,  // 8h, 45m, 7h30, 7.5h
  kNumber,    // digits with no colon and no unit: 45, 4.25, 7,5
  kWord,
  kPlus,
  kDash,
  kEnDash,
  kOpen,
  kClose,
  kComma,
  kBad,  // what no term may be, with its fault
};

// A character that looks like one that terms are written with.
struct LookAlike {
  std::string_view bytes;
  const char* name;
  const char* taken_for;
  const char* meant;
  bool en_dash;  // in UTF-8 or in Windows-1252: it may stand between an interval's clocks
};

// A token as lex cuts it; one made as Token{} is the end of a line, with no value. A number
// is its whole part, then a mark ('.', ',' or ':') or a unit and its fraction.
struct Token {
  TokenKind kind;
  FaultKind bad;  // what is wrong with a kBad token
  bool blank_before;
  bool meridiem;           // a clock with am or pm
  bool hour_form;          // a duration written as a clock's hours may be, as 22h or 6h30
  bool time_of_day;        // a clock written as one: with am or pm, or as H:MM below 60
  bool date;               // a word that is a date, 2026-12-07
  char mark;               // '.', ',' or ':' after the whole part; 0 where none
  char unit;               // a duration's: 'h' or 'm'
  std::uint32_t whole;     // how many digits a number or a word begins, below 2^32
  std::uint32_t fraction;  // how many digits follow its mark or its unit
  std::size_t begin;
  std::size_t end;
  std::int64_t hour;     // the value of the whole digits, as read_digits reads it
  std::int64_t part;     // the value of the fraction's
  std::int64_t minutes;  // a clock's time of day, or a duration's length
};

// The look-alike that is the character at text[at], or null.
const LookAlike* look_alike_at(std::string_view text, std::size_t at);

// The minutes of token's decimal hours, as 7.5 or 7,25: false where its fraction is no tenth
// or quarter, as 7.3 is not.
bool decimal_minutes(const Token& token, std::int64_t& minutes);

// Whether token, hours of four digits and no fraction, as 1800h, could be a clock, 18:00.
bool is_clock_hours(const Token& token);

// Reads into token the token that begins at or after text[at], past blanks; at is 0 or the
// end of the token before.
void lex(std::string_view text, std::size_t at, Token& token);

#endif  // SHIFTSUM_SHIFTSHEET_LEXER_H_
