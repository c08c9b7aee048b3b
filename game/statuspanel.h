// The chip balance inside the chips-left box.
#pragma once

#include <string>

#include "game/game.h"

namespace vnt {

// Redraws the balance (small dot digits, and a stack chip with the count of
// 10,000-chip stacks for balances above 9,999). Cuts a balance above
// 99,999,999 to 99,999,999; otherwise leaves chipsLeft unchanged. Writes the
// "balance CHIPS" trace line.
void refreshStatusPanel(GameProgram& g);

// Draws one small dot digit ('0'..'9') with its top-left dot at (x, y).
void drawSmallDigit(Display& d, char digit, int x, int y);

}  // namespace vnt
