// Where the main layout's lines, cells and labels lie, in page pixels. The
// lines run through the line bands of the hit regions (table/geometry.h)
// and one pixel clear of the chip spots, so a chip on a line bet sits on
// its line; each number sits in the box that the outcome marker frames.
#pragma once

#include <array>

#include "table/geometry.h"

namespace vnt::layout {

// Verticals: the left edge, the lines between the four columns, the right edge.
constexpr std::array<int, 5> kVerticals = {122, 181, 245, 303, 362};
// Horizontals: the top line under 0 and 00, the nine lines between the number
// rows, and the line above the column spots.
constexpr std::array<int, 11> kHorizontals = {30, 58, 87, 116, 145, 174, 201, 230, 259, 288, 315};
// Each line in its band of the hit test: the sides in L and R, the lines
// between the columns in the G bands; the top line in T, those between the
// number rows in the H bands, the one above the column spots at B's edge.
static_assert(kL.holds(kVerticals[0]) && kR.holds(kVerticals[4]));
static_assert(kG[0].holds(kVerticals[1]) && kG[1].holds(kVerticals[2]) &&
              kG[2].holds(kVerticals[3]));
static_assert(kT.holds(kHorizontals[0]) && kHorizontals[10] == kB.low);
static_assert([] {
    for (int h = 0; h < 9; ++h)
        if (!kH[h].holds(kHorizontals[static_cast<size_t>(h) + 1])) return false;
    return true;
}());
constexpr int kZeroTop = 3;     // top of the 0 and 00 boxes
constexpr int kBottom = 345;    // the verticals end here, above the screen frame
constexpr int kGridColour = 7;  // light grey: the numbers and their plaques carry the colour

// The left-hand column of the number n's outcome marker (its box spans
// markX + 13 .. markX + 42 and markY + 9 .. markY + 20).
struct Mark {
    int x, y;
};
// n = 1..40, 0, or 41 for 00.
Mark markerOf(int n);

bool isGreen(int n);  // the GREEN numbers 1..40

}  // namespace vnt::layout
