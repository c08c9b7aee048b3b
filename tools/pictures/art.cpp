/*
 * Draws shapes and text on a display page held in memory, and measures or recolours what has been
 * drawn. beginCanvas must come first, and stroke text also needs a font, put into the display
 * after that call. Centred text is first measured as an ink box at a known origin and then drawn
 * shifted, so both steps must use the same scale and weight. The recolouring helpers read finished
 * pixels through pixel and write through plot, which clip to the page, and so depend on the
 * colours that earlier drawing left.
 */
#include "tools/pictures/art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "display/surface.h"
#include "display/vectorfont.h"
#include "platform/glyphs.h"

namespace vnt::art {

void beginCanvas(Display& d) {
    d.host = nullptr;
    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    // The same mode selected again changes nothing, so the page is cleared here.
    setViewport(d, 0, 0, kPageWidth - 1, kPageHeight - 1, 0, -1);
}

bool loadFont(Display& d, const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font file " + path;
        return false;
    }
    std::string line;
    size_t index = 0;
    // Clearing first leaves the glyphs past the end of a short file empty. A file that cannot be
    // opened leaves the old font in place.
    for (std::string& glyph : d.font.glyphs) glyph.clear();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (index >= d.font.glyphs.size()) {
            error = "the font file " + path + " has more than " +
                    std::to_string(d.font.glyphs.size()) + " lines";
            return false;
        }
        // The line's position is the glyph's index, so a blank line still takes a slot.
        d.font.glyphs[index++] = line;
    }
    return true;
}

int pixel(const Display& d, int x, int y) {
    if (x < 0 || y < 0 || x >= kPageWidth || y >= kPageHeight) return 0;
    return d.state.screen.page[static_cast<size_t>(y) * kPageWidth + x];
}

void plot(Display& d, int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= kPageWidth || y >= kPageHeight) return;
    setPixel(d, x, y, colour);
}

Rect inkBounds(const Display& d, Rect area, int background) {
    // The box starts inside out, so the first ink pixel sets all four edges. If x2 is still -1
    // afterwards there was no ink, and an empty Rect is returned.
    Rect r{kPageWidth, kPageHeight, -1, -1};
    for (int y = std::max(area.y1, 0); y <= std::min(area.y2, kPageHeight - 1); ++y)
        for (int x = std::max(area.x1, 0); x <= std::min(area.x2, kPageWidth - 1); ++x)
            if (pixel(d, x, y) != background) {
                r.x1 = std::min(r.x1, x);
                r.y1 = std::min(r.y1, y);
                r.x2 = std::max(r.x2, x);
                r.y2 = std::max(r.y2, y);
            }
    if (r.x2 < 0) return Rect{};
    return r;
}

Nib squareNib(int size) {
    Nib nib;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) nib.emplace_back(x, y);
    return nib;
}

// The limit r * r + r is close to (r + 0.5) squared: radius 1 gives the full 3 x 3 block, radius 2
// gives 5 x 5 without its four corners.
Nib roundNib(int radius) {
    Nib nib;
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius) nib.emplace_back(x, y);
    return nib;
}

// Length 3 gives (0,0), (1,0), (1,-1), (2,-1), (2,-2): the nib reaches length - 1 pixels right and
// up of the point, never left or down.
Nib calligraphicNib(int length) {
    Nib nib;
    for (int i = 0; i < length; ++i) {
        nib.emplace_back(i, -i);
        if (i + 1 < length) nib.emplace_back(i + 1, -i);  // no gaps between the steps
    }
    return nib;
}

void strokeLine(Display& d, FPoint a, FPoint b, const Nib& nib, int colour) {
    for (const auto& [ox, oy] : nib) drawLine(d, a.x + ox, a.y + oy, b.x + ox, b.y + oy, colour);
}

void strokePolyline(Display& d, const std::vector<FPoint>& points, const Nib& nib, int colour) {
    if (points.size() == 1) strokeLine(d, points[0], points[0], nib, colour);
    for (size_t i = 1; i < points.size(); ++i) strokeLine(d, points[i - 1], points[i], nib, colour);
}

void vectorText(Display& d, std::string_view text, int x, int y, int scale, int colour, bool bold) {
    drawCaption(d, text, x, y, scale, colour, 0);
    if (bold) drawCaption(d, text, x + 1, y, scale, colour, 0);
}

Rect vectorTextBounds(const Display& fontSource, std::string_view text, int scale, bool bold) {
    auto scratch = std::make_unique<Display>();
    beginCanvas(*scratch);
    scratch->font = fontSource.font;
    // The origin stands off the page edges so that ink left of or above the reference point is
    // measured too, not clipped.
    const int ox = 16, oy = 40;
    vectorText(*scratch, text, ox, oy, scale, 15, bold);
    Rect r = inkBounds(*scratch, Rect{0, 0, kPageWidth - 1, kPageHeight - 1});
    if (r.empty()) return r;
    return Rect{r.x1 - ox, r.y1 - oy, r.x2 - ox, r.y2 - oy};
}

namespace {

// The position that puts an extent [lo, hi] (relative) centred on c.
int centredStart(double c, int lo, int hi) {
    // Floor sends halves left or up: c = 457 with an extent 0..9 gives 452.5, so 452, and the ink
    // covers 452..461.
    return static_cast<int>(std::floor(c - (lo + hi) / 2.0));
}

}  // namespace

void vectorTextCentred(Display& d, std::string_view text, double cx, double cy, int scale,
                       int colour, bool bold) {
    const Rect r = vectorTextBounds(d, text, scale, bold);
    if (r.empty()) return;
    vectorText(d, text, centredStart(cx, r.x1, r.x2), centredStart(cy, r.y1, r.y2), scale, colour,
               bold);
}

void bitmapText(Display& d, std::string_view text, int x, int y, int fontHeight, int sx, int sy,
                int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        // Any height other than 8 picks the 14-row table, so fontHeight must be 8 or 14.
        const uint8_t* rows =
            fontHeight == 8 ? platform::kGlyphs8[code] : platform::kGlyphs14[code];
        for (int r = 0; r < fontHeight; ++r)
            for (int c = 0; c < 8; ++c)
                if (rows[r] & (0x80 >> c)) {
                    const int px = x + (static_cast<int>(i) * 8 + c) * sx;
                    const int py = y + r * sy;
                    fillBox(d, px, py, px + sx - 1, py + sy - 1, colour);
                }
    }
}

// Walks the same bits as bitmapText with the text at (0, 0), so a change to spacing or
// magnification must be made in both.
Rect bitmapTextBounds(std::string_view text, int fontHeight, int sx, int sy) {
    Rect r{1 << 20, 1 << 20, -1, -1};
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        const uint8_t* rows =
            fontHeight == 8 ? platform::kGlyphs8[code] : platform::kGlyphs14[code];
        for (int row = 0; row < fontHeight; ++row)
            for (int c = 0; c < 8; ++c)
                if (rows[row] & (0x80 >> c)) {
                    const int px = (static_cast<int>(i) * 8 + c) * sx;
                    r.x1 = std::min(r.x1, px);
                    r.x2 = std::max(r.x2, px + sx - 1);
                    r.y1 = std::min(r.y1, row * sy);
                    r.y2 = std::max(r.y2, row * sy + sy - 1);
                }
    }
    if (r.x2 < 0) return Rect{};
    return r;
}

void bitmapTextCentred(Display& d, std::string_view text, double cx, double cy, int fontHeight,
                       int sx, int sy, int colour) {
    const Rect r = bitmapTextBounds(text, fontHeight, sx, sy);
    if (r.empty()) return;
    bitmapText(d, text, centredStart(cx, r.x1, r.x2), centredStart(cy, r.y1, r.y2), fontHeight, sx,
               sy, colour);
}

void recolour(Display& d, Rect area, int from, int to) {
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
            if (pixel(d, x, y) == from) plot(d, x, y, to);
}

void outline(Display& d, Rect area, int shape, int outlineColour, int background) {
    // Marks are gathered before any is drawn, so the rim stays one pixel thick even if
    // outlineColour equals shape; drawn at once, each mark would count as shape for the next
    // pixel.
    std::vector<std::pair<int, int>> marks;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            if (pixel(d, x, y) != background) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = pixel(d, x + dx, y + dy) == shape;
            if (touches) marks.emplace_back(x, y);
        }
    for (const auto& [x, y] : marks) plot(d, x, y, outlineColour);
}

void verticalGradient(Display& d, Rect area, int from, Rect band, const std::vector<int>& colours) {
    const int n = static_cast<int>(colours.size());
    for (int y = area.y1; y <= area.y2; ++y) {
        // With 8 colours on a band of 24 rows, the fourth row gives 3 * 8 / 24 = 1. Rows above the
        // band take the first colour, rows below it the last; colours must not be empty.
        const int i = std::clamp((y - band.y1) * n / std::max(1, band.height()), 0, n - 1);
        for (int x = area.x1; x <= area.x2; ++x)
            if (pixel(d, x, y) == from) plot(d, x, y, colours[static_cast<size_t>(i)]);
    }
}

void fillPolygon(Display& d, const std::vector<FPoint>& points, int colour) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const FPoint& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = static_cast<int>(std::ceil(top)); y <= static_cast<int>(std::floor(bottom)); ++y) {
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const FPoint& p = points[i];
            const FPoint& q = points[(i + 1) % points.size()];
            // An edge owns its upper end but not its lower, so crossings come in pairs at corners
            // too, and level edges are skipped, which avoids a division by zero. The diamond
            // (366,326), (369,330), (366,334), (363,330) is crossed on row 328 at 367.5 and 364.5,
            // which fills 365..367.
            if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y))
                xs.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The tolerance keeps a pixel that the edge meets exactly when rounding puts the
            // crossing at, say, 5.0000000001.
            const int x1 = static_cast<int>(std::ceil(xs[i] - 1e-9));
            const int x2 = static_cast<int>(std::floor(xs[i + 1] + 1e-9));
            for (int x = x1; x <= x2; ++x) plot(d, x, y, colour);
        }
    }
}

}  // namespace vnt::art
