// The vector font "ASCII.VEC" and the caption helpers of all three programs.
#pragma once

#include <string>
#include <string_view>

#include "display/display.h"

namespace vnt {

// The vector font's file, which every caption reads.
constexpr const char* kFontFile = "ASCII.VEC";

// Tests the font file and (re)loads it; shows the missing-file screen and
// ends the program when it is missing or empty. (The name is the game's
// own: it does more than check, every caption's font comes through it.)
void checkFilePresent(Display& d, const std::string& name);

// Draws text at (x, y) (logical while a window is set); -1 coordinates and
// size 0 are replaced and written back.
void drawVectorText(Display& d, std::string_view text, int& x, int& y, int& size, int& colour,
                    int& angle);
// The same for callers that pass plain values.
void drawCaption(Display& d, std::string_view text, int x, int y, int size, int colour,
                 int angle = 0);

void drawStyledVectorText(Display& d, std::string_view text, int& x, int& y, int& size, int& colour,
                          int& angle, int& style);

// Draws the " * Press any key * " box at the top right; does not wait (the
// name is the game's own: the caller waits for the key).
void waitAnyKey(Display& d);

// Waits |n| hundredths of a second; n >= 1 lets a key end it (the key is
// taken). The name is the game's own: the pause counts hundredths, not
// clock ticks.
void pauseTicks(Display& d, int n);

}  // namespace vnt
