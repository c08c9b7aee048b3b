// The charts of bet numbers: labels written straight onto the table screen
// so that the player can find the number of each spot.
#pragma once

#include "game/game.h"

namespace vnt {

// The charts menu in the left panel; shows charts 1 to 4 on request (they
// accumulate) and returns on 5. Leaves the viewport at the charts box with
// the window (0, 0)-(639, 349), ink 12 on black and the 8-pixel font.
void showCharts(GameProgram& g);

// The four charts. They draw with the ink library in page pixels, over
// whatever is on page 0.
void drawSpecialBetsChart(Display& d);
void drawQuatresChart(Display& d);
void drawPairsChart(Display& d);
void drawCarreChart(Display& d);

}  // namespace vnt
