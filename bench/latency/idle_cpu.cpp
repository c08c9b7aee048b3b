// What the game costs while it waits for the player, in the window host on
// a virtual X server: the CPU time (user + system, from /proc/PID/stat) that
// vntplay uses over a few seconds at each kind of prompt, as a share of one
// core.
//
//   latency_idle [SECONDS]     (5 by default, per prompt)
//
// Keyboard play: the commands prompt, the menu, the chip bank's Y/N
// question and the "bet:" field with its blinking cursor. Pointer play: the
// pointer pick and the " More chips " Y/N question. Prints every figure;
// asserts none.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace wintest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWhite = 15, kLightRed = 12;

// Nanoseconds the process has run, from the scheduler's own count of each
// of its threads; -1 when the kernel does not keep it.
long long runNanoseconds(pid_t pid) {
    long long total = 0;
    bool any = false;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) {
            total += ns;
            any = true;
        }
    }
    return any ? total : -1;
}

void measure(const WindowSession& s, const std::string& where, double seconds) {
    // Let what the last action started (a box growing, a redraw) finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const pid_t pid = s.game->pid();
    const long ticks0 = cpuTicks(pid);
    const long long ns0 = runNanoseconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long ticks1 = cpuTicks(pid);
    const long long ns1 = runNanoseconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (ticks0 < 0 || ticks1 < 0)
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/stat");
    const double percent = 100.0 * (ticks1 - ticks0) / sysconf(_SC_CLK_TCK) / wall;
    std::printf("  %-44s %5.2f %% of a core (%ld ticks in %.1f s)", where.c_str(), percent,
                ticks1 - ticks0, wall);
    if (ns0 >= 0 && ns1 >= 0) std::printf("; scheduler: %.3f %%", 100.0 * (ns1 - ns0) / 1e9 / wall);
    std::printf("\n");
}

void keyboardPlay(double seconds) {
    WindowSession s;
    const std::string error = startSession(s, false, "idle-keys");
    if (!error.empty()) throw std::runtime_error(error);
    const GameWindow& w = s.window;
    ScreenReader screen;
    std::printf("keyboard play (VANTOREL_MOUSE=0)\n");
    measure(s, "commands (waits for m, b, c or Esc)", seconds);

    // The menu's light red frame runs down the left edge of the screen.
    const std::vector<std::pair<int, int>> menuFrame = {{0, 30}, {0, 60}, {0, 90}};
    typeKey("m");
    require([&] { return screen.allOf(w, menuFrame, kLightRed); }, "no menu after m");
    measure(s, "menu", seconds);
    typeKey("Escape");
    require([&] { return !screen.allOf(w, menuFrame, kLightRed); }, "the menu did not close");

    // The chip bank's box grows to (350, 228)-(518, 300).
    const std::vector<std::pair<int, int>> bank = {{349, 264}, {519, 264}, {434, 227}, {434, 301}};
    typeKey("c");
    require([&] { return screen.allOf(w, bank, kWhite); }, "no chip bank after c");
    measure(s, "Y/N question (the chip bank)", seconds);
    typeKey("N");
    require([&] { return !screen.allOf(w, bank, kWhite); }, "the chip bank did not close");

    typeKey("b");
    require([&] { return screen.count(w, 552, 255, 583, 262, kLightRed) > 20; },
            "no \"bet:\" prompt after b");
    measure(s, "bet prompt (the field's cursor blinks)", seconds);
}

void pointerPlay(double seconds) {
    WindowSession s;
    const std::string error = startSession(s, true, "idle-pointer");
    if (!error.empty()) throw std::runtime_error(error);
    const GameWindow& w = s.window;
    ScreenReader screen;
    std::printf("pointer play\n");
    require([&] { return screen.arrowAt(w, 400, 150); }, "no pointer at (400, 150)");
    measure(s, "pointer pick (the arrow shown, nothing moves)", seconds);

    // Number 12; the button stays down until the question shows.
    const std::vector<std::pair<int, int>> question = {{545, 57}, {627, 57}, {586, 41}, {586, 73}};
    movePointerTo(w, 330, 102);
    require([&] { return screen.arrowAt(w, 330, 102); }, "the pointer did not move to 12");
    pressLeft();
    require([&] { return screen.allOf(w, question, kWhite); }, "no \" More chips \" question");
    releaseLeft();
    measure(s, "Y/N question (\" More chips \")", seconds);
}

}  // namespace
}  // namespace wintest

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: latency_idle [SECONDS]\n");
        return 2;
    }
    try {
        std::printf("CPU time of vntplay waiting at a prompt, window host on Xvfb, %.0f s each\n",
                    seconds);
        wintest::keyboardPlay(seconds);
        wintest::pointerPlay(seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "latency_idle: %s\n", e.what());
        return 1;
    }
}
