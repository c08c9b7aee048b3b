// The picture on screens of three sizes (a laptop's 1366 x 768, 1920 x 1080
// and 3840 x 2160) on a virtual X server: each scaling mode in full screen
// against the probe's page, pixel by pixel where the mode fixes the pixels
// (integer scaling's whole blocks, the gaps of scan lines), and the first
// window's size on a laptop's screen.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "needs_x.h"
#include "xsession.h"

namespace wintest {
namespace {

constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr uint32_t kBlue = kColours[1], kBlack = 0;

// The probe's page: blue, a light magenta square at (100, 50)-(199, 149),
// and a bar of every attribute, 40 pixels wide each, along y 250..299.
uint32_t probePage(int x, int y) {
    x = std::clamp(x, 0, 639);
    y = std::clamp(y, 0, 349);
    if (x >= 100 && x <= 199 && y >= 50 && y <= 149) return kColours[13];
    if (y >= 250 && y <= 299) return kColours[x / 40];
    return kBlue;
}

// A scan line's gap: its line at half the brightness.
uint32_t gapOf(uint32_t rgb) { return (rgb >> 1) & 0x7F7F7F; }

struct Rect {
    int x, y, w, h;
};

struct ScreenCase {
    const char* name;
    int width, height;
    Rect sharp;  // the page at 4:3, as large as fits
    int k, m;    // integer scaling's blocks
    bool lines;  // a line is at least 3 pixels tall in the sharp rectangle
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The first place where the shot differs from what `want` says of each
// pixel; "" when none.
template <typename Want>
std::string firstDifference(const Shot& shot, Want want) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != want(x, y)) {
                char line[160];
                std::snprintf(line, sizeof line, "pixel (%d, %d) is %06X, not %06X", x, y,
                              shot.at(x, y), want(x, y));
                return line;
            }
    return "";
}

class Picture : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        VNT_NEEDS_X_SESSION();
        const ScreenCase& c = GetParam();
        server_ = std::make_unique<XServer>(std::to_string(c.width) + "x" +
                                            std::to_string(c.height) + "x24");
        ASSERT_TRUE(server_->running()) << server_->error();
        ASSERT_TRUE(server_->startWindowManager());
    }

    // The probe in full screen with `--scaling mode`; the screenshot once
    // its page is where `ready` says.
    template <typename Ready>
    Shot fullScreen(const char* mode, Ready ready) {
        Probe probe({{"VANTOREL_FULLSCREEN", "1"}}, PROBE_PROGRAM, {"--scaling", mode});
        EXPECT_TRUE(probe.waitFor("ready")) << probe.errors();
        Shot shot = shotWhen(ready);
        const std::vector<unsigned long> windows = visibleGameWindows();
        if (windows.size() == 1) {
            command("xdotool windowfocus " + std::to_string(windows[0]) + " 2>/dev/null");
            command("xdotool key q");
        }
        EXPECT_EQ(probe.exitStatus(), 0) << probe.errors();
        return shot;
    }

    std::unique_ptr<XServer> server_;
};

TEST_P(Picture, IntegerScalingShowsEveryPagePixelAsAWholeBlockCentredInBlack) {
    const ScreenCase& c = GetParam();
    const int w = 640 * c.k, h = 350 * c.m;
    const int x0 = (c.width - w) / 2, y0 = (c.height - h) / 2;
    auto want = [&](int x, int y) {
        if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return kBlack;
        return probePage((x - x0) / c.k, (y - y0) / c.m);
    };
    const Shot shot = fullScreen("integer", [&](const Shot& s) {
        const Box page = s.boxOf(kBlue);
        return page.x0 == x0 && page.y0 == y0 && page.width() == w && page.height() == h;
    });
    ASSERT_EQ(shot.width, c.width);
    EXPECT_EQ(firstDifference(shot, want), "")
        << c.k << " x " << c.m << " blocks at (" << x0 << ", " << y0 << ")";
}

TEST_P(Picture, ScanLinesDarkenTheLastRowOfEachLineWhereLinesAreTallEnough) {
    const ScreenCase& c = GetParam();
    const Rect r = c.sharp;
    // Inside the page, a column through the blue left of the square and one
    // through the square, both through the bars below: each row the line's
    // colour or, in a gap, half of it.
    const int blueX = r.x + 20 * r.w / 640, squareX = r.x + 150 * r.w / 640;
    const Shot shot = fullScreen("scanlines", [&](const Shot& s) {
        const Box page = s.boxOf(kBlue);
        return page.x0 == r.x && page.width() == r.w && page.y0 == r.y;
    });
    ASSERT_EQ(shot.width, c.width);
    int gaps = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int line = (y - r.y) * 350 / r.h;
        const bool gap = c.lines && (y + 1 == r.y + r.h || (y + 1 - r.y) * 350 / r.h != line);
        gaps += gap;
        for (const auto& [x, px] : {std::pair{blueX, 20}, std::pair{squareX, 150}}) {
            // Without scan lines the rows are sharp: where two lines of
            // different colours meet, a row may blend them.
            const int above = (y - 1 - r.y) * 350 / r.h, below = (y + 1 - r.y) * 350 / r.h;
            if (!c.lines && (probePage(px, above) != probePage(px, line) ||
                             probePage(px, below) != probePage(px, line)))
                continue;
            const uint32_t want = gap ? gapOf(probePage(px, line)) : probePage(px, line);
            ASSERT_EQ(shot.at(x, y), want)
                << "row " << y << ", page line " << line << (gap ? ", a gap" : "");
        }
    }
    EXPECT_EQ(gaps, c.lines ? 350 : 0);
    // The bars beside the page stay black.
    EXPECT_EQ(shot.count(kBlack, Box{0, 0, r.x - 1, c.height - 1}), r.x * c.height);
}

TEST_P(Picture, SharpScalingFillsTheScreenAtTheShapeOfThePage) {
    const ScreenCase& c = GetParam();
    const Rect r = c.sharp;
    const Shot shot = fullScreen("sharp", [&](const Shot& s) {
        const Box page = s.boxOf(kBlue);
        return page.x0 == r.x && page.width() == r.w && page.y0 == r.y && page.height() == r.h;
    });
    const Box page = shot.boxOf(kBlue);
    EXPECT_EQ(page.x0, r.x);
    EXPECT_EQ(page.y0, r.y);
    EXPECT_EQ(page.width(), r.w);
    EXPECT_EQ(page.height(), r.h);
    // The centre of each page pixel away from an edge shows its colour; no
    // row is darker.
    for (int py = 0; py < 350; py += 3)
        for (int px = 0; px < 640; px += 7) {
            const int x = r.x + static_cast<int>((px + 0.5) * r.w / 640);
            const int y = r.y + static_cast<int>((py + 0.5) * r.h / 350);
            const bool edge = probePage(px, py) != probePage(px - 1, py) ||
                              probePage(px, py) != probePage(px + 1, py) ||
                              probePage(px, py) != probePage(px, py - 1) ||
                              probePage(px, py) != probePage(px, py + 1);
            if (!edge) {
                ASSERT_EQ(shot.at(x, y), probePage(px, py)) << px << ", " << py;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Picture,
    ::testing::Values(ScreenCase{"Laptop", 1366, 768, {171, 0, 1024, 768}, 2, 2, false},
                      ScreenCase{"FullHd", 1920, 1080, {240, 0, 1440, 1080}, 2, 3, true},
                      ScreenCase{"UltraHd", 3840, 2160, {480, 0, 2880, 2160}, 3, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The first window on a laptop's screen

struct FirstCase {
    const char* name;
    const char* file;  // the settings file
    std::vector<std::string> arguments;
    int width, height;  // 0: at least 1000 wide at 4:3
};

void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }

class FirstWindow : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstWindow, FitsTheLaptopsScreen) {
    VNT_NEEDS_X_SESSION();
    const FirstCase& c = GetParam();
    XServer server("1366x768x24");
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(server.startWindowManager());
    TemporaryFolder config;
    command("mkdir -p '" + config.path() + "/vantorel'");
    if (c.file) std::ofstream(config.path() + "/vantorel/settings") << c.file;
    Probe probe({{"VANTOREL_SCALE", ""}, {"XDG_CONFIG_HOME", config.path()}}, PROBE_PROGRAM,
                c.arguments);
    ASSERT_TRUE(probe.waitFor("ready")) << probe.errors();
    const std::vector<unsigned long> windows = visibleGameWindows();
    ASSERT_EQ(windows.size(), 1u);
    const Box b = geometryOf(windows[0]);
    if (c.width == 0) {
        EXPECT_GE(b.width(), 1000);
        EXPECT_EQ(b.width() * 3, b.height() * 4) << b.width() << " x " << b.height();
    } else {
        EXPECT_EQ(b.width(), c.width);
        EXPECT_EQ(b.height(), c.height);
    }
    // Inside the screen, frame and all.
    EXPECT_LE(b.height(), 768);
    EXPECT_LE(b.width(), 1366);
    command("xdotool windowfocus " + std::to_string(windows[0]) + " 2>/dev/null");
    command("xdotool key q");
    EXPECT_EQ(probe.exitStatus(), 0) << probe.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Laptop, FirstWindow,
    ::testing::Values(
        FirstCase{"AsLargeAsFits", nullptr, {}, 0, 0},
        FirstCase{
            "ARememberedSizeThatFits", "window-width=1000\nwindow-height=740\n", {}, 1000, 740},
        FirstCase{"IntegerScalingInWholeBlocks", nullptr, {"--scaling=integer"}, 1280, 700}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wintest
