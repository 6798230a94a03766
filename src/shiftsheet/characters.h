#ifndef SHIFTSUM_SHIFTSHEET_CHARACTERS_H_
#define SHIFTSUM_SHIFTSHEET_CHARACTERS_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// A blank or a tab, which parts the words of a line.
inline bool is_blank(char c)
{
  return c == ' ' || c == '\t';
}

// An ASCII digit, 0 to 9.
inline bool is_digit(char c)
{
  return c >= '0' && c <= '9';
}

// c in lower case, where it is an ASCII letter.
inline char lower(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where the blanks that begin at text[at] end.
inline std::size_t skip_blanks(std::string_view text, std::size_t at)
{
  while (at < text.size() && is_blank(text[at]))
    ++at;
  return at;
}

// text without the blanks around it.
inline std::string_view trim(std::string_view text)
{
  std::size_t begin = skip_blanks(text, 0);
  std::size_t end = text.size();
  while (end > begin && is_blank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// A run of digits: where it ends, how many there are, and their value, which stops growing
// once it is past 32 bits, so that no run overflows.
struct Digits {
  std::size_t end = 0;
  std::size_t length = 0;
  std::int64_t value = 0;
};

// The run of digits at text[at], which may be empty: the one reader of digits.
inline Digits read_digits(std::string_view text, std::size_t at)
{
  Digits digits;
  for (digits.end = at; digits.end < text.size() && is_digit(text[digits.end]); ++digits.end) {
    if (digits.value <= std::numeric_limits<std::int32_t>::max())
      digits.value = digits.value * 10 + (text[digits.end] - '0');
  }
  digits.length = digits.end - at;
  return digits;
}

// The last word of text, less the blanks at its end.
inline std::string_view last_word(std::string_view text)
{
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  std::size_t blank = text.find_last_of(" \t");
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

#endif  // SHIFTSUM_SHIFTSHEET_CHARACTERS_H_
