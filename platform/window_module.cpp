// The entry of the window module: the program that loaded it asks here for
// its window host (platform/window_loader.h).
#include "platform/window_loader.h"

extern "C" __attribute__((visibility("default"))) void vntOpenWindowHost(
    const std::string& programName, std::unique_ptr<vnt::platform::Host>& host) {
    host = vnt::platform::makeWindowHost(programName);
}

// The declaration matches the type the loader calls it by.
static_assert(std::is_same_v<decltype(&vntOpenWindowHost), vnt::platform::WindowModuleEntry>);
