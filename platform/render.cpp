// Rendering of the shown screen.
#include "platform/render.h"

#include <algorithm>
#include <array>

#include "platform/glyphs.h"
#include "platform/palette.h"

namespace vnt::platform {

namespace {

// For each row of a glyph, its eight pixels as masks: all ones where the
// ink shows, leftmost pixel first.
struct InkMasks {
    uint32_t masks[256][kCellWidth];
};
// For example, bits 0x81 gives all ones at index 0 and index 7 and zeros between.
constexpr InkMasks makeInkMasks() {
    InkMasks m{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (int i = 0; i < kCellWidth; ++i)
            m.masks[bits][i] = (bits & (0x80u >> i)) ? 0xFFFFFFFFu : 0u;
    return m;
}
constexpr InkMasks kInkMasks = makeInkMasks();
}  // namespace

void renderPageArea(const ScreenImage& screen, std::vector<uint32_t>& rgb, const PageArea& area) {
    rgb.resize(kPagePixels);
    std::array<uint32_t, 16> colours{};
    // The mask keeps a palette entry within the 0..63 range that rgbOfDisplayColour takes.
    for (int a = 0; a < 16; ++a) colours[a] = rgbOfDisplayColour(screen.palette[a] & 63);
    // Clipping both ends keeps the indexes below inside the page; an area wholly outside leaves
    // the loops nothing to draw.
    const int x1 = std::min(area.x + area.w, kPageWidth),
              y1 = std::min(area.y + area.h, kPageHeight);
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    if (!screen.textMode) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = &rgb[static_cast<size_t>(y) * kPageWidth];
            const uint8_t* in = &screen.page[static_cast<size_t>(y) * kPageWidth];
            for (int x = x0; x < x1; ++x) out[x] = colours[in[x] & 15];
        }
        return;
    }
    // Text: one cell at a time, its colours once, then each of its glyph's
    // rows in the area as eight pixels of the ink or the background colour
    // through that row's masks (a cell cut by the area's edge only in part).
    for (int row = y0 / kCellHeight; row * kCellHeight < y1; ++row) {
        const uint16_t* cells = &screen.text[static_cast<size_t>(row) * kTextColumns];
        const int top = std::max(y0, row * kCellHeight);
        const int bottom = std::min(y1, (row + 1) * kCellHeight);
        uint32_t* rowOut = &rgb[static_cast<size_t>(top) * kPageWidth];
        for (int x = x0; x < x1;) {
            const int column = x / kCellWidth, start = column * kCellWidth;
            const int end = std::min(x1, start + kCellWidth);
            const uint16_t cell = cells[column];
            const uint8_t* glyph = kGlyphs14[cell & 0xFF];
            const uint32_t paper = colours[(cell >> 12) & 15];
            // XOR with paper gives paper where the mask is 0 and ink where it is all ones: paper
            // 0x0000AA and ink 0xFFFFFF make change 0xFFFF55, and the two XORed give 0xFFFFFF
            // again.
            const uint32_t change = colours[(cell >> 8) & 15] ^ paper;
            // Points at the cell's left edge even when the area begins inside it, because the
            // partial loop counts from there: an area from x 4 to 12 draws pixels 4..7 of the
            // first cell and 0..3 of the second.
            uint32_t* to = rowOut + start;
            if (x == start && end == start + kCellWidth) {
                for (int y = top; y < bottom; ++y, to += kPageWidth) {
                    const uint32_t* mask = kInkMasks.masks[glyph[y - row * kCellHeight]];
                    for (int i = 0; i < kCellWidth; ++i) to[i] = paper ^ (change & mask[i]);
                }
            } else {
                for (int y = top; y < bottom; ++y, to += kPageWidth) {
                    const uint32_t* mask = kInkMasks.masks[glyph[y - row * kCellHeight]];
                    for (int i = x - start; i < end - start; ++i)
                        to[i] = paper ^ (change & mask[i]);
                }
            }
            x = end;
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
        // A row of blanks only is dropped altogether, so a line's position in the result need not
        // be its row on the screen.
        const size_t end = line.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        line.resize(end + 1);
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace vnt::platform
