// The web page's screenshot key: PrintScreen or Ctrl+F12 offers the page as
// the game drew it (640 x 350) and the picture at its 4:3 shape (640 x 480)
// as two PNG downloads, vantorel-0001.png and vantorel-0001-shown.png,
// numbered from 1 in each page; window.vantorel.screenshots holds them for
// tests, and a recording takes the shot under the same name.
#pragma once

#include <emscripten/html5.h>

#include "platform/host.h"

namespace vnt::platform::web {

bool isScreenshotKey(const EmscriptenKeyboardEvent& event);

// The screen the key takes: the one the running program shows. A host sets
// it when the display attaches its screen, and puts back the one before
// when it goes (a child's screen ends with the child).
const ScreenImage* setScreenshotScreen(const ScreenImage* screen);

void takeScreenshot();

}  // namespace vnt::platform::web
