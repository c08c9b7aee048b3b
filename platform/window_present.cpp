// Presenting the page in the window: what changed since the last frame,
// the host's marks over the page, and handing the frame to the presenter
// (window_surface.cpp or window_texture.cpp).
//
// A present repaints only what changed since the last one: the rectangle
// of page pixels that differ (a blinking "_" is one cell), widened to every
// window pixel that the filtering lets those pixels reach, and the places
// the marks left and went to. A new palette, another mode, a resized or
// uncovered window repaint it all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/palette.h"
#include "platform/window_host_parts.h"

namespace vnt::platform::window {

namespace {

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
}

}  // namespace

PageArea changedArea(const ScreenImage& before, const ScreenImage& after) {
    // The differing part of a grid of `columns` x `rows` elements, each
    // cellW x cellH pixels.
    auto differing = [](const auto& a, const auto& b, int columns, int rows, int cellW, int cellH) {
        auto row = [&](int y) { return &a[static_cast<size_t>(y) * columns]; };
        auto rowAfter = [&](int y) { return &b[static_cast<size_t>(y) * columns]; };
        const size_t bytes = sizeof(a[0]) * static_cast<size_t>(columns);
        int top = 0, bottom = rows - 1;
        while (top < rows && std::memcmp(row(top), rowAfter(top), bytes) == 0) ++top;
        if (top == rows) return PageArea{};
        while (std::memcmp(row(bottom), rowAfter(bottom), bytes) == 0) --bottom;
        int left = columns, right = -1;
        for (int y = top; y <= bottom; ++y) {
            const auto* p = row(y);
            const auto* q = rowAfter(y);
            int x = 0;
            while (x < left && p[x] == q[x]) ++x;
            left = std::min(left, x);
            int z = columns - 1;
            while (z > right && p[z] == q[z]) --z;
            right = std::max(right, z);
        }
        return PageArea{left * cellW, top * cellH, (right - left + 1) * cellW,
                        (bottom - top + 1) * cellH};
    };
    if (after.textMode)
        return differing(before.text, after.text, kTextColumns, kTextRows, kCellWidth, kCellHeight);
    return differing(before.page, after.page, kPageWidth, kPageHeight, 1, 1);
}

void WindowHost::attachScreen(const ScreenImage* screen) {
    attached_ = screen;
    if (screen) attachedAtStart_ = *screen;
    dirty_ = true;
    present(false);
}

bool WindowHost::inheritedScreen(ScreenImage& screen) {
    if (showingHanded_) screen = handed_;
    return showingHanded_;
}

// The attached screen, or the one we were handed as long as the program
// has drawn nothing yet.
const ScreenImage& WindowHost::screenToShow() const {
    if (showingHanded_ || !attached_) return showingHanded_ ? handed_ : shown_;
    return *attached_;
}

Marks WindowHost::marksNow() {
    Marks o;
    o.pointer = mousePresent_ && pointerShown_;
    if (o.pointer) {
        o.x = std::clamp(pointerX_, 0, kPageWidth - 1);
        o.y = std::clamp(pointerY_, 0, kPageHeight - 1);
    }
    const ScreenImage& screen = screenToShow();
    if (screen.textMode && screen.cursorVisible && screen.cursorRow >= 1 &&
        screen.cursorRow <= kTextRows && screen.cursorColumn >= 1 &&
        screen.cursorColumn <= kTextColumns) {
        o.cursorOn = std::fmod(now(), 2 * kBlinkSeconds) < kBlinkSeconds;
        if (o.cursorOn) {
            o.cursorRow = screen.cursorRow;
            o.cursorColumn = screen.cursorColumn;
        }
    }
    return o;
}

void WindowHost::presentIfDue() {
    if (now() - lastPresent_ >= kFrameSeconds) present(false);
}

void WindowHost::present(bool force) {
    if (!window_ || !presenter_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) return;
    if (showingHanded_ && attached_ && !sameScreen(*attached_, attachedAtStart_))
        showingHanded_ = false;  // the program has drawn: show its screen from now on
    const ScreenImage& screen = screenToShow();
    const Marks marks = marksNow();
    // What changed on the page since it was last shown, from one comparison
    // of it (and one of the text cells); another palette or mode changes
    // all of it.
    const bool allNew = !pageRendered_ || screen.textMode != shown_.textMode ||
                        screen.palette != shown_.palette;
    PageArea changed;
    bool newScreen = allNew;
    if (!allNew && &screen != &shown_) {
        changed = changedArea(shown_, screen);   // the cells in text mode, else the page
        newScreen = !changed.empty() || screen.cursorRow != shown_.cursorRow ||
                    screen.cursorColumn != shown_.cursorColumn ||
                    screen.cursorVisible != shown_.cursorVisible ||
                    (screen.textMode ? screen.page != shown_.page : screen.text != shown_.text);
    }
    if (!force && !newScreen && !recompose_ && !dirty_ && marks == shownMarks_) return;
    if (force || allNew) changed = kWholePage;
    if (&screen != &shown_ && newScreen) shown_ = screen;
    if (!changed.empty()) renderPageArea(shown_, rgb_, changed);
    pageRendered_ = true;

    Frame frame{rgb_, changed, changed == kWholePage || recompose_ || dirty_, recompose_, marks,
                shownMarks_, 0};
    if (marks.cursorOn) {
        const int cell = (marks.cursorRow - 1) * kTextColumns + (marks.cursorColumn - 1);
        const int foreground = (shown_.text[cell] >> 8) & 0x0F;
        frame.cursorColour = rgbOfDisplayColour(shown_.palette[foreground] & 0x3F);
    }
    if (!presenter_->present(frame)) {
        // The window's pixels are out of reach: draw with a renderer.
        presenter_ = makeTexturePresenter(window_, nullptr, squarePixels_);
        renderPageArea(shown_, rgb_, kWholePage);
        frame.changed = kWholePage;
        frame.whole = frame.resized = true;
        presenter_->present(frame);
    }
    recompose_ = dirty_ = false;
    shownMarks_ = marks;
    lastPresent_ = now();
}

SDL_Rect cursorMark(const SDL_Rect& dst, const Marks& marks) {
    if (!marks.cursorOn) return SDL_Rect{0, 0, 0, 0};
    const int x0 = (marks.cursorColumn - 1) * kCellWidth;
    const int y0 = (marks.cursorRow - 1) * kCellHeight + 11;
    return intersection(markArea(dst, x0, y0, kCellWidth, 2), dst);
}

SDL_Rect pointerMark(const SDL_Rect& dst, const Marks& marks) {
    if (!marks.pointer) return SDL_Rect{0, 0, 0, 0};
    return intersection(markArea(dst, marks.x, marks.y, kArrowWidth, kArrowHeight), dst);
}

}  // namespace vnt::platform::window
