// Headless runs of the game program for the screen tests: a script in, the
// exit status, the trace and the shots out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::screens_testing {

// RGB of the attributes under the default palette.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGrey = 0xAAAAAA;
constexpr uint32_t kLightGreen = 0x55FF55, kLightRed = 0xFF5555, kWhite = 0xFFFFFF;

struct Shot {
    bool loaded = false;
    std::vector<uint32_t> rgb;  // 640 x 350, 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * 640 + x]; }
    // Pixels of one colour in the rectangle (inclusive).
    int count(int x1, int y1, int x2, int y2, uint32_t colour) const;
    int countNot(int x1, int y1, int x2, int y2, uint32_t colour) const;
};

struct Rect {
    int x1, y1, x2, y2;
};

bool sameRegion(const Shot& a, const Shot& b, Rect r);

struct GameRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string directory;  // holds the shots
    std::string standardError;
    Shot shot(const std::string& name) const;
    bool hasShot(const std::string& name) const;
    int traceCount(const std::string& line) const;          // lines equal to it
    int tracePrefixCount(const std::string& prefix) const;  // lines starting with it
};

enum class Pointing { Mouse, KeyboardOnly };

// Runs vntplay headless from the build directory with the script.
GameRun runGame(const std::string& script, Pointing pointing);

// The item of the game menu that shows the highlight bar (-1: none shown,
// -2: more than one).
int highlightedMenuItem(const Shot& s);

// Whether a box filled with `fill` and bordered in white one pixel outside
// stands at r: its four inside corners and the middle of each border side.
bool boxAt(const Shot& s, Rect r, uint32_t fill);

// Checks 8-pixel bitmap text at (x, y): digit pixels in `ink`; with opaque
// also the cells' other pixels black, except in column dashColumn, where the
// side of a dashed box may cross the label. Returns "" or what was wrong.
std::string checkBitmapLabel(const Shot& s, const std::string& text, int x, int y, uint32_t ink,
                             bool opaque, int dashColumn = -1);

// The same for 8 x 14 text cells of the text mode (row, column from 1).
std::string checkTextCells(const Shot& s, const std::string& text, int row, int column,
                           uint32_t ink);

// Script lines that end a keyboard game at its commands: Esc, then Y.
std::string endAtCommands();

}  // namespace vnt::screens_testing
