// The betting loop: the game program's main loop.
#pragma once

#include "game/game.h"

namespace vnt {

// Opens betting and runs until the player has confirmed leaving the game;
// every way out of the game comes back here, and the caller then shows the
// closing notice. When inputMode is KeyboardEntry on entry (the nested loop
// that the menu's "Keys" asks for) it starts at the keyboard bet prompt
// without the opening banner.
void runBettingLoop(GameProgram& g);

}  // namespace vnt
