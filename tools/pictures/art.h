// Drawing helpers of the picture generator, built on the display library:
// a canvas (a Display without a host, in the graphics mode), pen strokes,
// measured text and colour work on finished shapes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace vnt::art {

struct Rect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x2 < x1
    bool empty() const { return x2 < x1 || y2 < y1; }
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

struct FPoint {
    double x = 0, y = 0;
};

// A fresh canvas: graphics mode, whole page black, no viewport or window.
void beginCanvas(Display& d);

// Puts the stroke font (the lines of ASCII.VEC) into the display, as
// checkFilePresent would. Returns false with a message when unreadable.
bool loadFont(Display& d, const std::string& path, std::string& error);

// Page pixels, straight on page 0; out-of-page points are ignored / read 0.
int pixel(const Display& d, int x, int y);
void plot(Display& d, int x, int y, int colour);

// The bounding box of the pixels inside `area` whose colour is not `background`.
Rect inkBounds(const Display& d, Rect area, int background = 0);

// A pen tip: the offsets it covers around the point it stands on.
using Nib = std::vector<std::pair<int, int>>;
Nib squareNib(int size);          // size x size, top-left at the point
Nib roundNib(int radius);         // a disc
Nib calligraphicNib(int length);  // a flat nib held at 45 degrees

// A line or polyline drawn with the nib (each offset is one drawLine).
void strokeLine(Display& d, FPoint a, FPoint b, const Nib& nib, int colour);
void strokePolyline(Display& d, const std::vector<FPoint>& points, const Nib& nib, int colour);

// Stroke-font text at page pixel (x, y) (the reference point of the first
// glyph), scale 4 = natural size; `bold` draws it again one pixel right.
void vectorText(Display& d, std::string_view text, int x, int y, int scale, int colour,
                bool bold = false);
// The ink box of that text drawn at (0, 0), relative to the reference point.
Rect vectorTextBounds(const Display& fontSource, std::string_view text, int scale, bool bold);
// Draws the text with its ink box centred on (cx, cy) (halves go left/up).
void vectorTextCentred(Display& d, std::string_view text, double cx, double cy, int scale,
                       int colour, bool bold = false);

// Bitmap text of the adapter's shapes (8 or 14 rows), each pixel magnified
// sx x sy, glyph pixels only; `centred` places the ink box centre at (x, y).
void bitmapText(Display& d, std::string_view text, int x, int y, int fontHeight, int sx, int sy,
                int colour);
Rect bitmapTextBounds(std::string_view text, int fontHeight, int sx, int sy);
void bitmapTextCentred(Display& d, std::string_view text, double cx, double cy, int fontHeight,
                       int sx, int sy, int colour);

// Every pixel of `area` in colour `from` becomes `to`.
void recolour(Display& d, Rect area, int from, int to);
// Pixels of `area` that are `background` and touch (8 ways) a pixel of
// colour `shape` become `outline`.
void outline(Display& d, Rect area, int shape, int outlineColour, int background = 0);
// Pixels of colour `from` inside `area` take colours by row: row band i
// (from the top of `band`) gets colours[i * colours.size() / band height].
void verticalGradient(Display& d, Rect area, int from, Rect band, const std::vector<int>& colours);
// Filled polygon (even-odd rule on pixel centres).
void fillPolygon(Display& d, const std::vector<FPoint>& points, int colour);

}  // namespace vnt::art
