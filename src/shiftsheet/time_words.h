#ifndef SHIFTSUM_SHIFTSHEET_TIME_WORDS_H_
#define SHIFTSUM_SHIFTSHEET_TIME_WORDS_H_

#include <cstddef>
#include <string_view>

#include "shiftsheet/fault.h"

// Whether word, after a number, makes it a time or a range, as "7 hours", "10 till", "2 x";
// with range, whether it joins two clocks, as "9:00 to 17:00".
bool is_time_word(std::string_view word, bool range);

// The unit that the letters at text[at] name: 'h' for hours, 'm' for minutes, or 0.
char unit_at(std::string_view text, std::size_t at);

// Notes in fault what words that are no term tell of a time: whether they may hold one or
// take it off, and the one duration they name, if they name one.
void read_words(std::string_view words, Fault& fault);

#endif  // SHIFTSUM_SHIFTSHEET_TIME_WORDS_H_
