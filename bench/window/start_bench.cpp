// How fast the game's window opens and how much memory it holds, beside a
// bare SDL window, measured side by side on a virtual X server of its own.
//
//   start_bench [ROUNDS]     (7 by default)
//
// Each round starts vntplay and the bare window (vntbarewindow, the same
// size), in turn, the order swapping each round. For each run: the time
// from starting the program to its window being mapped, to its first frame
// (the first time the window shows anything but the root window's marker
// colour beneath it: for the game its black, for the bare window its
// paint), to its first drawn content (the first time it shows a colour but
// black: the game's table, the bare window's blue paint), and one second
// after the first frame its resident memory and the peak of it. The table
// shows min and median of each, and the goals, like set beside like: the
// game's first drawn content within 1.5x of the bare window's first paint,
// its resident memory at most 2x the bare window's. Prints every figure;
// asserts none.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/window/xsession.h"
#include "../stats.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned long kMarker = 0x123456;  // the root window's colour
constexpr int kWidth = 1280, kHeight = 960;  // the game's window on a 1280 x 1024 screen

struct Run {
    double mapMs = -1, frameMs = -1, drawnMs = -1;
    long rssKb = -1, peakKb = -1;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A value of /proc/PID/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long statusKb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

// The pixel of `window` at (x, y), or kMarker when it cannot be read yet.
unsigned long pixelAt(Display* x, Window window, int px, int py) {
    XImage* image = XGetImage(x, window, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return kMarker;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Run measure(Display* x, const std::vector<std::string>& args) {
    Run run;
    const Window root = DefaultRootWindow(x);
    XSetWindowBackground(x, root, kMarker);
    XClearWindow(x, root);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, True);  // and drop what earlier runs left in the queue

    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return run;
    }

    Window window = 0;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    while (msSince(start) < 20000 && run.frameMs < 0) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && event.xmap.event == root && !window) {
                window = event.xmap.window;
                run.mapMs = msSince(start);
            }
        }
        if (window) {
            const bool drawn = pixelAt(x, window, kWidth / 2, kHeight / 2) != kMarker ||
                               pixelAt(x, window, 3, 3) != kMarker ||
                               pixelAt(x, window, kWidth - 4, kHeight - 4) != kMarker;
            if (drawn) run.frameMs = msSince(start);
        }
        poll(&p, 1, window ? 0 : 1);
        if (window) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The game goes on to draw its first screen; the bare window's first
    // frame is its content already.
    const auto frame = Clock::now();
    while (window && run.frameMs >= 0 && msSince(frame) < 1000) {
        bool coloured = false;
        for (int i = 1; i < 8 && !coloured; ++i) {
            const unsigned long pixel = pixelAt(x, window, kWidth * i / 8, kHeight * i / 8);
            coloured = pixel != kMarker && pixel != 0;
        }
        if (coloured) {
            run.drawnMs = msSince(start);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1) - (Clock::now() - frame));
    run.rssKb = statusKb(pid, "VmRSS");
    run.peakKb = statusKb(pid, "VmHWM");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

using benchstats::medianOf;
using benchstats::minOf;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string missing = wintest::missingTools();
    if (missing.find("Xvfb") != std::string::npos) {
        std::printf("start_bench: Xvfb is not installed\n");
        return 1;
    }
    wintest::XServer server;
    if (!server.running()) {
        std::printf("start_bench: %s\n", server.error().c_str());
        return 1;
    }
    Display* x = XOpenDisplay(server.display().c_str());
    if (!x) {
        std::printf("start_bench: cannot open display %s\n", server.display().c_str());
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    if (chdir(DATA_DIRECTORY) != 0) std::printf("start_bench: cannot enter %s\n", DATA_DIRECTORY);
    for (const char* name :
         {"VANTOREL_HOST", "VANTOREL_HANDOFF", "VANTOREL_SCALE", "VANTOREL_FULLSCREEN",
          "VANTOREL_ASPECT", "VANTOREL_SCRIPT", "VANTOREL_TRACE", "SDL_VIDEODRIVER"})
        unsetenv(name);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<std::string> game = {GAME_PROGRAM};
    const std::vector<std::string> bare = {BARE_PROGRAM, std::to_string(kWidth),
                                           std::to_string(kHeight)};
    std::vector<Run> games, bares;
    measure(x, bare);  // a first run to warm the caches, not counted
    measure(x, game);
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            games.push_back(measure(x, game));
            bares.push_back(measure(x, bare));
        } else {
            bares.push_back(measure(x, bare));
            games.push_back(measure(x, game));
        }
    }
    XCloseDisplay(x);

    auto column = [](const std::vector<Run>& runs, auto field) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(static_cast<double>(field(r)));
        return v;
    };
    struct Figure {
        const char* name;
        double (*of)(const Run&);
        const char* unit;
    };
    const Figure figures[] = {
        {"start to window mapped", [](const Run& r) { return r.mapMs; }, "ms"},
        {"start to first frame", [](const Run& r) { return r.frameMs; }, "ms"},
        {"start to first drawn content", [](const Run& r) { return r.drawnMs; }, "ms"},
        {"resident memory 1 s after", [](const Run& r) { return r.rssKb / 1024.0; }, "MB"},
        {"peak resident memory", [](const Run& r) { return r.peakKb / 1024.0; }, "MB"},
    };
    std::printf("%d rounds, %dx%d window on Xvfb %s\n", rounds, kWidth, kHeight,
                server.display().c_str());
    std::printf("%-28s %20s %20s\n", "", "vntplay min / median", "bare SDL min / median");
    for (const Figure& f : figures) {
        const auto g = column(games, f.of), b = column(bares, f.of);
        std::printf("%-28s %8.1f / %6.1f %s %8.1f / %6.1f %s\n", f.name, minOf(g), medianOf(g),
                    f.unit, minOf(b), medianOf(b), f.unit);
    }
    const double drawn = medianOf(column(games, figures[2].of));
    const double barePaint = medianOf(column(bares, figures[2].of));
    const double frame = medianOf(column(games, figures[1].of));
    const double bareFrame = medianOf(column(bares, figures[1].of));
    const double rss = medianOf(column(games, figures[3].of));
    const double bareRss = medianOf(column(bares, figures[3].of));
    std::printf("\n%-52s %8s %8s\n", "medians", "ratio", "goal");
    std::printf("%-52s %7.2fx %7.2fx %s\n", "vntplay first drawn content / bare first paint",
                drawn / barePaint, 1.5, drawn / barePaint <= 1.5 ? "met" : "MISSED");
    std::printf("%-52s %7.2fx %8s\n", "vntplay first frame (black) / bare first paint",
                frame / bareFrame, "-");
    std::printf("%-52s %7.2fx %7.2fx %s\n", "vntplay resident / bare window resident",
                rss / bareRss, 2.0, rss / bareRss <= 2.0 ? "met" : "MISSED");
    return 0;
}
