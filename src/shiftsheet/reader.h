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

// The shortest break that a bare number is sure to be in minutes: "break 30" is 30 minutes, as
// no break is hours long, where "break 5" could be either.
constexpr std::int64_t kTenMinutes = 10;

// Where a term is read: what stands before it says how a dash after a clock reads.
enum class Place {
  kFirst,   // an entry's first term: "9:00-17:00" and "9:00 - 17:00" are intervals
  kBeside,  // beside an interval, with blanks or a comma between: another interval
  kPlus,    // after +: "9:00-12:00" is an interval, "9:00 - 12:00" could be either
  kMinus,   // after -: a clock is subtracted, and a dash after it is a minus
  kTotal,   // after =: the line's own sum of the terms before it, checked and never counted
};

// The intervals side by side so far, none of which overlaps another: in ascending order, as
// most lines write them, or else kept ordered by start, so that each new one is checked in
// one look-up and not against every one before it.
struct Beside {
  bool ascending = true;
  std::int64_t end = 0;  // where the last ends, while they ascend
  std::optional<std::map<std::int64_t, std::int64_t>> spans;  // start to end, once they do not
};

// The parser's state as it reads a line, shared by the reading of terms and of labels.
struct Reader {
  std::string_view text;  // the line without its comment
  bool overnight = false;
  bool open_clock = false;    // the term just read is a clock without minutes, as "50:"
  std::array<Token, 4> ring;  // the token at hand, then the two after it, and a spare
  std::size_t head = 0;
  SheetLine* line = nullptr;
  Fault* fault = nullptr;
  std::string_view note;  // a plain note that text stops right before, where there is one
  bool tagged = false;    // an @ or a # is in it, which may begin a tag
  bool noted = false;     // the terms ended right before it, and it was taken
};

// What a word tells of the time that words may hold. A word names a unit, a range, or starts
// one only whole; it hints at a time, takes time off or names a part of an hour at the start
// of a word too, as in "Mittagspause" or "Stunden".
enum WordRole : std::uint16_t {
  kHours = 1,  // makes the number before it hours
  kMinutes = 2,
  kRange = 4,   // joins two times, as "10 till 12"
  kTimes = 8,   // "2 x 3h"
  kHint = 16,   // says that a time is meant
  kBreak = 32,  // takes a time off
  kHalf = 64,   // half an hour, where no number is given
  kQuarter = 128,
  kCased = 256,   // counts only as written: "X" is more often a name
  kPause = 512,   // names a break, which a length after it or before it takes off its entry
  kFrom = 1024,   // may stand before the start of a range, as "de" in "de 9h à 12h"
  kDeny = 2048,   // says that no break was taken, as "keine" in "keine Pause"
  kEvery = 4096,  // speaks of several entries, as "every" in "lunch 30 min every day"
};

// The ring's size is a power of two, so that an index wraps with a mask.
constexpr std::size_t kRingMask = 3;

// peek and slice, which the parser calls for nearly every token, are defined here: builds that
// optimize no call across files, as the WebAssembly one, then make no call for them.

// The token ahead of the one at hand, 0 being that one.
inline const Token& peek(const Reader& reader, std::size_t ahead)
{
  return reader.ring[(reader.head + ahead) & kRingMask];
}

// Moves on to the next token; the one that was at hand stays valid until the next move.
void advance(Reader& reader);

// The line's text from begin to end.
inline std::string_view slice(const Reader& reader, std::size_t begin, std::size_t end)
{
  return reader.text.substr(begin, end - begin);
}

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

// The same for a fault that names the times from and to; false.
bool fail_times(Reader& reader, FaultKind kind, std::size_t offset, std::size_t end,
                std::int64_t from, std::int64_t to);

// Whether token may stand at an end of an interval written with a dash or a range word; where
// it may, its minutes are its time of day and its hour the hour of its clock.
bool is_interval_end(const Token& token);

// Whether token is an hour of the day with no mark, 0 to 24, as the ends of 8-15 are.
bool is_bare_hour(const Token& token);

// Whether token, a number, could be a day and a month, as 07.12, or a year, as 2026.
bool may_be_date(const Token& token);

// Whether token is a dash or an en dash.
bool is_dash(const Token& token);

// Whether the tokens at hand begin an interval: in parentheses, or two ends with a dash or a
// range word between them, as 9:00-17:00, 9h30-14h, 7.30 - 16.00, 0700-1930 or 8-15; not
// 07.12-13.12 or 2025-2026, which could be dates.
bool begins_interval(const Reader& reader);

// Moves on by moves tokens.
void advance_by(Reader& reader, int moves);

// The line's text from begin to end, without the blanks at its end.
std::string_view trimmed(const Reader& reader, std::size_t begin, std::size_t end);

// Whether the kinds of the tokens at hand may begin an interval: a look that tells most terms,
// which begin none, before begins_interval.
bool may_begin_interval(const Reader& reader);

// Whether bare hours at hand after label are hours: false, with the fault, where its last word
// names no day, no part of one and no date, as in "Zimmer 12-18", whose numbers could be rooms'.
bool check_bare_range(Reader& reader, std::string_view label);

// Reads "(start,end)", the token at hand being its "(", into term.
bool read_paren_interval(Reader& reader, SheetTerm& term);

// The fault of a clock or a duration before a dash and hours, "22h-6h" or "9:00-17": a range
// of hours, or a subtraction; true where there is none, or where interval, the tokens at hand
// begin an interval.
bool check_hour_range(Reader& reader, Place place, bool interval);

// Reads the interval at hand, "start-end" or "start to end", into term.
bool read_dash_interval(Reader& reader, Place place, SheetTerm& term);

// After -, the fault of an interval written as one, which could be subtracted whole or clock by
// clock; true where the tokens at hand are no such interval. interval says they begin one.
bool check_minus_interval(Reader& reader, bool interval);

// Whether text, a word, joins two intervals as a comma does, as "/", "and" or "et".
bool is_joint(std::string_view text);

// Whether the interval just read, the last of the line's terms, overlaps none that it stands
// beside; false, with the fault, where it does.
bool check_overlap(Reader& reader, Beside& beside);

// Whether token, a number, is a clock written without its colon: 930, 0630, 9.30 or 17,00.
bool is_clock_digits(const Token& token);

// What a fault names of a number token: a clock without its colon, as 930, cut in two.
FaultNumber number_of(const Reader& reader, const Token& token);

// The fault of a number with no unit, after the term other where there is one; false.
bool fail_number(Reader& reader, FaultKind kind, std::size_t offset, const Token& token,
                 std::string_view other = {});

// The fault of token, which no term may be; false.
bool fail_token(Reader& reader, const Token& token);

// The unit that the letters at text[at] name: 'h' for hours, 'm' for minutes, or 0.
char unit_at(std::string_view text, std::size_t at);

// Whether word, after a number, makes it a time or a range, as "7 hours", "10 till", "2 x";
// with range, whether it joins two clocks, as "9:00 to 17:00".
bool is_time_word(std::string_view word, bool range);

// Whether word may stand before the start of a range of clocks, as "from" or "de".
bool is_start_word(std::string_view word);

// The unit that word names, with a '.' after it or none, as "hrs" or "Std.": 'h', 'm' or 0.
char unit_word(std::string_view word);

// What words that are no term say: a note (fault kNone, no minutes), a break of minutes (kNone),
// a break that cannot be taken as written (its fault), or neither (kWords).
struct Said {
  FaultKind fault = FaultKind::kNone;
  std::int64_t minutes = 0;
};

// Reads text, words after a line's terms or alone on a line, as a note or a break.
Said read_said(std::string_view text, bool alone);

// The unit of the duration in words at hand, as "min" of "45 min" or "hr" of "1hr"; or empty.
std::string_view duration_unit(const Reader& reader);

// Whether the token at hand is a word before the start of a range, as "de" in "de 9h à 12h".
bool at_start_word(const Reader& reader);

// Takes what words said at offset into the line: a note's tag, a break as a term that is taken
// off, or a fault; false for a fault.
bool take_said(Reader& reader, const Said& said, std::size_t offset);

// Reads the label, if any, at the token at hand: the words before the first term.
bool read_label(Reader& reader);

// Whether text[at] begins word, in any case.
bool begins_with(std::string_view text, std::size_t at, std::string_view word);

// The roles of word in the table of time words, whole and as the start of a word.
std::uint16_t word_roles(std::string_view word);

// Whether word, not empty, may have roles: false for most words, at one look at two bytes.
bool may_tell(std::string_view word);

// Whether text, the words of a label, name a break, as "lunch".
bool names_break(std::string_view text);

// Whether the words of a line, from its label on, may be all that it holds: a note or a break.
bool may_be_alone(const Reader& reader, bool duration, bool pause);

// Takes a line of words alone: a note is no entry, and a break goes on with the entry above.
bool take_alone(Reader& reader, const Said& said, std::size_t begin);

// Whether the line at hand, which begins with a number or a dash, is a break of its own that no
// label reads, as "30 min lunch" or "-- half hour lunch --"; said is what it says.
bool is_break_alone(const Reader& reader, Said& said);

// The fault of what follows the term before, which no operator parts from it.
bool fail_after(Reader& reader, std::string_view before, bool interval);

// Reads the words after a line's terms, a comma before them or none, where they are a note or
// a break; said tells that they were, and end the line.
bool read_words_after(Reader& reader, bool& said);

// The plain note that ends code, not blank, with the blanks before it: words after a digit that
// tell of no time nor break, as "Acme website"; or empty. Tagged tells that an @ is in it.
std::string_view plain_note(std::string_view code, bool& tagged);

// Takes the plain note that the terms ended right before.
bool take_note(Reader& reader);

// Whether text[at] begins a tag at a word's start: an @, or a # right before a letter.
bool begins_tag(std::string_view text, std::size_t at);

// Where the comment of text begins: at the first # that begins no tag, as "# " or "#1".
std::size_t comment_at(std::string_view text);

// The first tag in text, a comment, that begins with @; or empty.
std::string_view first_tag(std::string_view text);

// The first tag in note, words after the terms, where # before a letter begins one too.
std::string_view note_tag(std::string_view note);

#endif  // SHIFTSUM_SHIFTSHEET_READER_H_
