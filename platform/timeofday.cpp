// Parsing the time of day.
#include "platform/timeofday.h"

#include <cctype>

#include "platform/errors.h"

namespace vnt::platform {

// HH:MM:SS.hh (the hundredths may be left out) as seconds since midnight.
double parseTimeOfDay(const std::string& text) {
    auto twoDigits = [&text](size_t at) {
        // The cast matters: isdigit is undefined for a negative char.
        const bool ok = std::isdigit(static_cast<unsigned char>(text[at])) &&
                        std::isdigit(static_cast<unsigned char>(text[at + 1]));
        return ok ? (text[at] - '0') * 10 + (text[at + 1] - '0') : -1;
    };
    // The size is tested first, which keeps the fixed positions here and in twoDigits inside the
    // text.
    const bool shapeOk = (text.size() == 8 || (text.size() == 11 && text[8] == '.')) &&
                         text[2] == ':' && text[5] == ':';
    const int h = shapeOk ? twoDigits(0) : -1;
    const int m = shapeOk ? twoDigits(3) : -1;
    const int s = shapeOk ? twoDigits(6) : -1;
    const int hundredths = shapeOk && text.size() == 11 ? twoDigits(9) : 0;
    // A wrong shape arrives here as h = -1. "24:00:00" and a 60th second are refused.
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || hundredths < 0)
        throw ProgramError{"VANTOREL_CLOCK", "\"" + text + "\" is not a time of day HH:MM:SS.hh"};
    // "01:02:03.50" gives 3600 + 120 + 3 + 0.5 = 3723.5.
    return h * 3600.0 + m * 60.0 + s + hundredths / 100.0;
}

}  // namespace vnt::platform
