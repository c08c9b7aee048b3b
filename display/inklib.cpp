// Bitmap text, ink shapes and the mouse services. Everything here draws
// straight on page 0 in page pixels: the viewport, the window and the
// graphics cursor play no part, and only the page edge clips.

#include "display/inklib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "display/areafill.h"
#include "platform/awaited.h"
#include "platform/glyphs.h"

namespace vnt {

namespace {

// The colours and the rule of one drawing call.
struct Pen {
    int fg = 7, bg = 0;
    int mode = 1;  // absolute value of the draw mode
};

Pen penFor(const Display& d, int mode) {
    Pen pen;
    pen.fg = d.ink.ink & 0x0F;
    pen.bg = (d.ink.ink >> 4) & 0x0F;
    pen.mode = std::abs(mode);
    if (mode < 0) std::swap(pen.fg, pen.bg);
    return pen;
}

bool onPage(int x, int y) { return x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight; }

// A pixel the shape covers. `on` is the glyph or pattern bit; a 0 bit takes
// the other ink colour when `zeroOpaque`, and is left alone otherwise.
inline __attribute__((always_inline)) void plot(Display& d, const Pen& pen, int x, int y, bool on,
                                                bool zeroOpaque) {
    if (!onPage(x, y)) return;
    uint8_t& px = d.state.screen.page[static_cast<size_t>(y) * kPageWidth + x];
    if (!on) {
        if (zeroOpaque) px = static_cast<uint8_t>(pen.bg);
        return;
    }
    switch (pen.mode) {
        case kXor:
            px = static_cast<uint8_t>((px ^ pen.fg) & 0x0F);
            break;
        case kOpaque:
        case kTransparent:
            px = static_cast<uint8_t>(pen.fg);
            break;
        case kOr:
            px = static_cast<uint8_t>((px | pen.fg) & 0x0F);
            break;
        default:
            px = static_cast<uint8_t>(px & pen.fg);
            break;
    }
}

// Glyph 0 bits are painted in the other colour in modes 1 and 3.
bool glyphZeroOpaque(const Pen& pen) { return pen.mode == kOpaque || pen.mode == kOr; }

// For each glyph row byte, its eight pixels as 0xFF (bit set) or 0x00
// bytes, the leftmost (bit 7) first in memory.
struct GlyphMasks {
    uint64_t mask[256];
    GlyphMasks() {
        for (int bits = 0; bits < 256; ++bits) {
            uint8_t bytes[8];
            for (int b = 0; b < 8; ++b) bytes[b] = (bits & (0x80 >> b)) ? 0xFF : 0x00;
            std::memcpy(&mask[bits], bytes, 8);
        }
    }
};
const GlyphMasks kGlyphMasks;

// The eight pixels of one glyph row at `out`, as plot puts them one by one
// (a 0 bit in the other ink colour where glyphZeroOpaque says so).
void putGlyphRow(uint8_t* out, uint8_t bits, const Pen& pen) {
    constexpr uint64_t kEach = 0x0101010101010101ull, kLow = 0x0F0F0F0F0F0F0F0Full;
    const uint64_t on = kGlyphMasks.mask[bits];
    const uint64_t fg = uint64_t(pen.fg) * kEach, bg = uint64_t(pen.bg) * kEach;
    uint64_t old = 0;
    std::memcpy(&old, out, 8);
    uint64_t now = 0;
    switch (pen.mode) {
        case kXor:
            now = (on & ((old ^ fg) & kLow)) | (~on & old);
            break;
        case kOpaque:
            now = (on & fg) | (~on & bg);
            break;
        case kTransparent:
            now = (on & fg) | (~on & old);
            break;
        case kOr:
            now = (on & ((old | fg) & kLow)) | (~on & bg);
            break;
        default:
            now = (on & (old & fg)) | (~on & old);
            break;
    }
    std::memcpy(out, &now, 8);
}

// Walks the dash pattern pixel by pixel along a drawing: bit 7 of the first
// byte first, then on through the bytes, starting again after the last.
struct PatternWalk {
    const std::string* bytes = nullptr;  // null or empty: solid
    size_t bit = 0;

    bool next() {
        if (bytes == nullptr || bytes->empty()) return true;
        const size_t byte = (bit / 8) % bytes->size();
        const int shift = 7 - static_cast<int>(bit % 8);
        ++bit;
        return ((static_cast<unsigned char>((*bytes)[byte]) >> shift) & 1) != 0;
    }
};

// The steps of a line from its left end point to its right one (equal x:
// from the first point to the second), one pixel per step of the longer
// axis, each given to put(x, y).
template <class Put>
void stepInkLine(int x1, int y1, int x2, int y2, Put&& put) {
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int sy = y2 >= y1 ? 1 : -1;
    if (dy == 0) {  // a horizontal run
        for (int x = x1; x <= x2; ++x) put(x, y1);
        return;
    }
    if (dx == 0) {  // a vertical run
        for (int y = y1;; y += sy) {
            put(x1, y);
            if (y == y2) break;
        }
        return;
    }
    if (dx >= dy) {
        int err = dx / 2;
        int y = y1;
        for (int x = x1; x <= x2; ++x) {
            put(x, y);
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        int x = x1;
        for (int y = y1;; y += sy) {
            put(x, y);
            err -= dx;
            if (err < 0) {
                ++x;
                err += dy;
            }
            if (y == y2) break;
        }
    }
}

// A line from its left end point to its right one (equal x: from the first
// point to the second), one pixel per step of the longer axis. A solid line
// wholly on the page is put with the draw mode chosen once; any other
// pixel by pixel through plot.
void traceLine(Display& d, const Pen& pen, PatternWalk& walk, int x1, int y1, int x2, int y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    noteRowsDrawn(d.state, top, bottom);
    const bool solid = walk.bytes == nullptr || walk.bytes->empty();
    if (solid && x1 >= 0 && x2 < kPageWidth && top >= 0 && bottom < kPageHeight) {
        uint8_t* page = d.state.screen.page.data();
        const auto fg = static_cast<uint8_t>(pen.fg);
        auto at = [page](int x, int y) -> uint8_t& {
            return page[static_cast<size_t>(y) * kPageWidth + x];
        };
        switch (pen.mode) {
            case kXor:
                stepInkLine(x1, y1, x2, y2, [&](int x, int y) {
                    at(x, y) = static_cast<uint8_t>((at(x, y) ^ fg) & 0x0F);
                });
                return;
            case kOpaque:
            case kTransparent:
                stepInkLine(x1, y1, x2, y2, [&](int x, int y) { at(x, y) = fg; });
                return;
            case kOr:
                stepInkLine(x1, y1, x2, y2, [&](int x, int y) {
                    at(x, y) = static_cast<uint8_t>((at(x, y) | fg) & 0x0F);
                });
                return;
            default:
                stepInkLine(x1, y1, x2, y2,
                            [&](int x, int y) { at(x, y) = static_cast<uint8_t>(at(x, y) & fg); });
                return;
        }
    }
    const bool zeroOpaque = pen.mode == kOpaque;
    stepInkLine(x1, y1, x2, y2, [&](int x, int y) { plot(d, pen, x, y, walk.next(), zeroOpaque); });
}

int roundedDiv1024(int64_t v) { return static_cast<int>((v + 512) >> 10); }

bool mouseThere(Display& d) { return d.host != nullptr && d.host->mousePresent(); }

}  // namespace

// ---------------------------------------------------------------------------
// Colour and text

void setInk(Display& d, int value) { d.ink.ink = value; }

void selectBitmapFont(Display& d, int height) {
    if (height != 8 && height != 14)
        stopWithError("selectBitmapFont",
                      "glyph height " + std::to_string(height) + " is neither 8 nor 14");
    d.ink.fontHeight = height;
}

int drawBitmapText(Display& d, std::string_view text, int x, int y, int mode, TextLayout layout) {
    const Pen pen = penFor(d, mode);
    const bool zeroOpaque = glyphZeroOpaque(pen);

    if (layout == TextLayout::Rightward) {
        const int height = d.ink.fontHeight == 8 ? 8 : 14;
        if (x >= kPageWidth || y >= kPageHeight) return height;
        const int fit = (kPageWidth - x) / 8;
        const int count = std::min(static_cast<int>(text.size()), fit);
        if (count > 0) noteRowsDrawn(d.state, y, y + height - 1);
        if (x >= 0 && y >= 0 && y + height <= kPageHeight) {
            // Wholly on the page: eight pixels of a glyph row at a time.
            for (int i = 0; i < count; ++i) {
                const auto code = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
                const uint8_t* rows =
                    height == 8 ? platform::kGlyphs8[code] : platform::kGlyphs14[code];
                uint8_t* out = d.state.screen.page.data() + static_cast<size_t>(y) * kPageWidth +
                               static_cast<size_t>(x + 8 * i);
                for (int r = 0; r < height; ++r, out += kPageWidth) putGlyphRow(out, rows[r], pen);
            }
            return height;
        }
        for (int i = 0; i < count; ++i) {
            const auto code = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
            const uint8_t* rows =
                height == 8 ? platform::kGlyphs8[code] : platform::kGlyphs14[code];
            const int cx = x + 8 * i;
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < 8; ++c)
                    plot(d, pen, cx + c, y + r, (rows[r] & (0x80 >> c)) != 0, zeroOpaque);
        }
        return height;
    }

    // Upward: the 8 x 8 shapes a quarter turn counter-clockwise (the glyph's
    // left edge at the bottom, its top row at the left), every pixel two wide,
    // and two high as well in the double-height layout. The first cell's top
    // row is y - 8 in both layouts; each next cell lies one cell height above.
    const int vertical = layout == TextLayout::UpwardDoubleWidthHeight ? 2 : 1;
    const int cellHeight = 8 * vertical;
    const int count = std::min(static_cast<int>(text.size()), std::max(0, y / cellHeight));
    if (count > 0) noteRowsDrawn(d.state, y - 8 - (count - 1) * cellHeight, y - 9 + cellHeight);
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        const uint8_t* rows = platform::kGlyphs8[code];
        const int top = y - 8 - i * cellHeight;
        for (int v = 0; v < 8; ++v)        // cell row, from the glyph's right edge
            for (int u = 0; u < 8; ++u) {  // cell column, from the glyph's top row
                const bool on = (rows[u] & (1 << v)) != 0;
                for (int dy = 0; dy < vertical; ++dy) {
                    const int py = top + v * vertical + dy;
                    plot(d, pen, x + 2 * u, py, on, zeroOpaque);
                    plot(d, pen, x + 2 * u + 1, py, on, zeroOpaque);
                }
            }
    }
    return 8;
}

// ---------------------------------------------------------------------------
// Shapes

void drawInkLine(Display& d, int x1, int y1, int x2, int y2, int mode) {
    const Pen pen = penFor(d, mode);
    PatternWalk walk{&d.ink.pattern};
    traceLine(d, pen, walk, x1, y1, x2, y2);
    d.ink.pattern.clear();
}

// The four sides, each with its corners: top, bottom, left, right. A dash
// pattern runs on from one side to the next without starting again.
void drawInkBox(Display& d, int x1, int y1, int x2, int y2, int mode) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const Pen pen = penFor(d, mode);
    PatternWalk walk{&d.ink.pattern};
    traceLine(d, pen, walk, left, top, right, top);
    traceLine(d, pen, walk, left, bottom, right, bottom);
    traceLine(d, pen, walk, left, top, left, bottom);
    traceLine(d, pen, walk, right, top, right, bottom);
    d.ink.pattern.clear();
}

namespace {

// The incremental ellipse: the steep part row by row from the widest row,
// then the flat part column by column towards the top and bottom. Both inner
// loops plot their first value before they test, so every row and column
// step puts at least one point. Gives each point to put(dx, dy), relative to
// the centre, in the order it is drawn (a pixel may come twice, which
// matters to XOR). The radius is positive.
template <class Put>
void traceInkCircle(int radius, int64_t num, int64_t den, Put&& put) {
    const int64_t a = (num * 1126) / (2 * den);
    const int64_t b = (2 * den * 931) / num;

    // Steep part.
    int64_t r = static_cast<int64_t>(radius) * 1024;
    int row = 0;
    int previousWidth = radius;
    int width = 0;
    for (;;) {
        width = roundedDiv1024(r);
        int c = width;
        do {
            if (row == 0) {
                put(c, 0);
                put(-c, 0);
            } else {
                put(c, -row);
                put(-c, -row);
                put(-c, row);
                put(c, row);
            }
            ++c;
        } while (c < previousWidth);
        previousWidth = width;
        ++row;
        // A width of 0 only comes from extreme proportions; the flat part
        // takes over there as it does when the rows grow steep.
        if (width <= 0) break;
        const int64_t step = (static_cast<int64_t>(row) * b) / width;
        if (step >= b) break;
        r -= step;
    }

    // Flat part.
    int64_t acc = static_cast<int64_t>(row) * 1024;
    int column = width - 1;
    int previousHeight = row;
    for (;;) {
        const int height = roundedDiv1024(acc);
        int c = height;
        int last = c;
        do {
            put(column, c);
            put(-column, -c);
            if (column > 1) {
                put(-column, c);
                put(column, -c);
            }
            last = c;
            --c;
        } while (c > previousHeight);
        previousHeight = height;
        if (column < 0) break;
        --column;
        if (last == 0) break;  // cannot happen for a positive radius; keeps the division safe
        acc += (static_cast<int64_t>(column) * a) / last;
    }
}

// The points of the small circles, worked out once for each radius and
// proportion: the status panel's digits alone are hundreds of dots a spin.
struct CirclePoints {
    int radius = 0;
    int64_t num = 0, den = 0;
    std::vector<std::pair<int16_t, int16_t>> points;
    std::vector<int32_t> offsets;  // of each point in the page, from the centre
    int top = 0, bottom = 0;       // the least and the greatest dy
    int left = 0, right = 0;       // and dx
};

const CirclePoints& smallCircle(int radius, int64_t num, int64_t den) {
    static std::vector<CirclePoints> known;
    for (const CirclePoints& circle : known)
        if (circle.radius == radius && circle.num == num && circle.den == den) return circle;
    CirclePoints circle{radius, num, den, {}, {}, 0, 0, 0, 0};
    traceInkCircle(radius, num, den, [&](int dx, int dy) {
        circle.points.emplace_back(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        circle.offsets.push_back(dy * kPageWidth + dx);
        circle.top = std::min(circle.top, dy);
        circle.bottom = std::max(circle.bottom, dy);
        circle.left = std::min(circle.left, dx);
        circle.right = std::max(circle.right, dx);
    });
    // A few radii and proportions are all the programs use; the list is
    // begun afresh should it ever grow long.
    if (known.size() >= 64) known.clear();
    known.push_back(std::move(circle));
    return known.back();
}

constexpr int kLargestKnownCircle = 32;

}  // namespace

void drawInkCircle(Display& d, int x, int y, int radius, int mode) {
    const Pen pen = penFor(d, mode);
    if (radius < 0) return;
    if (radius == 0) {  // a single point; the width steps below would divide by 0
        noteRowsDrawn(d.state, y, y);
        plot(d, pen, x, y, true, false);
        return;
    }
    const int64_t num = d.ink.aspectNum, den = d.ink.aspectDen;
    if (radius <= kLargestKnownCircle) {
        const CirclePoints& circle = smallCircle(radius, num, den);
        noteRowsDrawn(d.state, y + circle.top, y + circle.bottom);
        if (x + circle.left < 0 || x + circle.right >= kPageWidth || y + circle.top < 0 ||
            y + circle.bottom >= kPageHeight) {
            for (const auto& [dx, dy] : circle.points) plot(d, pen, x + dx, y + dy, true, false);
            return;
        }
        // All of it on the page: each point as plot would put it, in the
        // same order, without the tests plot makes for every one.
        uint8_t* at = d.state.screen.page.data() + static_cast<size_t>(y) * kPageWidth + x;
        const auto fg = static_cast<uint8_t>(pen.fg);
        switch (pen.mode) {
            case kXor:
                for (const int32_t o : circle.offsets)
                    at[o] = static_cast<uint8_t>((at[o] ^ fg) & 0x0F);
                break;
            case kOpaque:
            case kTransparent:
                for (const int32_t o : circle.offsets) at[o] = fg;
                break;
            case kOr:
                for (const int32_t o : circle.offsets)
                    at[o] = static_cast<uint8_t>((at[o] | fg) & 0x0F);
                break;
            default:
                for (const int32_t o : circle.offsets) at[o] = static_cast<uint8_t>(at[o] & fg);
                break;
        }
        return;
    }
    // The rows it reaches, noted once it is drawn.
    int top = y, bottom = y;
    traceInkCircle(radius, num, den, [&](int dx, int dy) {
        top = std::min(top, y + dy);
        bottom = std::max(bottom, y + dy);
        plot(d, pen, x + dx, y + dy, true, false);
    });
    noteRowsDrawn(d.state, top, bottom);
}

// Scan-line fill of the attribute-0 area around (x, y), 4-connected, so
// the fill never slips diagonally between two outline pixels.
void fillInkArea(Display& d, int x, int y, int /*ignored*/) {
    d.ink.pattern.clear();
    const FillRows rows =
        fillAreaOfValue(d.state.screen.page.data(), {0, 0, kPageWidth - 1, kPageHeight - 1}, x, y,
                        0, static_cast<uint8_t>(d.ink.ink & 0x0F));
    noteRowsDrawn(d.state, rows.from, rows.to);
}

void setInkPattern(Display& d, std::string_view pattern) {
    d.ink.pattern = std::string(pattern.substr(0, 16));
}

void setInkAspect(Display& d, int num, int den) {
    if (num <= 0 || den <= 0)
        stopWithError("setInkAspect", "proportion " + std::to_string(num) + "/" +
                                          std::to_string(den) + " is not positive");
    d.ink.aspectNum = num;
    d.ink.aspectDen = den;
}

// ---------------------------------------------------------------------------
// Mouse, through the driver of mousedriver.h. Without a mouse every pointer
// operation does nothing and reports no buttons.

int detectMouse(Display& d) {
    if (d.ink.mouseButtons > 0) return d.ink.mouseButtons;
    d.ink.mouseButtons = mouseThere(d) ? 3 : 0;
    return d.ink.mouseButtons;
}

void showPointer(Display& d) {
    if (mouseThere(d)) showMousePointer(d.ink.mouse, *d.host);
}

void hidePointer(Display& d) {
    if (mouseThere(d)) hideMousePointer(d.ink.mouse, *d.host);
}

void readPointer(Display& d, int& x, int& y, int& buttons) {
    if (!mouseThere(d)) {
        x = d.ink.pointerX;
        y = d.ink.pointerY;
        buttons = 0;
        return;
    }
    const MouseReading m = readMouseDriver(d.ink.mouse, *d.host);
    x = m.x;
    y = m.y;
    buttons = m.buttons;
}

void setPointerPosition(Display& d, int x, int y) {
    d.ink.pointerX = x;
    d.ink.pointerY = y;
    if (mouseThere(d)) moveMousePointer(d.ink.mouse, *d.host, x, y);
}

void setPointerLimits(Display& d, int xmin, int ymin, int xmax, int ymax) {
    if (mouseThere(d)) limitMousePointer(d.ink.mouse, xmin, ymin, xmax, ymax);
}

void waitButtonOrKey(Display& d, int& buttons, int& key) {
    platform::Host& host = hostOf(d, "waitButtonOrKey");
    const platform::AwaitScope awaiting(platform::Awaited::Pointer);
    for (;;) {
        if (host.keyAvailable()) {
            const int k = host.takeKey();
            if (k != platform::kNoKey) {
                buttons = 0;
                key = k;
                return;
            }
        }
        if (mouseThere(d)) {
            const int held = readMouseDriver(d.ink.mouse, host).buttons;
            if (held != 0) {
                buttons = held;
                key = 0;
                return;
            }
        }
        host.wait(INFINITY, platform::WaitKind::Prompt);
    }
}

void waitButtonsReleased(Display& d) {
    if (!mouseThere(d)) return;
    platform::Host& host = hostOf(d, "waitButtonsReleased");
    while (readMouseDriver(d.ink.mouse, host).buttons != 0)
        host.wait(INFINITY, platform::WaitKind::Prompt);
}

int waitYesNo(Display& d) {
    platform::Host& host = hostOf(d, "waitYesNo");
    const platform::AwaitScope awaiting(platform::Awaited::YesNo);
    for (;;) {
        if (host.keyAvailable()) {
            const int k = host.takeKey();
            if (k == 'Y' || k == 'y') return 89;
            if (k == 'N' || k == 'n') return 78;
            continue;  // any other key is taken and ignored
        }
        host.wait(INFINITY, platform::WaitKind::Prompt);
    }
}

}  // namespace vnt
