// The window host on a virtual X server: what the player sees (page shape,
// colours, letter-boxing, full screen, the pointer and the text cursor),
// the keys and the mouse as the game reads them, the CPU it uses while it
// waits, and the hand-over of the screen and the window to a child program.
//
// Screenshots are taken of the X screen itself. Every time limit below is
// a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "needs_x.h"
#include "xsession.h"

namespace wintest {
namespace {

// The default palette as the player must see it.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr uint32_t kBlue = kColours[1], kMagenta = kColours[13], kLightGreen = kColours[10];
constexpr uint32_t kGrey = kColours[7], kWhite = kColours[15], kBlack = kColours[0];

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry windowGeometry(unsigned long id) {
    Geometry g;
    std::istringstream lines(command("xdotool getwindowgeometry --shell " + std::to_string(id)));
    std::string line;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

// Where the page is on the X screen: the probe paints it blue.
Box pageOn(const Shot& shot) { return shot.boxOf(kBlue); }

// The screen pixel at the centre of page pixel (px, py).
uint32_t pagePixel(const Shot& shot, const Box& page, int px, int py) {
    int x = page.x0 + static_cast<int>((px + 0.5) * page.width() / 640);
    int y = page.y0 + static_cast<int>((py + 0.5) * page.height() / 350);
    return shot.at(x, y);
}

// The screen area that page pixels (x1, y1)-(x2, y2) cover.
Box pageArea(const Box& page, int x1, int y1, int x2, int y2) {
    return Box{page.x0 + x1 * page.width() / 640, page.y0 + y1 * page.height() / 350,
               page.x0 + (x2 + 1) * page.width() / 640 - 1,
               page.y0 + (y2 + 1) * page.height() / 350 - 1};
}

void send(const std::string& keys) { command("xdotool key " + keys); }

unsigned long onlyWindow() {
    std::vector<unsigned long> windows = visibleGameWindows();
    return windows.size() == 1 ? windows[0] : 0;
}

void focus(unsigned long id) {
    command("xdotool windowfocus " + std::to_string(id) + " 2>/dev/null");
}

class WindowHost : public ::testing::Test {
protected:
    void SetUp() override {
        VNT_NEEDS_X_SESSION();
        ASSERT_TRUE(server_.running()) << server_.error();
    }

    // Starts the probe, waits for its first frame and gives it the keyboard.
    void start(Probe& probe) {
        ASSERT_TRUE(probe.waitFor("ready")) << "the probe did not start";
        window_ = onlyWindow();
        ASSERT_NE(window_, 0u) << "expected exactly one visible window";
        focus(window_);
    }

    XServer server_;
    unsigned long window_ = 0;
};

// ---------------------------------------------------------------------------
// What the player sees

struct ShapeCase {
    const char* name;
    std::map<std::string, std::string> environment;
    int width, height;  // the page on the screen
};

class PageShape : public WindowHost, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PageShape, ShowsThePageAtItsShapeInTheAdaptersColours) {
    const ShapeCase& c = GetParam();
    if (c.environment.count("VANTOREL_FULLSCREEN")) {
        ASSERT_TRUE(server_.startWindowManager());
    }
    Probe probe(c.environment);
    start(probe);
    Shot shot = shotWhen([&](const Shot& s) {
        return pageOn(s).width() == c.width && pageOn(s).height() == c.height;
    });
    Box page = pageOn(shot);
    EXPECT_EQ(page.width(), c.width);
    EXPECT_EQ(page.height(), c.height);

    // The square of 100 x 100 page pixels at (100, 50) takes the page's shape.
    const double sx = c.width / 640.0, sy = c.height / 350.0;
    Box square = shot.boxOf(kMagenta, pageArea(page, 0, 0, 639, 249));
    EXPECT_NEAR(square.x0 - page.x0, 100 * sx, 1.0);
    EXPECT_NEAR(square.width(), 100 * sx, 1.0);
    EXPECT_NEAR(square.y0 - page.y0, 50 * sy, 2.0);
    EXPECT_NEAR(square.height(), 100 * sy, 2.0);

    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(pagePixel(shot, page, a * 40 + 20, 275), kColours[a]) << "attribute " << a;
}

INSTANTIATE_TEST_SUITE_P(
    Window, PageShape,
    ::testing::Values(ShapeCase{"FourByThree", {{"VANTOREL_SCALE", "1"}}, 640, 480},
                      ShapeCase{"FourByThreeTwice", {{"VANTOREL_SCALE", "2"}}, 1280, 960},
                      ShapeCase{"SquarePixels",
                                {{"VANTOREL_SCALE", "1"}, {"VANTOREL_ASPECT", "square"}},
                                640,
                                350},
                      ShapeCase{"FullScreenFromStart", {{"VANTOREL_FULLSCREEN", "1"}}, 1280, 960}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    int windowWidth, windowHeight;
    int pageX, pageY, pageWidth, pageHeight;  // inside the window
};

class LetterBox : public WindowHost, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(LetterBox, AResizedWindowCentresThePageBetweenBlackBars) {
    const BoxCase& c = GetParam();
    Probe probe;
    start(probe);
    command("xdotool windowsize " + std::to_string(window_) + " " + std::to_string(c.windowWidth) +
            " " + std::to_string(c.windowHeight));
    Geometry g = windowGeometry(window_);
    Shot shot = shotWhen([&](const Shot& s) {
        Box page = pageOn(s);
        return page.x0 == g.x + c.pageX && page.y0 == g.y + c.pageY &&
               page.width() == c.pageWidth && page.height() == c.pageHeight;
    });
    ASSERT_EQ(g.width, c.windowWidth);
    ASSERT_EQ(g.height, c.windowHeight);
    Box page = pageOn(shot);
    EXPECT_EQ(page.x0 - g.x, c.pageX);
    EXPECT_EQ(page.y0 - g.y, c.pageY);
    EXPECT_EQ(page.width(), c.pageWidth);
    EXPECT_EQ(page.height(), c.pageHeight);
    // The bars are black from edge to edge.
    Box before{g.x, g.y, g.x + std::max(c.pageX, 1) - 1, g.y + std::max(c.pageY, 1) - 1};
    if (c.pageX > 0) before.y1 = g.y + g.height - 1;
    if (c.pageY > 0) before.x1 = g.x + g.width - 1;
    EXPECT_EQ(shot.count(kBlack, before), before.width() * before.height());
}

INSTANTIATE_TEST_SUITE_P(Window, LetterBox,
                         ::testing::Values(BoxCase{"Wide", 1000, 480, 180, 0, 640, 480},
                                           BoxCase{"Tall", 640, 700, 0, 110, 640, 480},
                                           BoxCase{"Small", 400, 400, 0, 50, 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowHost, F11AndAltEnterToggleFullScreenWithoutReachingTheGame) {
    ASSERT_TRUE(server_.startWindowManager());
    Probe probe;
    start(probe);
    for (const char* toggle : {"F11", "alt+Return"}) {
        SCOPED_TRACE(toggle);
        send(toggle);
        Shot full = shotWhen(
            [](const Shot& s) { return pageOn(s).width() == 1280 && pageOn(s).height() == 960; });
        Box page = pageOn(full);
        EXPECT_EQ(page.width(), 1280);
        EXPECT_EQ(page.height(), 960);
        EXPECT_EQ(page.y0, 32);
        EXPECT_EQ(full.count(kBlack, Box{0, 0, 1279, 31}), 1280 * 32);
        send(toggle);
        Shot back = shotWhen(
            [](const Shot& s) { return pageOn(s).width() == 640 && pageOn(s).height() == 480; });
        EXPECT_EQ(pageOn(back).width(), 640);
        EXPECT_EQ(pageOn(back).height(), 480);
        focus(window_);
    }
    send("a");
    EXPECT_EQ(probe.nextLine(), "key 97") << "the toggles must not be queued as keys";
}

TEST_F(WindowHost, ThePointerIsDrawnOverThePageOnlyWhileShown) {
    Probe probe;
    start(probe);
    Box page = pageOn(shotWhen([](const Shot& s) { return !pageOn(s).empty(); }));
    const Box arrow = pageArea(page, 320, 175, 331, 192);
    auto whites = [&](const Shot& s) { return s.count(kWhite, arrow); };
    EXPECT_EQ(whites(screenshot()), 0);

    send("p");
    ASSERT_TRUE(probe.waitFor("pointer shown"));
    Shot shown = shotWhen([&](const Shot& s) { return whites(s) > 0; });
    EXPECT_GT(whites(shown), 20);
    EXPECT_EQ(pagePixel(shown, page, 320, 175), kBlack) << "the tip of the arrow";
    EXPECT_EQ(pagePixel(shown, page, 322, 180), kWhite) << "inside the arrow";

    send("h");
    ASSERT_TRUE(probe.waitFor("pointer hidden"));
    EXPECT_EQ(whites(shotWhen([&](const Shot& s) { return whites(s) == 0; })), 0);
}

TEST_F(WindowHost, TheTextCursorBlinks) {
    Probe probe;
    start(probe);
    send("t");
    ASSERT_TRUE(probe.waitFor("text"));
    // Text mode fills the whole 4:3 page; the window is 640 x 480 at (320, 272).
    Geometry g = windowGeometry(window_);
    Box page{g.x, g.y, g.x + 639, g.y + 479};
    Box cursor = pageArea(page, 0, 28 + 11, 7, 28 + 12);  // row 3, column 1
    bool seenOn = false, seenOff = false;
    shotWhen([&](const Shot& s) {
        int lit = s.count(kGrey, cursor);
        seenOn = seenOn || lit == cursor.width() * cursor.height();
        seenOff = seenOff || lit == 0;
        return seenOn && seenOff;
    });
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
}

// ---------------------------------------------------------------------------
// A small change repaints only the part of the window it reaches; that part
// must come out exactly as a whole repaint paints it.

// How many pixels of `area` differ between two screenshots; the first
// few are described in `where`.
int differences(const Shot& a, const Shot& b, const Box& area, std::string& where) {
    int count = 0;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (a.at(x, y) != b.at(x, y) && count++ < 4) {
                char text[80];
                std::snprintf(text, sizeof text, " (%d, %d): %06X, not %06X", x - area.x0,
                              y - area.y0, a.at(x, y), b.at(x, y));
                where += text;
            }
    return count;
}

struct RepaintCase {
    const char* name;
    int windowWidth, windowHeight;  // 0: the window as it opens (640 x 480)
    int pageWidth, pageHeight;
};

class SmallChange : public WindowHost, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(SmallChange, ShowsExactlyWhatAWholeRepaintShows) {
    const RepaintCase& c = GetParam();
    Probe probe;
    start(probe);
    command("xdotool windowmove " + std::to_string(window_) + " 0 0");  // all of it on the screen
    if (c.windowWidth > 0)
        command("xdotool windowsize " + std::to_string(window_) + " " +
                std::to_string(c.windowWidth) + " " + std::to_string(c.windowHeight));
    Shot shot = shotWhen([&](const Shot& s) {
        return pageOn(s).width() == c.pageWidth && pageOn(s).height() == c.pageHeight;
    });
    const Box page = pageOn(shot);
    ASSERT_EQ(page.width(), c.pageWidth);
    ASSERT_EQ(page.height(), c.pageHeight);
    const Geometry g = windowGeometry(window_);
    const Box window{g.x, g.y, g.x + g.width - 1, g.y + g.height - 1};
    auto screenX = [&](int px) {
        return page.x0 + static_cast<int>((px + 0.5) * page.width() / 640);
    };
    auto screenY = [&](int py) {
        return page.y0 + static_cast<int>((py + 0.5) * page.height() / 350);
    };

    // Each step changes a little: a few pixels across the square's corner,
    // the page's last pixel, the pointer shown, moved and hidden.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    auto key = [&](const char* k, const char* answer) {
        return [&probe, k, answer] {
            send(k);
            ASSERT_EQ(probe.nextLine(), "key " + std::to_string(static_cast<int>(k[0])));
            ASSERT_EQ(probe.nextLine(), answer);
        };
    };
    const Step steps[] = {
        {"pixels across the square's corner", key("x", "drawn")},
        {"the last pixel", key("z", "drawn")},
        {"the corner's pixels back", key("x", "drawn")},
        {"the pointer shown", key("p", "pointer shown")},
        {"the pointer moved",
         [&] {
             command("xdotool mousemove " + std::to_string(screenX(193)) + " " +
                     std::to_string(screenY(141)));
             send("m");  // answered after the move has been shown
             ASSERT_EQ(probe.nextLine(), "key 109");
             ASSERT_EQ(probe.nextLine().rfind("mouse 193 141 ", 0), 0u);
         }},
        {"the pointer hidden", key("h", "pointer hidden")},
    };
    Shot whole = screenshot();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        if (HasFatalFailure()) return;
        const Shot changed = screenshot();
        std::string where;
        EXPECT_GT(differences(changed, whole, window, where), 0) << "the step changed nothing";
        send("f");
        ASSERT_EQ(probe.nextLine(), "key 102");
        ASSERT_EQ(probe.nextLine(), "repainted");
        whole = screenshot();
        where.clear();
        EXPECT_EQ(differences(changed, whole, window, where), 0)
            << "window pixels, changed then repainted whole:" << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, SmallChange,
                         ::testing::Values(RepaintCase{"AsOpened", 0, 0, 640, 480},
                                           RepaintCase{"BlendedBothWays", 1000, 800, 1000, 750},
                                           RepaintCase{"NarrowerWithBars", 700, 500, 667, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Keys and mouse

TEST_F(WindowHost, KeysArriveWithTheCodesTheGameReads) {
    struct KeyCase {
        const char* keys;
        int code;
    };
    const KeyCase cases[] = {
        {"a", 'a'},          {"shift+a", 'A'},    {"5", '5'},           {"space", ' '},
        {"Return", 13},      {"KP_Enter", 13},    {"Escape", 27},       {"BackSpace", 8},
        {"Tab", 9},          {"ctrl+c", 3},       {"Up", 256 + 72},     {"Down", 256 + 80},
        {"Left", 256 + 75},  {"Right", 256 + 77}, {"Prior", 256 + 73},  {"Next", 256 + 81},
        {"Home", 256 + 71},  {"End", 256 + 79},   {"Insert", 256 + 82}, {"Delete", 256 + 83},
        {"F1", 256 + 59},    {"F10", 256 + 68},   {"F12", 256 + 134},   {"eacute", 130},
        {"udiaeresis", 129}, {"sterling", 156},
    };
    Probe probe;
    start(probe);
    for (const KeyCase& c : cases) {
        send(c.keys);
        EXPECT_EQ(probe.nextLine(), "key " + std::to_string(c.code)) << c.keys;
    }
}

TEST_F(WindowHost, TypedCharactersFollowTheKeyboardLayout) {
    Probe probe;
    start(probe);
    // The key right of T types y on a US keyboard and z on a German one.
    const int key = keycodeOf("y");
    ASSERT_GT(key, 0);
    command("setxkbmap de");
    send(std::to_string(key));
    EXPECT_EQ(probe.nextLine(), "key " + std::to_string('z'));
}

TEST_F(WindowHost, ThePointerPositionIsInPagePixelsAndKeepsToItsLimits) {
    Probe probe;
    start(probe);
    Box page = pageOn(shotWhen([](const Shot& s) { return !pageOn(s).empty(); }));
    auto screenX = [&](int px) {
        return page.x0 + static_cast<int>((px + 0.5) * page.width() / 640);
    };
    auto screenY = [&](int py) {
        return page.y0 + static_cast<int>((py + 0.5) * page.height() / 350);
    };
    auto moveTo = [&](int px, int py) {
        command("xdotool mousemove " + std::to_string(screenX(px)) + " " +
                std::to_string(screenY(py)));
    };
    auto mouse = [&] {
        send("m");
        EXPECT_EQ(probe.nextLine(), "key 109");
        return probe.nextLine();
    };
    moveTo(200, 100);
    mouse();  // starts the motion counters afresh
    moveTo(250, 130);
    EXPECT_EQ(mouse(), "mouse 250 130 0 50 30");
    command("xdotool mousedown 1");
    EXPECT_EQ(mouse(), "mouse 250 130 1 0 0");
    command("xdotool mouseup 1 mousedown 3");
    EXPECT_EQ(mouse(), "mouse 250 130 2 0 0");
    command("xdotool mouseup 3");
    EXPECT_EQ(mouse(), "mouse 250 130 0 0 0");

    // Setting the position takes the system's pointer along, and that is
    // no motion of the player's.
    send("p");
    ASSERT_EQ(probe.nextLine(), "key 112");
    ASSERT_EQ(probe.nextLine(), "pointer shown");
    EXPECT_EQ(mouse(), "mouse 320 175 0 0 0");
    std::string at = command("xdotool getmouselocation");
    EXPECT_NE(at.find("x:" + std::to_string(screenX(320)) + " y:" + std::to_string(screenY(175))),
              std::string::npos)
        << at;

    moveTo(639, 349);
    EXPECT_EQ(mouse(), "mouse 639 349 0 319 174");
    send("l");
    EXPECT_EQ(probe.nextLine(), "key 108");
    EXPECT_EQ(probe.nextLine(), "limited");
    EXPECT_EQ(mouse(), "mouse 638 344 0 0 0");
}

// A click whose press and release both come before the program reads the
// buttons still shows once as held, and not again.
TEST_F(WindowHost, AClickBetweenTwoReadingsShowsOnce) {
    Probe probe;
    start(probe);
    Box page = pageOn(shotWhen([](const Shot& s) { return !pageOn(s).empty(); }));
    command("xdotool mousemove " + std::to_string(page.x0 + 100) + " " +
            std::to_string(page.y0 + 100));
    auto mouse = [&] {
        send("m");
        EXPECT_EQ(probe.nextLine(), "key 109");
        return probe.nextLine();
    };
    mouse();
    command("xdotool click 1");
    const std::string clicked = mouse();
    EXPECT_EQ(clicked.substr(clicked.rfind(' ', clicked.size() - 5)), " 1 0 0") << clicked;
    const std::string after = mouse();
    EXPECT_EQ(after.substr(after.rfind(' ', after.size() - 5)), " 0 0 0") << after;
}

TEST_F(WindowHost, BeepNeverFailsWithOrWithoutASoundDevice) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        Probe probe(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", driver}});
        start(probe);
        send("b b a");
        EXPECT_EQ(probe.nextLine(), "key 98");
        EXPECT_EQ(probe.nextLine(), "beeped");
        EXPECT_EQ(probe.nextLine(), "key 98");
        EXPECT_EQ(probe.nextLine(), "beeped");
        EXPECT_EQ(probe.nextLine(), "key 97");
        send("q");
        EXPECT_EQ(probe.exitStatus(), 0);
    }
}

// On a display without a way to a graphics processor (Xvfb has none), the
// window is painted on the CPU and no OpenGL is loaded for it: no renderer
// is made only to be thrown away.
TEST_F(WindowHost, WithoutAGraphicsProcessorNoOpenGlIsLoaded) {
    Probe probe;
    start(probe);
    std::ifstream maps("/proc/" + std::to_string(probe.pid()) + "/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    int lines = 0;
    while (std::getline(maps, line)) {
        ++lines;
        for (const char* library : {"libGL", "libEGL", "_dri.so", "libgallium", "libLLVM"})
            EXPECT_EQ(line.find(library), std::string::npos) << line;
    }
    EXPECT_GT(lines, 0);
    send("q");
    EXPECT_EQ(probe.exitStatus(), 0);
}

// ---------------------------------------------------------------------------
// Waiting costs nothing

class Idle : public WindowHost, public ::testing::WithParamInterface<const char*> {};

// A program at a prompt must use well under 1 % of a core. Over 4 s of
// waiting (400 ticks of 1/100 s) it may use at most 3 ticks: 0.75 %, with
// room for the one tick that the kernel's sampling can add.
TEST_P(Idle, WaitingAtAPromptUsesUnderOnePercentOfACore) {
    Probe probe;
    start(probe);
    if (std::string(GetParam()) == "text") {
        send("t");
        ASSERT_TRUE(probe.waitFor("text"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long before = cpuTicks(probe.pid());
    std::this_thread::sleep_for(std::chrono::seconds(4));
    long after = cpuTicks(probe.pid());
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 3) << "CPU ticks used in 4 s of waiting";
}

INSTANTIATE_TEST_SUITE_P(Window, Idle, ::testing::Values("graphics", "text"));

// ---------------------------------------------------------------------------
// Child programs and closing the window

TEST_F(WindowHost, AChildShowsTheScreenItWasHandedAndGivesItsLastOneBack) {
    Probe probe;
    start(probe);
    Box before = pageOn(shotWhen([](const Shot& s) { return !pageOn(s).empty(); }));
    Box squareBefore = screenshot().boxOf(kMagenta, pageArea(before, 0, 0, 639, 249));

    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
    // One window, at the same place, showing the parent's screen.
    // X may give the child's window the parent's old id (the parent's
    // connection is closed while the child runs): whose it is, the process
    // that made it says.
    unsigned long child = onlyWindow();
    ASSERT_NE(child, 0u);
    EXPECT_NE(windowPidOf(child), static_cast<long>(probe.pid()));
    EXPECT_GT(windowPidOf(child), 0);
    Shot handed = shotWhen([&](const Shot& s) {
        Box page = pageOn(s);
        return page.x0 == before.x0 && page.y0 == before.y0 && page.width() == before.width() &&
               page.height() == before.height();
    });
    Box page = pageOn(handed);
    EXPECT_EQ(page.x0, before.x0);
    EXPECT_EQ(page.y0, before.y0);
    EXPECT_EQ(page.width(), before.width());
    EXPECT_EQ(page.height(), before.height());
    Box square = handed.boxOf(kMagenta, pageArea(page, 0, 0, 639, 249));
    EXPECT_EQ(square.x0, squareBefore.x0);
    EXPECT_EQ(square.y0, squareBefore.y0);

    // The child's window moves and the child draws; then it ends.
    command("xdotool windowmove " + std::to_string(child) + " 100 80");
    focus(child);
    send("g");
    ASSERT_EQ(probe.nextLine(), "key 103");
    ASSERT_EQ(probe.nextLine(), "drawn");
    send("q");
    ASSERT_EQ(probe.nextLine(), "key 113");
    ASSERT_EQ(probe.nextLine(), "child ended 0");

    // The parent's window comes back where the child's was, with its screen
    // (made anew: while the child ran, it held no memory).
    window_ = onlyWindow();
    ASSERT_NE(window_, 0u);
    EXPECT_EQ(windowPidOf(window_), static_cast<long>(probe.pid()));
    Shot back = shotWhen([](const Shot& s) {
        Box page = pageOn(s);
        return page.x0 == 100 && page.y0 == 80 && pagePixel(s, page, 350, 100) == kLightGreen;
    });
    page = pageOn(back);
    EXPECT_EQ(page.x0, 100);
    EXPECT_EQ(page.y0, 80);
    EXPECT_EQ(page.width(), before.width());
    EXPECT_EQ(pagePixel(back, page, 350, 100), kLightGreen) << "the child's square";
    EXPECT_EQ(pagePixel(back, page, 150, 100), kMagenta) << "the parent's square";

    focus(window_);
    send("q");
    EXPECT_EQ(probe.nextLine(), "key 113");
    EXPECT_EQ(probe.exitStatus(), 0);
}

TEST_F(WindowHost, AFullScreenParentHandsFullScreenToItsChildAndBack) {
    ASSERT_TRUE(server_.startWindowManager());
    Probe probe(std::map<std::string, std::string>{{"VANTOREL_FULLSCREEN", "1"}});
    start(probe);
    auto fullScreen = [](const Shot& s) {
        Box page = pageOn(s);
        return page.x0 == 0 && page.y0 == 32 && page.width() == 1280 && page.height() == 960;
    };
    EXPECT_TRUE(fullScreen(shotWhen(fullScreen)));

    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
    unsigned long child = onlyWindow();
    ASSERT_NE(child, 0u);
    EXPECT_NE(windowPidOf(child), static_cast<long>(probe.pid()));
    Geometry g = windowGeometry(child);
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 1024);
    EXPECT_TRUE(fullScreen(shotWhen(fullScreen)))
        << "the child shows the handed screen full screen";

    focus(child);
    send("q");
    ASSERT_EQ(probe.nextLine(), "key 113");
    ASSERT_EQ(probe.nextLine(), "child ended 0");
    // The parent's window again, made anew, full screen.
    window_ = onlyWindow();
    ASSERT_NE(window_, 0u);
    EXPECT_EQ(windowPidOf(window_), static_cast<long>(probe.pid()));
    EXPECT_TRUE(fullScreen(shotWhen(fullScreen)));
}

TEST_F(WindowHost, TheClockStartsAtTheGivenTimeAndGoesOnInTheChild) {
    Probe probe(std::map<std::string, std::string>{{"VANTOREL_CLOCK", "23:59:58.50"}});
    start(probe);
    send("c");
    ASSERT_EQ(probe.nextLine(), "key 99");
    EXPECT_EQ(probe.nextLine().rfind("clock 86398500 ", 0), 0u);
    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
    unsigned long child = onlyWindow();
    ASSERT_NE(child, 0u);
    focus(child);
    send("c");
    ASSERT_EQ(probe.nextLine(), "key 99");
    int start = -1, now = -1;
    ASSERT_EQ(std::sscanf(probe.nextLine().c_str(), "clock %d %d", &start, &now), 2);
    // The child's day starts where the parent's had got to, a moment later.
    EXPECT_GT(start, 86398500);
    EXPECT_LT(start, 86398500 + 20000);

    send("q");
    ASSERT_EQ(probe.nextLine(), "key 113");
    ASSERT_EQ(probe.nextLine(), "child ended 0");
    focus(onlyWindow());
    send("q");
    EXPECT_EQ(probe.nextLine(), "key 113");
    EXPECT_EQ(probe.exitStatus(), 0);
}

// Whether the process maps a file whose name holds `name`.
bool maps(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(in, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// While its child shows the game, the parent holds no window and no SDL:
// the library and those it alone brought (the X extensions, ALSA, Wayland)
// leave the process, and come back with the parent's window. (The sound
// server's library marks itself never to be unloaded: it and what it
// needs, the X library among them, stay.)
TEST_F(WindowHost, WhileAChildRunsTheParentLetsSdlGo) {
    Probe probe;
    start(probe);
    const char* const gone[] = {"libSDL2", "libXrandr", "libXi.so", "libasound", "libwayland"};
    for (const char* library : gone) EXPECT_TRUE(maps(probe.pid(), library)) << library;
    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
    for (const char* library : gone)
        EXPECT_FALSE(maps(probe.pid(), library)) << library << " while the child runs";
    focus(onlyWindow());
    send("q");
    ASSERT_EQ(probe.nextLine(), "key 113");
    ASSERT_EQ(probe.nextLine(), "child ended 0");
    window_ = onlyWindow();
    ASSERT_NE(window_, 0u);
    EXPECT_TRUE(maps(probe.pid(), "libSDL2"));
    focus(window_);
    send("q");
    EXPECT_EQ(probe.nextLine(), "key 113");
    EXPECT_EQ(probe.exitStatus(), 0);
}

struct BadStart {
    const char* name;
    const char* variable;
    const char* value;
};

class BadSetting : public WindowHost, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadSetting, StopsWithAReportNamingIt) {
    const BadStart& c = GetParam();
    Probe probe(std::map<std::string, std::string>{{c.variable, c.value}});
    EXPECT_EQ(probe.exitStatus(), 2);
    const std::string errors = probe.errors();
    EXPECT_NE(errors.find(c.variable), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.value), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Window, BadSetting,
    ::testing::Values(BadStart{"ClockOutOfRange", "VANTOREL_CLOCK", "24:00:00.00"},
                      BadStart{"ClockWithOneDigitHours", "VANTOREL_CLOCK", "1:00:00.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A variable that an option stands for, with a value its option would
// refuse (one left from an old shell), does not stop the game: one warning
// line names it and its value, and the default holds.
class PassedOverVariable : public WindowHost, public ::testing::WithParamInterface<BadStart> {};

TEST_P(PassedOverVariable, GivesOneWarningAndTheDefault) {
    const BadStart& c = GetParam();
    Probe probe(std::map<std::string, std::string>{{c.variable, c.value}});
    start(probe);
    send("q");
    EXPECT_EQ(probe.nextLine(), "key 113");
    EXPECT_EQ(probe.exitStatus(), 0);
    const std::string errors = probe.errors();
    const std::string line = std::string(c.variable) + " is '" + c.value + "'";
    const size_t at = errors.find(line);
    EXPECT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find(c.variable, at + line.size()), std::string::npos)
        << "more than one warning: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Window, PassedOverVariable,
                         ::testing::Values(BadStart{"ScaleZero", "VANTOREL_SCALE", "0"},
                                           BadStart{"ScaleWord", "VANTOREL_SCALE", "big"},
                                           BadStart{"ScaleWithASign", "VANTOREL_SCALE", "+3"},
                                           BadStart{"AspectWord", "VANTOREL_ASPECT", "foo"},
                                           BadStart{"FullScreenYes", "VANTOREL_FULLSCREEN", "yes"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowHost, AMalformedHandOverFileStopsTheChildWithAReport) {
    // A scratch folder of its own under the temporary folder.
    std::string folder = (std::filesystem::temp_directory_path() / "vntwinprobe-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string name = folder + "/handoff";
    {
        std::ofstream out(name, std::ios::binary);
        out << "VNTHAND1 but cut short";
    }
    Probe probe(std::map<std::string, std::string>{{"VANTOREL_HANDOFF", name}});
    EXPECT_EQ(probe.exitStatus(), 2);
    EXPECT_NE(probe.errors().find(name), std::string::npos) << probe.errors();
    std::filesystem::remove_all(folder);
}

class Closing : public WindowHost, public ::testing::WithParamInterface<bool> {};

TEST_P(Closing, ClosingTheWindowEndsTheProgramAndItsParent) {
    const bool inChild = GetParam();
    Probe probe;
    start(probe);
    if (inChild) {
        send("r");
        ASSERT_EQ(probe.nextLine(), "key 114");
        ASSERT_EQ(probe.nextLine(), "child ready");
    }
    unsigned long shown = onlyWindow();
    ASSERT_NE(shown, 0u);
    requestClose(shown);
    // Closing is the player's way to quit: the top program ends with 0,
    // also when the window closed was its child's.
    EXPECT_EQ(probe.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, Closing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InChild" : "Alone"; });

// Another X client destroying the window (as xdotool windowclose does) ends
// the program as a closed window would, not with an X error.
TEST_F(WindowHost, AWindowDestroyedByAnotherClientEndsLikeAClosedOne) {
    Probe probe;
    start(probe);
    command("xdotool windowclose " + std::to_string(window_) + " 2>/dev/null");
    // A top program whose window was closed ends with 0.
    EXPECT_EQ(probe.exitStatus(), 0) << probe.errors();
    EXPECT_EQ(probe.errors().find("X Error"), std::string::npos) << probe.errors();
}

// Without a display the report says whether DISPLAY is unset or names the
// server that does not answer.
TEST_F(WindowHost, NoDisplayTellsAnUnsetDisplayFromAServerThatDoesNotAnswer) {
    const struct {
        const char* display;
        const char* says;
    } cases[] = {{"", "DISPLAY is not set"},
                 {":4321", "the X server at DISPLAY=:4321 does not answer"}};
    for (const auto& c : cases) {
        Probe probe(std::map<std::string, std::string>{{"DISPLAY", c.display}});
        EXPECT_EQ(probe.exitStatus(), 2) << c.display;
        EXPECT_NE(probe.errors().find(c.says), std::string::npos) << probe.errors();
    }
}

// The process ids of the children of `pid`.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; in >> child;) children.push_back(child);
    return children;
}

bool goneSoon(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        if (kill(pid, 0) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Signalled : public WindowHost, public ::testing::WithParamInterface<int> {};

// A signal to a parent whose child runs in its own window ends both and
// leaves no hand-over file: SIGTERM is passed on, and after SIGKILL the
// child hears that its parent died.
TEST_P(Signalled, ASignalToTheParentEndsTheChildAndLeavesNoHandOverFile) {
    const int signal = GetParam();
    prctl(PR_SET_CHILD_SUBREAPER, 1);  // orphans come to us
    char tmp[] = "/tmp/vntwin-signal-XXXXXX";
    ASSERT_NE(mkdtemp(tmp), nullptr);
    Probe probe(std::map<std::string, std::string>{{"TMPDIR", tmp}});
    start(probe);
    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
    const std::vector<pid_t> children = childrenOf(probe.pid());
    ASSERT_EQ(children.size(), 1u);
    kill(probe.pid(), signal);
    EXPECT_EQ(probe.exitStatus(), 128 + signal) << probe.errors();
    const bool gone = goneSoon(children[0]);
    EXPECT_TRUE(gone) << "the child runs on as an orphan";
    if (!gone) kill(children[0], SIGKILL);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp)) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::string>{});
    std::filesystem::remove_all(tmp);
}

INSTANTIATE_TEST_SUITE_P(Window, Signalled, ::testing::Values(SIGTERM, SIGKILL, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace wintest
