// The betting loop: the game program's main loop.
#pragma once

#include "game/game.h"

namespace vnt {

// Opens betting and runs until the player has confirmed leaving the game.
// When inputMode is KeyboardEntry on entry (the menu's "Keys") it starts at
// the keyboard bet prompt without the opening banner.
void runBettingLoop(GameProgram& g);

}  // namespace vnt
