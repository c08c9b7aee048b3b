// Full screen and back with the real programs on a virtual X server: out
// of full screen the window has its own size again and the page fills it
// as it did before, and the settings file keeps the window's size, never
// the screen's. With a window manager and without one, at the scale that
// fits and at scale 1; the launcher through the game it starts, which
// takes the launcher's window's place and size.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../window/needs_x.h"
#include "gamewindow.h"

namespace wintest {
namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The whole page as the X screen shows it, one value per page pixel.
std::vector<uint32_t> wholePage(ScreenReader& screen, const GameWindow& w) {
    return screen.read(w, 0, 0, 639, 349);
}

// How many page pixels differ; `where` gets the page area that holds them.
int differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                Box* where = nullptr) {
    if (a.size() != b.size()) return 640 * 350;
    int n = 0;
    Box box{640, 350, -1, -1};
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++n;
        const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
        box =
            Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    if (where) *where = box;
    return n;
}

struct FullScreenCase {
    const char* name;
    const char* program;
    bool windowManager;
    const char* scale;  // VANTOREL_SCALE; "": the largest that fits
    // What shows that the screen stands still: the game's pointer pick
    // (also as the launcher's child, in the launcher's window's place and
    // size), or the tour's " * Press any key * " prompt.
    bool pick;
};

void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }

class FullScreenAndBack : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(FullScreenAndBack, TheWindowGetsItsOwnSizeBackAndThePageFillsIt) {
    const FullScreenCase& c = GetParam();
    VNT_NEEDS_X_SESSION();
    XServer server(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24");
    ASSERT_TRUE(server.running()) << server.error();
    if (c.windowManager) {
        ASSERT_TRUE(server.startWindowManager());
    }
    TemporaryFolder config;
    const std::string settings = config.path() + "/vantorel/settings";
    Probe program({{"XDG_CONFIG_HOME", config.path()}, {"VANTOREL_SCALE", c.scale}}, c.program);
    ASSERT_GT(program.pid(), 0) << c.program << " did not start";

    GameWindow before;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(before); }, 30)) << program.errors();
    focusWindow(before);
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    // The game's table after its banner: the pick puts the pointer at
    // (400, 150). The tour's prompt is white in (524, 3)-(635, 14).
    if (c.pick) {
        ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(before, 400, 150); }, 60))
            << "no pointer pick";
    } else {
        ASSERT_TRUE(waitUntil([&] { return screen.count(before, 524, 3, 635, 14, 15) > 20; }, 60))
            << "no prompt";
    }
    // A screen that stays as it is (the program waits for the player).
    std::vector<uint32_t> page;
    ASSERT_TRUE(waitUntil(
        [&] {
            GameWindow now;
            if (!findGameWindow(now)) return false;
            before = now;
            const std::vector<uint32_t> first = wholePage(screen, before);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            page = wholePage(screen, before);
            return !page.empty() && differences(first, page) == 0;
        },
        60, 10))
        << "the screen never stood still";

    typeKey("F11");
    ASSERT_TRUE(waitUntil([&] { return hasLine(readText(settings), "fullscreen=1"); }, 20))
        << readText(settings) << program.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    typeKey("F11");
    ASSERT_TRUE(waitUntil([&] { return hasLine(readText(settings), "fullscreen=0"); }, 20))
        << readText(settings) << program.errors();

    // The window's own place and size, and the page filling it as before.
    GameWindow after;
    int differing = -1;
    Box where;
    const bool same = waitUntil(
        [&] {
            if (!findGameWindow(after) || after.window.width() != before.window.width() ||
                after.window.height() != before.window.height())
                return false;
            differing = differences(page, wholePage(screen, after), &where);
            return differing == 0;
        },
        10);
    EXPECT_TRUE(same) << "window " << after.window.width() << " x " << after.window.height()
                      << " (was " << before.window.width() << " x " << before.window.height()
                      << "), " << differing << " page pixels differ in (" << where.x0 << ", "
                      << where.y0 << ")-(" << where.x1 << ", " << where.y1 << ")";
    // Whatever the window system reports late, the file never takes the
    // screen's size for the window's.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string remembered = readText(settings);
    EXPECT_FALSE(hasLine(remembered, "window-width=" + std::to_string(kScreenWidth))) << remembered;
    EXPECT_FALSE(hasLine(remembered, "window-height=" + std::to_string(kScreenHeight)))
        << remembered;
    const std::string width = std::to_string(before.window.width());
    EXPECT_TRUE(hasLine(remembered, "window-width=0") ||
                hasLine(remembered, "window-width=" + width))
        << remembered;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FullScreenAndBack,
    ::testing::Values(FullScreenCase{"TheGame", GAME_PROGRAM, true, "", true},
                      FullScreenCase{"TheGameAtScaleOne", GAME_PROGRAM, true, "1", true},
                      FullScreenCase{"TheGameWithoutAWindowManager", GAME_PROGRAM, false, "", true},
                      FullScreenCase{"TheTour", TOUR_PROGRAM, true, "", false},
                      FullScreenCase{"TheTourWithoutAWindowManager", TOUR_PROGRAM, false, "1",
                                     false},
                      FullScreenCase{"TheLauncherAndItsGameWithoutAWindowManager", LAUNCHER_PROGRAM,
                                     false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wintest
