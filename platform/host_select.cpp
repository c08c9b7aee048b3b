// Picks the host from the environment: VANTOREL_HOST=headless selects the
// headless host, anything else the window host.
#include <cstdlib>
#include <string_view>

#include "platform/host.h"

namespace vnt::platform {

std::unique_ptr<Host> makeHost(const std::string& programName) {
    const char* choice = std::getenv("VANTOREL_HOST");
    if (choice != nullptr && std::string_view(choice) == "headless")
        return makeHeadlessHost(programName);
    return makeWindowHost(programName);
}

}  // namespace vnt::platform
