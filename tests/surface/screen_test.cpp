// Modes, pages, clearing, the palette and the text cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "display/surface.h"
#include "platform/glyphs.h"
#include "platform/palette.h"
#include "platform/program.h"

namespace vnt {
namespace {

// The reference d is initialised from display, so display has to be declared first. No screen mode
// is selected on set-up: each test selects its own, which lets one of them observe the very first
// selection.
struct ScreenTest : ::testing::Test {
    std::unique_ptr<Display> display = std::make_unique<Display>();
    Display& d = *display;
    int at(int x, int y) const { return d.state.screen.page[size_t(y * kPageWidth + x)]; }
    void put(int x, int y, int c) { d.state.screen.page[size_t(y * kPageWidth + x)] = uint8_t(c); }
    // Rows and columns count from 1 here but the cell array from 0, so (1, 1) is index 0 and (25,
    // 80) is 24 x 80 + 79 = 1999.
    uint16_t cell(int row, int column) const {
        return d.state.screen.text[size_t((row - 1) * 80 + column - 1)];
    }
    // Paints all sixteen colours across the page, so that a later clear, copy or stray write shows
    // up. The page is 640 wide, a multiple of 16, so the colour at (x, y) is simply x % 16.
    void scribble() {
        for (size_t i = 0; i < d.state.screen.page.size(); ++i) {
            d.state.screen.page[i] = uint8_t(i % 16);
        }
    }
    // The 8 x 14 cell at (row, column) shows `code` in `ink` on attribute 0.
    void expectGlyph(int row, int column, uint8_t code, int ink) {
        // Counts the lit bits of the glyph itself. A blank glyph would match an empty cell in
        // every comparison below, so the check at the end keeps the helper from passing on
        // nothing.
        int lit = 0;
        for (int r = 0; r < 14; ++r) {
            for (int b = 0; b < 8; ++b) {
                // The highest bit of a glyph row is its leftmost pixel, so b = 0 tests 0x80 and
                // lands on the first x of the cell.
                const bool on = (platform::kGlyphs14[code][r] & (0x80 >> b)) != 0;
                lit += on;
                // A failed ASSERT leaves only this helper; the calling test carries on with its
                // next statement.
                ASSERT_EQ(at((column - 1) * 8 + b, (row - 1) * 14 + r), on ? ink : 0)
                    << "code " << int(code) << " row " << r << " bit " << b;
            }
        }
        EXPECT_GT(lit, 0) << "glyph " << int(code) << " is blank";
    }
};

TEST_F(ScreenTest, FirstSelectionAlwaysActs) {
    // Cells that are visibly not blank: if the first selection were skipped as a change to the
    // mode already set, the X cells would still be there.
    d.state.screen.text.fill(uint16_t('X' | 0x4F00));
    setScreenMode(d, ScreenMode::Text);
    EXPECT_TRUE(d.state.screen.textMode);
    // A cell holds its attribute in the high byte and the character in the low one: 0x0720 is a
    // space (0x20) in attribute 7.
    EXPECT_EQ(cell(1, 1), 0x0720);
    EXPECT_EQ(cell(25, 80), 0x0720);
}

TEST_F(ScreenTest, GraphicsModeStartsFromTheDefaults) {
    setScreenMode(d, ScreenMode::Graphics);
    scribble();
    setViewport(d, 10, 10, 100, 100);
    setWindow(d, 0, 0, 5, 5);
    setPalette(d, 3, 9);
    setTextCursor(d, 7, 9);
    d.state.drawingColour = 4;
    d.state.turtle.scale = 8;
    d.state.turtle.angle = 90;
    setPixel(d, 1, 1, 2);

    // The detour through text mode is needed, because selecting graphics again while in graphics
    // changes nothing and would leave all the state set above.
    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    const DisplayState& s = d.state;
    EXPECT_FALSE(s.screen.textMode);
    EXPECT_EQ(s.screen.palette, platform::kDefaultPalette);
    for (uint8_t p : s.screen.page) ASSERT_EQ(p, 0);
    EXPECT_EQ(s.vx1, 0);
    EXPECT_EQ(s.vy1, 0);
    EXPECT_EQ(s.vx2, 639);
    EXPECT_EQ(s.vy2, 349);
    EXPECT_FALSE(s.viewportSet);
    EXPECT_FALSE(s.windowSet);
    EXPECT_EQ(s.turtle.scale, 0);
    EXPECT_EQ(s.turtle.angle, 0);
    EXPECT_EQ(s.drawingColour, 15);
    EXPECT_EQ(s.cursorX, 320);
    EXPECT_EQ(s.cursorY, 175);
    EXPECT_EQ(s.fracX, 128);
    EXPECT_EQ(s.fracY, 128);
    EXPECT_EQ(s.textRow, 1);
    EXPECT_EQ(s.textColumn, 1);
    EXPECT_EQ(s.screen.cursorRow, 1);
    EXPECT_EQ(s.screen.cursorColumn, 1);
    // If the window 0..5 had survived, x = 3 would map to 3 x 639 / 5 = 383 on the full page.
    EXPECT_EQ(mapPoint(d, 3, 3).x, 3);  // no window any more
}

TEST_F(ScreenTest, SelectingTheSameModeAgainChangesNothing) {
    setScreenMode(d, ScreenMode::Graphics);
    scribble();
    setViewport(d, 10, 20, 300, 200);
    setWindow(d, 0, 0, 639, 349);
    setPalette(d, 0, 16);
    setTextCursor(d, 12, 40);
    setPixel(d, 100, 100, 9);
    d.state.drawingColour = 3;
    d.state.turtle.scale = 8;
    // A copy by value, taken after the last change, so the selections below cannot alter what they
    // are compared with.
    const DisplayState before = d.state;

    setScreenMode(d, ScreenMode::Graphics);
    // Naming page 0 for both page arguments still counts as the same selection.
    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    const DisplayState& s = d.state;
    EXPECT_EQ(s.screen.page, before.screen.page);
    EXPECT_EQ(s.screen.palette, before.screen.palette);
    EXPECT_EQ(s.vx1, 10);
    EXPECT_EQ(s.vy2, 200);
    EXPECT_TRUE(s.viewportSet);
    EXPECT_TRUE(s.windowSet);
    EXPECT_EQ(s.cursorX, before.cursorX);
    EXPECT_EQ(s.cursorY, before.cursorY);
    EXPECT_EQ(s.textRow, 12);
    EXPECT_EQ(s.textColumn, 40);
    EXPECT_EQ(s.drawingColour, 3);
    EXPECT_EQ(s.turtle.scale, 8);
}

TEST_F(ScreenTest, ModeIsTracedOnlyWhenItChanges) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // trace file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("surface_trace_" + std::to_string(getpid()));
    std::filesystem::remove(file);
    setenv("VANTOREL_TRACE", file.c_str(), 1);
    setScreenMode(d, ScreenMode::Graphics);
    setScreenMode(d, ScreenMode::Graphics);
    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    // The environment belongs to the whole process, so the variable must go before later tests
    // select modes of their own.
    unsetenv("VANTOREL_TRACE");
    std::ifstream in(file);
    std::stringstream lines;
    lines << in.rdbuf();
    // Five selections give three lines: the first one always acts, and the two repeats are silent.
    EXPECT_EQ(lines.str(), "mode graphics\nmode text\nmode graphics\n");
    std::filesystem::remove(file);
}

TEST_F(ScreenTest, ClearWithoutViewportClearsThePageAndHomesTheText) {
    setScreenMode(d, ScreenMode::Graphics);
    scribble();
    setTextCursor(d, 5, 6);
    d.state.turtle.scale = 8;
    setPixel(d, 3, 3, 1);
    clearScreen(d);
    for (uint8_t p : d.state.screen.page) ASSERT_EQ(p, 0);
    EXPECT_EQ(d.state.textRow, 1);
    EXPECT_EQ(d.state.textColumn, 1);
    EXPECT_EQ(d.state.screen.cursorRow, 1);
    // The pixel set at (3, 3) had moved the graphics cursor; the clear puts it back in the middle,
    // 640 div 2 and 350 div 2.
    EXPECT_EQ(d.state.cursorX, 320);
    EXPECT_EQ(d.state.cursorY, 175);
    EXPECT_EQ(d.state.turtle.scale, 0);
}

TEST_F(ScreenTest, ClearAfterSetViewportClearsTheViewportOnly) {
    for (ClearKind kind : {ClearKind::Default, ClearKind::ViewportOnly}) {
        // Leaving graphics and returning drops the viewport and text position of the previous
        // pass, so both kinds start from the same state.
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        setViewport(d, 100, 100, 199, 149);
        scribble();
        setTextCursor(d, 5, 6);
        d.state.turtle.scale = 8;
        clearScreen(d, kind);
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) {
                const bool inside = x >= 100 && x <= 199 && y >= 100 && y <= 149;
                ASSERT_EQ(at(x, y), inside ? 0 : (y * kPageWidth + x) % 16) << x << "," << y;
            }
        }
        // Unlike a clear of the whole page, a viewport clear leaves the text cursor where it was,
        // though it still centres the graphics cursor and resets the turtle.
        EXPECT_EQ(d.state.textRow, 5);
        EXPECT_EQ(d.state.textColumn, 6);
        EXPECT_EQ(d.state.cursorX, 150);  // 100 + 100 div 2
        EXPECT_EQ(d.state.cursorY, 125);  // 100 + 50 div 2
        EXPECT_EQ(d.state.turtle.scale, 0);
    }
}

TEST_F(ScreenTest, ClearInTextModeDefaultOnly) {
    setScreenMode(d, ScreenMode::Text);
    setTextCursor(d, 3, 3);
    printText(d, "AB", false);
    // With no viewport to clear in text mode, this kind must leave the cells alone; the plain
    // clear below blanks them.
    clearScreen(d, ClearKind::ViewportOnly);
    EXPECT_EQ(cell(3, 3) & 0xFF, 'A');
    clearScreen(d);
    EXPECT_EQ(cell(3, 3) & 0xFF, ' ');
    EXPECT_EQ(cell(3, 4) & 0xFF, ' ');
}

TEST_F(ScreenTest, CopyPageKeepsAllFourColourBits) {
    setScreenMode(d, ScreenMode::Graphics);
    scribble();
    copyPage(d, 0, 1);
    EXPECT_EQ(d.state.page1, d.state.screen.page);
    // Wiping page 0 makes page 1 the only source of the colours checked after the copy back.
    clearScreen(d);
    copyPage(d, 1, 0);
    for (size_t i = 0; i < d.state.screen.page.size(); ++i) {
        ASSERT_EQ(d.state.screen.page[i], i % 16) << i;
    }
}

TEST_F(ScreenTest, PaletteChangesOneEntryAndLeavesThePixels) {
    setScreenMode(d, ScreenMode::Graphics);
    EXPECT_EQ(d.state.screen.palette, platform::kDefaultPalette);
    EXPECT_EQ(d.state.screen.palette[6], 20);
    fillBox(d, 0, 0, 9, 9, 0);
    setPalette(d, 0, 16);
    EXPECT_EQ(d.state.screen.palette[0], 16);
    EXPECT_EQ(d.state.screen.palette[1], 1);
    // The page stores palette indexes, not colours, so the pixel stays 0 although entry 0 is now
    // 16.
    EXPECT_EQ(at(5, 5), 0);
}

TEST_F(ScreenTest, GraphicsTextFillsWholeCells) {
    setScreenMode(d, ScreenMode::Graphics);
    // The background must not be black beforehand: expectGlyph wants 0 where the glyph has no bit,
    // which holds only if printing overwrites the whole cell.
    scribble();
    setTextColour(d, 14, 0);
    // Cell (3, 10) covers x 72..79 and y 28..41, so x = 71 and x = 80 are the nearest pixels that
    // must survive.
    setTextCursor(d, 3, 10);
    printText(d, "B", false);
    expectGlyph(3, 10, 'B', 14);
    EXPECT_EQ(textColumn(d), 11);
    // Neighbouring cells untouched.
    EXPECT_EQ(at(9 * 8 - 1, 2 * 14), (2 * 14 * kPageWidth + 9 * 8 - 1) % 16);
    EXPECT_EQ(at(10 * 8, 2 * 14), (2 * 14 * kPageWidth + 10 * 8) % 16);
}

// Every character that is not blank shows on the graphics screen (the
// pilcrow, code 20, included), and the 8 x 8 set has a shape for each too.
// Code 29 is the cursor-left control and is not drawn.
TEST_F(ScreenTest, EveryCharacterButTheBlankOnesShowsPixels) {
    setScreenMode(d, ScreenMode::Graphics);
    setTextColour(d, 15, 0);
    for (int code = 1; code < 255; ++code) {
        if (code == 32 || code == 29) continue;
        // Each character is printed over the previous one in the same cell. As printing fills
        // whole cells, no pixel of the last glyph can be counted for the next.
        setTextCursor(d, 1, 1);
        printText(d, std::string(1, char(code)), false);
        int lit = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) lit += at(x, y) == 15;
        EXPECT_GT(lit, 0) << "code " << code << " in the 8 x 14 set";
        int dots = 0;
        // This counts glyph rows that have at least one bit set, not single dots.
        for (int r = 0; r < 8; ++r) dots += platform::kGlyphs8[code][r] != 0;
        EXPECT_GT(dots, 0) << "code " << code << " in the 8 x 8 set";
    }
}

TEST_F(ScreenTest, CharacterTwentyNineStepsBackOneColumn) {
    setScreenMode(d, ScreenMode::Graphics);
    setTextColour(d, 15, 0);
    setTextCursor(d, 4, 20);
    // The underscore advances from column 20 to 21 and code 29 returns to 20 without erasing it,
    // so the next character replaces it.
    printText(d, "_\x1d", false);  // the entry field's cursor glyph, then back over it
    EXPECT_EQ(textColumn(d), 20);
    expectGlyph(4, 20, '_', 15);
    printText(d, "7", false);
    expectGlyph(4, 20, '7', 15);
    EXPECT_EQ(textColumn(d), 21);
    setTextCursor(d, 4, 1);
    printText(d, "\x1d", false);  // nothing to the left of column 1
    EXPECT_EQ(textColumn(d), 1);
    EXPECT_EQ(d.state.screen.cursorColumn, 1);
}

TEST_F(ScreenTest, LineEndsWrapAndTheLastRowNeverScrolls) {
    setScreenMode(d, ScreenMode::Graphics);
    setTextCursor(d, 2, 79);
    // The a goes to column 79 and the b to column 80, after which the position is already row 3,
    // column 1, before anything else is printed.
    printText(d, "ab", false);  // wraps after column 80
    EXPECT_EQ(d.state.textRow, 3);
    EXPECT_EQ(d.state.textColumn, 1);
    printText(d, "c", true);
    EXPECT_EQ(d.state.textRow, 4);
    EXPECT_EQ(d.state.textColumn, 1);

    printText(d, "", false);
    setTextCursor(d, 24, 1);
    printText(d, "Z", false);
    setTextCursor(d, 25, 80);
    // Filling the very last cell would wrap to row 26; the row stays at 25 instead, and the Z in
    // row 24 shows that the page did not scroll.
    printText(d, "Q", false);
    // No text colour was chosen in this test, so the ink is the default 7.
    expectGlyph(25, 80, 'Q', 7);
    expectGlyph(24, 1, 'Z', 7);  // nothing moved up
    EXPECT_EQ(d.state.textRow, 25);
    EXPECT_EQ(d.state.screen.cursorRow, 25);
}

TEST_F(ScreenTest, TextModeWritesCellsWithTheirAttribute) {
    setScreenMode(d, ScreenMode::Text);
    setTextColour(d, 12, 1);
    setTextCursor(d, 2, 1);
    printText(d, "Hi", true);
    // The shift binds tighter than the or, so the cell is 0x1C48: ground 1 and ink 12 form the
    // attribute 0x1C above the character H.
    EXPECT_EQ(cell(2, 1), 'H' | 0x1C << 8);
    EXPECT_EQ(cell(2, 2), 'i' | 0x1C << 8);
    EXPECT_EQ(d.state.screen.cursorRow, 3);
    EXPECT_EQ(d.state.screen.cursorColumn, 1);
    setTextCursor(d, 25, 79);
    // The hex escape ends at the exclamation mark, which is no hex digit, so the string is two
    // characters and fills columns 79 and 80.
    printText(d, "\x81!", false);  // byte 129 stays byte 129
    EXPECT_EQ(cell(25, 79) & 0xFF, 0x81);
    EXPECT_EQ(cell(25, 80) & 0xFF, '!');
    // Row 24 is still blank in the default attribute, so writing the last cell neither scrolled
    // the text nor spilled upwards.
    EXPECT_EQ(cell(24, 80), 0x0720);
    for (uint8_t p : d.state.screen.page) ASSERT_EQ(p, 0);  // the page is not drawn on
}

TEST_F(ScreenTest, TextCursorKeepsOmittedValues) {
    setScreenMode(d, ScreenMode::Text);
    setTextCursor(d, 10, 20, 1);
    // Both the row, passed as kKeep, and the visibility, left out altogether, keep their values
    // from the call before.
    setTextCursor(d, kKeep, 30);
    EXPECT_EQ(d.state.textRow, 10);
    EXPECT_EQ(d.state.textColumn, 30);
    EXPECT_TRUE(d.state.screen.cursorVisible);
    setTextCursor(d, 5, kKeep, 0);
    EXPECT_EQ(d.state.screen.cursorRow, 5);
    EXPECT_EQ(d.state.screen.cursorColumn, 30);
    EXPECT_FALSE(d.state.screen.cursorVisible);
    setTextWidth(d, 80);
    // Width 80 is accepted just above and 40 is refused; colours likewise stop at 15, so 16
    // throws.
    EXPECT_THROW(setTextWidth(d, 40), platform::ProgramError);
    EXPECT_THROW(setTextColour(d, 16, 0), platform::ProgramError);
}

}  // namespace
}  // namespace vnt
