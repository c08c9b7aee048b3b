/*
 * Drives a game window on an X server from outside and reads back what it shows, through Xlib,
 * xdotool commands and the trace file. findGameWindow fills in a GameWindow once; pixel reads and
 * pointer moves then turn page coordinates into screen or window ones through its two boxes, so a
 * window that moves or changes size must be found again. A failed read gives no pixels, not an
 * error. Pointer and key calls do not report whether the game has reacted, so callers poll the
 * screen or the trace.
 */
#include "gamewindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace wintest {

namespace {

Display* xOf(void* p) { return static_cast<Display*>(p); }

// A window that goes away between the listing and the look at it is an
// answer ("not there"), not a reason for Xlib to end the test.
bool xFailed = false;
int noteXError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

// Where the host puts the page inside a window of that size: the 4:3
// shape, as large as fits, centred.
Box pageInside(const Box& window) {
    const int width = window.width(), height = window.height();
    int x = 0, y = 0, w = width, h = height;
    // Cross-multiplied in long, so no rounding decides the shape. A 640 x 350 window gives 307200
    // > 224000 and is too wide: the page becomes 467 wide and starts at x 86. An exact 800 x 600
    // takes the other branch and is filled.
    if (static_cast<long>(width) * 480 > static_cast<long>(height) * 640) {
        w = static_cast<int>(std::lround(height * 640.0 / 480.0));
        x = (width - w) / 2;
    } else {
        h = static_cast<int>(std::lround(width * 480.0 / 640.0));
        y = (height - h) / 2;
    }
    return Box{window.x0 + x, window.y0 + y, window.x0 + x + w - 1, window.y0 + y + h - 1};
}

// The X screen column and row that show the centre of page pixel (px, py).
int screenX(const GameWindow& w, int px) {
    return w.page.x0 + static_cast<int>((px + 0.5) * w.page.width() / 640);
}
int screenY(const GameWindow& w, int py) {
    // With a page 480 screen rows tall, page rows 0, 1 and 2 land on screen rows 0, 2 and 3, so
    // some screen rows are skipped.
    return w.page.y0 + static_cast<int>((py + 0.5) * w.page.height() / 350);
}

}  // namespace

uint32_t rgbOfAttribute(int attribute) {
    static constexpr uint32_t kColours[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kColours[attribute & 15];
}

int GameWindow::windowX(int px) const { return screenX(*this, px) - window.x0; }
int GameWindow::windowY(int py) const { return screenY(*this, py) - window.y0; }

bool findGameWindow(GameWindow& out) {
    const std::vector<unsigned long> windows = visibleGameWindows();
    if (windows.size() != 1) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XWindowAttributes a{};
    Window child;
    int x = 0, y = 0;
    xFailed = false;
    auto* previous = XSetErrorHandler(noteXError);
    bool ok = XGetWindowAttributes(d, windows[0], &a) != 0 &&
              XTranslateCoordinates(d, windows[0], DefaultRootWindow(d), 0, 0, &x, &y, &child) &&
              a.width > 0 && a.height > 0;
    // Waits for the server, so that an error from these requests reaches noteXError while it is
    // still installed. The handler serves the whole process, so the previous one goes back before
    // any return.
    XSync(d, False);
    XSetErrorHandler(previous);
    ok = ok && !xFailed;
    XCloseDisplay(d);
    if (!ok) return false;
    // out is filled only after success; a failed try leaves the caller's values alone.
    out.id = windows[0];
    out.window = Box{x, y, x + a.width - 1, y + a.height - 1};
    out.page = pageInside(out.window);
    return true;
}

ScreenReader::ScreenReader() : display_(XOpenDisplay(nullptr)) {}

ScreenReader::~ScreenReader() {
    if (display_) XCloseDisplay(xOf(display_));
}

std::vector<uint32_t> ScreenReader::read(const GameWindow& w, int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> out;
    if (!display_ || x2 < x1 || y2 < y1) return out;
    Display* d = xOf(display_);
    const int sx1 = screenX(w, x1), sy1 = screenY(w, y1);
    const int sx2 = screenX(w, x2), sy2 = screenY(w, y2);
    // The image must lie inside the root window, or the server refuses it.
    if (sx1 < 0 || sy1 < 0 || sx2 >= DisplayWidth(d, DefaultScreen(d)) ||
        sy2 >= DisplayHeight(d, DefaultScreen(d)))
        return out;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), sx1, sy1, static_cast<unsigned>(sx2 - sx1 + 1),
                  static_cast<unsigned>(sy2 - sy1 + 1), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<size_t>(x2 - x1 + 1) * (y2 - y1 + 1));
    // The image starts at (sx1, sy1), so screen positions are made relative to it, with the same
    // rounding that fixed its size; the last page pixel falls on its last column and row.
    for (int py = y1; py <= y2; ++py)
        for (int px = x1; px <= x2; ++px)
            out.push_back(static_cast<uint32_t>(
                XGetPixel(image, screenX(w, px) - sx1, screenY(w, py) - sy1) & 0xFFFFFF));
    XDestroyImage(image);
    return out;
}

bool looksLike(uint32_t rgb, int attribute) {
    const uint32_t want = rgbOfAttribute(attribute);
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        // 0x40 is less than the palette's step of 0x55, yet neighbouring ranges overlap: 0x80
        // passes for both 0x55 and 0xAA.
        if (std::abs(a - b) > 0x40) return false;
    }
    return true;
}

int ScreenReader::count(const GameWindow& w, int x1, int y1, int x2, int y2, int attribute) {
    const std::vector<uint32_t> pixels = read(w, x1, y1, x2, y2);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [&](uint32_t p) { return looksLike(p, attribute); }));
}

bool ScreenReader::allOf(const GameWindow& w, const std::vector<std::pair<int, int>>& points,
                         int attribute) {
    for (const auto& [x, y] : points) {
        const std::vector<uint32_t> pixel = read(w, x, y, x, y);
        // A point that cannot be read counts as a mismatch; an empty list of points passes.
        if (pixel.size() != 1 || !looksLike(pixel[0], attribute)) return false;
    }
    return true;
}

bool ScreenReader::arrowAt(const GameWindow& w, int px, int py) {
    // The area is 11 pixels tall, so up to three may miss.
    return count(w, px + 1, py + 2, px + 1, py + 12, 15) >= 8;
}

std::vector<std::string> traceLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A line still being written counts once it is whole.
    if (!lines.empty()) {
        // getline also returns an unfinished last line, so the file's last byte has to tell: a
        // file with the line "bet 12 1" and then a bare "bal" yields just "bet 12 1".
        std::ifstream again(path, std::ios::binary | std::ios::ate);
        const auto size = again.tellg();
        if (size > 0) {
            again.seekg(size - std::streamoff{1});
            if (again.get() != '\n') lines.pop_back();
        }
    }
    return lines;
}

bool hasTraceLine(const std::string& path, const std::string& line) {
    const std::vector<std::string> lines = traceLines(path);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> traceLinesOf(const std::vector<std::string>& lines,
                                      const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(word + " ", 0) == 0) out.push_back(l);
    return out;
}

void movePointerTo(const GameWindow& w, int px, int py) {
    command("xdotool mousemove --window " + std::to_string(w.id) + " " +
            std::to_string(w.windowX(px)) + " " + std::to_string(w.windowY(py)));
}

void pressLeft() { command("xdotool mousedown 1"); }
void releaseLeft() { command("xdotool mouseup 1"); }

void focusWindow(const GameWindow& w) {
    command("xdotool windowfocus " + std::to_string(w.id) + " 2>/dev/null");
}

// The key goes to the window that has the focus, so focusWindow comes first.
void typeKey(const std::string& keysym) { command("xdotool key " + keysym); }

}  // namespace wintest
