// vntstart: the program the player starts. It plays the title and the
// caution notice, runs the game and ends when the game has ended.
#include <memory>

#include "display/display.h"
#include "launcher/launcher.h"
#include "platform/options.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    // --help, --version and a wrong command line end here; the options
    // themselves are kept for the host (commandLineOptions()).
    if (const int status = vnt::platform::handleCommandLine("vntstart", argc, argv); status >= 0)
        return status;
    return vnt::platform::programMain("vntstart", [](vnt::platform::Host& host) {
        // Two pages make the record large; it lives on the heap for the run.
        auto launcher = std::make_unique<vnt::LauncherProgram>();
        vnt::attachHost(launcher->display, host);
        vnt::runLauncher(*launcher);
    });
}
