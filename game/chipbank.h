// The number entry field, the chip bank and the not-enough-chips screen.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace vnt {

// What a number field ended with: the value of the typed characters (the
// empty field reads as 0) and whether the spin key s ended it.
struct NumberField {
    long value = 0;
    bool spinKey = false;
};

// Reads at most entryMaxLength characters of entryAllowedChars at the text
// cursor with a blinking "_" cursor. Enter ends the field, Backspace
// deletes, the key s ends it keeping what was typed.
NumberField readNumberField(Display& d, int entryMaxLength,
                            std::string_view entryAllowedChars = "0123456789");

// What the end of a field tells the betting loop: spinRequested says whether
// the spin key ended it, and pendingAction carries SpinFromEntry when it
// did (a spin signal that an earlier field left there goes).
void noteFieldEnd(GameProgram& g, const NumberField& field);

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
