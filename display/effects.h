// Screen effects that the programs share: a box that grows open, and the
// wipes that blank the text cells a column pair at a time.
#pragma once

#include "display/display.h"

namespace vnt {

// A box that grows open as a run of viewports, one display frame each. At
// size a the box is (x1 - a * left, y1 - a * top)-(x2 + a * right,
// y2 + a * bottom), each edge rounded to the nearest pixel, halves to even;
// an edge with a rate of 0 stays where it is.
struct GrowingBox {
    int x1, y1, x2, y2;               // the box at size 0
    double left, top, right, bottom;  // how far each edge moves out per size
};

// Sets the viewport for a = first, first + step, ... up to last, with the
// fill and border colours; the last box stays as the viewport.
void growBoxOpen(Display& d, const GrowingBox& box, int first, int last, int step, int fill,
                 int border);

// Where a wipe starts: at the edges (columns 1 and 80), moving to the
// middle, or in the middle (columns 40 and 41), moving to the edges.
enum class WipeFrom { Edges, Centre };
// A paced wipe waits two hundredths after each column pair; an unpaced one
// shows each pair for one display frame.
enum class WipePace { Paced, Unpaced };

// Blanks the 80 x 25 text cells in 40 column pairs, row by row within each
// pair: from the edges the right column of the pair first, from the centre
// the left one first.
void wipeTextColumns(Display& d, WipeFrom from, WipePace pace);

}  // namespace vnt
