// Presenting the page in the window, sharply scaled: when the window is not
// an exact multiple of the page, the page is first blown up by whole
// factors with nearest-neighbour and then brought down to the window with
// linear filtering, so pixels stay crisp without uneven rows. The text
// cursor and the game's pointer are the host's own marks, drawn over the
// page.
//
// A present repaints only what changed since the last one: the rectangle
// of page pixels that differ (a blinking "_" is one cell), widened to every
// window pixel that the filtering lets those pixels reach, and the places
// the marks left and went to. A new palette, another mode, a resized or
// uncovered window repaint it all. Without a graphics processor the page
// is scaled on the CPU straight into the window's pixels and only the
// repainted rectangles go to the window system; with one, the textures are
// updated in the changed part and the renderer draws the whole frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_host_parts.h"

namespace vnt::platform::window {
namespace {

// The game's pointer: a classic arrow, hot spot at the top-left corner,
// drawn in page pixels so that it takes the page's shape on the screen.
constexpr const char* kArrow[] = {
    "B          ",
    "BB         ",
    "BWB        ",
    "BWWB       ",
    "BWWWB      ",
    "BWWWWB     ",
    "BWWWWWB    ",
    "BWWWWWWB   ",
    "BWWWWWWWB  ",
    "BWWWWWWWWB ",
    "BWWWWWBBBBB",
    "BWWBWWB    ",
    "BWB BWWB   ",
    "BB  BWWB   ",
    "B    BWWB  ",
    "     BWWB  ",
    "      BB   ",
};

constexpr int kCellWidth = 8, kCellHeight = 14;
constexpr int kArrowWidth = static_cast<int>(std::char_traits<char>::length(kArrow[0]));
constexpr int kArrowHeight = static_cast<int>(std::size(kArrow));
constexpr uint32_t kArrowBlack = 0x000000, kArrowWhite = 0xFFFFFF;

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) r = SDL_Rect{0, 0, 0, 0};
    return r;
}

// Pixel a blended with pixel b, b's share being w / 256; a itself when w is 0
// or the two are alike.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    if (w == 0 || a == b) return a;
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8;
    const uint32_t g = ((a & 0x00FF00) * v + (b & 0x00FF00) * w + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// One page row scaled across window columns [x0, x0 + row.size()).
void scaleRow(const uint32_t* page, const AxisScale& xs, int x0, std::vector<uint32_t>& row) {
    const int* near = xs.near.data() + x0;
    const int* far = xs.far.data() + x0;
    const uint32_t* weight = xs.weight.data() + x0;
    for (size_t i = 0; i < row.size(); ++i) row[i] = blend(page[near[i]], page[far[i]], weight[i]);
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

AxisScale axisScale(int pagePixels, int windowPixels) {
    AxisScale s;
    const int factor = std::max(1, (windowPixels + pagePixels - 1) / pagePixels);
    const int sharp = pagePixels * factor;   // pixels after the whole-factor stage
    s.near.resize(windowPixels);
    s.far.resize(windowPixels);
    s.weight.resize(windowPixels);
    for (int i = 0; i < windowPixels; ++i) {
        // The centre of window pixel i among the blown-up pixels, and the
        // two whose centres lie either side of it.
        const double centre = (i + 0.5) * sharp / windowPixels - 0.5;
        int first = static_cast<int>(std::floor(centre));
        double share = centre - first;
        if (first < 0) first = 0, share = 0;
        if (first >= sharp - 1) first = sharp - 1, share = 0;
        int near = first / factor, far = std::min((first + 1) / factor, pagePixels - 1);
        uint32_t weight = static_cast<uint32_t>(std::lround(share * 256));
        if (weight >= 256) near = far, weight = 0;
        if (near == far || weight == 0) far = near, weight = 0;
        s.near[i] = near;
        s.far[i] = far;
        s.weight[i] = weight;
    }
    return s;
}

std::pair<int, int> windowSpan(const AxisScale& scale, int from, int to) {
    // near and far never go down, and far is near or the next page pixel.
    const auto first = std::lower_bound(scale.far.begin(), scale.far.end(), from);
    const auto last = std::lower_bound(scale.near.begin(), scale.near.end(), to);
    const int a = static_cast<int>(first - scale.far.begin());
    const int b = static_cast<int>(last - scale.near.begin());
    return {a, std::max(a, b)};
}

void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch, std::vector<uint32_t>& rowA,
               std::vector<uint32_t>& rowB) {
    if (x1 <= x0 || y1 <= y0) return;
    const size_t n = static_cast<size_t>(x1 - x0);
    rowA.resize(n);
    rowB.resize(n);
    int inA = -1, inB = -1;   // the page rows that rowA and rowB hold, scaled
    for (int y = y0; y < y1; ++y, out += pitch) {
        const int near = ys.near[y], far = ys.far[y];
        if (near != inA) {
            if (near == inB) {
                std::swap(rowA, rowB);
                std::swap(inA, inB);
            } else {
                scaleRow(&rgb[static_cast<size_t>(near) * kPageWidth], xs, x0, rowA);
                inA = near;
            }
        }
        if (ys.weight[y] == 0) {
            std::memcpy(out, rowA.data(), n * sizeof(uint32_t));
            continue;
        }
        if (far != inB) {
            scaleRow(&rgb[static_cast<size_t>(far) * kPageWidth], xs, x0, rowB);
            inB = far;
        }
        const uint32_t w = ys.weight[y];
        for (size_t i = 0; i < n; ++i) out[i] = blend(rowA[i], rowB[i], w);
    }
}

SDL_Rect pageRect(int width, int height, bool squarePixels) {
    const int unit = unitHeight(squarePixels);
    SDL_Rect r{0, 0, width, height};
    if (static_cast<long>(width) * unit > static_cast<long>(height) * kPageWidth) {
        r.w = static_cast<int>(std::lround(static_cast<double>(height) * kPageWidth / unit));
        r.x = (width - r.w) / 2;
    } else {
        r.h = static_cast<int>(std::lround(static_cast<double>(width) * unit / kPageWidth));
        r.y = (height - r.h) / 2;
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    return r;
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

WindowHost::Overlay WindowHost::overlayNow() {
    Overlay o;
    o.pointer = mousePresent_ && pointerCount_ == 0;
    if (o.pointer) {
        o.x = mouseX_;
        o.y = mouseY_;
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

void WindowHost::dropTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

void WindowHost::rescale(const SDL_Rect& dst) {
    if (scaling_.dst.w == dst.w && scaling_.dst.h == dst.h) {
        scaling_.dst = dst;
        return;
    }
    scaling_.dst = dst;
    scaling_.x = axisScale(kPageWidth, dst.w);
    scaling_.y = axisScale(kPageHeight, dst.h);
}

// The window pixels that show page pixels `area`, inside the page's place.
SDL_Rect WindowHost::windowArea(const PageArea& area) const {
    if (area.empty()) return SDL_Rect{0, 0, 0, 0};
    const auto [x0, x1] = windowSpan(scaling_.x, area.x, area.x + area.w);
    const auto [y0, y1] = windowSpan(scaling_.y, area.y, area.y + area.h);
    return SDL_Rect{scaling_.dst.x + x0, scaling_.dst.y + y0, x1 - x0, y1 - y0};
}

// The host's marks in window pixels, page pixels scaled like the page,
// inside the page's place; empty when not shown.
SDL_Rect WindowHost::cursorMark(const Overlay& overlay) const {
    if (!overlay.cursorOn) return SDL_Rect{0, 0, 0, 0};
    const SDL_Rect& dst = scaling_.dst;
    auto toX = [&](int px) { return static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
    auto toY = [&](int py) { return static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight); };
    const int x0 = (overlay.cursorColumn - 1) * kCellWidth;
    const int y0 = (overlay.cursorRow - 1) * kCellHeight + 11;
    const SDL_Rect r{dst.x + toX(x0), dst.y + toY(y0), toX(x0 + kCellWidth) - toX(x0),
                     toY(y0 + 2) - toY(y0)};
    return intersection(r, dst);
}

SDL_Rect WindowHost::pointerMark(const Overlay& overlay) const {
    if (!overlay.pointer) return SDL_Rect{0, 0, 0, 0};
    const SDL_Rect& dst = scaling_.dst;
    auto toX = [&](int px) { return static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
    auto toY = [&](int py) { return static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight); };
    const SDL_Rect r{dst.x + toX(overlay.x), dst.y + toY(overlay.y),
                     toX(overlay.x + kArrowWidth) - toX(overlay.x),
                     toY(overlay.y + kArrowHeight) - toY(overlay.y)};
    return intersection(r, dst);
}

void WindowHost::addMarks(std::vector<SDL_Rect>& rects, const Overlay& overlay) const {
    for (const SDL_Rect& r : {cursorMark(overlay), pointerMark(overlay)})
        if (r.w > 0 && r.h > 0) rects.push_back(r);
}

void WindowHost::present(bool force) {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) return;
    if (showingHanded_ && attached_ && !sameScreen(*attached_, attachedAtStart_))
        showingHanded_ = false;  // the program has drawn: show its screen from now on
    const ScreenImage& screen = screenToShow();
    const Overlay overlay = overlayNow();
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
    if (!force && !newScreen && !recompose_ && !dirty_ && overlay == shownOverlay_) return;
    if (force || allNew) changed = kWholePage;
    if (&screen != &shown_ && newScreen) shown_ = screen;
    if (!changed.empty()) renderPageArea(shown_, rgb_, changed);
    pageRendered_ = true;
    const bool whole = changed == kWholePage || recompose_ || dirty_;

    if (useSurface_ && !presentInSurface(changed, overlay, whole)) {
        openRenderer();   // the window's pixels are out of reach: draw with a renderer
        renderPageArea(shown_, rgb_, kWholePage);
        pageRendered_ = true;
        changed = kWholePage;
    }
    if (!useSurface_) presentWithRenderer(changed, overlay);
    recompose_ = dirty_ = false;
    shownOverlay_ = overlay;
    lastPresent_ = now();
}

// Paints the changed part of the window into its own pixels and sends just
// that part to the window system. False when the window has no pixels to
// paint.
bool WindowHost::presentInSurface(const PageArea& changed, const Overlay& overlay, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) {
        surface_ = surface;   // a new window size: every pixel is new
        surfaceW_ = surface->w;
        surfaceH_ = surface->h;
        whole = true;
    }
    rescale(pageRect(std::max(surfaceW_, 1), std::max(surfaceH_, 1), squarePixels_));

    std::vector<SDL_Rect> rects;
    const SDL_Rect all{0, 0, surfaceW_, surfaceH_};
    if (whole) {
        rects.push_back(all);
    } else {
        const SDL_Rect area = windowArea(changed);
        if (area.w > 0 && area.h > 0) rects.push_back(area);
        if (!(overlay == shownOverlay_)) {
            addMarks(rects, shownOverlay_);   // where the marks were, the page shows again
            addMarks(rects, overlay);
        }
    }
    for (SDL_Rect& r : rects) r = intersection(r, all);
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    if (rects.empty()) return true;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    for (const SDL_Rect& r : rects) {
        auto* base = static_cast<uint8_t*>(surface->pixels) + static_cast<long>(r.y) * surface->pitch;
        if (direct) {
            paintSurfaceArea(r, overlay, reinterpret_cast<uint32_t*>(base) + r.x, surface->pitch / 4);
            continue;
        }
        // Any other layout of the window's pixels: painted in ours, then converted.
        staging_.resize(static_cast<size_t>(r.w) * r.h);
        paintSurfaceArea(r, overlay, staging_.data(), r.w);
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
void WindowHost::paintSurfaceArea(const SDL_Rect& area, const Overlay& overlay, uint32_t* out,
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
    fill(SDL_Rect{inside.x + inside.w, inside.y, area.x + area.w - inside.x - inside.w, inside.h}, 0);

    scalePage(rgb_, scaling_.x, scaling_.y, inside.x - dst.x, inside.y - dst.y,
              inside.x + inside.w - dst.x, inside.y + inside.h - dst.y,
              out + (inside.y - area.y) * pitch + (inside.x - area.x), pitch, rowA_, rowB_);

    auto toX = [&](int px) { return dst.x + static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
    auto toY = [&](int py) { return dst.y + static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight); };
    auto mark = [&](const SDL_Rect& r, uint32_t colour) { fill(intersection(r, inside), colour); };
    if (overlay.cursorOn) {
        const int cell = (overlay.cursorRow - 1) * kTextColumns + (overlay.cursorColumn - 1);
        const int foreground = (shown_.text[cell] >> 8) & 0x0F;
        mark(cursorMark(overlay), rgbOfDisplayColour(shown_.palette[foreground] & 0x3F));
    }
    const SDL_Rect arrow = pointerMark(overlay);
    if (overlay.pointer && SDL_HasIntersection(&arrow, &area)) {
        for (int y = 0; y < kArrowHeight; ++y)
            for (int x = 0; x < kArrowWidth; ++x) {
                const char c = kArrow[y][x];
                if (c == ' ') continue;
                const int px = overlay.x + x, py = overlay.y + y;
                mark(SDL_Rect{toX(px), toY(py), toX(px + 1) - toX(px), toY(py + 1) - toY(py)},
                     c == 'W' ? kArrowWhite : kArrowBlack);
            }
    }
}

// The renderer's frame: the textures take the change, then the whole frame
// is drawn, as the renderer keeps nothing from the last one.
void WindowHost::presentWithRenderer(const PageArea& changed, const Overlay& overlay) {
    if (!changed.empty()) {
        const SDL_Rect r{changed.x, changed.y, changed.w, changed.h};
        SDL_UpdateTexture(pageTexture_, &r, &rgb_[static_cast<size_t>(r.y) * kPageWidth + r.x],
                          kPageWidth * 4);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dst = pageRect(std::max(outW, 1), std::max(outH, 1), squarePixels_);
    rescale(dst);
    if (recompose_ || !changed.empty()) composedOk_ = composePage(dst, recompose_ ? kWholePage : changed);
    if (!composedOk_) targetsWork_ = false;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (composedOk_)
        SDL_RenderCopy(renderer_, composed_, nullptr, &dst);
    else
        SDL_RenderCopy(renderer_, pageTexture_, nullptr, &dst);
    drawOverlays(shown_, overlay, dst);
    SDL_RenderPresent(renderer_);
}

// Draws page pixels `area`, scaled to `dst`, into the composed texture,
// which then holds the whole page at its size in the window. Called only
// when the page or the window's size changed; the marks are drawn over the
// composed page at every present.
bool WindowHost::composePage(const SDL_Rect& dst, PageArea area) {
    if (!targetsWork_) return false;
    if (!composed_ || composedW_ != dst.w || composedH_ != dst.h) {
        dropTexture(composed_);
        composed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      dst.w, dst.h);
        if (!composed_) return false;
        SDL_SetTextureScaleMode(composed_, SDL_ScaleModeNearest);
        composedW_ = dst.w;
        composedH_ = dst.h;
        area = kWholePage;
    }
    const bool exact = dst.w % kPageWidth == 0 && dst.h % kPageHeight == 0;
    SDL_Texture* source = pageTexture_;
    if (!exact) {
        // Blown up by whole factors first, then brought down with linear
        // filtering: crisp pixels without rows of uneven height.
        const int kx = (dst.w + kPageWidth - 1) / kPageWidth;
        const int ky = (dst.h + kPageHeight - 1) / kPageHeight;
        if (!sharpTexture_ || kx != sharpX_ || ky != sharpY_) {
            dropTexture(sharpTexture_);
            sharpTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_TARGET, kPageWidth * kx,
                                              kPageHeight * ky);
            if (!sharpTexture_) return false;
            SDL_SetTextureScaleMode(sharpTexture_, SDL_ScaleModeLinear);
            sharpX_ = kx;
            sharpY_ = ky;
            area = kWholePage;
        }
        if (SDL_SetRenderTarget(renderer_, sharpTexture_) != 0) return false;
        const SDL_Rect from{area.x, area.y, area.w, area.h};
        const SDL_Rect to{area.x * kx, area.y * ky, area.w * kx, area.h * ky};
        SDL_RenderCopy(renderer_, pageTexture_, &from, &to);
        source = sharpTexture_;
    }
    if (SDL_SetRenderTarget(renderer_, composed_) != 0) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return false;
    }
    // Only the window pixels that the change reaches, with a pixel to spare
    // either side for the filtering's rounding; drawn as part of the whole
    // page, so that they come out as a whole repaint makes them.
    SDL_Rect reach = windowArea(area);
    reach.x -= dst.x + 1;
    reach.y -= dst.y + 1;
    reach.w += 2;
    reach.h += 2;
    reach = intersection(reach, SDL_Rect{0, 0, dst.w, dst.h});
    SDL_RenderSetClipRect(renderer_, &reach);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

// The host's own marks over the page: the blinking text cursor and the
// game's pointer, in page pixels scaled like the page. Neither is part of
// the screen the game drew.
void WindowHost::drawOverlays(const ScreenImage& screen, const Overlay& overlay,
                              const SDL_Rect& dst) {
    SDL_RenderSetClipRect(renderer_, &dst);
    if (overlay.cursorOn) {
        const int cell = (overlay.cursorRow - 1) * kTextColumns + (overlay.cursorColumn - 1);
        const int foreground = (screen.text[cell] >> 8) & 0x0F;
        const uint32_t colour = rgbOfDisplayColour(screen.palette[foreground] & 0x3F);
        const SDL_Rect r = cursorMark(overlay);
        SDL_SetRenderDrawColor(renderer_, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                               colour & 0xFF, 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    if (overlay.pointer) {
        if (!arrowTexture_) {
            const int w = kArrowWidth, h = kArrowHeight;
            std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (kArrow[y][x] != ' ')
                        pixels[y * w + x] = kArrow[y][x] == 'W' ? 0xFFFFFFFF : 0xFF000000;
            arrowTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, w, h);
            if (arrowTexture_) {
                SDL_UpdateTexture(arrowTexture_, nullptr, pixels.data(), w * 4);
                SDL_SetTextureBlendMode(arrowTexture_, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(arrowTexture_, SDL_ScaleModeNearest);
            }
            arrowW_ = w;
            arrowH_ = h;
        }
        if (arrowTexture_) {
            auto toX = [&](int px) { return dst.x + static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
            auto toY = [&](int py) { return dst.y + static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight); };
            SDL_Rect r{toX(overlay.x), toY(overlay.y), toX(overlay.x + arrowW_) - toX(overlay.x),
                       toY(overlay.y + arrowH_) - toY(overlay.y)};
            SDL_RenderCopy(renderer_, arrowTexture_, nullptr, &r);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace vnt::platform::window
