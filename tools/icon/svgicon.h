// The game's icon drawing (assets/desktop/vantorel.svg) read and painted at
// any size, so that the PNG icons and the window icon come from the same
// drawing as the scalable icon.
//
// Only what the drawing uses is read: an <svg> with a square viewBox, and
// <rect> (width, height, rx), <circle> (cx, cy, r) and <path> (M, L, A with
// equal radii, Z, absolute) with fill, stroke, stroke-width and
// stroke-linecap (butt or round), colours as #RRGGBB or none. Anything else
// is refused with a message, so a changed drawing is never painted wrong
// without notice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::icon {

struct Point {
    double x = 0, y = 0;
};

struct Shape {
    // The outline as closed or open polylines (arcs already flattened); a
    // circle is kept exact.
    std::vector<std::vector<Point>> lines;
    std::vector<bool> closed;
    bool isCircle = false;
    Point centre;
    double radius = 0;
    bool filled = false, stroked = false;
    uint32_t fill = 0, stroke = 0;  // 0xRRGGBB
    double strokeWidth = 1;
    bool roundCaps = false;
};

struct Drawing {
    double side = 0;  // the viewBox is 0 0 side side
    std::vector<Shape> shapes;
};

// Reads the drawing from the text of an SVG file. False with `error` set
// (what is wrong, and where) when the text is not the kind described above.
bool parseDrawing(const std::string& text, Drawing& drawing, std::string& error);

// Paints the drawing on a transparent square of `size` x `size` pixels:
// RGBA, 4 bytes a pixel, rows from the top, not premultiplied.
std::vector<uint8_t> paint(const Drawing& drawing, int size);

}  // namespace vnt::icon
