// The launcher in a real window with --record: its title and notice (keys
// cut the pauses short), the game, the tour from the game's menu and back,
// then the window closed. One recording holds the three programs, and its
// replay on the headless host gives every trace line again.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../window/needs_x.h"
#include "../window/xsession.h"
#include "../window_game/gamewindow.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace wintest {
namespace {

bool hasLine(const std::string& trace, const std::string& line) {
    return ("\n" + trace).find("\n" + line + "\n") != std::string::npos;
}

// Sends `keys` (xdotool's names) to the only visible game window, if there
// is one; false when there is none.
bool keysToTheWindow(const std::string& keys) {
    const std::vector<unsigned long> windows = visibleGameWindows();
    if (windows.size() != 1) return false;
    command("xdotool windowfocus " + std::to_string(windows[0]) + " 2>/dev/null");
    command("xdotool key " + keys + " 2>/dev/null");
    return true;
}

// Sends `keys` every quarter second until `done` holds; false when two
// minutes pass first.
template <typename Done>
bool keysUntil(const std::string& keys, Done done) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
        if (done()) return true;
        keysToTheWindow(keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return done();
}

TEST(RecordedLauncherWindow, TheChainToTheTourAndBackReplaysToTheSameTrace) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder scratch;
    const std::string trace = scratch.path() + "/trace.txt";
    const std::string recording = scratch.path() + "/chain.txt";
    auto traceNow = [&] { return vnt::testing::readText(trace); };

    Probe launcher({{"VANTOREL_TRACE", trace}}, PROBE_PROGRAM, {"--record", recording});
    ASSERT_GT(launcher.pid(), 0);
    ASSERT_TRUE(keysUntil("space",
                          [&] {
                              const std::string t = traceNow();
                              return hasLine(t, "start vntplay") && hasLine(t, "balance 100");
                          }))
        << traceNow() << launcher.errors();

    // The pointer wanders to the menu box, once the pick has put it at
    // (400, 150), and clicks it; "Guided Tour"; space through its pages.
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    ScreenReader screen;
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 400, 150); }, 30));
    for (const auto& point : std::vector<std::pair<int, int>>{{300, 100}, {120, 60}, {50, 27}}) {
        const int x = point.first, y = point.second;
        movePointerTo(window, x, y);
        ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, x, y); }, 30));
    }
    pressLeft();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    releaseLeft();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(keysToTheWindow("g Return"));
    ASSERT_TRUE(keysUntil("space", [&] { return hasLine(traceNow(), "end vnttour 0"); }))
        << traceNow() << launcher.errors() << vnt::testing::readText(recording);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Back at the table: the window closed ends the game and the launcher.
    const std::vector<unsigned long> windows = visibleGameWindows();
    ASSERT_EQ(windows.size(), 1u);
    requestClose(windows[0]);
    EXPECT_EQ(launcher.exitStatus(30), 0) << launcher.errors();
    const std::string played = traceNow();
    EXPECT_TRUE(hasLine(played, "start vnttour")) << played;
    EXPECT_TRUE(hasLine(played, "end vntplay 4")) << played;
    EXPECT_TRUE(hasLine(played, "end vntstart 0")) << played;

    const std::string text = vnt::testing::readText(recording);
    EXPECT_NE(text.find("\nmouse 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmove "), std::string::npos) << text;
    EXPECT_NE(text.find("\n# vnttour starts\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nclose\n"), std::string::npos) << text;
    const vnt::testing::ProgramRun again =
        vnt::testing::runProgram(PROBE_PROGRAM, text, vnt::testing::RunOptions().named("chain"));
    EXPECT_EQ(again.status, 0) << again.errors;
    std::string replayed;
    for (const std::string& line : again.trace) replayed += line + "\n";
    EXPECT_EQ(replayed, played) << text;
}

}  // namespace
}  // namespace wintest
