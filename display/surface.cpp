// The drawing surface: modes and pages, the viewport and its window, lines,
// boxes, pixels, ellipses, flood fill, the palette and the text cells.
//
// Page 0 is the page the host shows (d.state.screen.page); page 1 is the
// backup copy (d.state.page1). Every primitive draws on the drawing page,
// which the programs always leave at 0.
#include "display/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "display/areafill.h"
#include "platform/glyphs.h"
#include "platform/palette.h"
#include "platform/trace.h"

namespace vnt {
namespace {

constexpr int kCellWidth = platform::kCellWidth;
constexpr int kCellHeight = platform::kCellHeight;
constexpr int kColumns = platform::kTextColumns;
constexpr int kRows = platform::kTextRows;
constexpr int kCoordinateLimit = 32767;  // page coordinates are 16-bit
constexpr uint16_t kBlankTextCell = 0x0720;
constexpr uint8_t kAspectNumerator = 187;  // pixel aspect of the 640 x 350 mode, / 256

std::string text(int v) { return std::to_string(v); }

uint8_t* pageBuffer(DisplayState& s, int page) {
    return page == s.shownPage ? s.screen.page.data() : s.page1.data();
}

uint8_t* drawingBuffer(Display& d) { return pageBuffer(d.state, d.state.drawingPage); }

// The drawing page, for drawing within rows y1..y2 (inclusive).
uint8_t* drawingRows(Display& d, int y1, int y2) {
    noteRowsDrawn(d.state, y1, y2);
    return drawingBuffer(d);
}

void checkPage(const char* operation, const char* what, int page) {
    if (page != 0 && page != 1) {
        stopWithError(operation, std::string(what) + " " + text(page) + " is not 0 or 1");
    }
}

int colourOf(const Display& d, int colour, const char* operation) {
    if (colour == -1) return std::clamp(d.state.drawingColour, 0, 15);
    if (colour < 0 || colour > 15) {
        stopWithError(operation, "colour " + text(colour) + " is not 0..15 or -1");
    }
    return colour;
}

void moveCursor(DisplayState& s, int x, int y) {
    s.cursorX = x;
    s.cursorY = y;
    s.fracX = 128;
    s.fracY = 128;
}

void cursorToViewportCentre(DisplayState& s) {
    moveCursor(s, s.vx1 + (s.vx2 - s.vx1 + 1) / 2, s.vy1 + (s.vy2 - s.vy1 + 1) / 2);
}

void resetTurtle(DisplayState& s) { s.turtle = TurtleState{}; }

// The scales follow the viewport; a window keeps its logical range.
void fitWindow(DisplayState& s) {
    if (!s.windowSet) {
        s.xScale = 1.0;
        s.yScale = 1.0;
        return;
    }
    s.xScale = double(s.vx2 - s.vx1) / (double(s.wx2) - double(s.wx1));
    s.yScale = double(s.vy2 - s.vy1) / (double(s.wy2) - double(s.wy1));
}

void syncTextCursor(DisplayState& s) {
    s.screen.cursorRow = s.textRow;
    s.screen.cursorColumn = s.textColumn;
    s.screen.cursorVisible = s.textCursorVisible;
}

bool inViewport(const DisplayState& s, int x, int y) {
    return x >= s.vx1 && x <= s.vx2 && y >= s.vy1 && y <= s.vy2;
}

// Fills the rectangle (inclusive) after clipping it to the given limits.
void fillClipped(uint8_t* page, int x1, int y1, int x2, int y2, int left, int top, int right,
                 int bottom, int colour) {
    x1 = std::max(x1, left);
    y1 = std::max(y1, top);
    x2 = std::min(x2, right);
    y2 = std::min(y2, bottom);
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
        std::memset(page + y * kPageWidth + x1, colour, size_t(x2 - x1 + 1));
    }
}

void fillViewport(Display& d, int colour) {
    const DisplayState& s = d.state;
    fillClipped(drawingRows(d, s.vy1, s.vy2), s.vx1, s.vy1, s.vx2, s.vy2, s.vx1, s.vy1, s.vx2,
                s.vy2, colour);
}

void clearTextCells(DisplayState& s, uint16_t cell) {
    s.screen.text.fill(cell);
    s.textRow = 1;
    s.textColumn = 1;
    syncTextCursor(s);
}

uint16_t rotateLeft(uint16_t v, int n) {
    n &= 15;
    if (n == 0) return v;
    return uint16_t((v << n) | (v >> (16 - n)));
}

// Steps a line between page points: a solid horizontal line is filled at
// once; otherwise the Bresenham walk goes from the endpoint with the smaller
// x (a vertical line from its first point), one step per pixel of the longer
// axis, both ends included. Step i
// lands on the pixel nearest the true line (halves away from the start) and
// is drawn when bit 15 of the style rotated left i times is 1. Only the
// steps inside the viewport are visited, but the style advances over the
// whole line, so the clipped part of a dotted line keeps its rhythm.
void walkLine(Display& d, int x1, int y1, int x2, int y2, int colour, uint16_t& style) {
    const DisplayState& s = d.state;
    uint8_t* page =
        drawingRows(d, std::max(std::min(y1, y2), s.vy1), std::min(std::max(y1, y2), s.vy2));
    if (style == 0xFFFF && y1 == y2) {
        if (y1 >= s.vy1 && y1 <= s.vy2) {
            fillClipped(page, std::min(x1, x2), y1, std::max(x1, x2), y1, s.vx1, s.vy1, s.vx2,
                        s.vy2, colour);
        }
        return;  // all ones stay all ones
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = int64_t(x2) - x1;  // >= 0
    const int64_t ady = std::abs(int64_t(y2) - y1);
    const int sy = y2 < y1 ? -1 : 1;
    const bool xMajor = dx >= ady;
    const int64_t major = xMajor ? dx : ady;
    const int64_t minor = xMajor ? ady : dx;
    const int64_t steps = major + 1;

    // The steps whose major coordinate lies in the viewport.
    int64_t first, last;
    if (xMajor) {
        first = int64_t(s.vx1) - x1;
        last = int64_t(s.vx2) - x1;
    } else if (sy > 0) {
        first = int64_t(s.vy1) - y1;
        last = int64_t(s.vy2) - y1;
    } else {
        first = int64_t(y1) - s.vy2;
        last = int64_t(y1) - s.vy1;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);

    if (first <= last) {
        // Minor offset at step i: floor((2 i minor + major) / (2 major)).
        const int64_t twoMajor = 2 * std::max<int64_t>(major, 1);
        int64_t numerator = 2 * first * minor + major;
        int64_t offset = numerator / twoMajor;
        numerator %= twoMajor;
        const bool solid = style == 0xFFFF;
        for (int64_t i = first; i <= last; ++i) {
            if (solid || (rotateLeft(style, int(i & 15)) & 0x8000) != 0) {
                int64_t x, y;
                if (xMajor) {
                    x = x1 + i;
                    y = y1 + sy * offset;
                } else {
                    x = x1 + offset;
                    y = y1 + sy * i;
                }
                if (x >= s.vx1 && x <= s.vx2 && y >= s.vy1 && y <= s.vy2) {
                    page[y * kPageWidth + x] = uint8_t(colour);
                }
            }
            numerator += 2 * minor;
            if (numerator >= twoMajor) {
                numerator -= twoMajor;
                ++offset;
            }
        }
    }
    style = rotateLeft(style, int(steps & 15));
}

// Midpoint ellipse with integer radii a (horizontal) and b (vertical),
// stepping x in the flat part and y in the steep part of each quarter: the
// outline is 8-connected, so a fill started inside stays inside.
void traceEllipse(Display& d, int cx, int cy, int64_t a, int64_t b, int colour) {
    const DisplayState& s = d.state;
    uint8_t* page = drawingRows(d, static_cast<int>(std::max<int64_t>(cy - b, s.vy1)),
                                static_cast<int>(std::min<int64_t>(cy + b, s.vy2)));
    auto plot = [&](int64_t x, int64_t y) {
        if (x >= s.vx1 && x <= s.vx2 && y >= s.vy1 && y <= s.vy2) {
            page[y * kPageWidth + x] = uint8_t(colour);
        }
    };
    auto plot4 = [&](int64_t x, int64_t y) {
        plot(cx + x, cy + y);
        plot(cx - x, cy + y);
        plot(cx + x, cy - y);
        plot(cx - x, cy - y);
    };
    if (a == 0 || b == 0) {
        for (int64_t x = -a; x <= a; ++x) {
            for (int64_t y = -b; y <= b; ++y) plot(cx + x, cy + y);
        }
        return;
    }
    const int64_t a2 = a * a, b2 = b * b;
    int64_t x = 0, y = b;
    // Decisions scaled by 4 to stay in integers.
    int64_t p = 4 * b2 - 4 * a2 * b + a2;
    while (b2 * x < a2 * y) {
        plot4(x, y);
        if (p < 0) {
            p += 4 * b2 * (2 * x + 3);
        } else {
            p += 4 * (b2 * (2 * x + 3) + a2 * (2 - 2 * y));
            --y;
        }
        ++x;
    }
    p = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot4(x, y);
        if (p > 0) {
            p += 4 * a2 * (3 - 2 * y);
        } else {
            p += 4 * (b2 * (2 * x + 2) + a2 * (3 - 2 * y));
            ++x;
        }
        --y;
    }
}

// Fills the 4-connected area of pixels that are not of the border colour
// around the point, inside the viewport.
void fillRegion(Display& d, int px, int py, int fill, int border) {
    const DisplayState& s = d.state;
    fillAreaWithin(drawingRows(d, s.vy1, s.vy2), {s.vx1, s.vy1, s.vx2, s.vy2}, px, py,
                   uint8_t(border), uint8_t(fill));
}

// For each glyph row byte, the eight pixels as 0xFF (ink) or 0x00 bytes,
// leftmost pixel (bit 7) first in memory.
struct RowMasks {
    uint64_t mask[256];
    RowMasks() {
        for (int bits = 0; bits < 256; ++bits) {
            uint8_t bytes[8];
            for (int b = 0; b < 8; ++b) bytes[b] = (bits & (0x80 >> b)) ? 0xFF : 0x00;
            std::memcpy(&mask[bits], bytes, 8);
        }
    }
};
const RowMasks kRowMasks;

void drawCell(Display& d, int row, int column, uint8_t code) {
    DisplayState& s = d.state;
    if (s.mode == ScreenMode::Text) {
        const int attribute = (s.textForeground & 15) | (s.textBackground & 7) << 4;
        s.screen.text[size_t((row - 1) * kColumns + column - 1)] = uint16_t(code | attribute << 8);
        return;
    }
    uint8_t* page = drawingRows(d, (row - 1) * kCellHeight, row * kCellHeight - 1);
    const uint8_t* glyph = platform::kGlyphs14[code];
    const uint64_t ink = uint64_t(s.textForeground & 15) * 0x0101010101010101ull;
    uint8_t* out = page + (row - 1) * kCellHeight * kPageWidth + (column - 1) * kCellWidth;
    for (int r = 0; r < kCellHeight; ++r, out += kPageWidth) {
        const uint64_t pixels = kRowMasks.mask[glyph[r]] & ink;
        std::memcpy(out, &pixels, kCellWidth);
    }
}

}  // namespace

int roundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -1e9, 1e9);
    const double low = std::floor(v);
    const double rest = v - low;
    int64_t n = int64_t(low);
    if (rest > 0.5 || (rest == 0.5 && (n & 1) != 0)) ++n;
    return int(n);
}

namespace {

// The sign of a sum of doubles, exactly: the terms are gathered into a
// nonoverlapping expansion (each step an error-free sum), whose sign is the
// sign of its largest part.
struct ExactSum {
    double parts[16] = {};
    int count = 0;
    void add(double b) {
        double q = b;
        for (int i = 0; i < count; ++i) {
            const double sum = q + parts[i];
            const double bv = sum - q;
            const double low = (q - (sum - bv)) + (parts[i] - bv);
            q = sum;
            parts[i] = low;
        }
        parts[count++] = q;
    }
    // a x b added exactly: the rounded product and its rounding error.
    void addProduct(double a, double b) {
        const double p = a * b;
        add(p);
        add(std::fma(a, b, -p));
    }
    int sign() const {
        for (int i = count - 1; i >= 0; --i)
            if (parts[i] != 0) return parts[i] > 0 ? 1 : -1;
        return 0;
    }
};

// nearest((v - w1) x extent / (w2 - w1)), halves to even, decided on the
// exact value: the quotient in floating point is off by a few units in its
// last place, which only matters right at a half, so there the sign of
// 2 x extent x (v - w1) - (2k + 1) x (w2 - w1) settles it.
int mapAxis(double v, double w1, double w2, int extent) {
    const double r = (v - w1) * double(extent) / (w2 - w1);
    if (!std::isfinite(r) || std::fabs(r) > 1e9) return roundHalfEven(r);
    const double k = std::floor(r);
    if (std::fabs(r - k - 0.5) > 1e-9 * std::max(1.0, std::fabs(r))) return roundHalfEven(r);
    const double twice = 2.0 * double(extent), odd = 2.0 * k + 1.0;
    ExactSum t;
    t.addProduct(twice, v);
    t.addProduct(-twice, w1);
    t.addProduct(-odd, w2);
    t.addProduct(odd, w1);
    const int side = t.sign();  // w2 > w1: the sign of the value minus k + 1/2
    const int64_t low = int64_t(k);
    if (side > 0 || (side == 0 && (low & 1) != 0)) return int(low + 1);
    return int(low);
}

}  // namespace

PagePoint mapPoint(const Display& d, double x, double y) {
    const DisplayState& s = d.state;
    int rx = 0, ry = 0;
    if (s.windowSet) {
        rx = mapAxis(x, double(s.wx1), double(s.wx2), s.vx2 - s.vx1);
        ry = mapAxis(y, double(s.wy1), double(s.wy2), s.vy2 - s.vy1);
    } else {
        rx = roundHalfEven(x);
        ry = roundHalfEven(y);
    }
    const int px = std::clamp(s.vx1 + rx, -kCoordinateLimit, kCoordinateLimit);
    const int py = std::clamp(s.vy1 + ry, -kCoordinateLimit, kCoordinateLimit);
    return {px, py};
}

void setPages(Display& d, int drawingPage, int shownPage) {
    checkPage("setPages", "drawing page", drawingPage);
    checkPage("setPages", "shown page", shownPage);
    DisplayState& s = d.state;
    if (shownPage != s.shownPage) {
        // The host shows screen.page, so the shown page's pixels move there.
        std::swap(s.screen.page, s.page1);
        s.shownPage = shownPage;
    }
    s.drawingPage = drawingPage;
}

void setScreenMode(Display& d, ScreenMode mode, int drawingPage, int shownPage) {
    checkPage("setScreenMode", "drawing page", drawingPage);
    checkPage("setScreenMode", "shown page", shownPage);
    DisplayState& s = d.state;
    if (s.modeSelected && s.mode == mode && s.drawingPage == drawingPage &&
        s.shownPage == shownPage) {
        return;  // the very same mode: the screen stays as it is
    }
    const bool wasText = s.screen.textMode;
    setPages(d, drawingPage, shownPage);
    s.mode = mode;
    s.modeSelected = true;
    s.screen.textMode = mode == ScreenMode::Text;
    s.screen.palette = platform::kDefaultPalette;

    s.vx1 = 0;
    s.vy1 = 0;
    s.vx2 = kPageWidth - 1;
    s.vy2 = kPageHeight - 1;
    s.viewportSet = false;
    s.windowSet = false;
    s.wx1 = s.wy1 = s.wx2 = s.wy2 = 0;
    fitWindow(s);
    resetTurtle(s);
    s.drawingColour = 15;
    moveCursor(s, 320, 175);
    s.textRow = 1;
    s.textColumn = 1;
    syncTextCursor(s);

    if (mode == ScreenMode::Graphics) {
        std::memset(drawingRows(d, 0, kPageHeight - 1), 0, kPagePixels);
    } else {
        clearTextCells(s, kBlankTextCell);
    }
    if (wasText != s.screen.textMode) {
        platform::traceMode(mode == ScreenMode::Graphics);
    }
}

void copyPage(Display& d, int source, int destination) {
    checkPage("copyPage", "source page", source);
    checkPage("copyPage", "destination page", destination);
    if (source == destination) {
        stopWithError("copyPage", "source and destination are both page " + text(source));
    }
    // Only the rows in which the pages may differ, a run of them at a time;
    // then they are alike.
    DisplayState& s = d.state;
    const uint8_t* from = pageBuffer(s, source);
    uint8_t* to = pageBuffer(s, destination);
    auto differs = [&s](int y) {
        return (s.rowsDiffer[static_cast<size_t>(y / 64)] >> (y % 64) & 1) != 0;
    };
    for (int y = 0; y < kPageHeight;) {
        if (s.rowsDiffer[static_cast<size_t>(y / 64)] >> (y % 64) == 0) {
            y = (y / 64 + 1) * 64;  // nothing more in this word
            continue;
        }
        if (!differs(y)) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < kPageHeight && differs(end)) ++end;
        const size_t at = static_cast<size_t>(y) * kPageWidth;
        std::memcpy(to + at, from + at, static_cast<size_t>(end - y) * kPageWidth);
        y = end;
    }
    s.rowsDiffer.fill(0);
}

void clearScreen(Display& d, ClearKind kind) {
    DisplayState& s = d.state;
    if (s.mode == ScreenMode::Text) {
        if (kind == ClearKind::Default) {
            const int attribute = (s.textForeground & 15) | (s.textBackground & 7) << 4;
            clearTextCells(s, uint16_t(' ' | attribute << 8));
        }
        return;
    }
    if (s.viewportSet) {
        fillViewport(d, 0);
    } else {
        std::memset(drawingRows(d, 0, kPageHeight - 1), 0, kPagePixels);
        s.textRow = 1;
        s.textColumn = 1;
        syncTextCursor(s);
    }
    cursorToViewportCentre(s);
    resetTurtle(s);
}

void setViewport(Display& d, int x1, int y1, int x2, int y2, int fill, int border) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The corners are put into words only for a report.
    auto corners = [&] {
        return "(" + text(x1) + ", " + text(y1) + ")-(" + text(x2) + ", " + text(y2) + ")";
    };
    if (x1 == x2 || y1 == y2) stopWithError("setViewport", corners() + " has a side of zero width");
    if (x1 < 0 || y1 < 0 || x2 > kPageWidth - 1 || y2 > kPageHeight - 1) {
        stopWithError("setViewport", corners() + " lies beyond the page (0, 0)-(639, 349)");
    }
    if (fill != -1) fill = colourOf(d, fill, "setViewport");
    if (border != -1) border = colourOf(d, border, "setViewport");

    DisplayState& s = d.state;
    s.vx1 = x1;
    s.vy1 = y1;
    s.vx2 = x2;
    s.vy2 = y2;
    s.viewportSet = true;
    if (fill != -1) fillViewport(d, fill);
    if (border != -1) {
        uint8_t* page = drawingRows(d, y1 - 1, y2 + 1);
        const int bx1 = x1 - 1, by1 = y1 - 1, bx2 = x2 + 1, by2 = y2 + 1;
        const int w = kPageWidth - 1, h = kPageHeight - 1;
        fillClipped(page, bx1, by1, bx2, by1, 0, 0, w, h, border);
        fillClipped(page, bx1, by2, bx2, by2, 0, 0, w, h, border);
        fillClipped(page, bx1, by1, bx1, by2, 0, 0, w, h, border);
        fillClipped(page, bx2, by1, bx2, by2, 0, 0, w, h, border);
    }
    resetTurtle(s);
    cursorToViewportCentre(s);
    fitWindow(s);
}

void setWindow(Display& d, float wx1, float wy1, float wx2, float wy2) {
    if (wx1 > wx2) std::swap(wx1, wx2);
    if (wy1 > wy2) std::swap(wy1, wy2);
    if (!(wx1 < wx2) || !(wy1 < wy2)) {
        stopWithError("setWindow", "(" + std::to_string(wx1) + ", " + std::to_string(wy1) + ")-(" +
                                       std::to_string(wx2) + ", " + std::to_string(wy2) +
                                       ") has a zero extent");
    }
    DisplayState& s = d.state;
    s.windowSet = true;
    s.wx1 = wx1;
    s.wy1 = wy1;
    s.wx2 = wx2;
    s.wy2 = wy2;
    fitWindow(s);
}

void drawLine(Display& d, double x1, double y1, double x2, double y2, int colour, int style) {
    const int ink = colourOf(d, colour, "drawLine");
    const PagePoint a = mapPoint(d, x1, y1);
    const PagePoint b = mapPoint(d, x2, y2);
    uint16_t bits = uint16_t(style);
    walkLine(d, a.x, a.y, b.x, b.y, ink, bits);
    moveCursor(d.state, b.x, b.y);
}

void drawBox(Display& d, double x1, double y1, double x2, double y2, int colour, int style) {
    const int ink = colourOf(d, colour, "drawBox");
    const PagePoint a = mapPoint(d, x1, y1);
    const PagePoint b = mapPoint(d, x2, y2);
    uint16_t bits = uint16_t(style);             // runs on through the four edges
    walkLine(d, a.x, b.y, b.x, b.y, ink, bits);  // bottom
    walkLine(d, a.x, a.y, b.x, a.y, ink, bits);  // top
    walkLine(d, b.x, a.y, b.x, b.y, ink, bits);  // right
    walkLine(d, a.x, a.y, a.x, b.y, ink, bits);  // left
    moveCursor(d.state, b.x, b.y);
}

void fillBox(Display& d, double x1, double y1, double x2, double y2, int colour) {
    const int ink = colourOf(d, colour, "fillBox");
    const PagePoint a = mapPoint(d, x1, y1);
    const PagePoint b = mapPoint(d, x2, y2);
    const DisplayState& s = d.state;
    fillClipped(drawingRows(d, std::min(a.y, b.y), std::max(a.y, b.y)), std::min(a.x, b.x),
                std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), s.vx1, s.vy1, s.vx2,
                s.vy2, ink);
    moveCursor(d.state, b.x, b.y);
}

void setPixel(Display& d, double x, double y, int colour) {
    const int ink = colourOf(d, colour, "setPixel");
    const PagePoint p = mapPoint(d, x, y);
    if (inViewport(d.state, p.x, p.y))
        drawingRows(d, p.y, p.y)[p.y * kPageWidth + p.x] = uint8_t(ink);
    moveCursor(d.state, p.x, p.y);
}

int getPixel(Display& d, double x, double y) {
    const PagePoint p = mapPoint(d, x, y);
    if (!inViewport(d.state, p.x, p.y)) return -1;
    return drawingBuffer(d)[p.y * kPageWidth + p.x];
}

float graphicsCursor(const Display& d, int axis) {
    if (axis == 0) return float(d.state.cursorX - d.state.vx1);
    if (axis == 1) return float(d.state.cursorY - d.state.vy1);
    stopWithError("graphicsCursor", "axis " + text(axis) + " is not 0 (x) or 1 (y)");
}

// The radius is in pixels, or in logical x units while a window is set; the
// vertical radius is the horizontal one x 187 / 256, both rounded to whole
// pixels. The graphics cursor ends at the centre.
void drawCircle(Display& d, float x, float y, float radius, int colour) {
    const int ink = colourOf(d, colour, "drawCircle");
    if (!(radius >= 0) || radius > 32767) {
        stopWithError("drawCircle", "radius " + std::to_string(radius) + " is not 0..32767");
    }
    const PagePoint c = mapPoint(d, x, y);
    const double across = double(radius) * (d.state.windowSet ? d.state.xScale : 1.0);
    const int a = std::min(roundHalfEven(std::fabs(across)), kCoordinateLimit);
    const int b = roundHalfEven(double(a) * kAspectNumerator / 256.0);
    traceEllipse(d, c.x, c.y, a, b, ink);
    moveCursor(d.state, c.x, c.y);
}

// The graphics cursor ends at the starting point, as after setPixel.
void floodFill(Display& d, double x, double y, int fill, int border) {
    const int ink = colourOf(d, fill, "floodFill");
    const int edge = border == -1 ? ink : colourOf(d, border, "floodFill");
    const PagePoint p = mapPoint(d, x, y);
    fillRegion(d, p.x, p.y, ink, edge);
    moveCursor(d.state, p.x, p.y);
}

void drawPageLine(Display& d, int px1, int py1, int px2, int py2, int colour) {
    const int ink = colourOf(d, colour, "drawPageLine");
    auto clampCoordinate = [](int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); };
    uint16_t solid = 0xFFFF;
    walkLine(d, clampCoordinate(px1), clampCoordinate(py1), clampCoordinate(px2),
             clampCoordinate(py2), ink, solid);
}

void floodFillPage(Display& d, int px, int py, int fill, int border) {
    const int ink = colourOf(d, fill, "floodFillPage");
    const int edge = border == -1 ? ink : colourOf(d, border, "floodFillPage");
    fillRegion(d, px, py, ink, edge);
}

void setPalette(Display& d, int attribute, int displayColour) {
    if (attribute < 0 || attribute > 15) {
        stopWithError("setPalette", "attribute " + text(attribute) + " is not 0..15");
    }
    if (displayColour < 0 || displayColour > 63) {
        stopWithError("setPalette", "display colour " + text(displayColour) + " is not 0..63");
    }
    d.state.screen.palette[size_t(attribute)] = uint8_t(displayColour);
}

void setTextCursor(Display& d, int row, int column, int visible) {
    DisplayState& s = d.state;
    if (row != kKeep && (row < 1 || row > kRows)) {
        stopWithError("setTextCursor", "row " + text(row) + " is not 1..25");
    }
    if (column != kKeep && (column < 1 || column > kColumns)) {
        stopWithError("setTextCursor", "column " + text(column) + " is not 1..80");
    }
    if (row != kKeep) s.textRow = row;
    if (column != kKeep) s.textColumn = column;
    if (visible != kKeep) s.textCursorVisible = visible != 0;
    syncTextCursor(s);
}

int textColumn(const Display& d) { return d.state.textColumn; }

void setTextColour(Display& d, int foreground, int background) {
    if (foreground < 0 || foreground > 15) {
        stopWithError("setTextColour", "foreground " + text(foreground) + " is not 0..15");
    }
    if (background < 0 || background > 15) {
        stopWithError("setTextColour", "background " + text(background) + " is not 0..15");
    }
    d.state.textForeground = foreground;
    d.state.textBackground = background;
}

void setTextWidth(Display&, int columns) {
    if (columns != kColumns) {
        stopWithError("setTextWidth", text(columns) + " columns: only 80 are available");
    }
}

// The last row never scrolls: a line end there, or a character written into
// its last cell, brings the cursor back to column 1 of the same row.
void printText(Display& d, std::string_view str, bool lineEnd) {
    DisplayState& s = d.state;
    for (const char c : str) {
        const uint8_t code = uint8_t(c);
        if (code == 29) {
            if (s.textColumn > 1) --s.textColumn;
            continue;
        }
        drawCell(d, s.textRow, s.textColumn, code);
        if (++s.textColumn > kColumns) {
            s.textColumn = 1;
            if (s.textRow < kRows) ++s.textRow;
        }
    }
    if (lineEnd) {
        s.textColumn = 1;
        if (s.textRow < kRows) ++s.textRow;
    }
    syncTextCursor(s);
}

}  // namespace vnt
