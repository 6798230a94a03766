#include "shiftsheet/table.h"

#include "shiftsheet/sheet.h"

bool is_table_header(std::string_view line)
{
  (void)line;
  return false;
}

bool next_row(Sheet& sheet, Entry& entry, Faults& faults)
{
  (void)entry;
  while (next_text(sheet, faults)) {
  }
  return false;
}
