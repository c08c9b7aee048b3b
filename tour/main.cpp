// vnttour: the guided tour, started by the game from its menu. The game
// tells it how it is being played in the hand-over (the value
// platform::kInputModeValue: kInputModeKeyboard or kInputModePointer);
// without it the tour shows the pointer pages. Nothing else passes between
// the two programs but the screen.
#include <memory>

#include "display/display.h"
#include "platform/options.h"
#include "platform/program.h"
#include "tour/tour.h"

int main(int argc, char** argv) {
    // --help, --version and a wrong command line end here; the options
    // themselves are kept for the host (commandLineOptions()).
    if (const int status = vnt::platform::handleCommandLine("vnttour", argc, argv); status >= 0)
        return status;
    return vnt::platform::programMain("vnttour", [](vnt::platform::Host& host) {
        // Two pages make the record large; it lives on the heap for the run.
        auto tour = std::make_unique<vnt::TourProgram>();
        tour->inputMode =
            vnt::tourInputModeFrom(host.givenValue(vnt::platform::kInputModeValue).c_str());
        vnt::attachHost(tour->display, host);
        vnt::runTourProgram(*tour);
    });
}
