// Feeds arbitrary text to the script parser: it must accept or report a
// bad line, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/headless/script.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        vnt::platform::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                   "fuzz.txt");
    } catch (const vnt::platform::ProgramError&) {
    }
    return 0;
}
