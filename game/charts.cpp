// The charts of bet numbers. The charts menu sits in a small blue box in
// the left panel; each chart writes its group's bet numbers onto the table
// screen, most of them in a dashed box, and stays until the menu puts the
// clean page back.
#include "game/charts.h"

#include <array>
#include <string>

#include "display/colours.h"
#include "display/effects.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "game/announce.h"
#include "platform/awaited.h"

namespace vnt {

namespace {

constexpr int kLabelInk = kLightRed;  // on black
// The labels are drawn opaque (their cells, leading blank included) or
// transparent (only the digit pixels).
constexpr int kDigitsOnly = kTransparent;

// The rows of the number lines: 29 apart, 28 below the middle of the table.
constexpr std::array<int, 9> kLineRows = {54, 83, 112, 141, 170, 199, 227, 255, 283};

// A bet number as the charts write it: one leading blank for the sign.
std::string betLabel(int bet) { return " " + std::to_string(bet); }

void label(Display& d, const std::string& text, int x, int y, int mode) {
    drawBitmapText(d, text, x, y, mode);
}

void dashedBox(Display& d, int x1, int y1, int x2, int y2) {
    setInkPattern(d, "-");
    drawInkBox(d, x1, y1, x2, y2, kDigitsOnly);
}

void boxedLabel(Display& d, const std::string& text, int x, int y, int bx1, int by1, int bx2,
                int by2) {
    label(d, text, x, y, kOpaque);
    dashedBox(d, bx1, by1, bx2, by2);
}

void drawChartsMenu(Display& d) {
    drawCaption(d, "CHARTS", 40, 20, 4, kWhite, 0);
    drawCaption(d, "1. Special Bets", 5, 70, 4, kWhite, 0);
    drawCaption(d, "2. Quatres", 5, 110, 4, kWhite, 0);
    drawCaption(d, "3. Pairs", 5, 150, 4, kWhite, 0);
    drawCaption(d, "4. Carre", 5, 190, 4, kWhite, 0);
    drawCaption(d, "5. Exit Charts", 5, 230, 4, kWhite, 0);
    drawCaption(d, " Make Choice:", 5, 290, 4, kWhite, 0);
}

// The digit keys 1 to 9 choose; every other key is 0.
int choiceOf(int key) { return key >= '1' && key <= '9' ? key - '0' : 0; }

}  // namespace

void drawSpecialBetsChart(Display& d) {
    boxedLabel(d, "167", 234, 13, 232, 10, 258, 22);
    label(d, "55", 125, 5, kDigitsOnly);
    label(d, "56", 349, 5, kDigitsOnly);
    for (int k = 0; k <= 9; ++k) label(d, betLabel(41 + k), 501, 30 + 29 * k, kDigitsOnly);
    boxedLabel(d, "165", 170, 25, 168, 22, 194, 34);
    boxedLabel(d, "166", 292, 25, 290, 22, 316, 34);
    for (int k = 0; k <= 8; ++k) {
        const int y = kLineRows[static_cast<size_t>(k)];
        boxedLabel(d, betLabel(168 + k), 346, y, 352, y - 4, 379, y + 10);
    }
    constexpr std::array<int, 4> kColumnSpots = {162, 226, 286, 346};
    for (int k = 0; k < 4; ++k) {
        const int x = kColumnSpots[static_cast<size_t>(k)];
        boxedLabel(d, betLabel(177 + k), x, 330, x + 7, 326, x + 32, 340);
    }
    label(d, "51", 148, 321, kDigitsOnly);
    label(d, "52", 210, 321, kDigitsOnly);
    label(d, "53", 270, 321, kDigitsOnly);
    label(d, "54", 330, 321, kDigitsOnly);
}

void drawQuatresChart(Display& d) {
    // The ink is the one the charts menu set.
    constexpr std::array<int, 10> kRows = {40, 69, 98, 127, 156, 185, 213, 241, 269, 297};
    for (int k = 0; k <= 9; ++k) {
        const int y = kRows[static_cast<size_t>(k)];
        boxedLabel(d, betLabel(127 + k), 100, y, 106, y - 3, 133, y + 10);
    }
}

void drawPairsChart(Display& d) {
    setInk(d, kLabelInk);

    // Side by side: the lines between two number columns, row by row.
    constexpr std::array<int, 3> kBetweenColumns = {165, 230, 290};
    for (int r = 0; r <= 9; ++r) {
        const int y = 40 + 29 * r;
        for (int g = 1; g <= 3; ++g) {
            const int x = kBetweenColumns[static_cast<size_t>(g - 1)];
            boxedLabel(d, betLabel(57 + 3 * r + (g - 1)), x, y, x + 5, y - 3, x + 24, y + 10);
        }
    }

    // One above the other: the lines between two number rows, line by line.
    constexpr std::array<int, 4> kInColumns = {137, 197, 259, 319};
    constexpr std::array<int, 9> kBetweenRows = {55, 84, 113, 142, 171, 200, 228, 256, 284};
    for (int h = 0; h <= 8; ++h) {
        const int y = kBetweenRows[static_cast<size_t>(h)];
        for (int c = 1; c <= 4; ++c) {
            const int x = kInColumns[static_cast<size_t>(c - 1)];
            const int bet = 87 + 9 * (c - 1) + h;
            if (c == 1)
                boxedLabel(d, betLabel(bet), x, y, x + 5, y - 3, x + 24, y + 10);
            else
                boxedLabel(d, betLabel(bet), x, y, x + 6, y - 3, x + 33, y + 10);
        }
    }

    // The pairs with 0 or 00 along the top line.
    constexpr std::array<int, 4> kTopLine = {137, 197, 257, 317};
    for (int c = 1; c <= 4; ++c) {
        const int x = kTopLine[static_cast<size_t>(c - 1)];
        boxedLabel(d, betLabel(122 + c), x, 25, x + 5, 22, x + 32, 35);
    }
}

void drawCarreChart(Display& d) {
    setInkPattern(d, "-");
    setInk(d, kLabelInk);
    label(d, "137", 231, 26, kOpaque);
    drawInkBox(d, 226, 22, 260, 36, kDigitsOnly);

    constexpr std::array<int, 3> kLabelX = {160, 224, 284};
    constexpr std::array<int, 3> kBoxX = {166, 228, 288};
    for (int h = 0; h <= 8; ++h) {
        const int y = kLineRows[static_cast<size_t>(h)];
        for (int g = 1; g <= 3; ++g) {
            const int b = kBoxX[static_cast<size_t>(g - 1)];
            boxedLabel(d, betLabel(138 + 3 * h + (g - 1)), kLabelX[static_cast<size_t>(g - 1)], y,
                       b, y - 5, b + 29, y + 10);
        }
    }
}

void showCharts(GameProgram& g) {
    Display& d = g.display;
    growBoxOpen(d, {10, 150, 100, 150, 0, 1, 0, 1}, 4, 52, 4, kBlue, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);

    int shown = 0;  // the chart just drawn; 0 first and after a key that chose none
    for (;;) {
        drawChartsMenu(d);
        if (shown == 0) sayChartsMenu(g);
        platform::expectNext(platform::Awaited::Choice);
        const int choice = choiceOf(waitKey(d));
        setInk(d, kLabelInk);
        selectBitmapFont(d, 8);
        switch (choice) {
            case 1:
                drawSpecialBetsChart(d);
                break;
            case 2:
                drawQuatresChart(d);
                break;
            case 3:
                drawPairsChart(d);
                break;
            case 4:
                drawCarreChart(d);
                break;
            case 5:
                return;
            default:
                sayNoSuchChart(g);
                beep(d);
                break;
        }
        shown = choice >= 1 && choice <= 4 ? choice : -1;
        if (shown > 0) sayChart(g, choice);
    }
}

}  // namespace vnt
