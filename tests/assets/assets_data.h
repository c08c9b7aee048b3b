// Shared by the data-file tests: where the built data files are, the font
// they hold, a canvas, and a turtle walker that measures glyph strings.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace assets_test {

std::string dataPath(const std::string& file);

// The lines of the built ASCII.VEC (CR LF removed), and whether every line
// ended with CR LF.
struct FontFile {
    std::vector<std::string> lines;
    bool crlf = true;
};
const FontFile& fontFile();

// A display without a host in the graphics mode, with the built font loaded.
std::unique_ptr<vnt::Display> canvas();

// The extent of what a run of glyph strings draws and where it leaves the
// pen, at a scale, in pixels relative to the start point. The walker knows
// the moves that the font uses (U D L R E F G H, M, and the B and N prefixes)
// and fails on anything else.
struct Walk {
    bool ok = true;
    std::string error;
    bool inked = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // ink box, valid when inked
    int endX = 0, endY = 0;
};
Walk walkGlyphs(std::string_view text, int scale);
Walk walkString(std::string_view commands, int scale, int startX = 0, int startY = 0,
                Walk* into = nullptr);

}  // namespace assets_test
