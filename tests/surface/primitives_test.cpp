// Lines, boxes, pixels, the viewport and window mapping, circles and the
// flood fill, checked on the page of a Display without a host.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "display/surface.h"
#include "platform/program.h"

namespace vnt {
namespace {

struct SurfaceTest : ::testing::Test {
    std::unique_ptr<Display> display = std::make_unique<Display>();
    Display& d = *display;
    void SetUp() override { setScreenMode(d, ScreenMode::Graphics); }
    int at(int x, int y) const { return d.state.screen.page[size_t(y * kPageWidth + x)]; }
    void put(int x, int y, int c) { d.state.screen.page[size_t(y * kPageWidth + x)] = uint8_t(c); }
    int countColour(int colour) const {
        int n = 0;
        for (uint8_t p : d.state.screen.page) n += p == colour;
        return n;
    }
};

TEST_F(SurfaceTest, DottedBoxCarriesTheStyleThroughBottomTopRightLeft) {
    drawBox(d, 0, 0, 10, 5, 2, 21845);
    // Bottom edge: gaps first, so x = 1, 3, 5, 7, 9; the corners (0, 5) and
    // (10, 5) come from the left and right edges. The top edge continues the
    // rhythm after 11 steps, so it starts with a pixel: even x. The right
    // and left edges start after 22 steps (even): gap first, y = 1, 3, 5.
    std::set<std::pair<int, int>> expected;
    for (int x : {1, 3, 5, 7, 9}) expected.insert({x, 5});
    for (int x : {0, 2, 4, 6, 8, 10}) expected.insert({x, 0});
    for (int y : {1, 3, 5}) {
        expected.insert({10, y});
        expected.insert({0, y});
    }
    for (int y = 0; y <= 8; ++y) {
        for (int x = 0; x <= 12; ++x) {
            const bool on = expected.count({x, y}) != 0;
            EXPECT_EQ(at(x, y), on ? 2 : 0) << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(graphicsCursor(d, 0), 10.0f);
    EXPECT_EQ(graphicsCursor(d, 1), 5.0f);
}

TEST_F(SurfaceTest, DottedLineAloneStartsWithAGap) {
    drawLine(d, 0, 5, 10, 5, 2, 21845);
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(at(x, 5), x % 2 == 1 ? 2 : 0) << x;
}

TEST_F(SurfaceTest, LineStepsFromTheSmallerXAndVerticalFromTheFirstPoint) {
    // Style 0x8000: only the first step draws, which shows where the walk starts.
    drawLine(d, 20, 40, 10, 40, 3, 0x8000);
    EXPECT_EQ(at(10, 40), 3);
    EXPECT_EQ(at(20, 40), 0);
    drawLine(d, 30, 50, 30, 40, 3, 0x8000);
    EXPECT_EQ(at(30, 50), 3);
    EXPECT_EQ(at(30, 40), 0);
    drawLine(d, 60, 40, 50, 60, 3, 0x8000);  // steep: still from the smaller x
    EXPECT_EQ(at(50, 60), 3);
    EXPECT_EQ(at(60, 40), 0);
}

TEST_F(SurfaceTest, LineIncludesBothEndsOnePixelPerStep) {
    drawLine(d, 0, 0, 10, 3, 5);
    EXPECT_EQ(at(0, 0), 5);
    EXPECT_EQ(at(10, 3), 5);
    EXPECT_EQ(countColour(5), 11);
    for (int x = 0; x <= 10; ++x) {
        int inColumn = 0;
        for (int y = 0; y <= 3; ++y) inColumn += at(x, y) == 5;
        EXPECT_EQ(inColumn, 1) << x;
    }
    EXPECT_EQ(graphicsCursor(d, 0), 10.0f);
    EXPECT_EQ(graphicsCursor(d, 1), 3.0f);
    EXPECT_EQ(d.state.fracX, 128);
    EXPECT_EQ(d.state.fracY, 128);
}

// A clipped line consists of exactly the pixels of the whole line that lie
// in the viewport, dotted or solid.
TEST_F(SurfaceTest, ClippedLineKeepsThePixelsOfTheWholeLine) {
    struct Case {
        int x1, y1, x2, y2, style;
    };
    const Case cases[] = {
        {-300, -50, 700, 400, -1}, {639, 0, 0, 349, 0x5555},     {-40, 200, 900, 180, 0x3333},
        {200, -500, 230, 900, -1}, {250, 340, 260, -20, 0x0F0F}, {-10, 150, 700, 150, 0x5555},
        {-10, 150, 700, 150, -1},  {150, 90, 150, 260, 0x1111},  {5, 5, 5, 5, -1},
    };
    for (const Case& c : cases) {
        Display whole;
        setScreenMode(whole, ScreenMode::Graphics);
        drawLine(whole, c.x1, c.y1, c.x2, c.y2, 9, c.style);

        Display clipped;
        setScreenMode(clipped, ScreenMode::Graphics);
        setViewport(clipped, 100, 100, 299, 249);
        drawLine(clipped, c.x1 - 100, c.y1 - 100, c.x2 - 100, c.y2 - 100, 9, c.style);

        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) {
                const bool inside = x >= 100 && x <= 299 && y >= 100 && y <= 249;
                const int want = inside ? whole.state.screen.page[size_t(y * kPageWidth + x)] : 0;
                ASSERT_EQ(clipped.state.screen.page[size_t(y * kPageWidth + x)], want)
                    << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " at ("
                    << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(SurfaceTest, WindowMapsOntoTheViewportHalvesToEven) {
    setViewport(d, 17, 13, 633, 335);
    setWindow(d, 0, 0, 639, 349);
    setPixel(d, 639, 349, 14);
    EXPECT_EQ(at(633, 335), 14);
    setPixel(d, 20, 30, 14);  // 20 x 616 / 639 = 19.28, 30 x 322 / 349 = 27.68
    EXPECT_EQ(at(36, 41), 14);
    EXPECT_EQ(graphicsCursor(d, 0), 19.0f);  // pixels from the origin, not logical units
    EXPECT_EQ(graphicsCursor(d, 1), 28.0f);
    setPixel(d, 0, 0, 14);
    EXPECT_EQ(at(17, 13), 14);

    // The window stays set and shrinks into the next viewport.
    setViewport(d, 524, 3, 635, 14, 1, 15);
    setPixel(d, 5, 22, 12);
    EXPECT_EQ(at(525, 4), 12);
    EXPECT_EQ(mapPoint(d, 639, 349).x, 635);
    EXPECT_EQ(mapPoint(d, 639, 349).y, 14);
}

TEST_F(SurfaceTest, WindowPairsAreOrdered) {
    setViewport(d, 17, 13, 633, 335);
    setWindow(d, 639, 349, 0, 0);
    EXPECT_EQ(mapPoint(d, 20, 30).x, 36);
    EXPECT_EQ(mapPoint(d, 20, 30).y, 41);
}

// A point whose mapped value lies exactly half-way between two pixels goes
// to the even one, whatever the rounding of the scale (x extent 322 over a
// window 639 wide has no exact binary scale, nor 168 over 120).
TEST_F(SurfaceTest, HalfWayPointsOfAWindowGoToTheEvenPixel) {
    const struct {
        int x1, y1, x2, y2;  // viewport
        float wx2, wy2;      // window (0, 0)-(wx2, wy2)
        double x, y;         // logical point
        int pageX, pageY;
    } cases[] = {
        {0, 0, 322, 168, 639, 120, 479.25, 22.5, 242, 32},  // 241.5 and 31.5
        {0, 0, 100, 111, 3, 349, 1.875, 174.5, 62, 56},     // 62.5 and 55.5
        {10, 20, 210, 188, 3, 120, 1.6875, 42.5, 122, 80},  // 112.5 and 59.5
    };
    for (const auto& c : cases) {
        setViewport(d, c.x1, c.y1, c.x2, c.y2);
        setWindow(d, 0, 0, c.wx2, c.wy2);
        const PagePoint p = mapPoint(d, c.x, c.y);
        EXPECT_EQ(p.x, c.pageX) << c.x << " in 0.." << c.wx2 << " onto " << c.x2 - c.x1;
        EXPECT_EQ(p.y, c.pageY) << c.y << " in 0.." << c.wy2 << " onto " << c.y2 - c.y1;
    }
}

// The mapping against exact integer arithmetic, over random windows,
// viewports and points in sixteenths, half of them chosen to land exactly
// half-way between two pixels.
TEST_F(SurfaceTest, WindowMappingIsExact) {
    std::mt19937 random(20261221);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int halves = 0, wrong = 0;
    for (int round = 0; round < 200000; ++round) {
        const int x1 = pick(0, 600), x2 = pick(x1 + 1, 639);
        const int64_t extent = x2 - x1;
        const int64_t w1 = pick(-4000, 4000), w2 = w1 + pick(1, 12000);  // sixteenths
        int64_t v = pick(-20000, 20000);
        if (round % 2 == 0) {
            // v - w1 = (2k + 1) (w2 - w1) / (2 extent) when that is whole.
            const int64_t k = pick(-100, 700), top = (2 * k + 1) * (w2 - w1);
            if (top % (2 * extent) == 0) v = w1 + top / (2 * extent);
        }
        const int64_t num = (v - w1) * extent, den = w2 - w1;
        int64_t q = num / den, rest = num % den;
        if (rest < 0) {
            rest += den;
            --q;
        }
        if (2 * rest == den) ++halves;
        if (2 * rest > den || (2 * rest == den && (q & 1) != 0)) ++q;
        if (x1 + q < -32767 || x1 + q > 32767) continue;

        setViewport(d, x1, 0, x2, 349);
        setWindow(d, float(w1) / 16, 0, float(w2) / 16, 349);
        const int got = mapPoint(d, double(v) / 16, 0).x;
        if (got != x1 + q) {
            ++wrong;
            if (wrong <= 5)
                ADD_FAILURE() << "viewport x " << x1 << ".." << x2 << ", window " << w1 / 16.0
                              << ".." << w2 / 16.0 << ", x " << v / 16.0 << ": page x " << got
                              << ", exactly " << x1 + q;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(halves, 1000) << "the sweep must hold many half-way points";
}

TEST_F(SurfaceTest, ViewportFillBorderAndCentre) {
    setViewport(d, 635, 3, 524, 14, 1, 15);  // corners in any order
    EXPECT_EQ(d.state.vx1, 524);
    EXPECT_EQ(d.state.vx2, 635);
    for (int x = 524; x <= 635; ++x) {
        EXPECT_EQ(at(x, 3), 1);
        EXPECT_EQ(at(x, 14), 1);
        EXPECT_EQ(at(x, 2), 15);
        EXPECT_EQ(at(x, 15), 15);
    }
    for (int y = 2; y <= 15; ++y) {
        EXPECT_EQ(at(523, y), 15);
        EXPECT_EQ(at(636, y), 15);
    }
    EXPECT_EQ(at(522, 8), 0);
    EXPECT_EQ(at(637, 8), 0);
    // Centre: x1 + (x2 - x1 + 1) div 2 = 524 + 56, y1 + 6; relative to the origin.
    EXPECT_EQ(graphicsCursor(d, 0), 56.0f);
    EXPECT_EQ(graphicsCursor(d, 1), 6.0f);
    // The origin is the viewport's top-left pixel.
    setPixel(d, 0, 0, 4);
    EXPECT_EQ(at(524, 3), 4);
}

TEST_F(SurfaceTest, ViewportBorderAtThePageEdgeIsClippedToThePage) {
    setViewport(d, 0, 0, 639, 349, 2, 15);  // the border lies wholly off the page
    EXPECT_EQ(countColour(2), kPagePixels);
    setViewport(d, 0, 0, 100, 100, -1, 15);
    EXPECT_EQ(at(101, 0), 15);
    EXPECT_EQ(at(0, 101), 15);
    EXPECT_EQ(at(101, 101), 15);
    EXPECT_EQ(at(50, 50), 2);
}

TEST_F(SurfaceTest, DisplayErrorsStopTheProgram) {
    using Action = void (*)(Display&);
    const Action errors[] = {
        [](Display& x) { setViewport(x, 320, 10, 320, 100); },
        [](Display& x) { setViewport(x, 10, 50, 100, 50); },
        [](Display& x) { setViewport(x, 0, 0, 640, 100); },
        [](Display& x) { setViewport(x, 0, 0, 100, 350); },
        [](Display& x) { setViewport(x, -1, 0, 100, 100); },
        [](Display& x) { setWindow(x, 5, 0, 5, 10); },
        [](Display& x) { setWindow(x, 0, 3, 10, 3); },
        [](Display& x) { copyPage(x, 0, 0); },
        [](Display& x) { copyPage(x, 1, 1); },
        [](Display& x) { copyPage(x, 0, 2); },
        [](Display& x) { copyPage(x, -1, 0); },
        [](Display& x) { drawLine(x, 0, 0, 5, 5, 16); },
        [](Display& x) { setPalette(x, 16, 0); },
        [](Display& x) { setPalette(x, 0, 64); },
        [](Display& x) { setTextCursor(x, 26, 1); },
        [](Display& x) { setTextCursor(x, 1, 0); },
        [](Display& x) { drawCircle(x, 10, 10, -1); },
        [](Display& x) { (void)graphicsCursor(x, 2); },
        [](Display& x) { setScreenMode(x, ScreenMode::Graphics, 2, 0); },
    };
    int i = 0;
    for (Action error : errors) {
        EXPECT_THROW(error(d), platform::ProgramError) << "case " << i;
        ++i;
    }
}

TEST_F(SurfaceTest, GetPixelOutsideTheViewportIsMinusOneAndLeavesTheCursor) {
    setViewport(d, 100, 100, 199, 199);
    put(90, 150, 7);
    setPixel(d, 20, 30, 6);
    EXPECT_EQ(getPixel(d, -10, 50), -1);  // page (90, 150): left of the viewport
    EXPECT_EQ(getPixel(d, 100, 0), -1);
    EXPECT_EQ(graphicsCursor(d, 0), 20.0f);
    EXPECT_EQ(graphicsCursor(d, 1), 30.0f);
    EXPECT_EQ(getPixel(d, 20, 30), 6);
}

TEST_F(SurfaceTest, SetPixelOutsideMovesTheCursorOnly) {
    setViewport(d, 100, 100, 199, 199);
    setPixel(d, -5, 10, 6);
    EXPECT_EQ(at(95, 110), 0);
    EXPECT_EQ(graphicsCursor(d, 0), -5.0f);
    EXPECT_EQ(graphicsCursor(d, 1), 10.0f);
}

TEST_F(SurfaceTest, FillBoxHalfOutsideFillsTheInsideHalf) {
    setViewport(d, 100, 100, 199, 199);
    fillBox(d, 49, 20, -50, 10, 4);  // page x 50..149, y 110..120
    for (int y = 105; y <= 125; ++y) {
        for (int x = 40; x <= 160; ++x) {
            const bool on = x >= 100 && x <= 149 && y >= 110 && y <= 120;
            ASSERT_EQ(at(x, y), on ? 4 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(graphicsCursor(d, 0), -50.0f);  // the second point
    EXPECT_EQ(graphicsCursor(d, 1), 10.0f);
    fillBox(d, -60, -60, -10, -10, 4);  // wholly outside: nothing
    EXPECT_EQ(countColour(4), 50 * 11);
}

TEST_F(SurfaceTest, CircleIsAnEllipseWithTheModesAspect) {
    drawCircle(d, 100, 100, 4, 14);  // vertical radius 4 x 187 / 256 = 2.92 -> 3
    EXPECT_EQ(at(96, 100), 14);
    EXPECT_EQ(at(104, 100), 14);
    EXPECT_EQ(at(100, 97), 14);
    EXPECT_EQ(at(100, 103), 14);
    EXPECT_EQ(at(100, 96), 0);
    EXPECT_EQ(at(95, 100), 0);
    EXPECT_EQ(at(100, 100), 0);
    drawCircle(d, 320, 175, 100, 10);  // 100 x 187 / 256 = 73.05
    EXPECT_EQ(at(220, 175), 10);
    EXPECT_EQ(at(420, 175), 10);
    EXPECT_EQ(at(320, 102), 10);
    EXPECT_EQ(at(320, 248), 10);
    EXPECT_EQ(at(320, 101), 0);
}

TEST_F(SurfaceTest, FilledCircleStaysInsideItsOutline) {
    // The launcher's ball: outline, then a fill bounded by the same colour.
    for (int radius = 1; radius <= 40; ++radius) {
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        drawCircle(d, 320, 175, float(radius), 14);
        floodFill(d, 320, 175, 14, 14);
        EXPECT_EQ(at(0, 0), 0) << radius;
        EXPECT_EQ(at(320, 175), 14) << radius;
        EXPECT_EQ(at(320 + radius + 1, 175), 0) << radius;
        EXPECT_EQ(at(320, 175 - radius - 1), 0) << radius;
    }
}

TEST_F(SurfaceTest, FloodFillStopsAtTheBorderColour) {
    drawBox(d, 10, 10, 50, 50, 15);
    put(30, 30, 4);  // fill colour already inside
    put(20, 40, 9);  // another colour: filled over
    floodFill(d, 30, 31, 4, 15);
    EXPECT_EQ(at(11, 11), 4);
    EXPECT_EQ(at(49, 49), 4);
    EXPECT_EQ(at(20, 40), 4);
    EXPECT_EQ(at(10, 30), 15);
    EXPECT_EQ(at(9, 30), 0);
    EXPECT_EQ(countColour(4), 39 * 39);
    floodFill(d, 30, 10, 3, 15);  // starting on the border: nothing
    EXPECT_EQ(countColour(3), 0);
}

TEST_F(SurfaceTest, FloodFillStopsAtTheViewportEdge) {
    setViewport(d, 100, 100, 199, 199);
    floodFill(d, 50, 50, 3);  // border -1: the fill colour
    EXPECT_EQ(countColour(3), 100 * 100);
    EXPECT_EQ(at(99, 150), 0);
    EXPECT_EQ(at(200, 150), 0);
    floodFill(d, -20, 50, 5);  // outside the viewport: nothing
    EXPECT_EQ(countColour(5), 0);
}

// The scan-line fill reaches exactly the 4-connected region that a plain
// breadth-first walk reaches, on a maze of random walls.
TEST_F(SurfaceTest, FloodFillMatchesAFourConnectedWalk) {
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        setViewport(d, 40, 30, 339, 229);
        std::bernoulli_distribution wall(0.3 + 0.05 * round);
        std::uniform_int_distribution<int> other(0, 7);
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) put(x, y, wall(random) ? 15 : other(random));
        }
        put(150, 100, 2);
        const int fill = round % 2 == 0 ? 15 : 12;  // fill equal to or other than the border
        std::vector<uint8_t> expected(d.state.screen.page.begin(), d.state.screen.page.end());
        std::vector<bool> seen(kPagePixels, false);
        std::deque<std::pair<int, int>> queue{{150, 100}};
        seen[100 * kPageWidth + 150] = true;
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            expected[size_t(y * kPageWidth + x)] = uint8_t(fill);
            const std::pair<int, int> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (auto [nx, ny] : next) {
                if (nx < 40 || nx > 339 || ny < 30 || ny > 229) continue;
                const size_t i = size_t(ny * kPageWidth + nx);
                if (seen[i] || d.state.screen.page[i] == 15) continue;
                seen[i] = true;
                queue.push_back({nx, ny});
            }
        }
        floodFill(d, 110, 70, fill, 15);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), d.state.screen.page.begin()))
            << "round " << round;
    }
}

TEST_F(SurfaceTest, PageHelpersWorkInPagePixelsInsideTheViewport) {
    setViewport(d, 100, 100, 199, 199);
    setWindow(d, 0, 0, 10, 10);
    setPixel(d, 5, 5, 1);
    const int cursorX = d.state.cursorX, cursorY = d.state.cursorY;
    drawPageLine(d, 50, 150, 250, 150, 7);
    EXPECT_EQ(at(99, 150), 0);
    EXPECT_EQ(at(100, 150), 7);
    EXPECT_EQ(at(199, 150), 7);
    EXPECT_EQ(at(200, 150), 0);
    EXPECT_EQ(d.state.cursorX, cursorX);
    EXPECT_EQ(d.state.cursorY, cursorY);
    floodFillPage(d, 120, 120, 7, 7);  // bounded by the line and the viewport
    EXPECT_EQ(at(120, 100), 7);
    EXPECT_EQ(at(120, 160), 0);
    EXPECT_EQ(countColour(7), 100 * 51);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},   {-0.5, 0},
                                            {-1.5, -2},  {-2.5, -2}, {1.49, 1},  {1.51, 2},
                                            {-1.51, -2}, {7.0, 7},   {-0.49, 0}, {3.5, 4}};
    for (auto [v, want] : cases) EXPECT_EQ(roundHalfEven(v), want) << v;
}

}  // namespace
}  // namespace vnt
