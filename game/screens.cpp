// The information screens (about, layout odds, game information), the exit
// and play-again questions, and the closing notice with its wipe.
#include "game/screens.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pictures/catalogue.h"
#include "display/colours.h"
#include "display/effects.h"
#include "display/inklib.h"
#include "display/picture.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "game/announce.h"
#include "game/statuspanel.h"
#include "game/tablepage.h"

namespace vnt {

namespace {

// Both questions below compare waitYesNo's result with this capital letter and take every other
// value as a no.
constexpr int kYes = 'Y';

void caption(Display& d, std::string_view text, int x, int y, int scale) {
    drawCaption(d, text, x, y, scale, kWhite, 0);
}

// Overwrites count cells of one row with spaces, starting at the given column, so column 68 with a
// count of 11 clears columns 68 to 78. The count is cast to an unsigned size and must not be
// negative.
void blankCells(Display& d, int row, int column, int count) {
    setTextCursor(d, row, column);
    printText(d, std::string(static_cast<size_t>(count), ' '), true);
}

void printAt(Display& d, int row, int column, std::string_view text) {
    setTextCursor(d, row, column);
    printText(d, text, true);
}

}  // namespace

void showAbout(GameProgram& g) {
    Display& d = g.display;
    // The third-last argument is the first spread and the next the last one, in steps of 8. Each
    // spread is taken from the left edge and added to the right, so the box starts at (321,
    // 13)-(329, 335) and ends at (17, 13)-(633, 335); the zero factors keep its height fixed.
    growBoxOpen(d, {325, 13, 325, 335, 1, 0, 1, 0}, 4, 308, 8, kBlue, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);

    pauseTicks(d, 15);
    caption(d, "About Vantorel", 210, 10, 8);

    struct Line {
        int x, y;
        const char* text;
    };
    static const Line kLines[] = {
        {30, 40, "This game, of course, is an outshoot from the"},
        {20, 67, "original 36-number game.  This is a gambling"},
        {20, 94, "game on which the player makes bets by placing"},
        {20, 121, "chips on the designated spots on the Roulette"},
        {20, 148, "layout.  The bets range from 2 to 1 (in even "},
        {20, 175, "bets) to 39 to 1 (for 1 number).  After the bets"},
        {20, 202, "are placed, a spinner is commenced, and the "},
        {20, 229, "winning number is determined, so payoffs are"},
        {20, 256, "made with the winning bets.  There are many "},
        {20, 283, "types of bets to make, and this game provides "},
        {20, 310, "great entertainment to the player."},
    };
    // Gathers the lines while they are drawn, so the whole text is handed to sayScreen once the
    // last line stands. The views point at string literals and stay valid.
    std::vector<std::string_view> spoken;
    for (const Line& line : kLines) {
        pauseTicks(d, 15);
        caption(d, line.text, line.x, line.y, 8);
        spoken.push_back(line.text);
    }
    sayScreen(g, "About Vantorel", spoken, false);
    waitKey(d);
}

void showLayoutOdds(GameProgram& g) {
    Display& d = g.display;
    setViewport(d, 100, 20, 280, 172, kBlue, kWhite);
    // Text positions below are window units, not pixels: 349 units of height map onto the box's
    // 152 pixels, which is why a line at y = 308 still fits.
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);

    caption(d, "Layout Odds", 30, 3, 4);
    caption(d, "--------------", 30, 22, 4);
    struct Line {
        int x;
        const char* text;
    };
    static const Line kLines[] = {
        {5, "1 to 40, 0, 00 . . . . . . 39 to 1"},
        {5, "Pairs  . . . . . . . . . . . . 19 to 1"},
        {5, "Trio . . . . . . . . . . . . . 12 to 1"},
        {7, "Quatres, Cartes . . . . . 9 to 1"},
        {5, "Columns, Dizaines . . . . 3 to 1"},
        {6, "Green, Yellow . . . . . . . 1 to 1"},
        {5, "Odd, Even . . . . . . . . . . 1 to 1"},
        {5, "1-20, 21-40 . . . . . . . . . 1 to 1"},
    };
    // The eight lines stand at y = 56, 92, and so on to 308; a further one at 344 would run into
    // the window's lower limit of 349.
    int y = 56;
    std::vector<std::string_view> spoken;
    for (const Line& line : kLines) {
        caption(d, line.text, line.x, y, 4);
        y += 36;
        spoken.push_back(line.text);
    }
    sayScreen(g, "Layout Odds", spoken, true);
    waitKey(d);
}

void showGameInfo(GameProgram& g) {
    Display& d = g.display;
    growBoxOpen(d, {320, 100, 320, 122, 1, 0, 1, 0}, 4, 120, 4, kBlue, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);
    caption(d, "Game: VANTOREL", 10, 30, 8);
    pauseTicks(d, 15);

    // The window stays: the same logical point now lies in the second box.
    setViewport(d, 170, 140, 460, 162, kBlue, kWhite);
    caption(d, "Version 1.0", 10, 30, 8);
    sayScreen(g, "Game: VANTOREL", {"Version 1.0"}, true);
    waitKey(d);
}

void askExit(GameProgram& g) {
    Display& d = g.display;
    // The height grows by a / 2.5 at each edge: (305, 132)-(320, 168) first,
    // (225, 100)-(400, 200) last.
    growBoxOpen(d, {325, 140, 300, 160, 1, 0.4, 1, 0.4}, 20, 100, 4, kBlue, kWhite);
    // A smaller window than the other screens use: its 256 x 120 units cover the final box of 175
    // x 100 pixels, and the farewell at y = 105 still lies inside it.
    setWindow(d, 0, 0, 256, 120);
    pauseTicks(d, 15);
    checkFilePresent(d, kFontFile);

    caption(d, " Exit from ", 30, 10, 8);
    pauseTicks(d, 10);
    caption(d, "Vantorel", 30, 44, 8);
    pauseTicks(d, 10);
    caption(d, "  [Y/N]  ? ", 40, 80, 8);
    sayExitQuestion(g);

    // A no leaves pendingAction as it was, so the game simply goes on. Only the path past this
    // test requests the exit, and it does so last, after the farewell.
    if (waitYesNo(d) != kYes) {
        restoreTableScreen(g);
        return;
    }
    caption(d, "Bye!  Bye!", 94, 105, 4);
    sayBye(g);
    for (int row = 4; row <= 7; ++row) blankCells(d, row, 68, 11);
    blankCells(d, 15, 68, 10);
    blankCells(d, 16, 68, 10);
    g.pendingAction = PendingAction::ExitConfirmed;
}

void askPlayAgain(GameProgram& g) {
    Display& d = g.display;
    growBoxOpen(d, {500, 6, 500, 18, 1, 0, 1, 0}, 4, 64, 4, kBlack, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);
    caption(d, "  Play again  [Y/N]  ?", 5, 22, 4);
    sayPlayAgain(g);

    if (waitYesNo(d) != kYes) {
        // The prompt is removed before askExit grows its own box, so the two never stand together.
        // A no there as well leads back to the table, not out of the game.
        copyPage(d, 1, 0);
        askExit(g);
        return;
    }
    copyPage(d, 1, 0);
    // This has to follow the copy, which replaces page 0 and would overwrite a panel drawn
    // earlier.
    refreshStatusPanel(g);
    // Rows 3, 19, 4, 20, 5, 21, 6, 22 from column 68.
    for (int i = 1; i <= 4; ++i) {
        // The upper rows are cleared through column 79, the lower ones only through column 77.
        blankCells(d, i + 2, 68, 12);
        blankCells(d, i + 18, 68, 10);
    }
}

void wipeFromEdges(GameProgram& g) {
    Display& d = g.display;
    pauseTicks(d, 1);
    wipeTextColumns(d, WipeFrom::Edges, WipePace::Paced);
}

void resetViewportAndWindow(Display& d) {
    setViewport(d, 0, 0, kPageWidth - 1, kPageHeight - 1);
    // The flags are cleared after the setViewport call, so the state reads as unset whatever that
    // call recorded. With both scales at 1.0 and the window corners at zero, no scaling from an
    // earlier question remains.
    DisplayState& s = d.state;
    s.viewportSet = false;
    s.windowSet = false;
    s.wx1 = s.wy1 = s.wx2 = s.wy2 = 0;
    s.xScale = 1.0;
    s.yScale = 1.0;
}

void showClosingNotice(GameProgram& g) {
    Display& d = g.display;
    // Nothing further down shows the pointer again; it stays hidden through the wipe, the footer
    // and the notice.
    hidePointer(d);
    wipeFromEdges(g);
    clearScreen(d);
    sleepSeconds(d, 1);

    constexpr const pictures::PicturePlace& kFooter = pictures::picture("closing notice: footer");
    // The buffer gets its full size in 16-bit words before loadPicture fills it.
    std::vector<uint16_t> footer(kFooter.bufferWords);
    setScreenMode(d, ScreenMode::Graphics);
    // Selecting the mode that is already on changes nothing, so the last
    // question's box and window would still map the footer: start afresh.
    resetViewportAndWindow(d);
    loadPicture(d, kFooter.file, footer);
    putPicture(d, kFooter.x, kFooter.y, footer, PutCopy);
    sleepSeconds(d, 2);

    setScreenMode(d, ScreenMode::Text);
    // The host words the last line: a browser links the README under the page.
    const std::string pointer = readmePointer(d);
    // The last entry is a view into the string above, which therefore needs a name and must live
    // until the notice has been printed and spoken; a view of a temporary would dangle.
    const std::string_view notice[] = {"Vantorel is free software: copy it, share it, enjoy it.",
                                       "The Vantorel developers",
                                       "Source, news and bug reports:", pointer};
    setTextColour(d, kLightRed, kBlack);
    printAt(d, 2, 1, notice[0]);
    setTextColour(d, kLightGreen, kBlack);
    printAt(d, 4, 20, notice[1]);
    printAt(d, 5, 21, notice[2]);
    printAt(d, 6, 17, notice[3]);
    sayClosingNotice(g, {std::begin(notice), std::end(notice)});
    // Holds the notice for four seconds before the program is ended.
    sleepSeconds(d, 4);

    // The window host leaves the notice on the terminal the game was
    // started from.
    endProgram(d);
}

}  // namespace vnt
