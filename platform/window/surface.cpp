// The CPU presenter: without a graphics processor, a renderer costs more
// than painting the window's own pixels, where a small change stays small.
// The page is sharply scaled (platform/window/scale.h) straight into the window's
// pixels, only the window pixels a frame changes are painted, and only
// those rectangles go to the window system.
#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/window/present.h"
#include "platform/window/sdl_library.h"

namespace vnt::platform::window {
namespace {

class SurfacePresenter final : public Presenter {
public:
    SurfacePresenter(SDL_Window* window, bool squarePixels, ScalingMode mode)
        : window_(window), squarePixels_(squarePixels), mode_(mode) {}
    bool present(const Frame& frame) override;
    bool texturesLost(bool /*deviceReset*/) override { return false; }

private:
    void paintArea(const Frame& frame, const SDL_Rect& area, uint32_t* out, long pitch);

    SDL_Window* window_;
    bool squarePixels_;
    ScalingMode mode_;
    SDL_Surface* surface_ = nullptr;  // the window's pixels as last painted
    int surfaceW_ = 0, surfaceH_ = 0;
    Scaling scaling_;
    std::vector<uint32_t> staging_, rowA_, rowB_;
};

void addMarks(std::vector<SDL_Rect>& rects, const SDL_Rect& dst, const Marks& marks) {
    for (const SDL_Rect& r : {cursorMark(dst, marks), pointerMark(dst, marks)})
        if (r.w > 0 && r.h > 0) rects.push_back(r);
}

// Paints the changed part of the window into its own pixels and sends just
// that part to the window system. False when the window has no pixels to
// paint.
bool SurfacePresenter::present(const Frame& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    bool whole = frame.whole;
    if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) {
        surface_ = surface;  // a new window size: every pixel is new
        surfaceW_ = surface->w;
        surfaceH_ = surface->h;
        whole = true;
    }
    rescale(scaling_,
            pageRectFor(std::max(surfaceW_, 1), std::max(surfaceH_, 1), squarePixels_, mode_),
            mode_);

    std::vector<SDL_Rect> rects;
    const SDL_Rect all{0, 0, surfaceW_, surfaceH_};
    if (whole) {
        rects.push_back(all);
    } else {
        for (const PageArea& part : frame.parts) {
            const SDL_Rect area = windowArea(scaling_, part);
            if (area.w > 0 && area.h > 0) rects.push_back(area);
        }
        if (!(frame.marks == frame.lastMarks)) {
            addMarks(rects, scaling_.dst,
                     frame.lastMarks);  // where the marks were, the page shows again
            addMarks(rects, scaling_.dst, frame.marks);
        }
    }
    for (SDL_Rect& r : rects) r = intersection(r, all);
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    if (rects.empty()) return true;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    for (const SDL_Rect& r : rects) {
        auto* base =
            static_cast<uint8_t*>(surface->pixels) + static_cast<long>(r.y) * surface->pitch;
        if (direct) {
            paintArea(frame, r, reinterpret_cast<uint32_t*>(base) + r.x, surface->pitch / 4);
            continue;
        }
        // Any other layout of the window's pixels: painted in ours, then converted.
        staging_.resize(static_cast<size_t>(r.w) * r.h);
        paintArea(frame, r, staging_.data(), r.w);
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, staging_.data(), r.w * 4,
                          surface->format->format, base + r.x * surface->format->BytesPerPixel,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    return true;
}

// Window pixels `area`, as a whole repaint paints them: black bars, the
// scaled page, the marks. out is the area's top-left pixel.
void SurfacePresenter::paintArea(const Frame& frame, const SDL_Rect& area, uint32_t* out,
                                 long pitch) {
    const SDL_Rect& dst = scaling_.dst;
    const SDL_Rect inside = intersection(area, dst);
    auto fill = [&](const SDL_Rect& r, uint32_t colour) {
        const SDL_Rect c = intersection(r, area);
        for (int y = c.y; y < c.y + c.h; ++y)
            std::fill_n(out + (y - area.y) * pitch + (c.x - area.x), c.w, colour);
    };
    // The bars: whatever of the area lies outside the page.
    if (inside.w <= 0 || inside.h <= 0) {
        fill(area, 0);
        return;
    }
    fill(SDL_Rect{area.x, area.y, area.w, inside.y - area.y}, 0);
    fill(SDL_Rect{area.x, inside.y + inside.h, area.w, area.y + area.h - inside.y - inside.h}, 0);
    fill(SDL_Rect{area.x, inside.y, inside.x - area.x, inside.h}, 0);
    fill(SDL_Rect{inside.x + inside.w, inside.y, area.x + area.w - inside.x - inside.w, inside.h},
         0);

    scalePage(frame.rgb, scaling_.x, scaling_.y, inside.x - dst.x, inside.y - dst.y,
              inside.x + inside.w - dst.x, inside.y + inside.h - dst.y,
              out + (inside.y - area.y) * pitch + (inside.x - area.x), pitch, rowA_, rowB_);

    const Marks& marks = frame.marks;
    auto mark = [&](const SDL_Rect& r, uint32_t colour) { fill(intersection(r, inside), colour); };
    if (marks.cursorOn) mark(cursorMark(dst, marks), frame.cursorColour);
    const SDL_Rect arrow = pointerMark(dst, marks);
    if (marks.pointer && intersection(arrow, area).w > 0) {
        for (int y = 0; y < kArrowHeight; ++y)
            for (int x = 0; x < kArrowWidth; ++x) {
                const char c = kArrow[y][x];
                if (c == ' ') continue;
                mark(markArea(dst, marks.x + x, marks.y + y, 1, 1),
                     c == 'W' ? kArrowWhite : kArrowBlack);
            }
    }
}

// On an X display, the window's background is made black, so that the X
// server shows it black from the moment it is mapped, while the first
// frame is still being painted (by default the window shows whatever lay
// beneath it until then). The frames themselves paint every pixel, bars
// included, so no frame shows the background.
void blackBackground(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return;
    void* xlib = SDL_LoadObject("libX11.so.6");  // loaded already: SDL uses it
    if (!xlib) return;
    using SetBackground = int (*)(Display*, Window, unsigned long);
    auto setBackground =
        reinterpret_cast<SetBackground>(SDL_LoadFunction(xlib, "XSetWindowBackground"));
    // Pixel 0 is black in the true-colour visual that SDL's windows have.
    if (setBackground) setBackground(wm.info.x11.display, wm.info.x11.window, 0);
    SDL_UnloadObject(xlib);
#else
    (void)window;
#endif
}

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, bool squarePixels,
                                                ScalingMode mode) {
    if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
    blackBackground(window);
    return std::make_unique<SurfacePresenter>(window, squarePixels, mode);
}

}  // namespace vnt::platform::window
