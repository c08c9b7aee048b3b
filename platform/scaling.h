// Where the 640 x 350 page lies on a screen of a given size in device
// pixels, for every screen host: the page's shape (each page pixel one unit
// wide and 480/350 units tall at the old monitor's 4:3, or square pixels),
// as large as fits and centred; integer scaling's whole blocks of k x m
// device pixels; sharp scaling's whole factor before it is brought down to
// the final size; and the rows of scan lines. Pure arithmetic over numbers:
// the window host (platform/window/scale.h) and the page in the browser
// (platform/web/picture.cpp) share it.
#pragma once

#include <utility>

#include "platform/host.h"
#include "platform/options.h"

namespace vnt::platform {

// A rectangle of device pixels.
struct PictureBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// The page's height in units: 480 at the monitor's 4:3 shape, 350 with
// square pixels.
inline int unitHeight(bool squarePixels) { return squarePixels ? kPageHeight : 480; }

// The page inside a screen of the given size: its shape (4:3, or 640:350
// with square pixels), as large as fits, centred; never empty.
PictureBox pageBox(int width, int height, bool squarePixels);

// Integer scaling: the whole block of k (across) x m (down) device pixels
// that each page pixel takes in a screen of the given size. With square
// pixels k = m, the largest that fits; at 4:3 the k x m whose shape m / k
// is nearest to the page pixel's 480 / 350 (the larger of two as near),
// so 3 x 4 gives 1920 x 1400. {0, 0} when not even one whole page fits.
std::pair<int, int> integerFactors(int width, int height, bool squarePixels);

// The page for a scaling mode: integer scaling's whole blocks, centred (the
// sharp place when no whole page fits), else pageBox.
PictureBox pageBoxFor(int width, int height, bool squarePixels, ScalingMode mode);

// The smallest line height in device pixels at which scan lines are drawn;
// below it they fall back to sharp scaling.
constexpr int kScanlineLeast = 3;
// Whether scan lines are drawn in a page of that height in device pixels.
inline bool scanlinesDrawn(int pageHeightInPixels) {
    return pageHeightInPixels >= kScanlineLeast * kPageHeight;
}

// Sharp scaling along one axis: the page is first blown up by this whole
// factor, the smallest that reaches the final size, and then brought down
// to it with linear filtering.
int sharpFactor(int pagePixels, int devicePixels);

// Scan lines along the height: the page row that device row `row` of a page
// `devicePixels` tall shows (no blending). The last device row of each page
// row is its darker gap.
int scanlineRow(int row, int pagePixels, int devicePixels);

}  // namespace vnt::platform
