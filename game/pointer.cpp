// Layout geometry: which bet a click picks, and where each bet's chip goes.
#include "game/pointer.h"

#include "display/inklib.h"
#include "display/system.h"
#include "game/menu.h"
#include "game/tablepage.h"
#include "table/geometry.h"
#include "table/table.h"

namespace vnt {

namespace {

// The column and row bands of the main layout (table/geometry.h).
using layout::Band;
using layout::kB;
using layout::kC;
using layout::kG;
using layout::kH;
using layout::kL;
using layout::kN;
using layout::kR;
using layout::kT;
using layout::kZ;

HitRegion cell(int bet, Band x, Band y) { return {bet, x.low, x.high, y.low, y.high}; }

std::array<HitRegion, 180> buildHitTable() {
    std::array<HitRegion, 180> t{};
    size_t n = 0;
    auto add = [&](HitRegion r) { t[n++] = r; };

    // The special bets: upper bounds step by 29 from 58; from 44 on each
    // spot reaches 10 pixels up into the one above (tested in rising order).
    for (int k = 0; k < 10; ++k) {
        int high = 58 + 29 * k;
        int low = k == 0 ? 29 : (k <= 2 ? high - 29 : high - 39);
        add({41 + k, 385, 524, low, high});
    }
    add({51, 121, 165, kB.low, kB.high});  // the first column spot reaches left to 121
    for (int c = 2; c <= 4; ++c) add(cell(50 + c, kC[c - 1], kB));
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 4; ++c) add(cell(4 * (r - 1) + c, kC[c - 1], kN[r - 1]));
    add({55, 135, 197, kZ.low, kZ.high});
    add({56, 260, 320, kZ.low, kZ.high});
    for (int r = 1; r <= 10; ++r)
        for (int g = 1; g <= 3; ++g) add(cell(57 + 3 * (r - 1) + (g - 1), kG[g - 1], kN[r - 1]));
    for (int h = 1; h <= 9; ++h)
        for (int c = 1; c <= 4; ++c) add(cell(87 + 9 * (c - 1) + (h - 1), kC[c - 1], kH[h - 1]));
    for (int c = 1; c <= 4; ++c) add(cell(122 + c, kC[c - 1], kT));
    for (int r = 1; r <= 10; ++r) add(cell(126 + r, kL, kN[r - 1]));
    add(cell(137, kG[1], kT));
    for (int h = 1; h <= 9; ++h)
        for (int g = 1; g <= 3; ++g) add(cell(138 + 3 * (h - 1) + (g - 1), kG[g - 1], kH[h - 1]));
    add(cell(165, kG[0], kT));
    add(cell(166, kG[2], kT));
    add({167, 228, 260, kZ.low, kZ.high});
    for (int h = 1; h <= 9; ++h) add(cell(167 + h, kR, kH[h - 1]));
    for (int g = 1; g <= 3; ++g) add(cell(176 + g, kG[g - 1], kB));
    add(cell(180, kR, kB));
    return t;
}

}  // namespace

const HitRegion kMenuBox{0, 13, 92, 11, 43};
const HitRegion kSpinBox{0, 553, 611, 136, 167};

bool regionContains(const HitRegion& r, int x, int y) {
    return r.xLow < x && x < r.xHigh && r.yLow < y && y < r.yHigh;
}

const std::array<HitRegion, 180>& hitTable() {
    static const std::array<HitRegion, 180> table = buildHitTable();
    return table;
}

int betAtPoint(int x, int y) {
    for (const HitRegion& r : hitTable())
        if (regionContains(r, x, y)) return r.bet;
    return 0;
}

Pick pickBetWithPointer(GameProgram& g) {
    Display& d = g.display;
    for (;;) {
        // Pointer set-up: hidden whatever it was, then shown at its start.
        showPointer(d);
        hidePointer(d);
        if (g.table.nextPlaced < 2)
            setPointerPosition(d, 400, 150);
        else
            setPointerPosition(d, g.lastClickX, g.lastClickY);
        showPointer(d);
        setPointerLimits(d, 0, 0, 638, 344);

        bool menuOpened = false;
        while (!menuOpened) {
            int buttons = 0, key = 0;
            waitButtonOrKey(d, buttons, key);
            if (buttons == 0) continue;  // a key: taken and ignored
            int held = 0;
            if (buttons & 1) {
                readPointer(d, g.lastClickX, g.lastClickY, held);
            } else if (buttons & 2) {
                readPointer(d, g.lastClickX, g.lastClickY, held);
                return {};  // no pick
            } else {
                continue;  // the middle button alone
            }

            const int x = g.lastClickX, y = g.lastClickY;
            if (regionContains(kMenuBox, x, y)) {
                // The menu reads a held button as a click on its highlighted
                // item, so the click that opens it must end first.
                waitButtonsReleased(d);
                const MenuChoice choice = openMenu(g);
                if (choice != MenuChoice::Resume) return {PickResult::None, 0, choice};
                menuOpened = true;
            } else if (regionContains(kSpinBox, x, y)) {
                return {PickResult::SpinRequested, 0, MenuChoice::Resume};
            } else if (int bet = betAtPoint(x, y); bet != 0) {
                return {PickResult::BetPicked, bet, MenuChoice::Resume};
            } else {
                // Nothing there. A button still held satisfies the next wait
                // at once, so let one display frame pass before polling again.
                frameStep(d);
            }
        }
    }
}

ChipSpot chipSpotOf(int bet) {
    static constexpr int kNumberX[4] = {150, 210, 270, 330};
    static constexpr int kNumberY[10] = {44, 73, 102, 131, 160, 188, 217, 246, 275, 304};
    static constexpr int kSideX[3] = {180, 244, 305};
    static constexpr int kSideY[10] = {44, 73, 102, 131, 160, 187, 216, 245, 274, 303};
    static constexpr int kLineX[4] = {150, 210, 272, 330};
    static constexpr int kLineY[9] = {57, 86, 115, 144, 173, 200, 229, 258, 287};
    static constexpr int kCrossX[3] = {180, 244, 304};
    static constexpr int kCrossY[9] = {56, 85, 114, 143, 172, 199, 228, 257, 286};

    switch (bet) {
        case 4:
            return {334, 44};
        case 20:
            return {331, 160};
        case 24:
            return {331, 188};
        case 32:
            return {332, 246};
        case 35:
            return {273, 275};
        case 40:
            return {332, 303};
        case 51:
            return {148, 332};
        case 52:
            return {206, 332};
        case 53:
            return {270, 332};
        case 54:
            return {330, 332};
        case 55:
            return {162, 15};
        case 56:
            return {282, 14};
        case 137:
            return {244, 31};
        case 165:
            return {180, 31};
        case 166:
            return {304, 31};
        case 167:
            return {244, 16};
        case 177:
            return {180, 332};
        case 178:
            return {244, 332};
        case 179:
            return {304, 332};
        case 180:
            return {364, 332};
        default:
            break;
    }
    if (bet >= 1 && bet <= 40) {
        int r = (bet - 1) / 4, c = (bet - 1) % 4;
        return {kNumberX[c], kNumberY[r]};
    }
    if (bet >= 41 && bet <= 50) return {402, 44 + 29 * (bet - 41)};
    if (bet >= 57 && bet <= 86) {
        int r = (bet - 57) / 3, gap = (bet - 57) % 3;
        return {kSideX[gap], kSideY[r]};
    }
    if (bet >= 87 && bet <= 122) {
        int c = (bet - 87) / 9, h = (bet - 87) % 9;
        return {kLineX[c], kLineY[h]};
    }
    if (bet >= 123 && bet <= 126) return {kLineX[bet - 123], 31};
    if (bet >= 127 && bet <= 136) return {120, kSideY[bet - 127]};
    if (bet >= 138 && bet <= 164) {
        int h = (bet - 138) / 3, gap = (bet - 138) % 3;
        return {kCrossX[gap], kCrossY[h]};
    }
    if (bet >= 168 && bet <= 176) return {364, kLineY[bet - 168]};
    return {0, 0};
}

void placeChipForBet(GameProgram& g, int bet, StakeLabel suppressStakeLabel) {
    const ChipSpot spot = chipSpotOf(bet);
    const bool labelled = suppressStakeLabel != StakeLabel::Suppressed;
    // The library state it is drawn with is noted first: the chip comes back
    // the same after every restore while the bet is placed.
    rememberPlacedChip(g, bet, labelled ? g.table.currentStake : 0);
    drawChipMarker(g.display, spot.x, spot.y, bet, g.table.currentStake, suppressStakeLabel);
}

}  // namespace vnt
