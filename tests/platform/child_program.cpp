// A child program for the hand-over tests: it tells the trace what it was
// handed, echoes the keys it reads, and on 'q' leaves a graphics page of
// attribute 9 behind; 'e' ends it with status 7.
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/services.h"

using namespace vnt::platform;

namespace {
std::string fixed3(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}
}  // namespace

int main() {
    return programMain("vnt_platform_child", [](Host& host) {
        ScreenImage screen;
        const bool inherited = host.inheritedScreen(screen);
        host.attachScreen(&screen);
        trace(std::string("child inherited ") +
              (!inherited        ? "nothing"
               : screen.textMode ? "text " + std::to_string(screen.text[0] & 0xFF)
                                 : "graphics " + std::to_string(screen.page[0])));
        trace("child clock " + fixed3(host.startTimeOfDay()));
        for (;;) {
            host.wait(std::numeric_limits<double>::infinity(), WaitKind::Prompt);
            for (int key; (key = host.takeKey()) != kNoKey;) {
                trace("child key " + std::to_string(key) + " at " + fixed3(host.now()));
                if (key == 'e') throw ProgramEnd{7};
                if (key == 'q') {
                    screen.textMode = false;
                    screen.palette = kDefaultPalette;
                    screen.page.fill(9);
                    host.frameStep();
                    return;
                }
            }
        }
    });
}
