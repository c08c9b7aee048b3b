// Presenting the page in the window: what changed since the last frame,
// the host's marks over the page, and handing the frame to the presenter
// (platform/window/surface.cpp or platform/window/texture.cpp).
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
#include "platform/window/host.h"
#include "platform/window/sdl_library.h"

namespace vnt::platform::window {

std::vector<PageArea> changedParts(const ScreenImage& before, const ScreenImage& after) {
    // The differing elements of a grid of `columns` x `rows` elements, each
    // cellW x cellH pixels: on each row, runs of them (a gap shorter than
    // kGap joins two runs); rows with the same runs as the row above make
    // one rectangle with it. More than kMostParts rectangles give their
    // bounding box alone.
    constexpr int kGap = 16;
    constexpr size_t kMostParts = 16;
    auto differing = [](const auto& a, const auto& b, int columns, int rows, int cellW, int cellH) {
        std::vector<PageArea> parts;
        std::vector<std::pair<int, int>> runs,
            open;          // [first, last] of this row, of the rows above
        int openFrom = 0;  // the first of the rows above
        auto close = [&](int row) {
            for (const auto& [first, last] : open)
                parts.push_back(PageArea{first * cellW, openFrom * cellH,
                                         (last - first + 1) * cellW, (row - openFrom) * cellH});
            open.clear();
        };
        int top = rows, bottom = -1, left = columns, right = -1;
        const size_t bytes = sizeof(a[0]) * static_cast<size_t>(columns);
        for (int y = 0; y < rows; ++y) {
            const auto* p = &a[static_cast<size_t>(y) * columns];
            const auto* q = &b[static_cast<size_t>(y) * columns];
            runs.clear();
            if (std::memcmp(p, q, bytes) != 0) {
                int last = columns - 1;
                while (p[last] == q[last]) --last;
                // The first differing element from x on (there is one up to last),
                // over alike stretches eight bytes at a time.
                constexpr int kStep = static_cast<int>(8 / sizeof(a[0]));
                auto nextDiffering = [&](int x) {
                    while (x + kStep <= last && std::memcmp(p + x, q + x, 8) == 0) x += kStep;
                    while (p[x] == q[x]) ++x;
                    return x;
                };
                for (int x = 0; x <= last;) {
                    x = nextDiffering(x);
                    int end = x;  // the run's last differing element so far
                    while (end < last) {
                        const int next = nextDiffering(end + 1);
                        if (next - end > kGap) break;
                        end = next;
                    }
                    runs.emplace_back(x, end);
                    x = end + 1;
                }
                top = std::min(top, y);
                bottom = y;
                left = std::min(left, runs.front().first);
                right = std::max(right, runs.back().second);
            }
            if (runs != open) {
                close(y);
                open = runs;
                openFrom = y;
            }
        }
        close(rows);
        if (parts.size() > kMostParts)
            parts.assign(1, PageArea{left * cellW, top * cellH, (right - left + 1) * cellW,
                                     (bottom - top + 1) * cellH});
        return parts;
    };
    if (after.textMode)
        return differing(before.text, after.text, kTextColumns, kTextRows, kCellWidth, kCellHeight);
    return differing(before.page, after.page, kPageWidth, kPageHeight, 1, 1);
}

PageArea boundingArea(const std::vector<PageArea>& parts) {
    if (parts.empty()) return PageArea{};
    int x0 = kPageWidth, y0 = kPageHeight, x1 = 0, y1 = 0;
    for (const PageArea& p : parts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.w);
        y1 = std::max(y1, p.y + p.h);
    }
    return PageArea{x0, y0, x1 - x0, y1 - y0};
}

PageArea changedArea(const ScreenImage& before, const ScreenImage& after) {
    return boundingArea(changedParts(before, after));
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
    return marksOf(screenToShow(), mousePresent_ && pointerShown_, pointerX_, pointerY_, now());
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
    const bool allNew =
        !pageRendered_ || screen.textMode != shown_.textMode || screen.palette != shown_.palette;
    PageArea changed;
    std::vector<PageArea> parts;
    bool newScreen = allNew;
    if (!allNew && &screen != &shown_) {
        parts = changedParts(shown_, screen);  // the cells in text mode, else the page
        changed = boundingArea(parts);
        newScreen = !changed.empty() || screen.cursorRow != shown_.cursorRow ||
                    screen.cursorColumn != shown_.cursorColumn ||
                    screen.cursorVisible != shown_.cursorVisible ||
                    (screen.textMode ? screen.page != shown_.page : screen.text != shown_.text);
    }
    if (!force && !newScreen && !recompose_ && !dirty_ && marks == shownMarks_) return;
    if (force || allNew) changed = kWholePage;
    if (changed == kWholePage || parts.size() <= 1) parts.assign(1, changed);
    if (&screen != &shown_ && newScreen) shown_ = screen;
    for (const PageArea& part : parts)
        if (!part.empty()) renderPageArea(shown_, rgb_, part);
    pageRendered_ = true;

    Frame frame{rgb_,       changed, changed == kWholePage || recompose_ || dirty_,
                recompose_, marks,   shownMarks_,
                0,          parts};
    frame.cursorColour = cursorColour(shown_, marks);
    if (!presenter_->present(frame)) {
        // The window's pixels are out of reach: draw with a renderer.
        presenter_ = makeTexturePresenter(window_, nullptr, squarePixels_, scaling_);
        renderPageArea(shown_, rgb_, kWholePage);
        frame.changed = kWholePage;
        frame.parts.assign(1, kWholePage);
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
    const int y0 = (marks.cursorRow - 1) * kCellHeight + kCursorTop;
    return intersection(markArea(dst, x0, y0, kCellWidth, kCursorRows), dst);
}

SDL_Rect pointerMark(const SDL_Rect& dst, const Marks& marks) {
    if (!marks.pointer) return SDL_Rect{0, 0, 0, 0};
    return intersection(markArea(dst, marks.x, marks.y, kArrowWidth, kArrowHeight), dst);
}

}  // namespace vnt::platform::window
