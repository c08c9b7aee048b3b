// Where each bet lies on the table: the pointer pick and the chip spots.
#pragma once

#include <array>

#include "game/game.h"

namespace vnt {

// An open rectangle: (x, y) lies in it when xLow < x < xHigh and yLow < y < yHigh.
struct HitRegion {
    int bet;
    int xLow, xHigh, yLow, yHigh;
};

bool regionContains(const HitRegion& r, int x, int y);

// The 180 regions in their test order; the first that contains a point wins.
const std::array<HitRegion, 180>& hitTable();

// The menu box and the spin box, tested before the hit table.
extern const HitRegion kMenuBox;
extern const HitRegion kSpinBox;

// The bet under a point, or 0 when no region holds it.
int betAtPoint(int x, int y);

// Shows the pointer, waits for a click and sets pickResult / pickedBet. A
// click in the menu box opens the menu (and ends the game when the exit was
// confirmed there); a right click returns with pickResult unchanged.
void pickBetWithPointer(GameProgram& g);

struct ChipSpot {
    int x, y;
};
// The centre of the chip marker of a bet (1..180).
ChipSpot chipSpotOf(int bet);

// Draws the chip of a bet with currentStake at its spot.
void placeChipForBet(GameProgram& g, int bet);

}  // namespace vnt
