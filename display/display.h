// The display library's one record per program: the drawing surface, the
// ink library, the vector font, the random generator and the host they run on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "display/mousedriver.h"
#include "platform/files.h"
#include "platform/host.h"

namespace vnt {

using platform::kPageHeight;
using platform::kPagePixels;
using platform::kPageWidth;

enum class ScreenMode { Text, Graphics };

// Turtle state (the pen of the command language); reset by setScreenMode,
// setViewport and clearScreen. The pen position is the graphics cursor.
struct TurtleState {
    int scale = 0;          // 0: moves are not scaled
    bool penUp = false;     // B prefix, next move only
    bool noUpdate = false;  // N prefix, next move only
    int angle = 0;
    bool rotationSet = false;
    float cosA = 1.0f, minusSinTimesAspect = 0.0f, sinOverAspect = 0.0f;
};

// A bit for each row of a page, row y in bit y % 64 of word y / 64.
using PageRowBits = std::array<uint64_t, (kPageHeight + 63) / 64>;

constexpr PageRowBits allRowsDiffer() {
    PageRowBits rows{};
    for (int y = 0; y < kPageHeight; ++y) rows[size_t(y / 64)] |= uint64_t(1) << (y % 64);
    return rows;
}

struct DisplayState;
// Notes that rows y1..y2 of a page (either one) are drawn on: the pages may
// differ there. Rows beyond the page are left out.
void noteRowsDrawn(DisplayState& s, int y1, int y2);

struct DisplayState {
    ScreenMode mode = ScreenMode::Text;
    bool modeSelected = false;  // false until the first setScreenMode
    int drawingPage = 0, shownPage = 0;

    // Page 0 (drawn on and shown), the palette and the text cells live in
    // the screen image that the host presents; page 1 is the backup copy.
    platform::ScreenImage screen;
    std::array<uint8_t, kPagePixels> page1{};
    // The rows in which the two pages may differ (1) and those that hold the
    // same pixels on both (0), so that copyPage moves only the first. Whatever
    // draws on a page marks its rows (noteRowsDrawn); at first all may differ.
    PageRowBits rowsDiffer = allRowsDiffer();

    // Viewport, inclusive, in page pixels; its top-left is the origin.
    int vx1 = 0, vy1 = 0, vx2 = kPageWidth - 1, vy2 = kPageHeight - 1;
    bool viewportSet = false;  // setViewport called since the last setScreenMode

    // Window: logical range mapped onto the viewport.
    bool windowSet = false;
    float wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    double xScale = 1.0, yScale = 1.0;

    // Graphics cursor: absolute page pixel plus an 8-bit fraction per axis.
    int cursorX = 320, cursorY = 175;
    int fracX = 128, fracY = 128;

    int drawingColour = 15;

    // Text cursor (rows 1..25, columns 1..80) and colours.
    int textRow = 1, textColumn = 1;
    bool textCursorVisible = false;
    int textForeground = 7, textBackground = 0;

    TurtleState turtle;
};

inline void noteRowsDrawn(DisplayState& s, int y1, int y2) {
    if (y1 < 0) y1 = 0;
    if (y2 > kPageHeight - 1) y2 = kPageHeight - 1;
    if (y1 > y2) return;
    for (int word = y1 / 64; word <= y2 / 64; ++word) {
        const int from = std::max(y1 - word * 64, 0), to = std::min(y2 - word * 64, 63);
        const uint64_t upTo = to == 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1;
        s.rowsDiffer[static_cast<size_t>(word)] |= upTo & ~((uint64_t(1) << from) - 1);
    }
}

// Settings of the list menu (runListMenu), kept by the library.
struct ListMenuOptions {
    int itemInk = 0x0F;
    int frameInk = 0x0F;
    int highlightInk = 0x70;
    int hotkeyInk = 0x70;
    int closeKey = -1;          // option 4: an additional key that closes the menu
    bool hotkeyCloses = false;  // option 5
    bool digitHotkeys = false;  // option 8
};

// State of the bitmap text, ink shape and mouse library.
struct InkState {
    int ink = 7;          // foreground bits 0..3, background bits 4..7
    int fontHeight = 14;  // 8 or 14
    std::string pattern;  // one-shot dash pattern; empty = solid
    int aspectNum = 1, aspectDen = 1;
    int mouseButtons = -1;           // cached detectMouse answer; -1 not yet known
    int pointerX = 0, pointerY = 0;  // the last position given to setPointerPosition
    MouseDriver mouse;               // the driver's counter, limits and motion counters
    bool ctrlBreak = false;
    ListMenuOptions menu;
};

// The vector font: one turtle command string per character code 0..256.
struct VectorFont {
    std::array<std::string, 257> glyphs;
    // The file's bytes the glyphs were last read from: the same bytes read
    // again give the same glyphs.
    std::string readFrom;
    // The file they were read from and its stamp then: while it is the same
    // file with the same stamp, and that stamp is settled (older than the
    // file system's clock step), its bytes are known without reading them.
    std::string readFromPath;
    platform::FileStamp readFromStamp;
    bool stampSettled = false;
};

// The message checkFilePresent shows for a missing font file: its first
// line is before + the file's name + after, its second the prompt. A program
// that speaks otherwise gives its own wording.
struct MissingFileWording {
    std::string before = "The file";
    std::string after = "is missing from the directory!";
    std::string prompt = "Press any key . . .";
};

struct Display {
    platform::Host* host = nullptr;  // null only in pure drawing tests
    DisplayState state;
    InkState ink;
    VectorFont font;
    uint32_t seed = 0x050000;  // the random generator's 24-bit state
    MissingFileWording missingFileWording;
    // The picture file last loaded into each picture buffer (by its first
    // word), so that a fault found when it is drawn names the file.
    std::map<const uint16_t*, std::string> pictureFiles;
};

// Connects the display to its host and shows the screen through it.
void attachHost(Display& display, platform::Host& host);

// Stops the program with an error report naming the operation and the
// values that were wrong (throws platform::ProgramError).
[[noreturn]] void stopWithError(const std::string& operation, const std::string& detail);

// The display's host, for `operation`; without one (a pure drawing test)
// the operation stops with a report.
platform::Host& hostOf(Display& d, const char* operation);

}  // namespace vnt
