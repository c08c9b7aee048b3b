// Where each bet lies on the table: the pointer pick and the chip spots.
#pragma once

#include <array>

#include "game/game.h"
#include "game/menu.h"
#include "table/table.h"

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

// What a pointer pick ended with: a picked bet, the spin box, a right click
// (PickResult::None), or the menu opened from the menu box asking for
// keyboard play or for leaving the game.
struct Pick {
    PickResult result = PickResult::None;
    int pickedBet = 0;                     // for BetPicked
    MenuChoice menu = MenuChoice::Resume;  // KeyboardPlay or Leave: the menu ended the pick
};

// Shows the pointer and waits for a click. A click in the menu box opens
// the menu and then waits again, unless the menu asked for keyboard play or
// for leaving. The pointer is still shown when it returns.
Pick pickBetWithPointer(GameProgram& g);

struct ChipSpot {
    int x, y;
};
// The centre of the chip marker of a bet (1..180).
ChipSpot chipSpotOf(int bet);

// Draws the chip of a bet with currentStake at its spot.
void placeChipForBet(GameProgram& g, int bet, StakeLabel suppressStakeLabel = StakeLabel::Shown);

}  // namespace vnt
