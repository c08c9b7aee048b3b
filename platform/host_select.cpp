// Picks the host from the environment: VANTOREL_HOST=headless selects the
// headless host, anything else the build's own: the window host natively,
// the web host in the page.
#include <cstdlib>
#include <string_view>

#include "platform/host.h"
#include "platform/options.h"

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

// The command line's word (a child's, its parent's): the intro unless
// --no-intro was given.
bool Host::introWanted() { return commandLineOptions().intro.value_or(true); }

}  // namespace vnt::platform
