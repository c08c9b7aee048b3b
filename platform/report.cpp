// Reports on standard error.
#include "platform/report.h"

#include <cstdio>

namespace vnt::platform {

// Control bytes of a message (a script line, a file name) are shown as
// \xNN, so that a report never sends raw control codes to the terminal.
std::string printableText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void report(std::string_view line) {
    const std::string text = printableText(line) + '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace vnt::platform
