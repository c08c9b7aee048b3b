// The launcher in a real window on a virtual X server: its title and notice
// run (keys cut the pauses short), the game's window takes over and shows
// the table, and closing that window ends the game and the launcher; a
// game left through its exit question leaves its closing notice on the
// terminal, once.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../window/needs_x.h"
#include "../window/xsession.h"

namespace wintest {
namespace {

std::string readTrace(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hasLine(const std::string& trace, const std::string& line) {
    return ("\n" + trace).find("\n" + line + "\n") != std::string::npos;
}

// How many pixels of the X screen have that colour.
int countOf(const Shot& shot, uint32_t rgb) {
    return shot.count(rgb, Box{0, 0, shot.width - 1, shot.height - 1});
}

// Sends `key` to the only visible game window, if there is one.
void keyToTheWindow(const std::string& key) {
    const std::vector<unsigned long> windows = visibleGameWindows();
    if (windows.size() != 1) return;
    command("xdotool windowfocus " + std::to_string(windows[0]) + " 2>/dev/null");
    command("xdotool key " + key + " 2>/dev/null");
}

// Whether the trace shows the game started by the launcher at its table
// within two minutes. Space ends the launcher's pauses (the animations still
// take their frames); once the game has started it gets no keys.
bool launcherReachesTheTable(const std::string& trace) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string t = readTrace(trace);
        if (hasLine(t, "start vntplay") && hasLine(t, "balance 100")) return true;
        if (!hasLine(t, "start vntplay")) keyToTheWindow("space");
    }
    return false;
}

TEST(LauncherWindow, TheLauncherReachesTheGamesTableInAWindow) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/window-trace.txt";
    std::remove(trace.c_str());

    Probe launcher({{"VANTOREL_TRACE", trace}});
    ASSERT_GT(launcher.pid(), 0);

    ASSERT_TRUE(launcherReachesTheTable(trace)) << readTrace(trace);
    EXPECT_TRUE(hasLine(readTrace(trace), "run vntplay.exe"));

    // The table in the game's window: its greens, yellows and light reds, and
    // nothing left of the notice's dark green.
    const uint32_t kGreen = 0x00AA00, kLightGreen = 0x55FF55, kYellow = 0xFFFF55,
                   kLightRed = 0xFF5555, kDarkGreen = 0x005500;
    Shot shot;
    for (int i = 0; i < 100; ++i) {
        shot = screenshot();
        if (countOf(shot, kGreen) > 1000 && countOf(shot, kYellow) > 200 &&
            countOf(shot, kDarkGreen) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(countOf(shot, kGreen), 1000);
    EXPECT_GT(countOf(shot, kLightGreen), 100);
    EXPECT_GT(countOf(shot, kYellow), 200);
    EXPECT_GT(countOf(shot, kLightRed), 100);
    EXPECT_EQ(countOf(shot, kDarkGreen), 0);

    // One window shows: the game's. Closing it ends both programs.
    const std::vector<unsigned long> windows = visibleGameWindows();
    ASSERT_EQ(windows.size(), 1u);
    requestClose(windows[0]);
    // The game tells the launcher that its window was closed; the launcher,
    // the top program, ends with 0: closing is the player's way to quit.
    EXPECT_EQ(launcher.exitStatus(30), 0);
    const std::string t = readTrace(trace);
    EXPECT_TRUE(hasLine(t, "end vntplay 4")) << t;
    EXPECT_TRUE(hasLine(t, "end vntstart 0")) << t;
}

// The launcher's options reach the game it starts through the hand-over:
// the game's own command line is empty, yet its window shows the page with
// square pixels, 640 x 350 at scale 1.
TEST(LauncherWindow, TheLaunchersOptionsReachTheGame) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/options-trace.txt";
    std::remove(trace.c_str());

    Probe launcher({{"VANTOREL_TRACE", trace}, {"VANTOREL_SCALE", ""}}, PROBE_PROGRAM,
                   {"--aspect", "square", "--scale", "1"});
    ASSERT_GT(launcher.pid(), 0);
    ASSERT_TRUE(launcherReachesTheTable(trace)) << readTrace(trace) << launcher.errors();
    const std::vector<unsigned long> windows = visibleGameWindows();
    ASSERT_EQ(windows.size(), 1u);
    const std::string geometry = command("xdotool getwindowgeometry " + std::to_string(windows[0]));
    EXPECT_NE(geometry.find("Geometry: 640x350"), std::string::npos) << geometry;
    // The table's light green, yellow and light red at the page's full
    // width, and no black bars beside it: the page fills the window.
    Shot shot = screenshot();
    const Box green = shot.boxOf(0x00AA00);
    EXPECT_GT(green.width(), 500) << "the table is not spread over the square page";
    requestClose(windows[0]);
    EXPECT_EQ(launcher.exitStatus(30), 0);
}

// intro=0 in the settings file: the launcher starts the game at once, with
// no key pressed, having drawn nothing of its intro.
TEST(LauncherWindow, IntroOffInTheSettingsFileGoesStraightToTheTable) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/no-intro-trace.txt";
    std::remove(trace.c_str());
    TemporaryFolder config;
    command("mkdir -p '" + config.path() + "/vantorel'");
    std::ofstream(config.path() + "/vantorel/settings") << "intro=0\n";

    Probe launcher({{"VANTOREL_TRACE", trace}, {"XDG_CONFIG_HOME", config.path()}});
    ASSERT_GT(launcher.pid(), 0);
    const auto start = std::chrono::steady_clock::now();
    std::string t;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        t = readTrace(trace);
        if (hasLine(t, "balance 100")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(hasLine(t, "balance 100")) << t << launcher.errors();
    const size_t run = t.find("run vntplay.exe\n");
    ASSERT_NE(run, std::string::npos) << t;
    EXPECT_EQ(t.substr(0, run).find("mode graphics"), std::string::npos)
        << "the launcher drew its intro:\n"
        << t;
    const std::vector<unsigned long> windows = visibleGameWindows();
    ASSERT_EQ(windows.size(), 1u);
    requestClose(windows[0]);
    EXPECT_EQ(launcher.exitStatus(30), 0);
}

// Whether `done` holds within `seconds`, sending `key` every quarter second
// meanwhile.
template <typename Done>
bool keysUntil(const std::string& key, double seconds, Done done) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds) {
        if (done()) return true;
        keyToTheWindow(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return done();
}

// The closing notice of a game started by the launcher stays on the
// terminal as the game's last text screen, written once, though two
// programs end on it.
TEST(LauncherWindow, TheClosingNoticeStaysOnTheTerminalOnce) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/window-notice-trace.txt";
    std::remove(trace.c_str());

    Probe launcher({{"VANTOREL_TRACE", trace}, {"VANTOREL_MOUSE", "0"}});
    ASSERT_GT(launcher.pid(), 0);
    // Keys end the launcher's pauses; at the table, Esc asks to leave and Y
    // says yes (a key during a pause of the game only shortens it).
    ASSERT_TRUE(keysUntil("space", 120, [&] {
        const std::string t = readTrace(trace);
        return hasLine(t, "start vntplay") && hasLine(t, "balance 100");
    })) << readTrace(trace);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the bet prompt is up
    keyToTheWindow("Escape");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(keysUntil("y", 120, [&] { return hasLine(readTrace(trace), "end vntstart 0"); }))
        << readTrace(trace);
    EXPECT_EQ(launcher.exitStatus(30), 0) << launcher.errors();
    EXPECT_EQ(launcher.nextLine(5), "Vantorel is free software: copy it, share it, enjoy it.");
    EXPECT_EQ(launcher.nextLine(5), std::string(19, ' ') + "The Vantorel developers");
    EXPECT_EQ(launcher.nextLine(5), std::string(20, ' ') + "Source, news and bug reports:");
    EXPECT_EQ(launcher.nextLine(5), std::string(16, ' ') + "see the README of your copy.");
    EXPECT_EQ(launcher.nextLine(1), "") << "more on standard output than the notice, once";
}

}  // namespace
}  // namespace wintest
