// The spin: a spinning wheel in the top right corner, the random outcome in
// big dot digits with a frame, the frame on the outcome's box and the
// settlement of every placed bet.
#include "game/spin.h"

#include <cmath>
#include <string>

#include "display/colours.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "game/announce.h"
#include "game/statuspanel.h"
#include "game/tablepage.h"
#include "platform/trace.h"

namespace vnt {

namespace {

// 5 x 7 dots per digit, one string per row.
constexpr const char* kBigDigits[10][7] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", ".###.", "#....", "#....", "#####"},
    {".###.", "#...#", "....#", ".###.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "#....", "####.", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
};

constexpr int kDigitY = 70;

void drawBigDigit(Display& d, int digit, int x, int y) {
    const auto& rows = kBigDigits[digit];
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            if (rows[row][col] != '#') continue;
            int dx = 9 * col;
            // The 0 stands a pixel narrower: its right side is at x + 35.
            if (digit == 0 && col == 4 && row >= 1 && row <= 5) dx = 35;
            drawDot(d, x + dx, y + 7 * row);
        }
}

// One frame of the spinner: the wheel's rim, its spokes (an X or a +) and
// the two colours filled into its quarters.
void drawSpinnerFrame(Display& d, int b) {
    setInkAspect(d, 4, 3);
    setInk(d, kGreen);
    drawInkCircle(d, 585, 48, 20, kOr);
    setInk(d, kGreen);
    if (b % 2 == 0) {
        drawInkLine(d, 573, 36, 597, 60, kTransparent);
        drawInkLine(d, 573, 60, 597, 36, kTransparent);
    } else {
        drawInkLine(d, 585, 32, 585, 64, kTransparent);
        drawInkLine(d, 565, 48, 605, 48, kTransparent);
    }
    const int c1 = (b % 4 >= 2) ? kGreen : kYellow;
    const int c2 = c1 == kGreen ? kYellow : kGreen;
    setInk(d, c1);
    fillInkArea(d, 584, 46, 1);
    fillInkArea(d, 586, 50, 1);
    setInk(d, c2);
    fillInkArea(d, 581, 50, 1);
    fillInkArea(d, 587, 47, 1);
}

}  // namespace

void drawDot(Display& d, int x, int y) {
    drawInkCircle(d, x, y, 1, kOr);
    drawInkCircle(d, x, y, 3, kOr);
}

void drawOutcomeNumber(GameProgram& g, int outcome) {
    Display& d = g.display;
    int ink = kYellow;
    if (colourOf(outcome) == "GREEN")
        ink = kLightGreen;
    else if (outcome == 0 || outcome == kDoubleZero)
        ink = kCyan;
    setInk(d, ink);

    if (outcome == kDoubleZero) {
        drawBigDigit(d, 0, 540, kDigitY);
        drawBigDigit(d, 0, 590, kDigitY);
    } else if (outcome <= 9) {
        drawBigDigit(d, outcome, 565, kDigitY);
    } else {
        drawBigDigit(d, outcome / 10, 540, kDigitY);
        drawBigDigit(d, outcome % 10, 590, kDigitY);
    }

    setInk(d, kGreen);
    drawInkBox(d, 532, kDigitY - 4, 634, kDigitY + 48, kOpaque);
    drawInkBox(d, 534, kDigitY - 6, 632, kDigitY + 46, kOpaque);
    setInk(d, kYellow);
    drawInkBox(d, 533, kDigitY - 5, 633, kDigitY + 47, kOpaque);
}

MarkPoint markPointOf(int outcome) {
    if (outcome == 0) return {153, 2};
    int x = 278, y = -4;  // 00
    if (outcome >= 1 && outcome <= 40) {
        static constexpr int kColumnX[4] = {124, 184, 248, 308};
        const int c = (outcome - 1) % 4 + 1;
        const int r = (outcome - 1) / 4;
        x = kColumnX[c - 1];
        y = (c == 1 ? 29 : 30) + 28 * r;
    }
    // The rows of the layout drift down a little towards the bottom.
    if (outcome > 12) y += 1;
    if (outcome > 16) y += 1;
    if (outcome > 20) y += 2;
    if (outcome > 32) y += 1;
    if (outcome > 36) y += 1;
    return {x, y};
}

void markOutcome(GameProgram& g, int outcome) {
    Display& d = g.display;
    const MarkPoint m = markPointOf(outcome);
    setInk(d, kLightGreen);
    drawInkBox(d, m.x + 14, m.y + 10, m.x + 41, m.y + 19, kOpaque);
    drawInkBox(d, m.x + 16, m.y + 12, m.x + 39, m.y + 17, kOpaque);
    setInk(d, kYellow);
    drawInkBox(d, m.x + 15, m.y + 11, m.x + 40, m.y + 18, kOpaque);
    setInk(d, kGreen);
    drawInkBox(d, m.x + 13, m.y + 9, m.x + 42, m.y + 20, kOpaque);
}

void settleAll(GameProgram& g) {
    TableState& t = g.table;
    // The balance on the screen climbs win by win, in the order of placement;
    // the player hears each winning bet, then where the balance ends.
    sayWinningBets(g);
    g.settling = true;
    for (const std::int32_t balance : settlePlacedBets(t)) {
        t.chipsLeft = balance;
        refreshStatusPanel(g);
    }
    g.settling = false;
    sayBalance(g);
    // The bet counter ran through the placed bets and ends one above the
    // last one settled.
    if (t.nextPlaced > 1) t.spinSettled = true;
    if (t.nextPlaced < 1) t.nextPlaced = 1;
}

void spin(GameProgram& g) {
    Display& d = g.display;

    saySpinning(g);
    setViewport(d, 560, 26, 610, 70, kBlack, kBlack);
    for (int b = 0; b < 16; ++b) {
        drawSpinnerFrame(d, b);
        pauseTicks(d, 40);
        clearScreen(d, ClearKind::ViewportOnly);
    }
    setInkAspect(d, 1, 1);

    selectBitmapFont(d, 14);

    // A fresh seed from the clock before every draw.
    seedRandom(d, timerSeconds(d));
    const float u = randomUnit(d);
    int outcome = static_cast<int>(std::floor(static_cast<double>(u) * kOutcomeCount));
    if (outcome > kOutcomeCount - 1) outcome = kOutcomeCount - 1;
    g.table.winningNumber = static_cast<WinningNumber>(outcome);
    platform::traceOutcome(outcome);
    sayOutcome(g, outcome);
    g.table.winningColour = std::string(colourOf(outcome));

    drawOutcomeNumber(g, outcome);

    g.pendingAction = PendingAction::ClearAfterSpin;
    g.table.spinSettled = true;
    // The chips stay on the screen until it is restored; no restore brings
    // back the chip of a settled bet.
    forgetPlacedChips(g);

    markOutcome(g, outcome);
    settleAll(g);

    sleepSeconds(d, 2);
}

}  // namespace vnt
