// The Win32 window host under wine in a virtual X server: vntplay.exe opens
// a 4:3 window whose page, read from the X screen, is the headless table
// shot sharply scaled by the window host's arithmetic; keys sent to it
// place a bet and spin (the trace shows both); closing the window ends the
// game with status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/window/scale.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/window/xsession.h"

namespace fs = std::filesystem;

namespace {

const fs::path kOut = VNT_WINDOWS_OUT;
const fs::path kBuild = kOut / "build";
const fs::path kPrefix = kOut / "wine-prefix";

// The prefix's wine server ends, with the windowless desktop the headless
// runs left it: the next program starts one on this test's X server. At
// the test's end it ends again, so that none outlives the X server.
void endWineServer() {
    wintest::command("WINEPREFIX='" + kPrefix.string() + "' wineserver -k >/dev/null 2>&1; " +
                     "WINEPREFIX='" + kPrefix.string() + "' wineserver -w >/dev/null 2>&1");
}

struct WineServerEnds {
    WineServerEnds() { endWineServer(); }
    ~WineServerEnds() { endWineServer(); }
};

bool traced(const std::string& path, const std::string& start, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        for (const std::string& line : vnt::testing::readLines(path))
            if (line.starts_with(start)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The time from the start of the bare Win32 window to its first paint;
// -1 when it does not show.
double bareWindowStart() {
    double bare = -1;
    const auto bareStarted = std::chrono::steady_clock::now();
    wintest::Probe window({{"WINEPREFIX", kPrefix.string()}, {"WINEDEBUG", "-all"}},
                          "/usr/bin/wine", {(kOut / "bare-window.exe").string()});
    if (window.nextLine(60).starts_with("shown"))
        bare =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - bareStarted).count();
    const std::string ids = wintest::command("xdotool search --name 'Bare window' 2>/dev/null");
    if (!ids.empty()) wintest::requestClose(std::stoul(ids));
    window.exitStatus(10);
    return bare;
}

TEST(WindowsWindow, ShowsTheTableTakesKeysAndClosesWithZero) {
    const std::string skipped = vnt::testing::readText((kOut / "skipped").string());
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    const std::string missing = wintest::missingTools();
    if (!missing.empty()) {
        if (wintest::everyTestRequired()) FAIL() << "missing: " << missing;
        GTEST_SKIP() << "missing: " << missing;
    }
    ASSERT_TRUE(fs::exists(kBuild / "vntplay.exe"));

    // The table as the headless host draws it, at the first prompt.
    const vnt::testing::ProgramRun headless = vnt::testing::runProgram(
        "vntplay", "idle\nshot table\n",
        vnt::testing::RunOptions().withMouse(false).atClock("12:00:00.00"));
    const vnt::testing::Shot table = vnt::testing::readShot(headless, "table");
    ASSERT_TRUE(table.ok) << headless.errors;

    wintest::XServer x;
    ASSERT_TRUE(x.running()) << x.error();
    const WineServerEnds wineServer;
    wintest::TemporaryFolder folder;
    const std::string trace = folder.path() + "/trace.txt";
    // The bare window twice: the first start also starts the wine server
    // and its desktop, the second, like the game's, finds them running.
    bareWindowStart();
    const double bare = bareWindowStart();
    const auto started = std::chrono::steady_clock::now();
    wintest::Probe game({{"WINEPREFIX", kPrefix.string()},
                         {"WINEDEBUG", "-all"},
                         {"VANTOREL_TRACE", "Z:" + trace},
                         {"VANTOREL_MOUSE", "0"},
                         {"VANTOREL_CLOCK", "12:00:00.00"},
                         {"VANTOREL_SCALE", "1"}},
                        "/usr/bin/wine", {(kBuild / "vntplay.exe").string()});
    ASSERT_TRUE(traced(trace, "balance 100", 60)) << game.errors();
    const double toTheTable =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::vector<unsigned long> windows;
    for (int i = 0; i < 100 && windows.empty(); ++i) {
        windows = wintest::visibleGameWindows();
        if (windows.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(windows.size(), 1u);
    const unsigned long window = windows.front();
    std::istringstream geometry(wintest::command("xdotool getwindowgeometry --shell " +
                                                 std::to_string(window) + " 2>/dev/null"));
    int left = 0, top = 0, width = 0, height = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.starts_with("X=")) left = std::stoi(line.substr(2));
        if (line.starts_with("Y=")) top = std::stoi(line.substr(2));
        if (line.starts_with("WIDTH=")) width = std::stoi(line.substr(6));
        if (line.starts_with("HEIGHT=")) height = std::stoi(line.substr(7));
    }
    // VANTOREL_SCALE=1: the page at the monitor's shape, 640 x 480.
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);

    // The page as the window shows it: the headless shot, sharply scaled.
    const auto xs = vnt::platform::window::axisScale(640, 640);
    const auto ys = vnt::platform::window::axisScale(350, 480);
    std::vector<uint32_t> expected(640 * 480), rowA, rowB;
    vnt::platform::window::scalePage(table.rgb, xs, ys, 0, 0, 640, 480, expected.data(), 640, rowA,
                                     rowB);
    int differing = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const wintest::Shot screen = wintest::screenshot();
        differing = 0;
        for (int y = 0; y < 480; ++y)
            for (int x0 = 0; x0 < 640; ++x0)
                differing += (screen.at(left + x0, top + y) & 0xFFFFFF) !=
                             (expected[static_cast<size_t>(y) * 640 + x0] & 0xFFFFFF);
        if (differing == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(differing, 0) << "pixels of the window that are not the table's";

    // Figures, printed: the time from the start to the table beside a bare
    // Win32 window's start under the same wine, and the CPU the game uses
    // waiting at the table's prompt.
    const long before = wintest::cpuTicks(game.pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long after = wintest::cpuTicks(game.pid());
    const double cpu = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / 3.0;
    std::printf(
        "start to the table under wine: %.2f s (a bare Win32 window: %.2f s); "
        "CPU at the table's prompt: %.1f %% of a core (limit: under 1 %%, a figure)\n",
        toTheTable, bare, cpu);

    // A bet of 5 on 12 from the keyboard, then a spin.
    // Wine takes keys from the keyboard (XTEST) into the window that has
    // the focus, not events sent to a window.
    wintest::command("xdotool windowfocus --sync " + std::to_string(window) + " 2>/dev/null");
    // The game empties the keyboard's queue as a field opens, as the old
    // keyboard handler did: each step is sent after the one before has
    // been taken (a pause for the pace, not a measure).
    auto send = [&](const std::string& what) {
        wintest::command("xdotool " + what + " 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    };
    // Wine reads the keyboard's state on its first key: a Shift alone,
    // which the game never sees, goes first.
    send("key shift");
    send("key b");
    send("type 12");
    send("key Return");
    send("type 5");
    send("key Return");
    EXPECT_TRUE(traced(trace, "bet 12 5", 20))
        << vnt::testing::readText(trace) << "focus: " << wintest::command("xdotool getwindowfocus");
    send("key s");
    EXPECT_TRUE(traced(trace, "outcome", 30));

    wintest::requestClose(window);
    EXPECT_EQ(game.exitStatus(30), 0) << game.errors();
    EXPECT_TRUE(traced(trace, "end vntplay 0", 5));

    // The window's size is remembered in %APPDATA%\Vantorel\settings.
    std::string settings;
    for (const auto& user : fs::directory_iterator(kPrefix / "drive_c" / "users"))
        if (fs::exists(user.path() / "AppData/Roaming/Vantorel/settings"))
            settings = vnt::testing::readText(
                (user.path() / "AppData/Roaming/Vantorel/settings").string());
    EXPECT_NE(settings.find("window-width=640\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("window-height=480\n"), std::string::npos) << settings;
}

// Sends `key` to the only visible game window, if there is one.
void keyToTheWindow(const std::string& key) {
    const std::vector<unsigned long> windows = wintest::visibleGameWindows();
    if (windows.size() != 1) return;
    wintest::command("xdotool windowfocus --sync " + std::to_string(windows[0]) + " 2>/dev/null");
    wintest::command("xdotool key " + key + " 2>/dev/null");
}

// Whether the trace has a line starting with `start` within `seconds`,
// sending `key` to the window every quarter second until then.
bool keysUntil(const std::string& key, const std::string& trace, const std::string& start,
               double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (traced(trace, start, 0.25)) return true;
        keyToTheWindow(key);
    }
    return false;
}

// vntstart.exe in the window: Space cuts the launcher's pauses short until
// the game it starts shows its table; Esc and Y leave the game, which ends
// the launcher too, with 0, and no hand-over file is left in %TEMP%.
TEST(WindowsWindow, TheLauncherReachesTheGameAndBack) {
    const std::string skipped = vnt::testing::readText((kOut / "skipped").string());
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    const std::string missing = wintest::missingTools();
    if (!missing.empty()) {
        if (wintest::everyTestRequired()) FAIL() << "missing: " << missing;
        GTEST_SKIP() << "missing: " << missing;
    }
    ASSERT_TRUE(fs::exists(kBuild / "vntstart.exe"));
    wintest::XServer x;
    ASSERT_TRUE(x.running()) << x.error();
    const WineServerEnds wineServer;
    wintest::TemporaryFolder folder;
    const std::string trace = folder.path() + "/trace.txt";
    wintest::Probe launcher({{"WINEPREFIX", kPrefix.string()},
                             {"WINEDEBUG", "-all"},
                             {"VANTOREL_TRACE", "Z:" + trace},
                             {"VANTOREL_MOUSE", "0"},
                             {"VANTOREL_SCALE", "1"}},
                            "/usr/bin/wine", {(kBuild / "vntstart.exe").string()});
    ASSERT_TRUE(traced(trace, "start vntstart", 60)) << launcher.errors();
    keyToTheWindow("shift");
    ASSERT_TRUE(keysUntil("space", trace, "start vntplay", 120))
        << vnt::testing::readText(trace) << launcher.errors();
    ASSERT_TRUE(traced(trace, "balance 100", 30)) << vnt::testing::readText(trace);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    keyToTheWindow("Escape");
    ASSERT_TRUE(keysUntil("y", trace, "end vntstart", 120)) << vnt::testing::readText(trace);
    EXPECT_TRUE(traced(trace, "end vntplay 0", 1)) << vnt::testing::readText(trace);
    EXPECT_TRUE(traced(trace, "end vntstart 0", 1)) << vnt::testing::readText(trace);
    EXPECT_EQ(launcher.exitStatus(30), 0) << launcher.errors();
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(kPrefix / "drive_c" / "users", error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        EXPECT_FALSE(it->path().filename().string().starts_with("vantorel-handoff")) << it->path();
}

}  // namespace
