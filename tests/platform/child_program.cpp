// A child program for the hand-over tests: it tells the trace what it was
// handed (and the input mode, when it was given one), echoes the keys it
// reads, and on 'q' leaves a graphics page of
// attribute 9 behind; 'e' ends it with status 7. For the signal tests, 'r'
// runs another copy of itself as its child and traces the status it ended
// with, 'w' traces its process id and then sleeps in real time until a
// signal comes, 'h' traces its process id and holds until SIGUSR1 comes
// (then reads on), and 'k' kills it with SIGKILL when it runs as a child.
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/palette.h"
#include "platform/program.h"
#include "platform/trace.h"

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
        if (const std::string mode = host.givenValue(kInputModeValue); !mode.empty())
            trace("child given input mode " + mode);
        for (;;) {
            host.wait(std::numeric_limits<double>::infinity(), WaitKind::Prompt);
            for (int key; (key = host.takeKey()) != kNoKey;) {
                trace("child key " + std::to_string(key) + " at " + fixed3(host.now()));
                if (key == 'e') throw ProgramEnd{7};
                if (key == 'r') {
                    const int status = host.runChild("vnt_platform_child", screen);
                    trace("child ran " + std::to_string(status));
                }
                if (key == 'w') {
                    trace("child waiting " + std::to_string(getpid()));
                    for (;;) pause();
                }
                if (key == 'h') {
                    sigset_t usr1;
                    sigemptyset(&usr1);
                    sigaddset(&usr1, SIGUSR1);
                    sigprocmask(SIG_BLOCK, &usr1, nullptr);
                    trace("child holding " + std::to_string(getpid()));
                    int got = 0;
                    sigwait(&usr1, &got);
                }
                if (key == 'k' && inherited) raise(SIGKILL);  // a parent goes on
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
