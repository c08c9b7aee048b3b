// The window host's scaling arithmetic, and nothing else: where the page
// lies in a window of a given size, how page pixels fall on window pixels
// (sharp scaling), which window pixels a part of the page reaches, the
// places of the host's marks, and the way back from a window pixel to a
// page pixel. Pure functions over numbers and rectangles: no window, no
// renderer, no state (tests/window/scale_test.cpp tests them without a
// display).
//
// The 640 x 350 page is shown at the 4:3 shape of the old monitor (each page
// pixel one unit wide and 480/350 units tall), or with square pixels, as
// large as fits, centred between black bars. With integer scaling each
// page pixel is a whole block of k x m device pixels instead; with scan
// lines a darker row ends each of the 350 lines where they are tall enough.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/options.h"
#include "platform/render.h"
#include "platform/scaling.h"

namespace vnt::platform::window {

// The shared rule (platform/scaling.h): the page's shape, integer
// scaling's whole blocks, scan lines' least height.
using platform::integerFactors;
using platform::kScanlineLeast;
using platform::scanlinesDrawn;
using platform::unitHeight;

// The page rectangle inside a drawable of the given size: the page's shape
// (4:3, or 640:350 with square pixels), as large as fits, centred.
SDL_Rect pageRect(int width, int height, bool squarePixels);

// The page rectangle for a scaling mode: integer scaling's whole blocks,
// centred (the sharp rectangle when no whole page fits), else pageRect.
SDL_Rect pageRectFor(int width, int height, bool squarePixels, ScalingMode mode);

// The page pixel under window pixel (windowX, windowY) of a window of the
// given size; off the page (outside 0..639 / 0..349) over the bars.
std::pair<int, int> pagePixelAt(int windowX, int windowY, int width, int height, bool squarePixels,
                                ScalingMode mode = ScalingMode::Sharp);

// The window pixel that shows the centre of page pixel (x, y).
std::pair<int, int> windowPixelOf(int x, int y, int width, int height, bool squarePixels,
                                  ScalingMode mode = ScalingMode::Sharp);

// Sharp scaling along one axis, from page pixels to window pixels: blown up
// by the whole factor that reaches the window's size, then brought down
// with linear filtering. Window pixel i shows page pixel near[i] blended
// with page pixel far[i] (the same one or the next), far's share being
// weight[i] / 256. A window that is a whole multiple of the page gets
// plain whole-factor pixels.
struct AxisScale {
    std::vector<int> near, far;
    std::vector<uint32_t> weight;
    std::vector<uint8_t> gap;  // scan lines: 1 for a darker row; empty: none
};
AxisScale axisScale(int pagePixels, int windowPixels);

// The rows of scan lines: window row i shows page row near[i] (no
// blending), and the last window row of each page row is a darker gap.
AxisScale scanlineAxis(int pagePixels, int windowPixels);

// A pixel of a scan line's gap: half as bright.
inline uint32_t gapPixel(uint32_t rgb) { return (rgb >> 1) & 0x7F7F7F; }

// The window pixels [first, second) that page pixels [from, to) show in.
std::pair<int, int> windowSpan(const AxisScale& scale, int from, int to);

// The page, sharply scaled, for window pixels [x0, x1) x [y0, y1) counted
// from the page's corner in the window: row y0 goes to out, each next row
// `pitch` pixels on. rowA and rowB are scratch rows. Columns that show the
// same pixels are worked out once per row and spread, a row that shows
// what the row above shows is a copy of it, and only the rows and columns
// that fall between two page pixels are blended. The gap rows of scan
// lines (ys.gap) come out darker (gapPixel).
void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch, std::vector<uint32_t>& rowA,
               std::vector<uint32_t>& rowB);

// The page's place in the window and how its pixels fall there.
struct Scaling {
    SDL_Rect dst{0, 0, 0, 0};
    AxisScale x, y;
    bool lines = false;  // the rows are scan lines
};

// Puts the page at `dst`; the axes are worked out again only when its size
// (or whether it has scan lines) changed. With `mode` Scanlines the rows
// are scan lines when dst is tall enough (scanlinesDrawn).
void rescale(Scaling& scaling, const SDL_Rect& dst, ScalingMode mode = ScalingMode::Sharp);

// The window pixels that show page pixels `area` (filtering included),
// inside the page's place; empty for an empty area.
SDL_Rect windowArea(const Scaling& scaling, const PageArea& area);

// The window pixels of page pixels [x, x + w) x [y, y + h) scaled in plain
// proportion to the page's place `dst`, as the host's marks are drawn.
SDL_Rect markArea(const SDL_Rect& dst, int x, int y, int w, int h);

// The common part of two rectangles; empty (all 0) when they do not meet.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace vnt::platform::window
