#include "shiftsheet/dates.h"
#include "shiftsheet/messages.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// ISO weeks belong to the year of their Thursday, so the first and last days of a year may
// fall in the next or the last.
TEST(Dates, ReadsDatesIntoKeys)
{
  const struct {
    Key by;
    const char* label;
    const char* key;  // or the problem
  } cases[] = {
      {Key::kWeek, "2026-12-07", "2026-W50"},
      {Key::kWeek, "2026-12-31", "2026-W53"},
      {Key::kWeek, "2027-01-01", "2026-W53"},
      {Key::kWeek, "2027-01-04", "2027-W01"},
      {Key::kWeek, "2024-12-30", "2025-W01"},
      {Key::kWeek, "2021-01-03", "2020-W53"},
      {Key::kWeek, "2008-12-29", "2009-W01"},
      {Key::kWeek, "0001-01-01", "0001-W01"},
      {Key::kWeek, "31.12.9999", "9999-W52"},
      {Key::kDay, "Mon 7.1.2027 x", "2027-01-07"},
      {Key::kDay, "2024-02-29", "2024-02-29"},
      {Key::kDay, "2000-02-29", "2000-02-29"},
      {Key::kDay, "2100-02-29", "'2100-02-29' is not a date"},
      {Key::kMonth, "29.02.2023", "'29.02.2023' is not a date"},
      {Key::kDay, "0000-01-01", "'0000-01-01' is not a date"},
      {Key::kDay, "13/07/2026", "'13/07/2026' could be month or day first; write 2026-07-13"},
      {Key::kDay, "07/07/2026", "'07/07/2026' could be month or day first; write 2026-07-07"},
      {Key::kDay, "13/13/2026", "'13/13/2026' is not a date"},
      {Key::kMonth, "2026-12-7 12.2026 2026-12",
       "no date in the entry's label; write one as 2026-12-07 or 07.12.2026"},
  };
  for (const auto& c : cases) {
    std::string key;
    Fault fault;
    bool found = date_key(c.by, c.label, key, fault);
    EXPECT_EQ(found ? key : describe(fault), c.key) << c.label;
  }
}

}  // namespace
