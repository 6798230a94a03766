#ifndef SHIFTSUM_SHIFTSHEET_DATES_H_
#define SHIFTSUM_SHIFTSHEET_DATES_H_

#include <string>
#include <string_view>

#include "shiftsheet/fault.h"
#include "shiftsheet/options.h"

// Into key, the day, ISO week or month of label's one date, under by; false, the fault.
bool date_key(Key by, std::string_view label, std::string& key, Fault& fault);

#endif  // SHIFTSUM_SHIFTSHEET_DATES_H_
