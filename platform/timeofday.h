// The time of day as VANTOREL_CLOCK gives it.
#pragma once

#include <string>

namespace vnt::platform {

// The clock starts again at midnight, after this many seconds.
constexpr double kSecondsPerDay = 86400.0;

// VANTOREL_CLOCK's HH:MM:SS.hh (the hundredths may be left out) as seconds
// since midnight; anything else stops the program with a report
// (ProgramError).
double parseTimeOfDay(const std::string& text);

}  // namespace vnt::platform
