// The screenshot key's files: where they go, their numbered names, and
// the note a recording takes of them.
//
// A screenshot is two PNG files side by side: the 640 x 350 page as the
// game drew it (as a headless shot has it) and the picture as the window
// shows it, at its shape. They go to $XDG_PICTURES_DIR/Vantorel/ (the
// pictures folder of the desktop's user folders, else ~/Pictures), or,
// without a pictures folder, to $XDG_DATA_HOME/vantorel/screenshots/. Each
// one takes the next free number, vantorel-0001.png and
// vantorel-0001-shown.png, ...: nothing in the folder is replaced, and no
// link there is followed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vnt::platform {

// The folder the screenshots go to (not made yet); "" when no folder can be
// told (no HOME).
std::string screenshotFolder();

struct SavedScreenshot {
    std::string name;       // "vantorel-0001": the page is NAME.png
    std::string pagePath;   // the 640 x 350 page
    std::string shownPath;  // the picture as shown
    std::string error;      // not empty: nothing was saved, and why
};

// Saves the page (640 x 350 pixels, 0xRRGGBB) and the picture as shown
// (width x height) under the next free number in `folder`, which is made
// when missing; a folder that is a link is refused.
SavedScreenshot saveScreenshot(const std::string& folder, const std::vector<uint32_t>& page,
                               const std::vector<uint32_t>& shown, int width, int height);

// Who hears of each screenshot saved (the recorder, which writes a `shot`
// line so that a replay takes the same shot); one at a time. Returns the
// one it replaces, for a child program in the same process to put back.
using ScreenshotListener = std::function<void(const std::string& name)>;
ScreenshotListener setScreenshotListener(ScreenshotListener listener);
void tellScreenshotTaken(const std::string& name);

}  // namespace vnt::platform
