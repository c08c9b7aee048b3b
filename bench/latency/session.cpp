#include "session.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace wintest {

namespace {
constexpr int kBlue = 1;
}  // namespace

std::string startSession(WindowSession& s, bool mouse, const std::string& name) {
    const std::string missing = missingTools();
    if (!missing.empty()) return "not installed: " + missing;
    s.game.reset();
    s.server.reset();
    s.server = std::make_unique<XServer>();
    if (!s.server->running()) return s.server->error();
    std::filesystem::create_directories(VNT_BENCH_RUNS);
    s.trace = std::string(VNT_BENCH_RUNS) + "/" + name + "-trace.txt";
    std::remove(s.trace.c_str());
    s.game = std::make_unique<Probe>(
        std::map<std::string, std::string>{{"VANTOREL_TRACE", s.trace},
                                           {"VANTOREL_CLOCK", "20:00:00.00"},
                                           {"VANTOREL_MOUSE", mouse ? "1" : "0"}});
    if (s.game->pid() <= 0) return "vntplay did not start";
    if (!waitUntil([&] { return hasTraceLine(s.trace, "balance 100"); }, 60))
        return "the table did not come up: " + s.game->errors();
    if (!waitUntil([&] { return findGameWindow(s.window); }, 10))
        return "expected exactly one visible game window";
    focusWindow(s.window);
    // The balance shows before the opening banner, whose pauses a key would
    // end or be taken by: the game reads the player's input once the banner
    // has come and gone. It is blue, the table under it is not.
    ScreenReader screen;
    const auto banner = [&] { return screen.count(s.window, 208, 104, 457, 124, kBlue); };
    if (!waitUntil([&] { return banner() > 2500; }, 10)) return "no opening banner";
    if (!waitUntil([&] { return banner() == 0; }, 10)) return "the opening banner stayed";
    return "";
}

}  // namespace wintest
