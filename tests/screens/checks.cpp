/*
 * Runs the game program on a script with a fixed clock and judges the resulting shots pixel by
 * pixel. runGame hands the script to the shared runner. The other checks take one or two shots and
 * compare them with expected colours, with the platform's glyph bitmaps or with each other. The
 * label and text checks stop at the first wrong pixel and return a message naming it, so a test
 * can print the result as it is.
 */
#include "checks.h"

#include "platform/glyphs.h"

namespace vnt::screens_testing {

// Both corners belong to the region. A Rect with x2 below x1 or y2 below y1 compares nothing and
// counts as equal.
bool sameRegion(const Shot& a, const Shot& b, Rect r) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

ProgramRun runGame(const std::string& script, Pointing pointing) {
    return testing::runProgram(
        "vntplay", script,
        testing::RunOptions().withMouse(pointing == Pointing::Mouse).atClock("12:00:00.00"));
}

int highlightedMenuItem(const Shot& s) {
    // Items stand at (4, 4 + 14 i), 13 cells wide; the bar is black on grey.
    int found = -1;
    // Item 7 covers rows 102 to 115 and columns 4 to 107. One grey pixel inside an item's cells is
    // enough to call it highlighted.
    for (int i = 0; i < 8; ++i) {
        const int y = 4 + 14 * i;
        if (s.count(kGrey, 4, y, 4 + 13 * 8 - 1, y + 13) > 0) {
            if (found >= 0) return -2;
            found = i;
        }
    }
    return found;
}

bool boxAt(const Shot& s, Rect r, uint32_t fill) {
    const int mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
    return s.at(r.x1, r.y1) == fill && s.at(r.x2, r.y1) == fill && s.at(r.x1, r.y2) == fill &&
           s.at(r.x2, r.y2) == fill && s.at(r.x1 - 1, my) == kWhite &&
           s.at(r.x2 + 1, my) == kWhite && s.at(mx, r.y1 - 1) == kWhite &&
           s.at(mx, r.y2 + 1) == kWhite;
}

std::string checkBitmapLabel(const Shot& s, const std::string& text, int x, int y, uint32_t ink,
                             bool opaque, int dashColumn) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 127 from becoming negative table indexes.
        const auto code = static_cast<unsigned char>(text[i]);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int px = x + 8 * static_cast<int>(i) + c, py = y + r;
                // The highest bit of a glyph row is its leftmost pixel, so column 0 tests 0x80 and
                // column 7 tests 0x01.
                const bool on = (platform::kGlyphs8[code][r] & (0x80 >> c)) != 0;
                const uint32_t got = s.at(px, py);
                if (on && got != ink)
                    return "\"" + text + "\": pixel (" + std::to_string(px) + ", " +
                           std::to_string(py) + ") of a digit is not the label's ink";
                if (!on && opaque && got != kBlack && !(px == dashColumn && got == ink))
                    return "\"" + text + "\": pixel (" + std::to_string(px) + ", " +
                           std::to_string(py) + ") behind the digits is not black";
            }
    }
    return "";
}

std::string checkTextCells(const Shot& s, const std::string& text, int row, int column,
                           uint32_t ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        // Rows and columns count from 1: row 2, column 3 starts at pixel (16, 14).
        const int x0 = (column - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * 14;
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool on = (platform::kGlyphs14[code][r] & (0x80 >> c)) != 0;
                if (s.at(x0 + c, y0 + r) != (on ? ink : kBlack))
                    return "\"" + text + "\": character " + std::to_string(i) + " at row " +
                           std::to_string(row) + " differs at pixel (" + std::to_string(x0 + c) +
                           ", " + std::to_string(y0 + r) + ")";
            }
    }
    return "";
}

std::string endAtCommands() { return "idle\nkey Esc\nidle\nkey Y\n"; }

}  // namespace vnt::screens_testing
