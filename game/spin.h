// The spin: spinner, random outcome, dot digits, marker and settlement.
#pragma once

#include "game/game.h"

namespace vnt {

// The whole spin, up to and including the 2-second pause after settling.
void spin(GameProgram& g);

// The large dot digits of the outcome (0..41, 41 = 00) and their frame.
void drawOutcomeNumber(GameProgram& g, int outcome);

// The frame around the outcome's box on the layout.
void markOutcome(GameProgram& g, int outcome);

// Where markOutcome puts its reference point for an outcome.
struct MarkPoint {
    int x, y;
};
MarkPoint markPointOf(int outcome);

// Settles placed bets 1 .. nextPlaced - 1 against WinningNumber, refreshing
// the status panel after each win.
void settleAll(GameProgram& g);

// One large dot: two circles of radius 1 and 3 around (x, y), draw mode 3.
void drawDot(Display& d, int x, int y);

}  // namespace vnt
