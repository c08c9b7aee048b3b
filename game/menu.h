// The game menu: the pop-up list in the top-left corner of the table screen.
#pragma once

#include "game/game.h"

namespace vnt {

// What the menu asks of the betting loop when it closes.
enum class MenuChoice {
    Resume,        // carry on where the menu was opened
    KeyboardPlay,  // "Keys" during pointer play: inputMode is KeyboardEntry now
    Leave          // the player left the game: pendingAction is ExitConfirmed
};

// Opens the menu over the table screen, runs the chosen screen or action
// and puts the table screen back with the current chips count. Leaving
// through "Exit Vantorel", or "Keys" during keyboard play, sets
// pendingAction to ExitConfirmed; "Keys" during pointer play sets inputMode
// to KeyboardEntry and returns at once, for the loop to start keyboard play.
MenuChoice openMenu(GameProgram& g);

}  // namespace vnt
