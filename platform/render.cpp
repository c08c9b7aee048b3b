// Rendering of the shown screen.
#include "platform/render.h"

#include <algorithm>
#include <array>

#include "platform/glyphs.h"
#include "platform/palette.h"

namespace vnt::platform {

namespace {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
}  // namespace

void renderPageArea(const ScreenImage& screen, std::vector<uint32_t>& rgb, const PageArea& area) {
    rgb.resize(kPagePixels);
    std::array<uint32_t, 16> colours{};
    for (int a = 0; a < 16; ++a) colours[a] = rgbOfDisplayColour(screen.palette[a] & 63);
    const int x1 = std::min(area.x + area.w, kPageWidth),
              y1 = std::min(area.y + area.h, kPageHeight);
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = &rgb[static_cast<size_t>(y) * kPageWidth];
        if (!screen.textMode) {
            const uint8_t* in = &screen.page[static_cast<size_t>(y) * kPageWidth];
            for (int x = x0; x < x1; ++x) out[x] = colours[in[x] & 15];
            continue;
        }
        const uint16_t* cells = &screen.text[static_cast<size_t>(y / kCellHeight) * kTextColumns];
        for (int x = x0; x < x1; ++x) {
            const uint16_t cell = cells[x / kCellWidth];
            const bool ink = kGlyphs14[cell & 0xFF][y % kCellHeight] & (0x80 >> (x % kCellWidth));
            out[x] = colours[(cell >> (ink ? 8 : 12)) & 15];
        }
    }
}

void renderScreen(const ScreenImage& screen, std::vector<uint32_t>& rgb) {
    renderPageArea(screen, rgb, kWholePage);
}

std::string textScreenLines(const ScreenImage& screen) {
    std::string out;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        for (int column = 0; column < kTextColumns; ++column) {
            const auto code = static_cast<unsigned char>(
                screen.text[static_cast<size_t>(row * kTextColumns + column)] & 0xFF);
            line += code == 0 ? ' ' : static_cast<char>(code);
        }
        const size_t end = line.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        line.resize(end + 1);
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace vnt::platform
