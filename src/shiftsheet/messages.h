#ifndef SHIFTSUM_SHIFTSHEET_MESSAGES_H_
#define SHIFTSUM_SHIFTSHEET_MESSAGES_H_

#include <string>

#include "shiftsheet/fault.h"

// What fault says, in words: what is wrong, and what to write for each reading.
std::string describe(const Fault& fault);

#endif  // SHIFTSUM_SHIFTSHEET_MESSAGES_H_
