// Headless runs of the game program for the screen tests, and checks on
// their shots: the menu's highlight, bordered boxes, bitmap labels and the
// text mode's cells.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/program_run.h"

namespace vnt::screens_testing {

using testing::hasShot;
using testing::ProgramRun;
using testing::readShot;
using testing::Shot;
using testing::traceCount;
using testing::tracePrefixCount;

// RGB of the attributes under the default palette.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGrey = 0xAAAAAA;
constexpr uint32_t kLightGreen = 0x55FF55, kLightRed = 0xFF5555, kWhite = 0xFFFFFF;

struct Rect {
    int x1, y1, x2, y2;
};

bool sameRegion(const Shot& a, const Shot& b, Rect r);

enum class Pointing { Mouse, KeyboardOnly };

// Runs vntplay headless with the script, its clock at 12:00:00.00.
ProgramRun runGame(const std::string& script, Pointing pointing);

// The item of the game menu that shows the highlight bar (-1: none shown,
// -2: more than one).
int highlightedMenuItem(const Shot& s);

// Whether a box filled with `fill` and bordered in white one pixel outside
// stands at r: its four inside corners and the middle of each border side.
bool boxAt(const Shot& s, Rect r, uint32_t fill);

// Checks 8-pixel bitmap text at (x, y): digit pixels in `ink`; with opaque
// also the cells' other pixels black, except in column dashColumn, where the
// side of a dashed box may cross the label. Returns "" or what was wrong.
std::string checkBitmapLabel(const Shot& s, const std::string& text, int x, int y, uint32_t ink,
                             bool opaque, int dashColumn = -1);

// The same for 8 x 14 text cells of the text mode (row, column from 1).
std::string checkTextCells(const Shot& s, const std::string& text, int row, int column,
                           uint32_t ink);

// Script lines that end a keyboard game at its commands: Esc, then Y.
std::string endAtCommands();

}  // namespace vnt::screens_testing
