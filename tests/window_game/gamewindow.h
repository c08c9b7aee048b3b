// The game program in its window on a virtual X server, as a player meets
// it: where the page lies on the X screen, its pixels read back from the
// screen, clicks at page points and the trace file it writes.
//
// Used by the window play test and by the latency and idle measurements.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../window/xsession.h"

namespace wintest {

// 0xRRGGBB of an attribute of the default palette.
uint32_t rgbOfAttribute(int attribute);
// Whether a pixel of the X screen shows that attribute. The window's sharp
// scaling blends the edge rows of each page pixel with its neighbours (a
// page row is 480/350 screen rows tall), so each channel may be off by a
// quarter of its range; the palette's channel steps are a third.
bool looksLike(uint32_t rgb, int attribute);

// The game's window and where its 640 x 350 page lies on the X screen
// (the window host letter-boxes the page at 4:3 inside the window).
struct GameWindow {
    unsigned long id = 0;
    Box window;  // on the X screen
    Box page;    // on the X screen
    // The window pixel that shows the centre of page pixel (px, py).
    int windowX(int px) const;
    int windowY(int py) const;
};

// Finds the only visible game window; false when there is none or more
// than one.
bool findGameWindow(GameWindow& out);

// Page pixels read back from the X screen. One connection, kept open, and
// one XGetImage of just the area asked for, so that a read is quick.
class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    bool connected() const { return display_ != nullptr; }

    // Page pixels (x1, y1)-(x2, y2) as 0xRRGGBB, row by row, each taken at
    // the centre of the page pixel; empty when the screen cannot be read.
    std::vector<uint32_t> read(const GameWindow& w, int x1, int y1, int x2, int y2);
    // How many page pixels of that area show the attribute (looksLike).
    int count(const GameWindow& w, int x1, int y1, int x2, int y2, int attribute);
    // Whether every one of the page points shows the attribute.
    bool allOf(const GameWindow& w, const std::vector<std::pair<int, int>>& points, int attribute);

    // Whether the game's pointer, the arrow the host draws over the page,
    // has its hot spot at page pixel (px, py): the white column of the
    // arrow, one pixel to the right of its tip and 2 to 12 pixels below.
    // The arrow is scaled on its own, so its rows may sit up to a screen
    // row off the page's; most of that column is enough.
    bool arrowAt(const GameWindow& w, int px, int py);

private:
    void* display_ = nullptr;
};

// Waits until `done` holds, trying it every `stepMs`; false when
// `seconds` pass first (a guard against a hang, not a measure of speed).
template <typename Done>
bool waitUntil(Done done, double seconds, int stepMs = 50) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            seconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

// The lines of a trace file, as far as it has been written.
std::vector<std::string> traceLines(const std::string& path);
bool hasTraceLine(const std::string& path, const std::string& line);
// The trace lines that start with `word` and a blank.
std::vector<std::string> traceLinesOf(const std::vector<std::string>& lines,
                                      const std::string& word);

// The pointer: to the window pixel that shows page pixel (px, py), and the
// left button down or up there (xdotool, through the X test extension).
void movePointerTo(const GameWindow& w, int px, int py);
void pressLeft();
void releaseLeft();
// Gives the window the keyboard and types keysyms into it (xdotool).
void focusWindow(const GameWindow& w);
void typeKey(const std::string& keysym);

}  // namespace wintest
