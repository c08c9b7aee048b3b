// Picks the host from the environment: VANTOREL_HOST=headless selects the
// headless host, anything else the build's own: the window host natively,
// the web host in the page.
#include <cstdlib>
#include <string_view>

#include "platform/host.h"

namespace vnt::platform {

std::unique_ptr<Host> makeHost(const std::string& programName) {
    const char* choice = std::getenv("VANTOREL_HOST");
    if (choice != nullptr && std::string_view(choice) == "headless")
        return makeHeadlessHost(programName);
#if defined(__EMSCRIPTEN__)
    return makeWebHost(programName);
#else
    return makeWindowHost(programName);
#endif
}

}  // namespace vnt::platform
