// The host's marks over the page, which the window and the web host share:
// the pointer's arrow brought onto the page, the text cursor's two rows in
// the colour of its cell's characters, blinking on and off every 16/60 s.
#include "platform/overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/palette.h"
#include "platform/render.h"

namespace vnt::platform {
namespace {

// Row and column count from 1, as the cursor's do. The attribute's low four bits pick the
// character's colour and its high four the background.
ScreenImage textScreenWithCursor(int row, int column, uint8_t attribute) {
    ScreenImage s;
    // Attributes 8 to 15 map to display colours 56 to 63, so 14 becomes 62, which renders as
    // yellow.
    for (uint8_t d = 0; d < 16; ++d) s.palette[d] = d < 8 ? d : static_cast<uint8_t>(d + 48);
    s.textMode = true;
    s.cursorVisible = true;
    s.cursorRow = row;
    s.cursorColumn = column;
    s.text[static_cast<size_t>(row - 1) * kTextColumns + (column - 1)] =
        static_cast<uint16_t>('A' | attribute << 8);
    return s;
}

TEST(Overlay, ThePointerIsBroughtOntoThePageAndShownOnlyWhenAsked) {
    ScreenImage graphics;
    graphics.textMode = false;
    const struct {
        int x, y;
        bool shown;
        Marks expected;
    } cases[] = {
        {100, 50, true, {true, 100, 50}},
        {-20, 400, true, {true, 0, kPageHeight - 1}},
        {900, -1, true, {true, kPageWidth - 1, 0}},
        {100, 50, false, {}},
    };
    // Each coordinate is clamped on its own: (-20, 400) becomes (0, kPageHeight - 1). With the
    // pointer not shown, its position is dropped too, so the marks equal a default Marks.
    for (const auto& c : cases) EXPECT_EQ(marksOf(graphics, c.shown, c.x, c.y, 0), c.expected);
}

TEST(Overlay, TheCursorBlinksOnThenOffEverySixteenSixtiethsOfASecond) {
    const ScreenImage s = textScreenWithCursor(3, 7, 0x0E);
    const struct {
        double now;
        bool on;
    } cases[] = {{0, true}, {0.2, true}, {kBlinkSeconds + 0.01, false}, {2 * kBlinkSeconds, true}};
    // One blink phase lasts about 0.267 s: 0.2 is still in the first, 0.277 in the second, and
    // 0.533 starts the third, on again.
    for (const auto& c : cases) {
        const Marks m = marksOf(s, false, 0, 0, c.now);
        EXPECT_EQ(m.cursorOn, c.on) << c.now;
        EXPECT_EQ(m.cursorRow, c.on ? 3 : 0);
        EXPECT_EQ(m.cursorColumn, c.on ? 7 : 0);
    }
    EXPECT_DOUBLE_EQ(nextBlink(s, 0.1), kBlinkSeconds);
    // The result must lie after the given time, even when that time is itself a change; returning
    // the same moment would leave a waiting caller no progress.
    EXPECT_DOUBLE_EQ(nextBlink(s, kBlinkSeconds), 2 * kBlinkSeconds);
    ScreenImage hidden = s;
    hidden.cursorVisible = false;
    EXPECT_TRUE(std::isinf(nextBlink(hidden, 0.1)));
    EXPECT_FALSE(marksOf(hidden, false, 0, 0, 0).cursorOn);
}

TEST(Overlay, TheCursorTakesRowsElevenAndTwelveOfItsCellInTheCharactersColour) {
    const ScreenImage s = textScreenWithCursor(3, 7, 0x1E);  // yellow on blue
    std::vector<uint32_t> plain, marked;
    renderScreen(s, plain);
    // Both buffers start from the same rendering, so whatever differs afterwards was drawn by
    // drawMarks.
    renderScreen(s, marked);
    const Marks m = marksOf(s, false, 0, 0, 0);
    drawMarks(s, m, marked);
    const uint32_t yellow = rgbOfDisplayColour(s.palette[0x0E]);
    EXPECT_EQ(cursorColour(s, m), yellow);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kPageWidth + x;
            // Row 3, column 7 counted from 1 covers x 48 to 55 and y 28 to 41, so the cursor fills
            // y 39 and 40.
            const bool inCursor = x >= 6 * kCellWidth && x < 7 * kCellWidth &&
                                  (y == 2 * kCellHeight + 11 || y == 2 * kCellHeight + 12);
            ASSERT_EQ(marked[i], inCursor ? yellow : plain[i]) << x << ", " << y;
        }
}

TEST(Overlay, TheArrowIsDrawnWithItsTipAtThePointerAndClippedByThePage) {
    ScreenImage s;
    s.textMode = false;
    std::vector<uint32_t> rgb(kPagePixels, 0x123456u);
    // Only three columns are left from the tip to the page's edge. The pixels are one flat array,
    // so anything drawn past the last column would land at the start of the next row.
    const Marks m = marksOf(s, true, kPageWidth - 3, 100, 0);
    drawMarks(s, m, rgb);
    auto at = [&](int x, int y) { return rgb[static_cast<size_t>(y) * kPageWidth + x]; };
    EXPECT_EQ(at(kPageWidth - 3, 100), kArrowBlack);               // the tip
    EXPECT_EQ(at(kPageWidth - 3, 102), kArrowBlack);               // the left edge, "BWB"
    EXPECT_EQ(at(kPageWidth - 2, 102), kArrowWhite);               // its inside
    EXPECT_EQ(at(kPageWidth - 2, 100), 0x123456u);                 // beside the tip: the page
    EXPECT_EQ(at(kPageWidth - 3, 100 + kArrowHeight), 0x123456u);  // below the arrow
}

TEST(Overlay, SameScreenSeesEveryPartThePlayerCouldSee) {
    const ScreenImage a = textScreenWithCursor(3, 7, 0x0E);
    EXPECT_TRUE(sameScreen(a, a));
    ScreenImage b = a;
    b.cursorColumn = 8;
    EXPECT_FALSE(sameScreen(a, b));
    b = a;
    b.palette[3] = 9;
    EXPECT_FALSE(sameScreen(a, b));
    b = a;
    // The page counts as a difference even here, where the screen is in text mode.
    b.page[5] = 1;
    EXPECT_FALSE(sameScreen(a, b));
    b = a;
    b.text[0] = 'B';
    EXPECT_FALSE(sameScreen(a, b));
}

}  // namespace
}  // namespace vnt::platform
