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
// large as fits, centred between black bars.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/render.h"

namespace vnt::platform::window {

// The page's height in window units: 480 at the monitor's 4:3 shape, 350
// with square pixels.
inline int unitHeight(bool squarePixels) { return squarePixels ? kPageHeight : 480; }

// The page rectangle inside a drawable of the given size: the page's shape
// (4:3, or 640:350 with square pixels), as large as fits, centred.
SDL_Rect pageRect(int width, int height, bool squarePixels);

// The page pixel under window pixel (windowX, windowY) of a window of the
// given size; off the page (outside 0..639 / 0..349) over the bars.
std::pair<int, int> pagePixelAt(int windowX, int windowY, int width, int height, bool squarePixels);

// The window pixel that shows the centre of page pixel (x, y).
std::pair<int, int> windowPixelOf(int x, int y, int width, int height, bool squarePixels);

// Sharp scaling along one axis, from page pixels to window pixels: blown up
// by the whole factor that reaches the window's size, then brought down
// with linear filtering. Window pixel i shows page pixel near[i] blended
// with page pixel far[i] (the same one or the next), far's share being
// weight[i] / 256. A window that is a whole multiple of the page gets
// plain whole-factor pixels.
struct AxisScale {
    std::vector<int> near, far;
    std::vector<uint32_t> weight;
};
AxisScale axisScale(int pagePixels, int windowPixels);

// The window pixels [first, second) that page pixels [from, to) show in.
std::pair<int, int> windowSpan(const AxisScale& scale, int from, int to);

// The page, sharply scaled, for window pixels [x0, x1) x [y0, y1) counted
// from the page's corner in the window: row y0 goes to out, each next row
// `pitch` pixels on. rowA and rowB are scratch rows. Columns that show the
// same pixels are worked out once per row and spread, a row that shows
// what the row above shows is a copy of it, and only the rows and columns
// that fall between two page pixels are blended.
void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch, std::vector<uint32_t>& rowA,
               std::vector<uint32_t>& rowB);

// The page's place in the window and how its pixels fall there.
struct Scaling {
    SDL_Rect dst{0, 0, 0, 0};
    AxisScale x, y;
};

// Puts the page at `dst`; the axes are worked out again only when its size
// changed.
void rescale(Scaling& scaling, const SDL_Rect& dst);

// The window pixels that show page pixels `area` (filtering included),
// inside the page's place; empty for an empty area.
SDL_Rect windowArea(const Scaling& scaling, const PageArea& area);

// The window pixels of page pixels [x, x + w) x [y, y + h) scaled in plain
// proportion to the page's place `dst`, as the host's marks are drawn.
SDL_Rect markArea(const SDL_Rect& dst, int x, int y, int w, int h);

// The common part of two rectangles; empty (all 0) when they do not meet.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace vnt::platform::window
