// The readable source of the stroke font: each glyph a list of polylines on
// the pixel grid of the natural size, and its compilation into the turtle
// command strings of ASCII.VEC.
#pragma once

#include <string>
#include <vector>

namespace vnt::fontsrc {

struct Point {
    int x = 0, y = 0;
};

// One polyline; a single point is a dot.
using Stroke = std::vector<Point>;

struct Glyph {
    int code = -1;    // character code 0..256
    int advance = 6;  // pen movement to the next reference point
    std::vector<Stroke> strokes;
    int line = 0;  // line of the source where the glyph starts
};

constexpr int kLastCode = 256;
constexpr int kLowestRow = 9;  // nothing is drawn below this row
constexpr int kMaxAdvance = 12;

// Reads the glyph source held in `text`. On bad data returns false and
// writes a message naming `fileName`, the line and what is wrong.
bool parseGlyphSource(const std::string& text, const std::string& fileName,
                      std::vector<Glyph>& glyphs, std::string& error);

// The turtle commands that draw the glyph from its reference point and
// leave the pen on the next one: relative moves only (U D L R E F G H and
// M with signed numbers), B for the pen-up moves.
std::string compileGlyph(const Glyph& glyph);

// The 257 lines of ASCII.VEC (codes 0..256, empty lines for codes without a
// glyph). Fails when a printable ASCII code 32..126 has no glyph.
bool compileFont(const std::vector<Glyph>& glyphs, std::vector<std::string>& lines,
                 std::string& error);

}  // namespace vnt::fontsrc
