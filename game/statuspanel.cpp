// The status panel: the balance in small dot digits inside the chips-left
// box, with a stack chip and a count of 10,000-chip stacks beside it when
// the balance has more than four digits.
#include "game/statuspanel.h"

#include "display/colours.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "game/announce.h"
#include "game/tablepage.h"
#include "platform/trace.h"
#include "table/table.h"

namespace vnt {

namespace {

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
            if (rows[r][c] == '#') drawInkCircle(d, x + 4 * c, y + 4 * r, 1, kTransparent);
}

void refreshStatusPanel(GameProgram& g) {
    Display& d = g.display;
    const BalanceSplit split = splitBalance(g.table.chipsLeft);
    g.table.chipsLeft = split.balance;
    g.stacksOfTenThousand = split.stacks;

    // What an earlier refresh drew goes first: a longer stack count, a stack
    // chip the balance no longer has, the digits of the capped balance that
    // reached over the frames beside the box.
    showCleanTableIn(g, kBalanceArea);
    showCleanTableIn(g, kStackArea);

    if (split.stacks > 0) {
        drawChipMarker(d, 548, 240, 0, 0, StakeLabel::Suppressed);
        setInk(d, kLightRed);
        selectBitmapFont(d, 8);
        drawBitmapText(d, " " + std::to_string(g.stacksOfTenThousand), 562, 239, kOpaque);
    }

    setTextCursor(d, 15, 68);
    printText(d, "           ", false);
    setTextCursor(d, 16, 68);
    printText(d, "           ", false);

    setInk(d, kLightGreen);
    const std::string s = " " + std::to_string(split.shown);
    int x = 594 - 9 * static_cast<int>(s.size());
    for (size_t i = 1; i < s.size(); ++i) {
        drawSmallDigit(d, s[i], x, 200);
        x += 19;
    }

    // Whatever restores page 0 from page 1 later brings this balance back.
    keepPanelOnPageOne(g);
    platform::traceBalance(g.table.chipsLeft);
    sayBalanceIfChanged(g);
}

}  // namespace vnt
