#include "shiftsheet/print.h"

#include <cerrno>
#include <cstring>

#include "shiftsheet/utf8.h"

namespace {

// The lines held in memory go to the spill file once they are this many bytes.
constexpr std::size_t kSpillAt = 65536;

// Each kind of row: its name in CSV and JSON, and its title in text. Each column: the names
// of its minutes and of its time.
struct KindName {
  std::string_view name, title;
};
constexpr std::array<KindName, 6> kKinds = {{{"entry", ""},
                                             {"group", ""},
                                             {"total", "Total time: "},
                                             {"target_each", "Target each: "},
                                             {"target", "Target: "},
                                             {"balance", "Balance: "}}};
constexpr std::array<std::array<std::string_view, 2>, kColumns> kColumnNames = {
    {{"minutes", "time"},
     {"exact_minutes", "exact_time"},
     {"balance_minutes", "balance"},
     {"carried_minutes", "carried"}}};

const KindName& kind(const Row& row)
{
  return kKinds[static_cast<std::size_t>(row.kind)];
}

bool is_line(const Row& row)
{
  return row.kind == RowKind::kEntry || row.kind == RowKind::kGroup;
}

// Minutes in hundredths of an hour, rounded half away from zero, reckoned in integers.
std::int64_t hundredths(std::int64_t minutes)
{
  constexpr std::int64_t kPerHour = 60;
  constexpr std::int64_t kHundred = 100;
  std::int64_t rounded = ((minutes < 0 ? -minutes : minutes) * kHundred + kPerHour / 2) / kPerHour;
  return minutes < 0 ? -rounded : rounded;
}

// Appends figure as a time: "-1:30", or "-1.50" in decimal hours.
std::string& append_time(std::string& out, const Figure& figure, bool decimal)
{
  std::int64_t after = figure.before + figure.minutes;
  append_figure(out, decimal ? hundredths(after) - hundredths(figure.before) : figure.minutes,
                decimal);
  return out;
}

// Appends text as a JSON string; a byte that is no UTF-8 is the Latin-1 character of its value.
void append_json_string(std::string& out, std::string_view text)
{
  constexpr std::uint32_t kSurrogates = 0xD800;
  constexpr std::uint32_t kSurrogatesEnd = 0xE000;
  constexpr std::uint32_t kLast = 0x10FFFF;
  constexpr std::array<std::uint32_t, 5> kFirst = {0, 0, 0x80, 0x800, 0x10000};
  out += '"';
  for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
    length = utf8_length(text.substr(at));
    std::uint32_t c = length > 1 ? code_point(text.substr(at), length) : 0;
    // No overlong form, surrogate or code point past U+10FFFF is UTF-8 to a reader of JSON.
    if (length > 1 && c >= kFirst[length] && c <= kLast &&
        (c < kSurrogates || c >= kSurrogatesEnd)) {
      out.append(text.substr(at, length));
      continue;
    }
    length = 1;
    c = static_cast<unsigned char>(text[at]);
    std::array<char, sizeof "\\u001F"> escaped{};
    std::snprintf(escaped.data(), escaped.size(), c < ' ' ? "\\u%04X" : "\\%c", c);
    if (c < ' ' || c == '"' || c == '\\')
      out += escaped.data();
    else
      append_utf8(c, out);
  }
  out += '"';
}

// Appends text as escape() shows it; printable ASCII, as most names are, as it is, quickly.
std::string& append_shown(std::string& out, std::string_view text)
{
  for (char c : text) {
    if (c != '\t' && (c < ' ' || c > '~'))
      return out.append(escape(text));
  }
  return out.append(text);
}

// Appends row as a line of text: a line's name, escaped as every text from a file is shown,
// and its time; or a title, a time and the exact one where rounding changed it. CSV and JSON
// give the exact time all the same, so that their columns stay.
void append_text(std::string& out, const Row& row, bool decimal)
{
  const Figure& exact = row.figures[kExactColumn];
  if (is_line(row))
    append_shown(out, row.name) += ' ';
  out.append(kind(row).title);
  append_time(out, row.figures[kTimeColumn], decimal);
  if (row.figures[kBalanceColumn].given) {
    append_time(out.append(" balance "), row.figures[kBalanceColumn], decimal);
    append_time(out.append(" carried "), row.figures[kCarriedColumn], decimal);
  }
  if (exact.given && !is_line(row) && exact.minutes != row.figures[kTimeColumn].minutes)
    append_time(out.append(" (exact "), exact, decimal).append(")");
  out += '\n';
}

void append_csv(std::string& out, const Row& row, bool decimal)
{
  out.append(kind(row).name).append(",");
  // The name is quoted where it must be, as RFC 4180 has it.
  if (row.name.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(row.name);
  } else {
    out += '"';
    for (char c : row.name)
      out.append(c == '"' ? 2 : 1, c);
    out += '"';
  }
  for (const Figure& figure : row.figures) {
    if (!figure.given) {
      out.append(",,");
      continue;
    }
    append_integer(out.append(","), figure.minutes);
    append_time(out.append(","), figure, decimal);
  }
  out += '\n';
}

// Appends row as a JSON object; one that ends the report is named by its kind.
void append_json(std::string& out, const Row& row, bool decimal)
{
  if (!is_line(row))
    out.append(",\n\"").append(kind(row).name).append("\":");
  out.append(R"({"kind":")").append(kind(row).name).append("\"");
  if (!row.name.empty())
    append_json_string(out.append(",\"name\":"), row.name);
  for (std::size_t column = 0; column < kColumns; ++column) {
    const Figure& figure = row.figures[column];
    const std::array<std::string_view, 2>& names = kColumnNames[column];
    if (!figure.given)
      continue;
    append_integer(out.append(",\"").append(names[0]).append("\":"), figure.minutes);
    append_time(out.append(",\"").append(names[1]).append("\":\""), figure, decimal) += '"';
  }
  out += '}';
}

// Each format: its head, what goes before the first line and each other, after the lines and at
// the end, and its row printer. Every CSV record has every column, empty where it has no figure.
struct Frame {
  std::string_view head, first, between, after, end;
  void (*append_row)(std::string& out, const Row& row, bool decimal);
};
constexpr std::array<Frame, 3> kFrames = {
    {{"", "", "", "", "", append_text},
     {"kind,name,minutes,time,exact_minutes,exact_time,balance_minutes,balance,carried_minutes,"
      "carried\n",
      "", "", "", "", append_csv},
     {"{\"lines\":[", "\n", ",\n", "\n]", "\n}\n", append_json}}};

// A temporary file for the spill. WASI gives a module no such file, only the folders it is
// handed, so there the lines stay in memory, as where a file cannot be made.
std::FILE* open_spill()
{
#ifdef __wasi__
  return nullptr;
#else
  return std::tmpfile();
#endif
}

}  // namespace

void print_line(Printer& printer, const Row& row, Faults& faults)
{
  const Frame& frame = kFrames[static_cast<std::size_t>(printer.format)];
  // Nothing is held or spilled before the first line.
  bool first = printer.held.empty() && printer.spill == nullptr;
  frame.append_row(printer.held.append(first ? frame.first : frame.between), row, printer.decimal);
  if (!printer.spills || printer.held.size() < kSpillAt)
    return;
  // The spill file is tried once; where none can be made, the lines stay in memory.
  if (!printer.spill_tried)
    printer.spill = open_spill();
  printer.spill_tried = true;
  if (printer.spill == nullptr)
    return;
  const std::string& held = printer.held;
  if (std::fwrite(held.data(), 1, held.size(), printer.spill) != held.size())
    name_run_fault(faults, FaultKind::kSpillWrite, {}, std::strerror(errno));
  printer.held.clear();
}

bool print_report(Printer& printer, const std::vector<Row>& rows, Faults& faults)
{
  const Frame& frame = kFrames[static_cast<std::size_t>(printer.format)];
  std::string end(frame.after);
  for (const Row& row : rows) {
    if (is_line(row))
      print_line(printer, row, faults);
    else
      frame.append_row(end, row, printer.decimal);
  }
  std::fwrite(frame.head.data(), 1, frame.head.size(), stdout);
  if (printer.spill != nullptr) {
    std::rewind(printer.spill);
    std::array<char, kSpillAt> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), printer.spill)) > 0)
      std::fwrite(buffer.data(), 1, got, stdout);
    bool read = std::ferror(printer.spill) == 0;
    std::fclose(printer.spill);
    printer.spill = nullptr;
    if (!read) {
      name_run_fault(faults, FaultKind::kSpillRead, {}, {});
      return false;
    }
  }
  std::fwrite(printer.held.data(), 1, printer.held.size(), stdout);
  end.append(frame.end);
  std::fwrite(end.data(), 1, end.size(), stdout);
  return true;
}
