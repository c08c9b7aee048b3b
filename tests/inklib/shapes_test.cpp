// Ink lines, boxes, the one-shot dash pattern, the integer ellipse and the
// area fill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/inklib.h"
#include "page.h"

namespace vnt {
namespace {

using testing::fillPage;
using testing::pixel;
using Points = std::set<std::pair<int, int>>;

std::unique_ptr<Display> blankDisplay(uint8_t background = 0) {
    auto d = std::make_unique<Display>();
    fillPage(*d, background);
    return d;
}

// The pixels that are not 0, relative to (cx, cy).
Points drawnAround(Display& d, int cx, int cy) {
    Points p;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (pixel(d, x, y) != 0) p.insert({x - cx, y - cy});
    return p;
}

// "-" is byte 45: bits 0 0 1 0 1 1 0 1 along the drawing.
constexpr bool kDash[8] = {false, false, true, false, true, true, false, true};

TEST(InkLine, HorizontalLineRunsFromItsLeftEndWithThePattern) {
    auto d = blankDisplay(5);
    setInk(*d, 12);
    setInkPattern(*d, "-");
    drawInkLine(*d, 10, 5, 2, 5, 1);  // given right to left
    for (int x = 2; x <= 10; ++x)
        EXPECT_EQ(pixel(*d, x, 5), kDash[(x - 2) % 8] ? 12 : 0) << x;  // mode 1: 0 bits in bg
    EXPECT_EQ(pixel(*d, 1, 5), 5);
    EXPECT_EQ(pixel(*d, 11, 5), 5);
}

TEST(InkLine, VerticalLineRunsFromTheFirstPointInModeTwo) {
    auto d = blankDisplay(5);
    setInk(*d, 12);
    setInkPattern(*d, "-");
    drawInkLine(*d, 3, 10, 3, 2, 2);
    for (int y = 10; y >= 2; --y)
        EXPECT_EQ(pixel(*d, 3, y), kDash[(10 - y) % 8] ? 12 : 5) << y;  // mode 2: 0 bits stay
}

TEST(InkLine, PatternLastsOneLineAndLongPatternsCycle) {
    auto d = blankDisplay();
    setInk(*d, 12);
    setInkPattern(*d, std::string("\xF0\x0F", 2));
    drawInkLine(*d, 0, 0, 19, 0, 2);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pixel(*d, x, 0), ((x % 16) / 4) % 3 == 0 ? 12 : 0) << x;
    drawInkLine(*d, 0, 1, 19, 1, 2);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pixel(*d, x, 1), 12) << x;
}

TEST(InkLine, SlopedLineHasOnePixelPerStepOfTheLongerAxis) {
    auto d = blankDisplay();
    setInk(*d, 3);
    drawInkLine(*d, 9, 3, 0, 0, 1);
    const Points p = drawnAround(*d, 0, 0);
    EXPECT_EQ(p.size(), 10u);
    EXPECT_TRUE(p.count({0, 0}));
    EXPECT_TRUE(p.count({9, 3}));
    for (int x = 0; x <= 9; ++x) {
        int inColumn = 0;
        for (auto [px, py] : p) inColumn += px == x;
        EXPECT_EQ(inColumn, 1) << x;
    }
    auto steep = blankDisplay();
    setInk(*steep, 3);
    drawInkLine(*steep, 2, 0, 0, 7, 1);
    EXPECT_EQ(drawnAround(*steep, 0, 0).size(), 8u);
}

TEST(InkLine, PartsOffThePageAreSkipped) {
    auto d = blankDisplay();
    setInk(*d, 14);
    drawInkLine(*d, -20, 100, 700, 100, 1);
    drawInkLine(*d, 300, -50, 300, 400, 1);
    EXPECT_EQ(pixel(*d, 0, 100), 14);
    EXPECT_EQ(pixel(*d, 639, 100), 14);
    EXPECT_EQ(pixel(*d, 300, 0), 14);
    EXPECT_EQ(pixel(*d, 300, 349), 14);
}

TEST(InkBox, PatternDashesOnlyTheFirstBox) {
    auto d = blankDisplay();
    setInk(*d, 12);
    setInkPattern(*d, "-");
    drawInkBox(*d, 20, 20, 10, 10, 2);  // corners put in order
    drawInkBox(*d, 30, 30, 40, 40, 2);
    // The first box's top side is the start of the drawing.
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(pixel(*d, x, 10), kDash[(x - 10) % 8] ? 12 : 0) << x;
    int first = 0, second = 0;
    for (auto [x, y] : drawnAround(*d, 0, 0)) (x <= 20 ? first : second) += 1;
    EXPECT_LT(first, 40);
    EXPECT_EQ(second, 40);  // solid: 4 sides of 11 pixels sharing 4 corners
    for (auto [x, y] : {std::pair{30, 30}, {40, 30}, {30, 40}, {40, 40}})
        EXPECT_EQ(pixel(*d, x, y), 12);
    EXPECT_EQ(pixel(*d, 35, 35), 0);
}

Points circle(int radius, int num, int den, int cx = 320, int cy = 175) {
    auto d = blankDisplay();
    setInk(*d, 14);
    setInkAspect(*d, num, den);
    drawInkCircle(*d, cx, cy, radius, 2);
    return drawnAround(*d, cx, cy);
}

struct CircleCase {
    int radius, num, den;
    Points expected;
};

// Worked through the steps by hand: steep rows from the widest row, then flat
// columns; each inner loop plots its first value before it tests.
TEST(InkCircle, SmallRadiiPlotTheWorkedPoints) {
    const Points cross = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const std::vector<CircleCase> cases = {
        {0, 1, 1, {{0, 0}}},
        {0, 4, 3, {{0, 0}}},
        {1, 1, 1, cross},
        {1, 4, 3, cross},
        // 1/1: rows 0 and 1 (widths 3, 2), then columns 1, 0, -1 at height 2.
        {3,
         1,
         1,
         {{3, 0},
          {-3, 0},
          {2, 1},
          {-2, 1},
          {2, -1},
          {-2, -1},
          {1, 2},
          {-1, 2},
          {1, -2},
          {-1, -2},
          {0, 2},
          {0, -2}}},
        // 4/3: rows 0, 1, 2 (widths 3, 3, 2), then columns 1, 0, -1 at height 3.
        {3,
         4,
         3,
         {{3, 0},
          {-3, 0},
          {3, 1},
          {-3, 1},
          {3, -1},
          {-3, -1},
          {2, 2},
          {-2, 2},
          {2, -2},
          {-2, -2},
          {1, 3},
          {-1, 3},
          {1, -3},
          {-1, -3},
          {0, 3},
          {0, -3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(circle(c.radius, c.num, c.den), c.expected)
            << "radius " << c.radius << " at " << c.num << "/" << c.den;
}

TEST(InkCircle, RadiusTwentyIsSymmetricWithTheExpectedExtents) {
    struct Case {
        int num, den, height;
        std::vector<std::pair<int, int>> points;
    };
    // Vertical radius about 0.74 r at 1/1 and 0.86 r at 4/3.
    for (const Case& c :
         {Case{1, 1, 15, {{20, 0}, {20, 2}, {19, 5}, {14, 10}, {5, 14}, {0, 15}}},
          Case{4, 3, 17, {{20, 0}, {20, 3}, {17, 9}, {13, 13}, {5, 17}, {0, 17}}}}) {
        const Points p = circle(20, c.num, c.den);
        int maxX = 0, maxY = 0;
        for (auto [x, y] : p) {
            maxX = std::max(maxX, std::abs(x));
            maxY = std::max(maxY, std::abs(y));
            EXPECT_TRUE(p.count({-x, y}) && p.count({x, -y})) << x << "," << y;
            // Every point has a neighbour on the outline (8-connected).
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours += (dx || dy) && p.count({x + dx, y + dy});
            EXPECT_GE(neighbours, 2) << x << "," << y;
        }
        EXPECT_EQ(maxX, 20);
        EXPECT_EQ(maxY, c.height) << c.num << "/" << c.den;
        for (auto pt : c.points) EXPECT_TRUE(p.count(pt)) << pt.first << "," << pt.second;
        EXPECT_FALSE(p.count({0, 0}));
        EXPECT_FALSE(p.count({15, 15}));
    }
}

TEST(InkCircle, OffPagePointsAreSkipped) {
    const Points p = circle(20, 1, 1, 5, 5);
    for (auto [x, y] : p) EXPECT_TRUE(x + 5 >= 0 && y + 5 >= 0);
    EXPECT_TRUE(p.count({20, 0}));
}

TEST(InkCircle, ModeThreeOrsOnTheOutline) {
    auto d = blankDisplay(1);
    setInk(*d, 12);
    drawInkCircle(*d, 100, 100, 5, 3);
    EXPECT_EQ(pixel(*d, 105, 100), 13);
    EXPECT_EQ(pixel(*d, 100, 100), 1);
}

// The fill spreads only through shared columns: a diagonal staircase of
// outline pixels holds it although its pixels touch only at corners.
TEST(InkFill, DoesNotLeakThroughADiagonalGap) {
    auto d = blankDisplay();
    setInk(*d, 1);
    drawInkLine(*d, 0, 20, 20, 0, 1);
    setInk(*d, 10);
    fillInkArea(*d, 0, 0);
    EXPECT_EQ(pixel(*d, 0, 0), 10);
    EXPECT_EQ(pixel(*d, 19, 0), 10);
    EXPECT_EQ(pixel(*d, 9, 10), 10);  // just above the staircase
    EXPECT_EQ(pixel(*d, 11, 10), 0);  // just below it
    EXPECT_EQ(pixel(*d, 21, 0), 0);
    EXPECT_EQ(pixel(*d, 300, 300), 0);
}

TEST(InkFill, FillsTheInsideOfTheSpinnerEllipseOnly) {
    auto d = blankDisplay();
    setInk(*d, 14);
    setInkAspect(*d, 4, 3);
    drawInkCircle(*d, 200, 150, 20, 2);
    setInk(*d, 12);
    fillInkArea(*d, 200, 150);
    EXPECT_EQ(pixel(*d, 200, 150), 12);
    EXPECT_EQ(pixel(*d, 219, 150), 12);
    EXPECT_EQ(pixel(*d, 200, 134), 12);
    EXPECT_EQ(pixel(*d, 0, 0), 0);
    EXPECT_EQ(pixel(*d, 216, 134), 0);  // beyond a diagonal step of the outline
    EXPECT_EQ(pixel(*d, 200, 150 + 18), 0);
}

TEST(InkFill, StopsAtAnyColourAndOnlyStartsOnZero) {
    auto d = blankDisplay();
    setInk(*d, 7);
    drawInkBox(*d, 10, 10, 30, 30, 1);
    setInk(*d, 2);
    fillInkArea(*d, 10, 10);  // on the outline: nothing
    EXPECT_EQ(pixel(*d, 20, 20), 0);
    fillInkArea(*d, 20, 20, 1);
    EXPECT_EQ(pixel(*d, 11, 11), 2);
    EXPECT_EQ(pixel(*d, 29, 29), 2);
    EXPECT_EQ(pixel(*d, 10, 20), 7);
    EXPECT_EQ(pixel(*d, 9, 20), 0);
    fillInkArea(*d, 700, 20);  // off the page: nothing, no fault
}

TEST(InkFill, ResetsThePatternAndEndsInColourZero) {
    auto d = blankDisplay();
    setInkPattern(*d, "-");
    setInk(*d, 0x10);  // foreground 0
    fillInkArea(*d, 5, 5);
    EXPECT_EQ(pixel(*d, 5, 5), 0);
    setInk(*d, 12);
    drawInkLine(*d, 0, 0, 7, 0, 2);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(*d, x, 0), 12) << x;
}

}  // namespace
}  // namespace vnt
