// The drawing surface: modes, pages, viewport and window, primitives,
// palette and text cells on the graphics screen.
#pragma once

#include <string_view>

#include "display/display.h"

namespace vnt {

constexpr int kKeep = -32768;  // "unchanged" for setTextCursor
constexpr int kSolid = -1;     // line style: all ones

void setScreenMode(Display& d, ScreenMode mode, int drawingPage = 0, int shownPage = 0);
void setPages(Display& d, int drawingPage, int shownPage);
void copyPage(Display& d, int source, int destination);

enum class ClearKind { Default, ViewportOnly };
void clearScreen(Display& d, ClearKind kind = ClearKind::Default);

void setViewport(Display& d, int x1, int y1, int x2, int y2, int fill = -1, int border = -1);
void setWindow(Display& d, float wx1, float wy1, float wx2, float wy2);

// Coordinates are viewport-relative pixels, or logical ones while a window
// is set. Colour -1 is the drawing colour.
void drawLine(Display& d, double x1, double y1, double x2, double y2, int colour = -1,
              int style = kSolid);
void drawBox(Display& d, double x1, double y1, double x2, double y2, int colour = -1,
             int style = kSolid);
void fillBox(Display& d, double x1, double y1, double x2, double y2, int colour = -1);
void setPixel(Display& d, double x, double y, int colour);
int getPixel(Display& d, double x, double y);
float graphicsCursor(const Display& d, int axis);
void drawCircle(Display& d, float x, float y, float radius, int colour = -1);
void floodFill(Display& d, double x, double y, int fill, int border = -1);
void setPalette(Display& d, int attribute, int displayColour);

void setTextCursor(Display& d, int row = kKeep, int column = kKeep, int visible = kKeep);
int textColumn(const Display& d);
void setTextColour(Display& d, int foreground, int background);
void setTextWidth(Display& d, int columns);
void printText(Display& d, std::string_view text, bool lineEnd);

// The page point that a coordinate pair maps to (viewport origin and window).
struct PagePoint {
    int x, y;
};
PagePoint mapPoint(const Display& d, double x, double y);

// The same primitives in absolute page pixels, still clipped to the viewport
// (the turtle works in page pixels). drawPageLine is solid and leaves the
// graphics cursor alone.
void drawPageLine(Display& d, int px1, int py1, int px2, int py2, int colour);
void floodFillPage(Display& d, int px, int py, int fill, int border);

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double v);

}  // namespace vnt
