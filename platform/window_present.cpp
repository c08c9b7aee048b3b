// Presenting the page in the window. The page goes through a streaming
// texture; when the window is not an exact multiple of the page, it is
// first blown up by whole factors with nearest-neighbour and then brought
// down to the window with linear filtering ("sharp" scaling), so pixels stay
// crisp without uneven rows. The text cursor and the game's pointer are the
// host's own marks, drawn over the page at every present.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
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

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
}

}  // namespace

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
    if (screen.textMode && screen.cursorVisible)
        o.cursorOn = std::fmod(now(), 2 * kBlinkSeconds) < kBlinkSeconds;
    return o;
}

void WindowHost::presentIfDue() {
    if (now() - lastPresent_ >= kFrameSeconds) present(false);
}

void WindowHost::dropTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Draws the page, scaled to `dst`, into the composed texture. Called only
// when the page or the window's size changed; the cursor and the pointer
// are drawn over the composed page at every present.
bool WindowHost::composePage(const SDL_Rect& dst) {
    if (!targetsWork_) return false;
    if (!composed_ || composedW_ != dst.w || composedH_ != dst.h) {
        dropTexture(composed_);
        composed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      dst.w, dst.h);
        if (!composed_) return false;
        SDL_SetTextureScaleMode(composed_, SDL_ScaleModeNearest);
        composedW_ = dst.w;
        composedH_ = dst.h;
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
        }
        if (SDL_SetRenderTarget(renderer_, sharpTexture_) != 0) return false;
        SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
        source = sharpTexture_;
    }
    if (SDL_SetRenderTarget(renderer_, composed_) != 0) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return false;
    }
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void WindowHost::present(bool force) {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) return;
    if (showingHanded_ && attached_ && !sameScreen(*attached_, attachedAtStart_))
        showingHanded_ = false;  // the program has drawn: show its screen from now on
    const ScreenImage& screen = screenToShow();
    const Overlay overlay = overlayNow();
    const bool newPage = force || !pageRendered_ || !sameScreen(screen, shown_);
    if (!newPage && !recompose_ && !dirty_ && overlay == shownOverlay_) return;

    if (newPage) {
        if (&screen != &shown_) shown_ = screen;
        renderScreen(shown_, rgb_);
        SDL_UpdateTexture(pageTexture_, nullptr, rgb_.data(), kPageWidth * 4);
        pageRendered_ = true;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dst = pageRect(std::max(outW, 1), std::max(outH, 1), squarePixels_);
    if (newPage || recompose_) composedOk_ = composePage(dst);
    if (!composedOk_) targetsWork_ = false;
    recompose_ = dirty_ = false;
    shownOverlay_ = overlay;
    lastPresent_ = now();

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (composedOk_)
        SDL_RenderCopy(renderer_, composed_, nullptr, &dst);
    else
        SDL_RenderCopy(renderer_, pageTexture_, nullptr, &dst);
    drawOverlays(shown_, overlay, dst);
    SDL_RenderPresent(renderer_);
}

// The host's own marks over the page: the blinking text cursor and the
// game's pointer, in page pixels scaled like the page. Neither is part of
// the screen the game drew.
void WindowHost::drawOverlays(const ScreenImage& screen, const Overlay& overlay,
                              const SDL_Rect& dst) {
    auto toX = [&](int px) {
        return dst.x + static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth);
    };
    auto toY = [&](int py) {
        return dst.y + static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight);
    };
    SDL_RenderSetClipRect(renderer_, &dst);
    if (overlay.cursorOn && screen.cursorRow >= 1 && screen.cursorRow <= kTextRows &&
        screen.cursorColumn >= 1 && screen.cursorColumn <= kTextColumns) {
        const int cell = (screen.cursorRow - 1) * kTextColumns + (screen.cursorColumn - 1);
        const int foreground = (screen.text[cell] >> 8) & 0x0F;
        const uint32_t colour = rgbOfDisplayColour(screen.palette[foreground] & 0x3F);
        const int x0 = (screen.cursorColumn - 1) * 8, y0 = (screen.cursorRow - 1) * 14 + 11;
        SDL_Rect r{toX(x0), toY(y0), toX(x0 + 8) - toX(x0), toY(y0 + 2) - toY(y0)};
        SDL_SetRenderDrawColor(renderer_, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                               colour & 0xFF, 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    if (overlay.pointer) {
        if (!arrowTexture_) {
            const int w = static_cast<int>(std::char_traits<char>::length(kArrow[0]));
            const int h = static_cast<int>(std::size(kArrow));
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
            SDL_Rect r{toX(overlay.x), toY(overlay.y), toX(overlay.x + arrowW_) - toX(overlay.x),
                       toY(overlay.y + arrowH_) - toY(overlay.y)};
            SDL_RenderCopy(renderer_, arrowTexture_, nullptr, &r);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace vnt::platform::window
