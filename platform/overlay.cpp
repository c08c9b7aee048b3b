// The host's marks over the page: the pointer and the blinking text cursor.
#include "platform/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/palette.h"

namespace vnt::platform {

// Works out and draws the pointer and the blinking cursor over a page, keeping nothing between
// calls. marksOf() turns screen, pointer and time into a Marks value, which drawMarks() paints
// into pixels already rendered, coloured by cursorColour(). nextBlink() tells when time alone can
// change the marks. sameScreen() compares the page last, only when all else is equal.
bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
}

Marks marksOf(const ScreenImage& screen, bool pointerShown, int x, int y, double now) {
    Marks marks;
    marks.pointer = pointerShown;
    if (marks.pointer) {
        marks.x = std::clamp(x, 0, kPageWidth - 1);
        marks.y = std::clamp(y, 0, kPageHeight - 1);
    }
    if (screen.textMode && screen.cursorVisible && screen.cursorRow >= 1 &&
        screen.cursorRow <= kTextRows && screen.cursorColumn >= 1 &&
        screen.cursorColumn <= kTextColumns) {
        marks.cursorOn = std::fmod(now, 2 * kBlinkSeconds) < kBlinkSeconds;
        // The place is filled in only while the cursor is on, so two dark phases compare equal
        // wherever it stands.
        if (marks.cursorOn) {
            marks.cursorRow = screen.cursorRow;
            marks.cursorColumn = screen.cursorColumn;
        }
    }
    return marks;
}

double nextBlink(const ScreenImage& screen, double now) {
    if (!screen.textMode || !screen.cursorVisible) return INFINITY;
    // Rounds up to the next multiple of kBlinkSeconds, strictly after now: 0.3 / 0.2667 floors to
    // 1, giving 2 * 0.2667 = 0.533.
    return (std::floor(now / kBlinkSeconds) + 1) * kBlinkSeconds;
}

uint32_t cursorColour(const ScreenImage& screen, const Marks& marks) {
    if (!marks.cursorOn) return 0;
    const int cell = (marks.cursorRow - 1) * kTextColumns + (marks.cursorColumn - 1);
    // The cell's high byte is its attribute; the low four bits of that pick the palette entry.
    const int foreground = (screen.text[cell] >> 8) & 0x0F;
    return rgbOfDisplayColour(screen.palette[foreground] & 0x3F);
}

void drawMarks(const ScreenImage& screen, const Marks& marks, std::vector<uint32_t>& rgb) {
    auto at = [&](int x, int y) -> uint32_t& {
        return rgb[static_cast<size_t>(y) * kPageWidth + static_cast<size_t>(x)];
    };
    if (marks.cursorOn) {
        const uint32_t colour = cursorColour(screen, marks);
        const int top = (marks.cursorRow - 1) * kCellHeight + kCursorTop;
        const int left = (marks.cursorColumn - 1) * kCellWidth;
        for (int y = top; y < top + kCursorRows; ++y)
            for (int x = left; x < left + kCellWidth; ++x) at(x, y) = colour;
    }
    if (marks.pointer) {
        for (int dy = 0; dy < kArrowHeight; ++dy)
            for (int dx = 0; dx < kArrowWidth; ++dx) {
                const int x = marks.x + dx, y = marks.y + dy;
                const char c = kArrow[dy][dx];
                // Only the tip is sure to be on the page. Without this test a pixel past the right
                // edge would land in the next row.
                if (x >= kPageWidth || y >= kPageHeight || c == ' ') continue;
                at(x, y) = c == 'W' ? kArrowWhite : kArrowBlack;
            }
    }
}

}  // namespace vnt::platform
