#ifndef SHIFTSUM_SHIFTSHEET_READER_H_
#define SHIFTSUM_SHIFTSHEET_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "shiftsheet/fault.h"
#include "shiftsheet/lexer.h"
#include "shiftsheet/parser.h"

// The parser's state as it reads a line, shared by the reading of terms and of labels.

// Where a term is read: what stands before it says how a dash after a clock reads.
enum class Place {
  kFirst,   // an entry's first term: "9:00-17:00" and "9:00 - 17:00" are intervals
  kBeside,  // beside an interval, with blanks or a comma between: another interval
  kPlus,    // after +: "9:00-12:00" is an interval, "9:00 - 12:00" could be either
  kMinus,   // after -: a clock is subtracted, and a dash after it is a minus
};

// The intervals side by side so far, none of which overlaps another: in ascending order, as
// most lines write them, or else kept ordered by start, so that each new one is checked in
// one look-up and not against every one before it.
struct Beside {
  bool ascending = true;
  std::int64_t end = 0;  // where the last ends, while they ascend
  std::optional<std::map<std::int64_t, std::int64_t>> spans;  // start to end, once they do not
};

struct Reader {
  std::string_view text;  // the line without its comment
  bool overnight = false;
  bool open_clock = false;    // the term just read is a clock without minutes, as "50:"
  std::array<Token, 4> ring;  // the token at hand, then the two after it, and a spare
  std::size_t head = 0;
  SheetLine* line = nullptr;
  Fault* fault = nullptr;
  Beside beside;
};

// The token ahead of the one at hand, 0 being that one.
const Token& peek(const Reader& reader, std::size_t ahead);

// Moves on to the next token; the one that was at hand stays valid until the next move.
void advance(Reader& reader);

// The line's text from begin to end.
std::string_view slice(const Reader& reader, std::size_t begin, std::size_t end);

// The text of token.
std::string_view written(const Reader& reader, const Token& token);

// The rest of the line from offset, without the blanks at its end.
std::string_view rest_of_line(const Reader& reader, std::size_t offset);

// Starts the line's fault: its kind, where it is, and the texts it names.
Fault& fault_at(Reader& reader, FaultKind kind, std::size_t offset, std::string_view text,
                std::string_view other = {});

// The same for a fault with no more facts; false, so that a reader returns it.
bool fail(Reader& reader, FaultKind kind, std::size_t offset, std::string_view text,
          std::string_view other = {});

// The fault of token, which no term may be: its own, or a number without a unit; false.
bool fail_token(Reader& reader, const Token& token);

// The fault of words where a term should be, after the term or operator after, if any; false.
bool fail_words(Reader& reader, std::size_t offset, std::string_view words,
                std::string_view after = {});

// What a fault names of a number token: a clock without its colon, as 930, cut in two.
FaultNumber number_of(const Reader& reader, const Token& token);

// Whether token, a number, is a clock written without its colon: 930, 0630, 9.30 or 17,00.
bool is_clock_digits(const Token& token);

// Reads the label, if any, at the token at hand: the words before the first term.
bool read_label(Reader& reader);

// The first tag in text, a comment, or empty.
std::string_view first_tag(std::string_view text);

#endif  // SHIFTSUM_SHIFTSHEET_READER_H_
