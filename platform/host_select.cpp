// Picks the host from the environment: VANTOREL_HOST=headless selects the
// headless host, anything else the build's own: the window host natively,
// the web host in the page; --record (or a parent that records) puts the
// recorder over it.
#include <cstdlib>
#include <string_view>

#include "platform/host.h"
#include "platform/options.h"
#include "platform/recorder.h"
#include "platform/replayer.h"

namespace vnt::platform {

// --replay (or a parent that replays) plays a recording in the window;
// --record (or a parent that records) puts the recorder over the host.
std::unique_ptr<Host> makeHost(const std::string& programName) {
    if (std::unique_ptr<Host> replaying = replayingHost(programName)) return replaying;
    const char* choice = std::getenv("VANTOREL_HOST");
    if (choice != nullptr && std::string_view(choice) == "headless")
        return recordingHost(makeHeadlessHost(programName), programName);
    return recordingHost(makeScreenHost(programName), programName);
}

std::unique_ptr<Host> makeScreenHost(const std::string& programName) {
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
