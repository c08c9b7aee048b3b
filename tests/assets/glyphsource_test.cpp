// The font source reader and compiler: the turtle strings it writes and its
// messages about bad sources.
#include "tools/font/glyphsource.h"

#include <gtest/gtest.h>

namespace {

using vnt::fontsrc::compileFont;
using vnt::fontsrc::compileGlyph;
using vnt::fontsrc::Glyph;
using vnt::fontsrc::parseGlyphSource;

// Exercises the font source in two stages: parseGlyphSource turns text into glyphs or a message
// with file and line, then compileGlyph and compileFont turn glyphs into turtle strings. Single
// glyphs are parsed and compiled from short sources, and a whole font is built to test
// completeness.
Glyph only(const std::string& source) {
    std::vector<Glyph> glyphs;
    std::string error;
    // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value; a failed
    // parse goes on to the empty glyph below.
    EXPECT_TRUE(parseGlyphSource(source, "t.txt", glyphs, error)) << error;
    return glyphs.empty() ? Glyph{} : glyphs.front();
}

TEST(GlyphSource, CompilesStrokesToRelativeMoves) {
    struct Case {
        const char* source;
        const char* turtle;
    };
    // Each string ends at row 0, one advance to the right, 6 unless stated. For 'L', BD1 moves
    // blank to 0,1, D6 and R4 draw to 4,7, and BM+2,-7 ends at 6,0. A lone point becomes R0, and a
    // stroke already ending at 6,0 needs no closing move.
    const Case cases[] = {
        {"glyph 'L'\n    0,1 0,7 4,7\n", "BD1D6R4BM+2,-7"},
        {"glyph '.' advance 3\n    1,7\n", "BM+1,+7R0BM+2,-7"},
        {"glyph '/'\n    0,7 4,1\n", "BD7M+4,-6BM+2,-1"},
        {"glyph 'x'\n  0,3 4,7\n  4,3 0,7\n", "BD3F4BU4G4BM+6,-7"},
        {"glyph ' ' advance 3\n", "BR3"},
        {"glyph 65\n 0,0 6,0\n", "R6"},
    };
    for (const Case& c : cases) EXPECT_EQ(compileGlyph(only(c.source)), c.turtle) << c.source;
}

TEST(GlyphSource, BadSourcesNameTheFileLineAndFault) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"glyph 'A'\n 0,10\n", "t.txt, line 2: point 0,10 is off the grid"},
        {"glyph 'A'\n 0,1\nglyph 'A'\n",
         "t.txt, line 3: character code 65 already has a glyph (line 1)"},
        {" 0,1 2,2\n", "t.txt, line 1: a stroke before the first \"glyph\" line"},
        {"glyph 'A' advance 3\n 4,1\n",
         "t.txt, line 2: point 4,1 lies beyond the glyph's advance of 3"},
        {"glyph 'A'\n 1;2\n", "t.txt, line 2: a point is written x,y"},
        {"glyph 300\n", "t.txt, line 1: the character code must be a number 0..256"},
        {"glyph 'AB'\n", "t.txt, line 1: a quoted character must be one character"},
        {"glyph 'A' wide\n", "t.txt, line 1: expected \"advance N\""},
        {"glph 'A'\n", "t.txt, line 1: expected \"glyph\""},
    };
    for (const Case& c : cases) {
        std::vector<Glyph> glyphs;
        std::string error;
        EXPECT_FALSE(parseGlyphSource(c.source, "t.txt", glyphs, error)) << c.source;
        // Searching backwards from position 0 matches only at the start, so a message may carry
        // further text after the expected part.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(GlyphSource, FontWithoutEveryPrintableCharacterIsRefused) {
    std::string source;
    for (int code = 32; code <= 126; ++code)
        if (code != 'q') source += "glyph " + std::to_string(code) + "\n 0,1\n";
    std::vector<Glyph> glyphs;
    std::vector<std::string> lines;
    std::string error;
    // Parsing accepts the gap; completeness is checked only when the whole font is compiled.
    ASSERT_TRUE(parseGlyphSource(source, "t.txt", glyphs, error)) << error;
    EXPECT_FALSE(compileFont(glyphs, lines, error));
    EXPECT_EQ(error, "character 113 ('q') has no glyph");

    // Added last, out of code order, yet its string must land at index 'q'.
    glyphs.push_back(only("glyph 'q'\n 0,1\n"));
    ASSERT_TRUE(compileFont(glyphs, lines, error)) << error;
    // One line for each code 0 to 256, with codes that have no glyph left empty.
    EXPECT_EQ(lines.size(), 257u);
    EXPECT_TRUE(lines[31].empty());
    EXPECT_EQ(lines['q'], "BD1R0BM+6,-1");
}

}  // namespace
