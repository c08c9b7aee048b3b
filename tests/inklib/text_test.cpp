// Bitmap text: the cells each draw mode paints, the fit at the right page
// edge and the upward layouts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/inklib.h"
#include "page.h"
#include "platform/glyphs.h"

namespace vnt {
namespace {

using testing::fillPage;
using testing::pixel;

std::unique_ptr<Display> blankDisplay(uint8_t background = 0) {
    auto d = std::make_unique<Display>();
    fillPage(*d, background);
    return d;
}

bool bit14(unsigned char code, int row, int column) {
    return (platform::kGlyphs14[code][row] & (0x80 >> column)) != 0;
}

struct ModeCase {
    int mode;
    int onGlyph;   // what a glyph pixel becomes over attribute 5
    int offGlyph;  // what the cell's other pixels become
};

class TextModes : public ::testing::TestWithParam<ModeCase> {};

// Ink 12 on a page of attribute 5: the glyph pixels and the rest of the 8 x 14
// cell, and nothing outside the cell.
TEST_P(TextModes, PaintsTheCellByTheMode) {
    const ModeCase c = GetParam();
    auto d = blankDisplay(5);
    setInk(*d, 12);
    EXPECT_EQ(drawBitmapText(*d, "A", 16, 20, c.mode), 14);
    int glyphPixels = 0;
    for (int r = 0; r < 14; ++r)
        for (int col = 0; col < 8; ++col) {
            const bool on = bit14('A', r, col);
            glyphPixels += on;
            EXPECT_EQ(pixel(*d, 16 + col, 20 + r), on ? c.onGlyph : c.offGlyph)
                << "row " << r << " column " << col;
        }
    ASSERT_GT(glyphPixels, 10);
    for (int x = 10; x < 30; ++x) {
        EXPECT_EQ(pixel(*d, x, 19), 5);
        EXPECT_EQ(pixel(*d, x, 34), 5);
    }
    for (int y = 20; y < 34; ++y) {
        EXPECT_EQ(pixel(*d, 15, y), 5);
        EXPECT_EQ(pixel(*d, 24, y), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Ink12, TextModes,
                         ::testing::Values(ModeCase{0, 5 ^ 12, 5},  // XOR
                                           ModeCase{1, 12, 0},      // opaque
                                           ModeCase{2, 12, 5},      // transparent
                                           ModeCase{3, 5 | 12, 0},  // OR, rest opaque
                                           ModeCase{4, 5 & 12, 5},  // AND
                                           ModeCase{-1, 0, 12},     // exchanged colours
                                           ModeCase{-2, 0, 5}));

TEST(BitmapText, EightPixelFontCellsAreEightHigh) {
    auto d = blankDisplay(5);
    setInk(*d, 0x0C);
    selectBitmapFont(*d, 8);
    EXPECT_EQ(drawBitmapText(*d, "\xDB\xDB", 0, 0, 1), 8);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(pixel(*d, x, 7), 12);
        EXPECT_EQ(pixel(*d, x, 8), 5);
    }
    EXPECT_EQ(pixel(*d, 16, 0), 5);
}

// A full-block character covers its whole cell, so the drawn columns show
// how many characters fitted.
int columnsDrawn(Display& d, int y) {
    int n = 0;
    for (int x = 0; x < kPageWidth; ++x) n += pixel(d, x, y) != 0;
    return n;
}

TEST(BitmapText, OnlyCharactersThatFitCompletelyAreDrawn) {
    for (int r = 0; r < 14; ++r) ASSERT_EQ(platform::kGlyphs14[0xDB][r], 0xFF);
    const std::string blocks(90, '\xDB');
    struct Case {
        int x;
        int firstColumn, columns;
    };
    for (const Case c :
         {Case{0, 0, 640}, Case{4, 4, 632}, Case{628, 628, 8}, Case{636, 0, 0}, Case{640, 0, 0}}) {
        auto d = blankDisplay();
        setInk(*d, 12);
        drawBitmapText(*d, blocks, c.x, 100, 2);
        EXPECT_EQ(columnsDrawn(*d, 100), c.columns) << "x = " << c.x;
        if (c.columns > 0) {
            EXPECT_EQ(pixel(*d, c.firstColumn, 113), 12);
            EXPECT_EQ(pixel(*d, c.firstColumn + c.columns - 1, 100), 12);
        }
    }
}

TEST(BitmapText, BelowThePageNothingAndAtTheBottomClipped) {
    auto d = blankDisplay();
    setInk(*d, 12);
    drawBitmapText(*d, "\xDB", 0, 350, 1);
    EXPECT_EQ(columnsDrawn(*d, 349), 0);
    drawBitmapText(*d, "\xDB", 0, 340, 1);
    EXPECT_EQ(pixel(*d, 0, 349), 12);
    EXPECT_EQ(pixel(*d, 0, 339), 0);
}

// Upward cells: the glyph turned a quarter turn counter-clockwise, so its
// left edge lies at the bottom and its top row at the left, every pixel two
// wide. The lower half block (rows 4..7 set) therefore fills the right half
// of the cell and the left half block (columns 0..3 set) its bottom half.
TEST(BitmapText, UpwardCellsAreTurnedAndDoubledInWidth) {
    for (int r = 0; r < 8; ++r) {
        ASSERT_EQ(platform::kGlyphs8[0xDC][r], r < 4 ? 0x00 : 0xFF);
        ASSERT_EQ(platform::kGlyphs8[0xDD][r], 0xF0);
    }
    auto d = blankDisplay(5);
    setInk(*d, 12);
    selectBitmapFont(*d, 14);  // the upward layouts use the 8 x 8 shapes anyway
    // First character in the cell with top row y - 8 = 42, the second above it.
    EXPECT_EQ(drawBitmapText(*d, "\xDC\xDD", 100, 50, 1, TextLayout::UpwardDoubleWidth), 8);
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 16; ++u) {
            EXPECT_EQ(pixel(*d, 100 + u, 42 + v), u >= 8 ? 12 : 0) << u << "," << v;
            EXPECT_EQ(pixel(*d, 100 + u, 34 + v), v >= 4 ? 12 : 0) << u << "," << v;
        }
    for (int u = 0; u < 16; ++u) {
        EXPECT_EQ(pixel(*d, 100 + u, 50), 5);
        EXPECT_EQ(pixel(*d, 100 + u, 33), 5);
    }
    EXPECT_EQ(pixel(*d, 116, 45), 5);
}

TEST(BitmapText, UpwardCountIsHowManyCellsFitAbove) {
    auto d = blankDisplay();
    setInk(*d, 12);
    // y = 20: 20 div 8 = 2 characters, in rows 12..19 and 4..11.
    drawBitmapText(*d, std::string(5, '\xDB'), 0, 20, 1, TextLayout::UpwardDoubleWidth);
    for (int y = 0; y < 24; ++y) EXPECT_EQ(pixel(*d, 0, y), (y >= 4 && y < 20) ? 12 : 0) << y;
}

TEST(BitmapText, UpwardDoubleHeightCellsAreSixteenSquare) {
    auto d = blankDisplay();
    setInk(*d, 12);
    // y = 40: 40 div 16 = 2 cells, the first with its top row at y - 8 = 32.
    drawBitmapText(*d, std::string(3, '\xDD'), 200, 40, 1, TextLayout::UpwardDoubleWidthHeight);
    for (int y = 0; y < 60; ++y) {
        const bool inCells = y >= 16 && y < 48;
        const bool lowerHalf = inCells && ((y - 16) % 16) >= 8;
        EXPECT_EQ(pixel(*d, 200, y), lowerHalf ? 12 : 0) << y;
        EXPECT_EQ(pixel(*d, 215, y), lowerHalf ? 12 : 0) << y;
        EXPECT_EQ(pixel(*d, 216, y), 0) << y;
    }
}

}  // namespace
}  // namespace vnt
