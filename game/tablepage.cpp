// The clean table on page 1 and the chips of the placed bets on page 0.
#include "game/tablepage.h"

#include <algorithm>
#include <cstring>

#include "display/inklib.h"
#include "display/surface.h"
#include "game/pointer.h"
#include "table/table.h"

namespace vnt {

// The digits start at x = 594 - 9 * (digits + 1); eight of them start at 513
// and each dot reaches a pixel to the side. Rows 15 and 16 are y 196..223.
const PageRect kBalanceArea{512, 196, kPageWidth - 1, 223};
// The stack chip at (548, 240), radius 8, and up to eight 8 x 8 cells of
// its count from x = 562; below the box (y 230), above the bet field (row 19).
const PageRect kStackArea{536, 231, kPageWidth - 1, 251};

namespace {

uint8_t* pageBytes(Display& d, int page) {
    DisplayState& s = d.state;
    return page == s.shownPage ? s.screen.page.data() : s.page1.data();
}

void copyRect(DisplayState& s, const uint8_t* from, uint8_t* to, PageRect r) {
    const int x1 = std::max(r.x1, 0), x2 = std::min(r.x2, kPageWidth - 1);
    const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, kPageHeight - 1);
    if (x1 > x2 || y1 > y2) return;
    noteRowsDrawn(s, y1, y2);
    for (int y = y1; y <= y2; ++y) {
        const size_t at = static_cast<size_t>(y) * kPageWidth + static_cast<size_t>(x1);
        std::memcpy(to + at, from + at, static_cast<size_t>(x2 - x1 + 1));
    }
}

}  // namespace

void openTable(GameProgram& g) {
    clearScreen(g.display);
    setScreenMode(g.display, ScreenMode::Graphics, 0, 0);
    g.table.chipsLeft = kStartingChips;
    g.tableFreshlyDrawn = true;
    drawTableScreen(g.display);
    keepCleanTable(g);
}

void keepCleanTable(GameProgram& g) {
    const uint8_t* page1 = pageBytes(g.display, 1);
    g.cleanTable.assign(page1, page1 + kPagePixels);
}

void showCleanTableIn(GameProgram& g, PageRect r) {
    if (g.cleanTable.size() != kPagePixels) keepCleanTable(g);
    copyRect(g.display.state, g.cleanTable.data(), pageBytes(g.display, 0), r);
}

void keepPanelOnPageOne(GameProgram& g) {
    const uint8_t* page0 = pageBytes(g.display, 0);
    uint8_t* page1 = pageBytes(g.display, 1);
    copyRect(g.display.state, page0, page1, kBalanceArea);
    copyRect(g.display.state, page0, page1, kStackArea);
}

void resetPageOne(GameProgram& g) {
    if (g.cleanTable.size() != kPagePixels) keepCleanTable(g);
    std::memcpy(pageBytes(g.display, 1), g.cleanTable.data(), kPagePixels);
    noteRowsDrawn(g.display.state, 0, kPageHeight - 1);
    keepPanelOnPageOne(g);
}

void rememberPlacedChip(GameProgram& g, int bet, std::int32_t label) {
    const InkState& ink = g.display.ink;
    g.placedChips.push_back({bet, label, ink.fontHeight, ink.aspectNum, ink.aspectDen});
}

void forgetPlacedChips(GameProgram& g) { g.placedChips.clear(); }

void showPlacedChips(GameProgram& g) {
    if (g.placedChips.empty()) return;
    Display& d = g.display;
    const InkState before = d.ink;
    for (const PlacedChip& chip : g.placedChips) {
        selectBitmapFont(d, chip.fontHeight);
        setInkAspect(d, chip.aspectNum, chip.aspectDen);
        const ChipSpot spot = chipSpotOf(chip.bet);
        drawChipMarker(d, spot.x, spot.y, chip.bet, chip.label);
    }
    setInk(d, before.ink);
    selectBitmapFont(d, before.fontHeight);
    setInkAspect(d, before.aspectNum, before.aspectDen);
}

void restoreTableScreen(GameProgram& g) {
    copyPage(g.display, 1, 0);
    showPlacedChips(g);
}

}  // namespace vnt
