// The status panel, the chip marker and the spin's number display, drawn on
// a GameProgram without a host and checked pixel by pixel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/inklib.h"
#include "display/surface.h"
#include "game/game.h"
#include "game/pointer.h"
#include "game/rules.h"
#include "game/spin.h"
#include "game/statuspanel.h"
#include "platform/glyphs.h"
#include "table/table.h"
#include "tests/game/expected_digits.h"

namespace vnt {
namespace {

// Draws parts of the game screen into memory and compares single pixels with literal positions and
// colour numbers. Each test starts from its own GameProgram in graphics mode, sets the balance,
// bet or outcome, calls one drawing routine and reads page 0 through px; the expect helpers turn
// digit and glyph tables into pixel positions. The panel tests also compare whole areas with a
// second, fresh program, which shows up anything an earlier balance left behind. Page 1 is
// compared too, since later restores take their pixels from it.
std::unique_ptr<GameProgram> freshGame() {
    auto g = std::make_unique<GameProgram>();
    setScreenMode(g->display, ScreenMode::Graphics, 0, 0);
    return g;
}

// The page is one row after another, and no bounds are checked here: an x of kPageWidth would read
// the first pixel of the next row, so callers must stay inside the page.
int px(const GameProgram& g, int x, int y) {
    return g.display.state.screen.page[static_cast<size_t>(y) * kPageWidth + x];
}

// ---- Status panel ----

constexpr auto& kSmall = expected::kSmallDigits;

// A small dot is a ring of radius 1; its right-hand point shows it.
void expectSmallDigit(const GameProgram& g, char digit, int x) {
    // Dots stand 4 pixels apart in 6 rows and 4 columns. The samples therefore run from x + 1 to x
    // + 13 and from y 200 to 220, and unset dots must be black, so a leftover of another digit
    // fails too.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            // The digit is a character from '0' to '9'; anything else would index outside the
            // table.
            const bool set = kSmall[digit - '0'][r][c] == '#';
            EXPECT_EQ(px(g, x + 4 * c + 1, 200 + 4 * r), set ? 10 : 0)
                << "digit " << digit << " at x " << x << ", dot column " << c << " row " << r;
        }
}

// Samples the same 24 points as expectSmallDigit and wants them all black, which rules out a digit
// standing at exactly this x.
void expectNoSmallDigit(const GameProgram& g, int x) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(px(g, x + 4 * c + 1, 200 + 4 * r), 0) << "x " << x;
}

// The 8 x 8 glyph of `code` drawn in mode 1 with ink `colour` at (x, y).
void expectGlyph8(const GameProgram& g, unsigned char code, int x, int y, int colour) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // The top bit is the leftmost pixel, so column 3 tests 0x10. Clear bits must be black,
            // because mode 1 paints the whole cell.
            const bool on = (platform::kGlyphs8[code][r] & (0x80 >> c)) != 0;
            EXPECT_EQ(px(g, x + c, y + r), on ? colour : 0) << "glyph " << code << " row " << r;
        }
}

// One balance and what the panel must make of it. The first digit stands at 585 - 9 * n for n
// digits, which keeps the number centred: 576 for one, 558 for three, 549 for four and 513 for
// eight.
struct PanelCase {
    int chips;
    std::string digits;  // as shown
    int firstX;
    int stacks;  // 0: no stack chip
    int after;   // the balance after the refresh
};

class StatusPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(StatusPanel, ShowsTheBalanceWhereThePanelPutsIt) {
    const PanelCase c = GetParam();
    auto g = freshGame();
    g->table.chipsLeft = c.chips;
    refreshStatusPanel(*g);

    // The refresh writes the balance back as well as drawing it: 120,000,000 comes out as
    // 99,999,999, while balances up to the cap stay as they were.
    EXPECT_EQ(g->table.chipsLeft, c.after);
    EXPECT_EQ(g->stacksOfTenThousand, c.stacks);
    for (size_t i = 0; i < c.digits.size(); ++i) {
        const int x = c.firstX + 19 * static_cast<int>(i);
        // Digits are 19 pixels apart and their last sample is at x + 13. The seventh of eight
        // digits from 513 starts at 627 and would be sampled at 640, so digits running over the
        // right edge are skipped.
        if (x + 13 < kPageWidth) expectSmallDigit(*g, c.digits[i], x);
    }
    // One digit pitch to the left must be empty, so a leading zero or one digit too many is
    // caught.
    expectNoSmallDigit(*g, c.firstX - 19);

    if (c.stacks == 0) {
        EXPECT_EQ(px(*g, 556, 240), 0) << "no stack chip";
        EXPECT_EQ(px(*g, 570, 242), 0) << "no stack count";
    } else {
        // The stack chip is centred at (548, 240): its rim is at radius 8, the green ring at 7 and
        // the centre ring at 4.
        EXPECT_EQ(px(*g, 556, 240), 14) << "rim of the stack chip";
        EXPECT_EQ(px(*g, 540, 240), 14);
        EXPECT_EQ(px(*g, 555, 240), 2) << "green ring";
        EXPECT_EQ(px(*g, 552, 240), 14) << "centre ring";
        // The count is drawn with a leading blank, so its first digit stands at x 570, one cell
        // right of 562.
        const std::string count = " " + std::to_string(c.stacks);
        for (size_t i = 0; i < count.size(); ++i)
            expectGlyph8(*g, static_cast<unsigned char>(count[i]), 562 + 8 * static_cast<int>(i),
                         239, 12);
    }
}

// Whole ten-thousands go to the stack and the rest to the digits: 123,456 gives 12 and 3456, and
// 10,000 gives 1 and a plain 0. A balance of exactly 99,999,999 is still split into 9,999 and
// 9999, but one above the cap is cut and shown as eight digits without a stack.
INSTANTIATE_TEST_SUITE_P(Balances, StatusPanel,
                         ::testing::Values(PanelCase{100, "100", 558, 0, 100},
                                           PanelCase{0, "0", 576, 0, 0},
                                           PanelCase{9'999, "9999", 549, 0, 9'999},
                                           PanelCase{10'000, "0", 576, 1, 10'000},
                                           PanelCase{123'456, "3456", 549, 12, 123'456},
                                           PanelCase{99'990'001, "1", 576, 9'999, 99'990'001},
                                           PanelCase{99'999'999, "9999", 549, 9'999, 99'999'999},
                                           PanelCase{120'000'000, "99999999", 513, 0, 99'999'999}));

// Both balances show the digits 5000 at the same place; what has to change is the stack number,
// which must go back from 1 to 0.
TEST(StatusPanelRefresh, FallingBalanceLeavesOnlyItsNewDigits) {
    auto g = freshGame();
    g->table.chipsLeft = 15'000;
    refreshStatusPanel(*g);
    g->table.chipsLeft = 5'000;
    refreshStatusPanel(*g);
    EXPECT_EQ(g->table.chipsLeft, 5'000);
    EXPECT_EQ(g->stacksOfTenThousand, 0);
    for (int i = 0; i < 4; ++i) expectSmallDigit(*g, "5000"[i], 549 + 19 * i);
}

// Both corners belong to the rectangle, so callers pass kPageWidth - 1 for the right edge.
bool anyOf(const GameProgram& g, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (px(g, x, y) == colour) return true;
    return false;
}

// A refresh after any earlier balance leaves the chips box and the stack
// area exactly as a refresh of the same balance on a fresh table: no longer
// stack count, no stack chip the balance no longer has, no digit of the
// capped balance beside the box.
struct RefreshAfter {
    int before, after;
};

class PanelAfterAnotherBalance : public ::testing::TestWithParam<RefreshAfter> {};

// The frames beside the chips box: the special bets' right side at x 528
// and the box's three outlines at 532..534 and 630..632, on both pages as
// the table screen leaves them.
void drawFramesBesideTheBox(GameProgram& g) {
    Display& d = g.display;
    drawLine(d, 528, 26, 528, 321, 2);
    drawLine(d, 532, 180, 532, 230, 2);
    drawLine(d, 533, 181, 533, 229, 14);
    drawLine(d, 534, 182, 534, 228, 10);
    drawLine(d, 630, 182, 630, 228, 10);
    drawLine(d, 631, 181, 631, 229, 14);
    drawLine(d, 632, 180, 632, 230, 2);
    // Page 1 needs the frames too, as a restore from a page without them would wipe them off page
    // 0.
    copyPage(d, 0, 1);
}

TEST_P(PanelAfterAnotherBalance, ShowsWhatAFreshTableShows) {
    const RefreshAfter c = GetParam();
    auto g = freshGame();
    drawFramesBesideTheBox(*g);
    g->table.chipsLeft = c.before;
    refreshStatusPanel(*g);
    g->table.chipsLeft = c.after;
    refreshStatusPanel(*g);

    // The comparison program gets the same frames and the same final balance, so a differing pixel
    // can come only from the balance shown before.
    auto fresh = freshGame();
    drawFramesBesideTheBox(*fresh);
    fresh->table.chipsLeft = c.after;
    refreshStatusPanel(*fresh);

    EXPECT_EQ(g->table.chipsLeft, fresh->table.chipsLeft);
    int different = 0;
    // The area takes in the box, the stack chip with its count below it, and the strip left of the
    // box that eight digits spill into.
    for (int y = 180; y < 256; ++y)
        for (int x = 500; x < kPageWidth; ++x)
            if (px(*g, x, y) != px(*fresh, x, y) && ++different <= 5)
                ADD_FAILURE() << c.before << " then " << c.after << ": pixel (" << x << ", " << y
                              << ") is " << px(*g, x, y) << ", a fresh table shows "
                              << px(*fresh, x, y);
    EXPECT_EQ(different, 0);
    // Page 1 holds the same, so that a later restore shows the balance.
    for (int y = 180; y < 256; ++y)
        for (int x = 500; x < kPageWidth; ++x)
            ASSERT_EQ(g->display.state.page1[static_cast<size_t>(y) * kPageWidth + x], px(*g, x, y))
                << "page 1 at (" << x << ", " << y << ")";
}

// The pairs cover a count that gets shorter (10 to 9 and 123 to 2 stacks), a stack that vanishes,
// a cut eight-digit balance followed by a small and a stacked one, a fall to 0, and a rise that
// adds a stack.
INSTANTIATE_TEST_SUITE_P(
    Balances, PanelAfterAnotherBalance,
    ::testing::Values(RefreshAfter{100'090, 95'090}, RefreshAfter{15'000, 5'000},
                      RefreshAfter{1'230'000, 20'000}, RefreshAfter{120'000'000, 5'000},
                      RefreshAfter{120'000'000, 123'456}, RefreshAfter{99'999'999, 0},
                      RefreshAfter{5'000, 15'000}));

// The cases of the balance falling, against the panel's numbers.
TEST(StatusPanelRefresh, AShorterStackCountLeavesNoDigitOfTheLonger) {
    auto g = freshGame();
    g->table.chipsLeft = 100'090;  // " 10" beside the chip
    refreshStatusPanel(*g);
    g->table.chipsLeft = 95'090;  // " 9"
    refreshStatusPanel(*g);
    EXPECT_EQ(g->stacksOfTenThousand, 9);
    expectGlyph8(*g, ' ', 562, 239, 12);
    expectGlyph8(*g, '9', 570, 239, 12);
    // x 578 is the third cell of the count, 562 + 2 * 8, where the second digit of " 10" stood and
    // " 9" draws nothing.
    EXPECT_FALSE(anyOf(*g, 578, 231, kPageWidth - 1, 251, 12)) << "the 0 of \" 10\" stayed";
    for (int i = 0; i < 4; ++i) expectSmallDigit(*g, "5090"[i], 549 + 19 * i);
}

TEST(StatusPanelRefresh, ABalanceWithoutStacksShowsNoStackChip) {
    auto g = freshGame();
    g->table.chipsLeft = 15'000;
    refreshStatusPanel(*g);
    g->table.chipsLeft = 5'000;
    refreshStatusPanel(*g);
    // The rectangle holds the chip, x 540 to 556, and its count. No frames are drawn in this test,
    // so colours 14 and 2 here can come from the chip alone.
    EXPECT_FALSE(anyOf(*g, 536, 231, kPageWidth - 1, 251, 14)) << "the stack chip stayed";
    EXPECT_FALSE(anyOf(*g, 536, 231, kPageWidth - 1, 251, 2));
    EXPECT_FALSE(anyOf(*g, 536, 231, kPageWidth - 1, 251, 12)) << "its count stayed";
}

TEST(StatusPanelRefresh, TheCappedBalanceSpillsOnlyUntilTheNextRefresh) {
    auto g = freshGame();
    drawFramesBesideTheBox(*g);
    g->table.chipsLeft = 120'000'000;
    refreshStatusPanel(*g);
    expectSmallDigit(*g, '9', 513);  // eight digits from x = 513, over the frames
    // Without this spill the later checks for a clean strip would pass without proving anything,
    // so the test stops here if it is absent.
    ASSERT_TRUE(anyOf(*g, 512, 196, 527, 223, 10)) << "the first digit stands left of the box";
    g->table.chipsLeft = 5'000;
    refreshStatusPanel(*g);
    // Rows 196 to 223 enclose the digit dots with their rings and lie within the span of every
    // frame line, so each row must show the unbroken frame colours again.
    for (int y = 196; y <= 223; ++y) {
        EXPECT_EQ(px(*g, 528, y), 2) << "the special bets' frame at y " << y;
        EXPECT_EQ(px(*g, 532, y), 2) << "the box at y " << y;
        EXPECT_EQ(px(*g, 533, y), 14);
        EXPECT_EQ(px(*g, 534, y), 10);
        EXPECT_EQ(px(*g, 630, y), 10);
        EXPECT_EQ(px(*g, 631, y), 14);
        EXPECT_EQ(px(*g, 632, y), 2);
    }
    EXPECT_FALSE(anyOf(*g, 500, 196, 527, 223, 10)) << "a digit left of the box";
    EXPECT_FALSE(anyOf(*g, 529, 196, 531, 223, 10));
    EXPECT_FALSE(anyOf(*g, 633, 196, kPageWidth - 1, 223, 10)) << "a digit right of the box";
    for (int i = 0; i < 4; ++i) expectSmallDigit(*g, "5000"[i], 549 + 19 * i);
}

// A win that takes the balance past 99,999,999 shows the cut balance as a
// purchase that goes past does: all eight digits from x = 513, no stack
// chip; the balance is 99,999,999 on both paths.
TEST(StatusPanelRefresh, AWinPastTheCapShowsWhatAPurchasePastItShows) {
    auto won = freshGame();
    // The balance starts 4 below the cap, so a win of 100 is sure to pass it. The bet has to be
    // accepted, or settling would pay nothing.
    won->table.chipsLeft = 99'999'995;
    ASSERT_TRUE(addPlacedBet(won->table, 167, 5));  // 5 on the pair of the zeros wins 100
    won->table.winningNumber = kDoubleZero;
    settleAll(*won);

    auto bought = freshGame();
    bought->table.chipsLeft = 99'999'990;
    bought->table.chipsLeft += 9'999;  // what the chip bank adds before its refresh
    refreshStatusPanel(*bought);

    for (const GameProgram* g : {won.get(), bought.get()}) {
        SCOPED_TRACE(g == won.get() ? "the win" : "the purchase");
        EXPECT_EQ(g->table.chipsLeft, 99'999'999);
        // A balance cut down to 99,999,999 shows no stack, unlike one that was exactly that amount
        // before the refresh, which shows 9,999 stacks.
        EXPECT_EQ(g->stacksOfTenThousand, 0);
        for (int i = 0; i < 6; ++i) expectSmallDigit(*g, '9', 513 + 19 * i);  // the rest clipped
        EXPECT_EQ(px(*g, 556, 240), 0) << "no stack chip";
        EXPECT_EQ(px(*g, 570, 242), 0) << "no stack count";
    }
    // The whole of page 0 must agree, so settling may leave nothing on the screen that the refresh
    // after a purchase does not.
    EXPECT_TRUE(won->display.state.screen.page == bought->display.state.screen.page);
}

// On the real table screen (its pictures from the build folder): after each
// refresh in a run of balances, page 0 is exactly a freshly drawn table with
// that one balance refreshed, frames beside the box included, and page 1
// holds the same for the next restore.
TEST(StatusPanelOnTheTable, EveryRefreshLeavesWhatAFreshTableWithThatBalanceShows) {
    // This program lives through the whole list, so every refresh has to clear what the previous
    // balance drew; the order matters, for instance 5,000 straight after the spill of 120,000,000.
    auto g = freshGame();
    drawTableScreen(g->display);
    for (const int balance : {100, 120'000'000, 5'000, 100'090, 95'090, 15'000, 5'000, 99'999'999,
                              0, 1'230'000, 20'000}) {
        g->table.chipsLeft = balance;
        refreshStatusPanel(*g);

        auto fresh = freshGame();
        drawTableScreen(fresh->display);
        fresh->table.chipsLeft = balance;
        refreshStatusPanel(*fresh);
        const auto& want = fresh->display.state.screen.page;
        int wrong = 0;
        // The fresh page 0 is the model for both pages. They share one counter, so at most three
        // pixels are reported for a balance, and index i stands for column i % kPageWidth in row i
        // / kPageWidth.
        for (size_t i = 0; i < want.size(); ++i) {
            if (g->display.state.screen.page[i] != want[i] && ++wrong <= 3)
                ADD_FAILURE() << "balance " << balance << ": page 0 at (" << i % kPageWidth << ", "
                              << i / kPageWidth << ")";
            if (g->display.state.page1[i] != want[i] && ++wrong <= 3)
                ADD_FAILURE() << "balance " << balance << ": page 1 at (" << i % kPageWidth << ", "
                              << i / kPageWidth << ")";
        }
        EXPECT_EQ(wrong, 0) << "balance " << balance;
    }
}

// ---- Chip markers ----

TEST(ChipMarker, RingsAndCross) {
    auto g = freshGame();
    drawChipMarker(g->display, 200, 150, 12, 1, StakeLabel::Shown);
    EXPECT_EQ(px(*g, 208, 150), 14);
    EXPECT_EQ(px(*g, 192, 150), 14);
    EXPECT_EQ(px(*g, 207, 150), 2);
    EXPECT_EQ(px(*g, 206, 150), 2);
    EXPECT_EQ(px(*g, 205, 150), 2);
    EXPECT_EQ(px(*g, 204, 150), 14);
    EXPECT_EQ(px(*g, 200, 150), 14) << "the cross meets in the middle";
    // A label would start just right of the rim, which ends at x 208.
    EXPECT_FALSE(anyOf(*g, 209, 150, 230, 170, 12)) << "a stake of 1 has no label";
}

// The font is the glyph height, 8 or 14. The label's colour follows the bet, not the stake: 2 for
// bets 45 and 46, and 12 for the others listed.
struct LabelCase {
    int bet, stake, font, colour;
};

class ChipLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ChipLabel, StakeStartsOneCellRightOfTheBlank) {
    const LabelCase c = GetParam();
    auto g = freshGame();
    // The font has to be chosen before the marker is drawn, since the label comes out in the font
    // selected at that moment.
    selectBitmapFont(g->display, c.font);
    const int x = 300, y = 100;
    drawChipMarker(g->display, x, y, c.bet, c.stake, StakeLabel::Shown);
    const std::string digits = std::to_string(c.stake);
    for (size_t i = 0; i < digits.size(); ++i) {
        // The label begins at x + 1 with a blank cell, so the first digit is at x + 9: 309 for a
        // marker at 300.
        const int cx = x + 9 + 8 * static_cast<int>(i);
        for (int r = 0; r < c.font; ++r)
            for (int col = 0; col < 8; ++col) {
                const unsigned char code = static_cast<unsigned char>(digits[i]);
                const uint8_t bits =
                    c.font == 8 ? platform::kGlyphs8[code][r] : platform::kGlyphs14[code][r];
                // Just the set glyph pixels are compared; what lies between them is left open.
                if (bits & (0x80 >> col)) {
                    EXPECT_EQ(px(*g, cx + col, y + r), c.colour) << "digit " << i << " row " << r;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Stakes, ChipLabel,
                         ::testing::Values(LabelCase{12, 2, 8, 12}, LabelCase{45, 20, 8, 2},
                                           LabelCase{46, 7, 8, 2}, LabelCase{44, 350, 14, 12},
                                           LabelCase{142, 99999, 8, 12}));

TEST(ChipMarker, SuppressedLabelOnceThenBack) {
    auto g = freshGame();
    selectBitmapFont(g->display, 8);
    g->table.currentStake = 20;
    // Leaving out the label holds for this one call: the next marker, placed with the default
    // argument, must show the stake of 20 again.
    placeChipForBet(*g, 142, StakeLabel::Suppressed);  // (244, 85)
    EXPECT_FALSE(anyOf(*g, 253, 85, 270, 92, 12));
    placeChipForBet(*g, 12);  // (330, 102)
    EXPECT_TRUE(anyOf(*g, 339, 102, 354, 109, 12));
    EXPECT_EQ(px(*g, 338, 102), 14) << "marker of bet 12 centred at (330, 102)";
}

// ---- The spin's number display ----

// A big dot is rings of radius 1 and 3; the outer ring's right point shows it.
void expectBigDigit(const GameProgram& g, int digit, int x, int colour) {
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            int dx = 9 * col;
            // The right side of the 0 stands one pixel further in, at offset 35 instead of 36. For
            // a 0 at x 565 the sample is therefore at 603, while its top and bottom rows keep the
            // regular spacing.
            if (digit == 0 && col == 4 && row >= 1 && row <= 5) dx = 35;
            const bool set = expected::kBigDigits[digit][row][col] == '#';
            EXPECT_EQ(px(g, x + dx + 3, 70 + 7 * row), set ? colour : 0)
                << "digit " << digit << " at " << x << " column " << col << " row " << row;
        }
}

struct NumberCase {
    int outcome;
    int colour;
    std::vector<std::pair<int, int>> digits;  // (digit, x)
};

class OutcomeNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OutcomeNumber, DotDigitsInTheOutcomesColourAndTheFrame) {
    const NumberCase c = GetParam();
    auto g = freshGame();
    drawOutcomeNumber(*g, c.outcome);
    for (auto [digit, x] : c.digits) expectBigDigit(*g, digit, x, c.colour);
    // A single digit from 565 fills x 562 to 604 with its rings. Two digits would stand at 540 and
    // 590 and reach into both strips tested here.
    if (c.digits.size() == 1) {
        EXPECT_FALSE(anyOf(*g, 536, 67, 560, 115, c.colour)) << "nothing left of x 562";
        EXPECT_FALSE(anyOf(*g, 608, 67, 630, 115, c.colour)) << "nothing right of x 604";
    }
    EXPECT_EQ(px(*g, 532, 90), 2);
    EXPECT_EQ(px(*g, 533, 90), 14);
    EXPECT_EQ(px(*g, 534, 90), 2);
    EXPECT_EQ(px(*g, 634, 90), 2);
    EXPECT_EQ(px(*g, 600, 66), 2);
    EXPECT_EQ(px(*g, 600, 65), 14);
    EXPECT_EQ(px(*g, 600, 64), 2);
    EXPECT_EQ(px(*g, 600, 118), 2);
}

// Outcome 41 is shown as 00 and outcome 0 as a single 0, both in colour 3. Others are split into
// tens and units, as 21 into 2 at 540 and 1 at 590, in 14 or 10 by the colour of the number.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeNumber,
    ::testing::Values(NumberCase{7, 14, {{7, 565}}}, NumberCase{21, 10, {{2, 540}, {1, 590}}},
                      NumberCase{41, 3, {{0, 540}, {0, 590}}}, NumberCase{0, 3, {{0, 565}}},
                      NumberCase{40, 14, {{4, 540}, {0, 590}}},
                      NumberCase{19, 10, {{1, 540}, {9, 590}}},
                      NumberCase{36, 10, {{3, 540}, {6, 590}}}, NumberCase{8, 10, {{8, 565}}},
                      NumberCase{5, 14, {{5, 565}}}));

TEST(OutcomeMarkerDrawing, FramesTheBoxOfOne) {
    auto g = freshGame();
    markOutcome(*g, 1);  // reference (124, 29): inner box (138..165, 39..48)
    // The left side starts 13 pixels right of the reference point: 124 + 13 = 137. Going inwards
    // the colours are 2, 10, 14 and 10, and the pixel after them stays black because the marker is
    // a frame and not a filled box.
    EXPECT_EQ(px(*g, 137, 44), 2);
    EXPECT_EQ(px(*g, 138, 44), 10);
    EXPECT_EQ(px(*g, 139, 44), 14);
    EXPECT_EQ(px(*g, 140, 44), 10);
    EXPECT_EQ(px(*g, 141, 44), 0);
    EXPECT_EQ(px(*g, 166, 44), 2);
    EXPECT_EQ(px(*g, 150, 38), 2);
    EXPECT_EQ(px(*g, 150, 49), 2);
    EXPECT_EQ(px(*g, 150, 41), 10);
    EXPECT_EQ(px(*g, 150, 46), 10);
}

TEST(OutcomeMarkerDrawing, DoubleZeroAtTheTopRight) {
    auto g = freshGame();
    markOutcome(*g, 41);  // reference (278, 2)
    // The offsets are those of the box of 1: 278 + 13 = 291 for the left edge, and (278 + 42, 2 +
    // 9) = (320, 11) for the top right corner.
    EXPECT_EQ(px(*g, 291, 16), 2);
    EXPECT_EQ(px(*g, 292, 16), 10);
    EXPECT_EQ(px(*g, 320, 11), 2);
}

}  // namespace
}  // namespace vnt
