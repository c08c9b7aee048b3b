// The texture presenter: with a graphics processor, a renderer draws each
// frame from textures. The page texture takes the changed part of the page;
// when the window is not an exact multiple of the page, the page is first
// blown up by whole factors with nearest-neighbour into a second texture
// and then brought down to the window with linear filtering into the
// composed page, so pixels stay crisp without uneven rows; the marks are
// drawn over the composed page at every frame.
//
// This file also chooses between the two presenters when the window opens.
#include <SDL_syswm.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/window/present.h"
#include "platform/window/sdl_library.h"

namespace vnt::platform::window {
namespace {

void dropTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

class TexturePresenter final : public Presenter {
public:
    TexturePresenter(SDL_Window* window, SDL_Renderer* renderer, bool squarePixels,
                     ScalingMode mode);
    ~TexturePresenter() override;
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    bool present(const Frame& frame) override;
    bool texturesLost(bool deviceReset) override;

private:
    void createPageTexture();
    bool composePage(const SDL_Rect& dst, PageArea area);
    void drawMarks(const Frame& frame, const SDL_Rect& dst);

    bool squarePixels_;
    ScalingMode mode_;
    SDL_Renderer* renderer_ = nullptr;
    Scaling scaling_;
    SDL_Texture* pageTexture_ = nullptr;
    SDL_Texture* sharpTexture_ = nullptr;  // the page blown up by whole factors
    int sharpX_ = 0, sharpY_ = 0;
    SDL_Texture* composed_ = nullptr;  // the page at its size in the window
    int composedW_ = 0, composedH_ = 0;
    bool composedOk_ = false;
    SDL_Texture* arrowTexture_ = nullptr;
    bool targetsWork_ = false;
};

TexturePresenter::TexturePresenter(SDL_Window* window, SDL_Renderer* renderer, bool squarePixels,
                                   ScalingMode mode)
    : squarePixels_(squarePixels), mode_(mode), renderer_(renderer) {
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) throw ProgramError{"opening the window", SDL_GetError()};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        targetsWork_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    createPageTexture();
}

TexturePresenter::~TexturePresenter() {
    dropTexture(arrowTexture_);
    dropTexture(composed_);
    dropTexture(sharpTexture_);
    dropTexture(pageTexture_);
    SDL_DestroyRenderer(renderer_);
}

void TexturePresenter::createPageTexture() {
    pageTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     kPageWidth, kPageHeight);
    if (!pageTexture_) throw ProgramError{"showing the screen", SDL_GetError()};
    SDL_SetTextureScaleMode(pageTexture_, SDL_ScaleModeNearest);
}

bool TexturePresenter::texturesLost(bool deviceReset) {
    if (deviceReset) {  // every texture is gone
        dropTexture(pageTexture_);
        dropTexture(arrowTexture_);
        createPageTexture();
    }
    // What was drawn into them is gone.
    dropTexture(sharpTexture_);
    dropTexture(composed_);
    return deviceReset;
}

// The renderer's frame: the textures take the change, then the whole frame
// is drawn, as the renderer keeps nothing from the last one.
bool TexturePresenter::present(const Frame& frame) {
    const PageArea& changed = frame.changed;
    if (!changed.empty()) {
        const SDL_Rect r{changed.x, changed.y, changed.w, changed.h};
        SDL_UpdateTexture(pageTexture_, &r, &frame.rgb[static_cast<size_t>(r.y) * kPageWidth + r.x],
                          kPageWidth * 4);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dst = pageRectFor(std::max(outW, 1), std::max(outH, 1), squarePixels_, mode_);
    rescale(scaling_, dst, mode_);
    if (frame.resized || !changed.empty())
        composedOk_ = composePage(dst, frame.resized ? kWholePage : changed);
    if (!composedOk_) targetsWork_ = false;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (composedOk_)
        SDL_RenderCopy(renderer_, composed_, nullptr, &dst);
    else
        SDL_RenderCopy(renderer_, pageTexture_, nullptr, &dst);
    drawMarks(frame, dst);
    SDL_RenderPresent(renderer_);
    return true;
}

// Draws page pixels `area`, scaled to `dst`, into the composed texture,
// which then holds the whole page at its size in the window. Called only
// when the page or the window's size changed; the marks are drawn over the
// composed page at every present.
bool TexturePresenter::composePage(const SDL_Rect& dst, PageArea area) {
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
            sharpTexture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  kPageWidth * kx, kPageHeight * ky);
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
    SDL_Rect reach = windowArea(scaling_, area);
    reach.x -= dst.x + 1;
    reach.y -= dst.y + 1;
    reach.w += 2;
    reach.h += 2;
    reach = intersection(reach, SDL_Rect{0, 0, dst.w, dst.h});
    SDL_RenderSetClipRect(renderer_, &reach);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    if (scaling_.lines) {
        // The scan lines' gaps: each one's row at half its brightness.
        std::vector<SDL_Rect> gaps;
        for (int y = reach.y; y < reach.y + reach.h; ++y)
            if (scaling_.y.gap[y]) gaps.push_back(SDL_Rect{reach.x, y, reach.w, 1});
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(renderer_, 128, 128, 128, 255);
        SDL_RenderFillRects(renderer_, gaps.data(), static_cast<int>(gaps.size()));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

// The host's own marks over the page: the blinking text cursor and the
// game's pointer, in page pixels scaled like the page.
void TexturePresenter::drawMarks(const Frame& frame, const SDL_Rect& dst) {
    const Marks& marks = frame.marks;
    SDL_RenderSetClipRect(renderer_, &dst);
    if (marks.cursorOn) {
        const uint32_t colour = frame.cursorColour;
        const SDL_Rect r = cursorMark(dst, marks);
        SDL_SetRenderDrawColor(renderer_, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                               colour & 0xFF, 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    if (marks.pointer) {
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
        }
        if (arrowTexture_) {
            const SDL_Rect r = markArea(dst, marks.x, marks.y, kArrowWidth, kArrowHeight);
            SDL_RenderCopy(renderer_, arrowTexture_, nullptr, &r);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Whether the renderer draws on the CPU: SDL's software renderer, or an
// OpenGL that the CPU emulates (no graphics processor, as on a virtual
// machine or a virtual X server).
bool drawsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name) == "software") return true;
    if (std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string glName(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glName.find(soft) != std::string::npos) return true;
    return false;
}

// Whether the X server offers no way to a graphics processor: none of the
// extensions through which OpenGL reaches one (DRI3, DRI2, and NV-GLX of
// the one vendor's own driver). Without them every OpenGL on this display
// is drawn by the CPU (Xvfb, a remote display), and the question is
// answered without loading OpenGL at all. False (we cannot tell) on every
// other video driver and whenever the server cannot be asked.
bool surelyNoGraphicsProcessor(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return false;
    // The X library is loaded already: SDL uses it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool none = query != nullptr;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (none && query(wm.info.x11.display, name, &opcode, &event, &error)) none = false;
    }
    SDL_UnloadObject(xlib);
    return none;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

std::unique_ptr<Presenter> choosePresenter(SDL_Window* window, bool squarePixels,
                                           ScalingMode mode) {
    SDL_Renderer* renderer = nullptr;
    if (!surelyNoGraphicsProcessor(window)) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer && !drawsOnCpu(renderer))
            return makeTexturePresenter(window, renderer, squarePixels, mode);
        // A renderer on the CPU after all: it goes, as below.
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    // Without a graphics processor, a renderer costs more than painting the
    // window's own pixels, where a small change stays small.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (auto surface = makeSurfacePresenter(window, squarePixels, mode)) return surface;
    // Frames drawn by a renderer from textures: the way out when the
    // window's pixels cannot be had.
    return makeTexturePresenter(window, nullptr, squarePixels, mode);
}

std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, SDL_Renderer* renderer,
                                                bool squarePixels, ScalingMode mode) {
    return std::make_unique<TexturePresenter>(window, renderer, squarePixels, mode);
}

}  // namespace vnt::platform::window
