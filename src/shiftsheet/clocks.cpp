#include "shiftsheet/clocks.h"

#include "shiftsheet/sheet.h"

Input clock_input(std::string_view line)
{
  (void)line;
  return Input::kText;
}

bool next_clock(Sheet& sheet, Entry& entry, Faults& faults)
{
  (void)entry;
  while (next_text(sheet, faults)) {
  }
  return false;
}
