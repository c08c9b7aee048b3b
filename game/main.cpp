// vntplay: the game program. Sets up the table with 100 chips, draws the
// table screen, runs the betting loop and ends with the closing notice.
#include <memory>

#include "display/surface.h"
#include "game/betting.h"
#include "game/game.h"
#include "game/screens.h"
#include "game/tablepage.h"
#include "platform/options.h"
#include "platform/program.h"
#include "table/table.h"

int main(int argc, char** argv) {
    // --help, --version and a wrong command line end here; the options
    // themselves are kept for the host (commandLineOptions()).
    if (const int status = vnt::platform::handleCommandLine("vntplay", argc, argv); status >= 0)
        return status;
    return vnt::platform::programMain("vntplay", [](vnt::platform::Host& host) {
        // The state is large (two pages); it lives on the heap for the run.
        auto game = std::make_unique<vnt::GameProgram>();
        vnt::GameProgram& g = *game;
        vnt::attachHost(g.display, host);
        vnt::openTable(g);

        vnt::runBettingLoop(g);
        vnt::showClosingNotice(g);
    });
}
