// The growing box and the column wipes.
#include "display/effects.h"

#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"

namespace vnt {

// Both effects run to completion inside the call, changing the screen and then waiting within each
// loop pass, so every stage gets its time on display.
void growBoxOpen(Display& d, const GrowingBox& box, int first, int last, int step, int fill,
                 int border) {
    // The step must be positive, or a loop that starts never ends; first above last sets no
    // viewport.
    for (int a = first; a <= last; a += step) {
        // Edges are computed from the size-0 box each time, so rounding errors don't accumulate:
        // x1 10, left 0.5, size 3 gives 8.5, hence 8.
        setViewport(d, roundHalfEven(box.x1 - a * box.left), roundHalfEven(box.y1 - a * box.top),
                    roundHalfEven(box.x2 + a * box.right), roundHalfEven(box.y2 + a * box.bottom),
                    fill, border);
        frameStep(d);
    }
}

void wipeTextColumns(Display& d, WipeFrom from, WipePace pace) {
    for (int k = 0; k < 40; ++k) {
        // From the edges, k = 0 gives columns 80 and 1, k = 39 gives 41 and 40.
        const int first = from == WipeFrom::Edges ? 80 - k : 40 - k;
        const int second = from == WipeFrom::Edges ? 1 + k : 41 + k;
        for (int row = 1; row <= 25; ++row) {
            setTextCursor(d, row, first);
            printText(d, " ", false);
            setTextCursor(d, row, second);
            printText(d, " ", false);
        }
        // Waiting once per column pair makes a paced wipe pause 80 hundredths in total.
        if (pace == WipePace::Paced)
            pauseTicks(d, 2);
        else
            frameStep(d);
    }
}

}  // namespace vnt
