// What a host with a screen draws over the page, the same in the window and
// in the web page: the game's pointer and the blinking text cursor (the
// host's marks). Neither is part of the screen the game drew, nor of a shot.
// A host presents a new frame only when the screen or the marks changed.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vnt::platform {

// The host's marks over the page, in page pixels.
struct Marks {
    bool pointer = false;
    int x = 0, y = 0;  // the arrow's tip, on the page
    bool cursorOn = false;
    int cursorRow = 0, cursorColumn = 0;  // while it is on
    bool operator==(const Marks&) const = default;
};

// The game's pointer: a classic arrow, hot spot at the top-left corner,
// drawn in page pixels so that it takes the page's shape on the screen.
// 'B' black, 'W' white, ' ' the page shows through.
inline constexpr const char* kArrow[] = {
    "B          ", "BB         ", "BWB        ", "BWWB       ", "BWWWB      ", "BWWWWB     ",
    "BWWWWWB    ", "BWWWWWWB   ", "BWWWWWWWB  ", "BWWWWWWWWB ", "BWWWWWBBBBB", "BWWBWWB    ",
    "BWB BWWB   ", "BB  BWWB   ", "B    BWWB  ", "     BWWB  ", "      BB   ",
};
constexpr int kArrowWidth = static_cast<int>(std::char_traits<char>::length(kArrow[0]));
constexpr int kArrowHeight = static_cast<int>(std::size(kArrow));
constexpr uint32_t kArrowBlack = 0x000000, kArrowWhite = 0xFFFFFF;

// The text cursor: on, then off, this long; drawn over these pixel rows of
// its cell, in the colour of the cell's characters.
constexpr double kBlinkSeconds = 16.0 / 60.0;
constexpr int kCursorTop = 11, kCursorRows = 2;

// Whether two screens are the same in every part the player could see.
bool sameScreen(const ScreenImage& a, const ScreenImage& b);

// The marks at program time `now` over `screen`: the pointer at (x, y),
// brought onto the page, when `pointerShown`; the cursor while it blinks on.
Marks marksOf(const ScreenImage& screen, bool pointerShown, int x, int y, double now);

// The program time after `now` at which the text cursor next blinks;
// infinity when the screen shows none.
double nextBlink(const ScreenImage& screen, double now);

// 0xRRGGBB of the text cursor while it is on.
uint32_t cursorColour(const ScreenImage& screen, const Marks& marks);

// Draws the marks into `rgb`, the rendered page (640 x 350, 0xRRGGBB).
void drawMarks(const ScreenImage& screen, const Marks& marks, std::vector<uint32_t>& rgb);

}  // namespace vnt::platform
