// The status panel: the balance in small dot digits inside the chips-left
// box, with a stack chip and a count of 10,000-chip stacks beside it when
// the balance has more than four digits.
#include "game/statuspanel.h"

#include "display/inklib.h"
#include "display/surface.h"
#include "game/tablepage.h"
#include "platform/trace.h"
#include "table/table.h"

namespace vnt {

namespace {

constexpr int kMostStacks = 9'999'999;

// 4 x 6 dots per digit, one string per row.
constexpr const char* kSmallDigits[10][6] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "..#.", ".#..", "#..#", "####"},
    {".##.", "#..#", "..#.", "...#", "#..#", ".##."},
    {"..#.", ".##.", "#.#.", "####", "..#.", "..#."},
    {"####", "#...", "###.", "...#", "#..#", ".##."},
    {".##.", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", ".###", "...#", "...#", ".##."},
};

}  // namespace

void drawSmallDigit(Display& d, char digit, int x, int y) {
    if (digit < '0' || digit > '9') return;
    const auto& rows = kSmallDigits[digit - '0'];
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            if (rows[r][c] == '#') drawInkCircle(d, x + 4 * c, y + 4 * r, 1, 2);
}

void refreshStatusPanel(GameProgram& g) {
    Display& d = g.display;
    std::int32_t& chips = g.table.chipsLeft;
    g.stacksOfTenThousand = 0;

    // What an earlier refresh drew goes first: a longer stack count, a stack
    // chip the balance no longer has, the digits of the capped balance that
    // reached over the frames beside the box.
    showCleanTableIn(g, kBalanceArea);
    showCleanTableIn(g, kStackArea);

    if (chips > kBalanceLimit) {
        capBalance(g.table);  // all eight digits are drawn, no stack chip
    } else if (chips > 9'999) {
        // Split off whole stacks of 10,000 (the same as taking 10,000 at a
        // time while more than 9,999 is left).
        std::int32_t stacks = chips / 10'000;
        chips -= stacks * 10'000;
        g.stacksOfTenThousand = stacks > kMostStacks ? kMostStacks : stacks;
        g.suppressStakeLabel = 1;
        drawChipMarker(d, 548, 240, 0, 0, g.suppressStakeLabel);
        setInk(d, 12);
        selectBitmapFont(d, 8);
        drawBitmapText(d, " " + std::to_string(g.stacksOfTenThousand), 562, 239, 1);
    }

    setTextCursor(d, 15, 68);
    printText(d, "           ", false);
    setTextCursor(d, 16, 68);
    printText(d, "           ", false);

    setInk(d, 10);
    const std::string s = " " + std::to_string(chips);
    int x = 594 - 9 * static_cast<int>(s.size());
    for (size_t i = 1; i < s.size(); ++i) {
        drawSmallDigit(d, s[i], x, 200);
        x += 19;
    }

    chips += g.stacksOfTenThousand * 10'000;
    // Whatever restores page 0 from page 1 later brings this balance back.
    keepPanelOnPageOne(g);
    platform::traceBalance(chips);
}

}  // namespace vnt
