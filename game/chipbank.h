// The number entry field, the chip bank and the not-enough-chips screen.
#pragma once

#include <string>

#include "game/game.h"

namespace vnt {

// Reads digits at the text cursor with a blinking "_" cursor, using the
// settings in g.entry. Enter ends the field, Backspace deletes, the key s
// ends it and asks for the spin (spinRequested, pendingAction =
// SpinFromEntry). Returns the typed characters ("" reads as 0).
std::string readNumberField(GameProgram& g);

// The next key (as readKey gives it). When none is queued, waits for one
// as a prompt does, for at most `seconds` (infinity: until a key comes),
// and answers "" if none came in time.
std::string readKeyWaiting(Display& d, double seconds);

// The value of a field's text; the empty text is 0.
long fieldValue(const std::string& text);

// The chips-remaining box with its offer to buy more chips.
void showChipBank(GameProgram& g);

// The stop-sign screen for a stake above the balance, then the chip bank.
void showNotEnoughChips(GameProgram& g);

}  // namespace vnt
