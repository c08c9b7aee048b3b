// The shown screen as the player sees it: as 0xRRGGBB pixels (for a window
// or a PNG file), and a text screen as the text of its rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vnt::platform {

// The shown screen as 640 x 350 0xRRGGBB pixels: the graphics page through
// the palette, or the text cells drawn with the 8 x 14 shapes.
void renderScreen(const ScreenImage& screen, std::vector<uint32_t>& rgb);

// A rectangle of page pixels.
struct PageArea {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PageArea&) const = default;
};
constexpr PageArea kWholePage{0, 0, kPageWidth, kPageHeight};

// renderScreen for the pixels of one rectangle only; the rest of `rgb`
// (sized to the whole page) is left as it was.
void renderPageArea(const ScreenImage& screen, std::vector<uint32_t>& rgb, const PageArea& area);

// The text cells' characters, one line per row that is not blank, each
// without its trailing blanks (a cell holding 0 is a blank).
std::string textScreenLines(const ScreenImage& screen);

}  // namespace vnt::platform
