// The information screens, the exit and play-again questions and the
// closing notice of the game program.
#pragma once

#include <string>

#include "game/game.h"

namespace vnt {

// Read-only screens of the menu. Each draws its boxes over page 0, waits
// for one key and returns with its last box as the viewport; the menu puts
// the table screen back.
void showAbout(GameProgram& g);
void showLayoutOdds(GameProgram& g);
void showGameInfo(GameProgram& g);

// "Exit from Vantorel [Y/N] ?". Y says goodbye and sets pendingAction to
// ExitConfirmed (the box stays); N restores page 0 from page 1.
void askExit(GameProgram& g);

// "Play again [Y/N] ?" at the top right. Y restores the table and clears
// the prompt rows; N restores the table and asks askExit.
void askPlayAgain(GameProgram& g);

// The wipe, the signature footer and the text-mode notice; ends the game
// program (endProgram) and returns to its entry, which ends with status 0.
void showClosingNotice(GameProgram& g);

// Blanks the screen in text cells, a column pair at a time from the edges
// (columns 1 and 80) to the middle (40 and 41).
void wipeFromEdges(GameProgram& g);

// The whole page as viewport and no window, as a fresh mode selection
// leaves them.
void resetViewportAndWindow(Display& d);

}  // namespace vnt
