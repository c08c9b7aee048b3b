// Feeds arbitrary text to the settings reader: it must give settings in
// range or the defaults with a fault, never crash; and what it gives must
// read back the same once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/window/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vnt::platform;
    std::string fault;
    const Settings s = parseSettings(std::string(reinterpret_cast<const char*>(data), size), fault);
    if (!fault.empty() && !(s == Settings{})) std::abort();
    if (s.scale < 0 || s.scale > kMaxOptionScale || s.windowWidth < 0 ||
        s.windowWidth > kMaxWindowSide || s.windowHeight < 0 || s.windowHeight > kMaxWindowSide ||
        (s.windowWidth == 0) != (s.windowHeight == 0))
        std::abort();
    std::string again;
    if (!(parseSettings(settingsText(s), again) == s) || !again.empty()) std::abort();
    return 0;
}
