// Where the bets lie: the hit table's order and bounds, the menu and spin
// boxes, the chip spots, and the outcome marker's reference points.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/pointer.h"
#include "game/spin.h"

namespace vnt {
namespace {

// The test order of the hit table, written out the way the layout lists it.
std::vector<int> expectedOrder() {
    std::vector<int> order;
    // Both ends are included, so run(137, 137) adds a single bet.
    auto run = [&](int from, int to) {
        for (int b = from; b <= to; ++b) order.push_back(b);
    };
    // The special bets come first and the four column spots next, which puts bet 1 at index 14;
    // the last test in this group relies on that index.
    run(41, 50);
    run(51, 54);
    run(1, 40);
    run(55, 56);
    run(57, 86);
    // These bets are numbered down each column but tested across: the first line gives 87, 96, 105
    // and 114, the next 88, 97, 106 and 115, and the last one ends with 122.
    for (int h = 0; h < 9; ++h)  // the lines between rows, line by line
        for (int c = 0; c < 4; ++c) order.push_back(87 + 9 * c + h);
    run(123, 126);
    run(127, 136);
    run(137, 137);
    run(138, 164);
    run(165, 167);
    run(168, 176);
    run(177, 180);
    return order;
}

// Order matters because the first region that holds a point wins, so the whole sequence is
// compared, not just its members.
TEST(HitTable, TestsTheRegionsInTheLayoutsOrder) {
    std::vector<int> order;
    for (const HitRegion& r : hitTable()) order.push_back(r.bet);
    EXPECT_EQ(order, expectedOrder());
}

// 180 different values with a lowest of 1 and a highest of 180 leave no gap. A set hides repeated
// bets, but the exact list in the test above would show them.
TEST(HitTable, EveryBetHasOneRegion) {
    std::set<int> bets;
    for (const HitRegion& r : hitTable()) bets.insert(r.bet);
    EXPECT_EQ(bets.size(), 180u);
    EXPECT_EQ(*bets.begin(), 1);
    EXPECT_EQ(*bets.rbegin(), 180);
}

// Compares each pair once. Where regions do not overlap, their order in the table cannot change
// which bet is picked.
TEST(HitTable, OnlyTheSpecialBetsOverlap) {
    const auto& t = hitTable();
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j) {
            const HitRegion &a = t[i], &b = t[j];
            // Bounds lie outside a region, so its first inside pixel is low + 1 and its last is
            // high - 1. Two regions overlap when they share such a pixel; regions that meet at a
            // common bound of 165 do not, as 166 < 165 is false.
            const bool overlap = a.xLow + 1 < b.xHigh && b.xLow + 1 < a.xHigh &&
                                 a.yLow + 1 < b.yHigh && b.yLow + 1 < a.yHigh;
            // Skips a pair only if both are special bets; a special bet against any other region
            // is still checked.
            if (a.bet >= 41 && a.bet <= 50 && b.bet >= 41 && b.bet <= 50) continue;
            EXPECT_FALSE(overlap) << a.bet << " and " << b.bet;
        }
}

struct PointCase {
    int x, y, bet;  // bet 0: nothing is picked
};

class PickedBet : public ::testing::TestWithParam<PointCase> {};

TEST_P(PickedBet, FirstRegionHoldingThePointWins) {
    const PointCase c = GetParam();
    EXPECT_EQ(betAtPoint(c.x, c.y), c.bet) << "(" << c.x << ", " << c.y << ")";
}

// Many points come in neighbouring pairs that fix an edge to the pixel: (164, 330) picks bet 51
// and (165, 330) nothing, while (450, 115) picks 43 and (450, 116) already 44.
INSTANTIATE_TEST_SUITE_P(
    Layout, PickedBet,
    ::testing::Values(
        // Number cells, lines, crossings and the bottom spots.
        PointCase{150, 44, 1}, PointCase{180, 44, 57}, PointCase{244, 86, 142},
        PointCase{180, 332, 177}, PointCase{125, 330, 51}, PointCase{125, 44, 127},
        PointCase{362, 44, 0}, PointCase{212, 102, 10}, PointCase{210, 86, 97},
        PointCase{244, 115, 145}, PointCase{330, 304, 40}, PointCase{364, 287, 176},
        PointCase{364, 332, 180}, PointCase{150, 31, 123}, PointCase{180, 31, 165},
        PointCase{244, 31, 137}, PointCase{304, 31, 166}, PointCase{162, 15, 55},
        PointCase{244, 16, 167}, PointCase{282, 14, 56},
        // Boundaries are outside: x 165 and y 50 in a number column or row.
        PointCase{165, 44, 0}, PointCase{150, 50, 0}, PointCase{135, 44, 0}, PointCase{150, 37, 0},
        PointCase{150, 314, 0}, PointCase{150, 315, 0},
        // The first column spot reaches left to x 121 and takes x 135.
        PointCase{121, 330, 0}, PointCase{122, 330, 51}, PointCase{135, 330, 51},
        PointCase{164, 330, 51}, PointCase{165, 330, 0},
        // No region: C2, C4, L and R of the 0/00 band; L and R of the top line.
        PointCase{210, 14, 0}, PointCase{330, 14, 0}, PointCase{120, 14, 0}, PointCase{120, 31, 0},
        PointCase{364, 31, 0}, PointCase{120, 57, 0},
        // The special bets.
        PointCase{450, 30, 41}, PointCase{450, 57, 41}, PointCase{450, 58, 0},
        PointCase{450, 59, 42}, PointCase{450, 87, 0}, PointCase{450, 88, 43},
        PointCase{450, 110, 43}, PointCase{450, 115, 43}, PointCase{450, 116, 44},
        PointCase{450, 144, 44}, PointCase{450, 145, 45}, PointCase{450, 290, 50},
        PointCase{450, 318, 50}, PointCase{450, 319, 0}, PointCase{385, 200, 0},
        PointCase{524, 200, 0}, PointCase{386, 200, 46}, PointCase{386, 204, 47}));

// Each box is tested at two opposite corners and one pixel beyond them in each direction. The menu
// box thus holds x 14 to 91 and y 12 to 42, the spin box x 554 to 610 and y 137 to 166.
TEST(Boxes, MenuAndSpinBoxesAreOpenRectangles) {
    EXPECT_TRUE(regionContains(kMenuBox, 14, 12));
    EXPECT_FALSE(regionContains(kMenuBox, 13, 12));
    EXPECT_FALSE(regionContains(kMenuBox, 14, 11));
    EXPECT_TRUE(regionContains(kMenuBox, 91, 42));
    EXPECT_FALSE(regionContains(kMenuBox, 92, 42));
    EXPECT_FALSE(regionContains(kMenuBox, 91, 43));
    EXPECT_TRUE(regionContains(kSpinBox, 554, 137));
    EXPECT_FALSE(regionContains(kSpinBox, 553, 137));
    EXPECT_FALSE(regionContains(kSpinBox, 554, 136));
    EXPECT_TRUE(regionContains(kSpinBox, 610, 166));
    EXPECT_FALSE(regionContains(kSpinBox, 611, 166));
    EXPECT_FALSE(regionContains(kSpinBox, 610, 167));
}

TEST(ChipSpots, EverySpotLiesInsideItsOwnRegionAndPicksItsBet) {
    for (const HitRegion& r : hitTable()) {
        const ChipSpot s = chipSpotOf(r.bet);
        // Lying inside the region is not enough, since an earlier region could claim the same
        // point. The second check asks the real lookup, so a chip's centre always leads back to
        // its own bet.
        EXPECT_TRUE(regionContains(r, s.x, s.y))
            << "bet " << r.bet << " spot (" << s.x << ", " << s.y << ")";
        EXPECT_EQ(betAtPoint(s.x, s.y), r.bet) << "bet " << r.bet;
    }
}

TEST(ChipSpots, NamedSpots) {
    struct Case {
        int bet, x, y;
    };
    // The spots do not follow one even grid, so they are written out: bets 4 and 12 both belong to
    // the fourth number column but stand at x 334 and x 330.
    for (const Case c :
         {Case{142, 244, 85}, Case{12, 330, 102}, Case{50, 402, 305}, Case{41, 402, 44},
          Case{1, 150, 44}, Case{4, 334, 44}, Case{35, 273, 275}, Case{86, 305, 303},
          Case{122, 330, 287}, Case{105, 272, 57}, Case{127, 120, 44}, Case{136, 120, 303},
          Case{168, 364, 57}, Case{126, 330, 31}, Case{164, 304, 286}}) {
        const ChipSpot s = chipSpotOf(c.bet);
        EXPECT_EQ(s.x, c.x) << "bet " << c.bet;
        EXPECT_EQ(s.y, c.y) << "bet " << c.bet;
    }
}

TEST(OutcomeMarker, ReferencePoints) {
    struct Case {
        int outcome, x, y;
    };
    // Steps between rows vary too: outcomes 13, 17 and 21 lie at y 114, 143 and 173, which is 29
    // and then 30 apart, and outcome 2 is one pixel lower than outcome 1.
    for (const Case c :
         {Case{0, 153, 2}, Case{41, 278, 2}, Case{1, 124, 29}, Case{2, 184, 30}, Case{12, 308, 86},
          Case{13, 124, 114}, Case{17, 124, 143}, Case{21, 124, 173}, Case{33, 124, 258},
          Case{37, 124, 287}, Case{40, 308, 288}}) {
        const MarkPoint m = markPointOf(c.outcome);
        EXPECT_EQ(m.x, c.x) << "outcome " << c.outcome;
        EXPECT_EQ(m.y, c.y) << "outcome " << c.outcome;
    }
}

TEST(OutcomeMarker, InnerBoxOfEveryNumberFramesItsChipSpot) {
    // The marker's inner box surrounds the number's own cell on the layout.
    for (int n = 1; n <= 40; ++n) {
        const MarkPoint m = markPointOf(n);
        const ChipSpot s = chipSpotOf(n);
        // Ten special bets and four column spots come before the numbers, so number n is at index
        // 14 + (n - 1). The assertion stops the test if the table's order changes and this picks
        // another region.
        const HitRegion& cell = hitTable()[14 + (n - 1)];
        ASSERT_EQ(cell.bet, n);
        // Vertically the box, from m.y + 10 to m.y + 19, only has to overlap the cell;
        // horizontally the chip spot must lie between m.x + 14 and m.x + 41. For number 1 that is
        // rows 39 to 48, and x 150 between 138 and 165.
        EXPECT_GT(m.y + 19, cell.yLow) << n;
        EXPECT_LT(m.y + 10, cell.yHigh) << n;
        EXPECT_LE(m.x + 14, s.x) << n;
        EXPECT_GE(m.x + 41, s.x) << n;
    }
}

}  // namespace
}  // namespace vnt
