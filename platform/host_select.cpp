// Picks the host from the environment: VANTOREL_HOST=headless selects the
// headless host, anything else the window host (natively loaded from its
// module, platform/window_loader.h; the web host in the page).
#include <cstdlib>
#include <string_view>

#include "platform/host.h"
#ifndef __EMSCRIPTEN__
#include "platform/window_loader.h"
#endif

namespace vnt::platform {

std::unique_ptr<Host> makeHost(const std::string& programName) {
    const char* choice = std::getenv("VANTOREL_HOST");
    if (choice != nullptr && std::string_view(choice) == "headless")
        return makeHeadlessHost(programName);
#ifdef __EMSCRIPTEN__
    return makeWindowHost(programName);
#else
    return openWindowHost(programName);
#endif
}

}  // namespace vnt::platform
