#ifndef SHIFTSUM_SHIFTSHEET_DATES_H_
#define SHIFTSUM_SHIFTSHEET_DATES_H_

#include <string>
#include <string_view>

#include "shiftsheet/options.h"

// Into key, the day, ISO week or month of label's one date, under by; false, why in problem.
bool date_key(Key by, std::string_view label, std::string& key, std::string& problem);

#endif  // SHIFTSUM_SHIFTSHEET_DATES_H_
