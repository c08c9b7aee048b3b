// The game menu: the pop-up list in the top-left corner of the table screen.
#pragma once

#include "game/game.h"

namespace vnt {

// Opens the menu over the table screen, runs the chosen screen or action
// and puts the table screen back with the current chips count. May set
// pendingAction (leaving through "Exit Vantorel" or "Keys") or inputMode.
void openMenu(GameProgram& g);

}  // namespace vnt
