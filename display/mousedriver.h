// The mouse driver: the rules that turn the host's raw pointer into the
// pointer the game reads. The host only reports where its pointer is and
// which buttons are down (with presses latched until read), and shows,
// hides and warps its pointer; everything a mouse driver decides lives
// here, once:
//
// - show and hide are counted: the pointer starts hidden with the counter
//   at -1, show adds one (never above 0), hide takes one away, and the
//   pointer is visible at 0. The host is told only when that changes.
// - the pointer is kept inside limits (the whole page at the start); the
//   corners of new limits may come in any order and are brought onto the
//   page, and the position is clamped to them at once.
// - the motion counters add up how far the host's pointer travelled since
//   the last reading, limits or not; a warp is no motion.
// - a press counts only where and while the program reads the pointer: a
//   warp, or the pointer coming into sight, starts a new reading, and the
//   presses the host latched before it (during a banner, a spin, the
//   keyboard's turn, or where the pointer no longer is) are dropped then
//   (Host::forgetPresses). A button still held is still held.
//
// The ink library's mouse services (display/inklib.h) rest on these; a
// program that uses the host alone may use them too.
#pragma once

#include "platform/host.h"

namespace vnt {

struct MouseDriver {
    int counter = -1;  // shown at 0
    int xmin = 0, ymin = 0, xmax = platform::kPageWidth - 1, ymax = platform::kPageHeight - 1;
    int x = platform::kPageWidth / 2, y = platform::kPageHeight / 2;          // inside the limits
    int hostX = platform::kPageWidth / 2, hostY = platform::kPageHeight / 2;  // the host's pointer
    int motionX = 0, motionY = 0;  // since the last reading
};

// One reading of the driver: the position inside the limits, the buttons
// (bit 0 left, 1 right, 2 middle; a press since the last reading, or since
// a warp or a showing when one came after it, counts as held), and the
// motion since the last reading.
struct MouseReading {
    int x = 0, y = 0;
    int buttons = 0;
    int motionX = 0, motionY = 0;
};

void showMousePointer(MouseDriver& driver, platform::Host& host);
void hideMousePointer(MouseDriver& driver, platform::Host& host);
bool mousePointerShown(const MouseDriver& driver);

// Reads the host's pointer (which counts as reading its buttons).
MouseReading readMouseDriver(MouseDriver& driver, platform::Host& host);

// Moves the pointer to (x, y), kept inside the limits, and the host's
// pointer with it.
void moveMousePointer(MouseDriver& driver, platform::Host& host, int x, int y);

// Confines the pointer to the rectangle with corners (x1, y1) and (x2, y2).
void limitMousePointer(MouseDriver& driver, int x1, int y1, int x2, int y2);

}  // namespace vnt
