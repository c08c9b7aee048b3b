// How soon a key typed at a prompt reaches the screen, in the window host
// on a virtual X server: keyboard play, the "bet:" field open, a digit
// typed, and the time from the key's arrival at the X server to the digit
// showing in the field (row 19, column 74) on the X screen. Each digit is
// taken back with Backspace before the next one.
//
//   latency_keys [PRESSES]     (20 by default)
//
// The keys go in through the X test extension and the screen is read back
// with XGetImage of the field's cell alone, so both ends are exact to well
// under a millisecond. Prints every figure; asserts none.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace wintest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRefreshMs = 1000.0 / 70.0;
// The bet number field's first cell: row 19, column 74.
constexpr int kCellX = (74 - 1) * 8, kCellY = (19 - 1) * 14;
constexpr int kLightGreen = 10, kLightRed = 12;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class Keyboard {
public:
    Keyboard() : display_(XOpenDisplay(nullptr)) {
        int event, error, major, minor;
        if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor))
            throw std::runtime_error("the X server has no test extension");
    }
    ~Keyboard() { XCloseDisplay(display_); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Press and release; returns once the server has taken both.
    void tap(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        if (code == 0) throw std::runtime_error("no key for " + std::string(XKeysymToString(sym)));
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XSync(display_, False);
    }

private:
    Display* display_;
};

std::vector<uint32_t> cell(ScreenReader& screen, const GameWindow& w) {
    return screen.read(w, kCellX, kCellY, kCellX + 7, kCellY + 13);
}

// Light green pixels in the upper part of the cell: a digit, not the
// blinking "_" below it.
int digitPixels(const std::vector<uint32_t>& c) {
    int n = 0;
    for (size_t i = 0; i < std::min<size_t>(c.size(), 8 * 11); ++i)
        n += looksLike(c[i], kLightGreen);
    return n;
}

// Types `sym` and returns how the cell looks once the digit stands in it.
std::vector<uint32_t> learnDigit(Keyboard& keys, ScreenReader& screen, const GameWindow& w,
                                 KeySym sym) {
    keys.tap(sym);
    require([&] { return digitPixels(cell(screen, w)) > 4; }, "the digit did not show");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::vector<uint32_t> look = cell(screen, w);
    keys.tap(XK_BackSpace);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return look;
}

int run(int presses) {
    WindowSession session;
    const std::string error = startSession(session, false, "keys");
    if (!error.empty()) throw std::runtime_error(error);
    const GameWindow& w = session.window;
    ScreenReader screen;
    Keyboard keys;

    // "b" opens the bet number field.
    keys.tap(XK_b);
    require([&] { return screen.count(w, 552, 255, 583, 262, kLightRed) > 20; },
            "no \"bet:\" prompt after the key b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::vector<uint32_t> one = learnDigit(keys, screen, w, XK_1);
    const std::vector<uint32_t> two = learnDigit(keys, screen, w, XK_2);
    if (one == two || one.empty()) throw std::runtime_error("the digits 1 and 2 look alike");

    // How long one look at the cell takes: the resolution of the figures.
    const auto readStart = Clock::now();
    for (int i = 0; i < 50; ++i) (void)cell(screen, w);
    const double readMs = msSince(readStart) / 50;

    std::mt19937 pace(7);
    std::uniform_int_distribution<int> gapMs(120, 380);
    std::vector<double> latencies;
    for (int i = 0; i < presses; ++i) {
        // Any moment of the cursor's blink and of the host's frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(pace)));
        const bool first = i % 2 == 0;
        const std::vector<uint32_t>& want = first ? one : two;
        const auto sent = Clock::now();
        keys.tap(first ? XK_1 : XK_2);
        double shown = -1;
        while (msSince(sent) < 2000) {
            if (cell(screen, w) == want) {
                shown = msSince(sent);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (shown < 0) throw std::runtime_error("a digit did not show within 2 s");
        latencies.push_back(shown);
        keys.tap(XK_BackSpace);
    }

    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2
                              ? sorted[sorted.size() / 2]
                              : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("key to screen, window host on Xvfb, %d digits typed into the \"bet:\" field\n",
                presses);
    std::printf("  each:");
    for (double l : latencies) std::printf(" %.1f", l);
    std::printf(" ms\n");
    std::printf("  min %.1f ms, median %.1f ms, max %.1f ms (one look at the screen: %.2f ms)\n",
                sorted.front(), median, sorted.back(), readMs);
    const long within =
        std::count_if(sorted.begin(), sorted.end(), [](double l) { return l <= kRefreshMs; });
    std::printf("  one refresh at 70 Hz is %.1f ms: %ld of %d within it\n", kRefreshMs, within,
                presses);
    return 0;
}

}  // namespace
}  // namespace wintest

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 20;
    if (presses < 1) {
        std::fprintf(stderr, "usage: latency_keys [PRESSES]\n");
        return 2;
    }
    try {
        return wintest::run(presses);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "latency_keys: %s\n", e.what());
        return 1;
    }
}
