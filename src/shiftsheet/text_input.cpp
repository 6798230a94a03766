#include "shiftsheet/text_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "shiftsheet/utf8.h"

namespace {

// UTF-16 writes a code point past 0xFFFF as a high surrogate, then a low one, each holding ten
// of its bits. Half a pair without its other half becomes U+FFFD.
constexpr std::uint32_t kHighSurrogate = 0xD800;
constexpr std::uint32_t kLowSurrogate = 0xDC00;
constexpr std::uint32_t kLastSurrogate = 0xDFFF;
constexpr std::uint32_t kFirstPaired = 0x10000;
constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr unsigned kBitsPerSurrogate = 10;

// Appends up to a chunk more bytes of the file to bytes.
void read_chunk(TextInput& input, std::string& bytes)
{
  // Big enough that a read costs little per byte, small enough to stay in a cache.
  constexpr std::size_t kChunk = 65536;
  std::size_t old = bytes.size();
  bytes.resize(old + kChunk);
  std::size_t got = std::fread(&bytes[old], 1, kChunk, input.file);
  bytes.resize(old + got);
  std::string_view read = std::string_view(bytes).substr(old);
  input.has_nul = input.has_nul || read.find('\0') != std::string_view::npos;
  input.has_cr = input.has_cr || read.find('\r') != std::string_view::npos;
  input.at_end = got < kChunk;
  // The C library need not set errno, so the failure is kept apart from it.
  if (input.at_end && std::ferror(input.file) != 0) {
    input.failed = true;
    input.error = errno;
  }
}

// The UTF-16 unit at raw[at], in the file's byte order.
std::uint32_t unit_at(const TextInput& input, std::size_t at)
{
  constexpr unsigned kBitsPerByte = 8;
  std::uint32_t first = static_cast<unsigned char>(input.raw[at]);
  std::uint32_t second = static_cast<unsigned char>(input.raw[at + 1]);
  if (input.encoding == Encoding::kUtf16Le)
    return first | second << kBitsPerByte;
  return first << kBitsPerByte | second;
}

// Turns the whole characters of raw into UTF-8 at the end of text; at the end of the file, what
// is left of a character becomes U+FFFD.
void decode_utf16(TextInput& input)
{
  std::size_t at = 0;
  for (std::size_t size = 2; at + 2 <= input.raw.size(); at += size) {
    std::uint32_t c = unit_at(input, at);
    bool high = c >= kHighSurrogate && c < kLowSurrogate;
    if (high && at + 4 > input.raw.size())
      break;  // the second half is still to be read
    std::uint32_t low = high ? unit_at(input, at + 2) : 0;
    size = high && low >= kLowSurrogate && low <= kLastSurrogate ? 4 : 2;
    if (size == 4)
      c = kFirstPaired + ((c - kHighSurrogate) << kBitsPerSurrogate) + (low - kLowSurrogate);
    else if (c >= kHighSurrogate && c <= kLastSurrogate)
      c = kReplacement;
    append_utf8(c, input.text);
  }
  input.raw.erase(0, at);
  if (input.at_end && !input.raw.empty()) {
    append_utf8(kReplacement, input.text);
    input.raw.clear();
  }
}

// Reads more of the file onto the end of text; at the start, the encoding is the byte-order
// mark's, where there is one.
void fill(TextInput& input)
{
  if (input.encoding != Encoding::kBytes) {
    read_chunk(input, input.raw);
    decode_utf16(input);
    return;
  }
  read_chunk(input, input.text);
  bool first = !input.started;
  input.started = true;
  std::string_view mark = std::string_view(input.text).substr(0, 2);
  if (!first || (mark != "\xFF\xFE" && mark != "\xFE\xFF"))
    return;
  input.encoding = mark == "\xFF\xFE" ? Encoding::kUtf16Le : Encoding::kUtf16Be;
  input.raw.assign(input.text, 2);
  input.text.clear();
  decode_utf16(input);
}

// Whether the text not yet cut into lines holds a NUL byte. Such a file is no text, whose
// line may have no end (as /dev/zero's has none): it is cut there, with all that was read.
bool holds_nul_byte(const TextInput& input)
{
  if (!input.has_nul || input.encoding != Encoding::kBytes)
    return false;
  return std::string_view(input.text).substr(input.next).find('\0') != std::string_view::npos;
}

// Cuts the line of text from begin to end into line, without a byte-order mark at its start:
// files joined by cat keep theirs, and it is nothing at the start of any line.
void take_line(std::string_view text, std::size_t begin, std::size_t end, std::string_view& line)
{
  line = text.substr(begin, end - begin);
  if (line.substr(0, 3) == "\xEF\xBB\xBF")
    line.remove_prefix(3);
}

}  // namespace

bool cut_line(TextInput& input, std::string_view& line)
{
  std::size_t at = input.next;  // the text before it holds no line end
  for (;;) {
    const std::string& text = input.text;
    if (input.skip_lf && input.next < text.size()) {
      input.skip_lf = false;
      if (text[input.next] == '\n')
        at = ++input.next;
    }
    // The first LF, then a CR before it where the file holds any: quick searches.
    std::size_t lf = std::min(std::string_view(text).find('\n', at), text.size());
    at = !input.has_cr
             ? lf
             : std::min(std::string_view(text).substr(at, lf - at).find('\r'), lf - at) + at;
    if (at < text.size()) {
      take_line(text, input.next, at, line);
      input.skip_lf = text[at] == '\r';
      input.next = at + 1;
      return true;
    }
    if (input.at_end || holds_nul_byte(input)) {
      if (input.next == text.size())
        return false;
      take_line(text, input.next, text.size(), line);
      input.next = text.size();
      return true;
    }
    // Keep only what is not yet cut into lines, and read more after it.
    input.text.erase(0, input.next);
    at -= input.next;
    input.next = 0;
    fill(input);
  }
}
