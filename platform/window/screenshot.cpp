// The window host's screenshot key: PrintScreen, or Ctrl+F12 where the
// desktop takes PrintScreen for itself (the game reads neither; F12 alone
// is the game's key 0 + 134) saves the page as the game drew it and the picture as the
// window shows it (platform/screenshots.h says where and how), and says
// where on standard error.
#include <cstdio>

#include "platform/screenshots.h"
#include "platform/window/host.h"
#include "platform/window/sdl_library.h"

namespace vnt::platform::window {

bool WindowHost::takesScreenshot(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_PRINTSCREEN ||
           (key.scancode == SDL_SCANCODE_F12 && (key.mod & KMOD_CTRL) != 0);
}

void WindowHost::takeScreenshot() {
    std::vector<uint32_t> page;
    renderScreen(screenToShow(), page);
    // The page at the size and shape it has in the window (its 4:3 shape,
    // or square pixels), sharply scaled as on the screen; the host's marks
    // (the pointer, the text cursor) are not part of it.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Rect place = pageRect(w, h, squarePixels_);
    if (place.w <= 0 || place.h <= 0) place = SDL_Rect{0, 0, kPageWidth, unitHeight(squarePixels_)};
    const AxisScale xs = axisScale(kPageWidth, place.w);
    const AxisScale ys = axisScale(kPageHeight, place.h);
    std::vector<uint32_t> shown(static_cast<size_t>(place.w) * place.h);
    std::vector<uint32_t> rowA, rowB;
    scalePage(page, xs, ys, 0, 0, place.w, place.h, shown.data(), place.w, rowA, rowB);

    const SavedScreenshot saved = saveScreenshot(screenshotFolder(), page, shown, place.w, place.h);
    if (!saved.error.empty()) {
        std::fprintf(stderr, "%s: no screenshot: %s\n", program_.c_str(), saved.error.c_str());
        return;
    }
    std::fprintf(stderr, "%s: screenshot saved: %s and %s\n", program_.c_str(),
                 saved.pagePath.c_str(), saved.shownPath.c_str());
    tellScreenshotTaken(saved.name);
}

}  // namespace vnt::platform::window
