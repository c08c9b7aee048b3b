// The table screen and the chip symbol, shared by the game and the tour.
#pragma once

#include "display/display.h"

namespace vnt {

// Draws the whole table screen on page 0 and leaves a clean copy of it on
// page 1. Ends with the 8-pixel bitmap font selected.
void drawTableScreen(Display& d);

// Whether a chip marker writes its stake beside it.
enum class StakeLabel { Shown, Suppressed };

// Draws one chip marker centred on (x, y). With the label suppressed no
// stake is written; otherwise a stake above 1 is written just right of the
// chip (green for bets 45 and 46, light red otherwise).
void drawChipMarker(Display& d, int x, int y, int bet, int stake,
                    StakeLabel suppressStakeLabel = StakeLabel::Shown);

}  // namespace vnt
