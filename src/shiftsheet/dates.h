#ifndef SHIFTSUM_SHIFTSHEET_DATES_H_
#define SHIFTSUM_SHIFTSHEET_DATES_H_

#include <string>
#include <string_view>

#include "shiftsheet/options.h"

// Into key, the group under by (day, week or month) of the one date in label: 2026-12-07,
// 2026-W50 or 2026-12; false, why in problem, where label holds none, two, or one that is no
// date or could be read two ways.
bool date_key(Key by, std::string_view label, std::string& key, std::string& problem);

#endif  // SHIFTSUM_SHIFTSHEET_DATES_H_
