// The clean table and what the game shows on it.
//
// Page 1 is where the screens restore page 0 from. Between the pop-ups it
// holds the table as it was drawn, with the current balance and nothing
// else: the status panel keeps its areas of page 1 up to date, and after a
// pop-up has used page 1 to save the screen the clean table goes back there.
// The chips of the bets placed for the coming spin are not on page 1; they
// are drawn again after every restore, each as it was first drawn.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace vnt {

// An inclusive rectangle of page pixels.
struct PageRect {
    int x1, y1, x2, y2;
};

// Where the status panel draws: the balance's digit rows (with the room
// the eight digits of the capped balance take left and right of the box),
// and the stack chip with its count below the box.
extern const PageRect kBalanceArea;
extern const PageRect kStackArea;

// Keeps page 1 as it is now as the clean table: the table screen leaves its
// clean copy there. Done right after the table is drawn, or else by the
// first call that needs the clean table.
void keepCleanTable(GameProgram& g);

// The game's opening screen: the graphics mode, 100 chips, the table screen
// and its clean copy on page 1.
void openTable(GameProgram& g);

// Puts the clean table's pixels of the rectangle back on page 0.
void showCleanTableIn(GameProgram& g, PageRect r);

// Copies the status panel's areas of page 0 onto page 1.
void keepPanelOnPageOne(GameProgram& g);

// Page 1 becomes the clean table again, with the balance page 0 shows.
void resetPageOne(GameProgram& g);

// Notes the chip marker just drawn for a placed bet, with what it was drawn
// with: the stake it was labelled with (0: no label), the bitmap font and
// the circles' aspect ratio at that moment.
void rememberPlacedChip(GameProgram& g, int bet, std::int32_t label);

// The placed bets are gone (cleared, or settled by a spin): no chip of
// theirs is drawn again.
void forgetPlacedChips(GameProgram& g);

// Draws the chips of the placed bets again, in the order they were placed,
// and leaves the ink, the font and the aspect ratio as they were.
void showPlacedChips(GameProgram& g);

// Restores page 0 from page 1, then shows the placed bets' chips on it.
void restoreTableScreen(GameProgram& g);

}  // namespace vnt
