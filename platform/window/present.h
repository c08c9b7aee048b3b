// What a frame of the window host shows and how it reaches the window:
// what changed on the page, the host's marks over it
// (platform/window/present.cpp), and the two presenters that put it in the
// window (platform/window/surface.cpp on the CPU, platform/window/texture.cpp
// with a renderer), over the scaling arithmetic they share
// (platform/window/scale.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/overlay.h"
#include "platform/render.h"
#include "platform/window/scale.h"

namespace vnt::platform::window {

// The smallest rectangle of page pixels that holds every pixel in which two
// screens of the same mode and palette look different: the page in
// graphics mode, the cells (8 x 14 pixels each) in text mode. Empty when
// they look alike.
PageArea changedArea(const ScreenImage& before, const ScreenImage& after);

// The same pixels in a few rectangles that together hold every differing
// pixel (a growing frame: its sides, not the whole box); empty when the
// screens look alike. changedArea is their bounding box.
std::vector<PageArea> changedParts(const ScreenImage& before, const ScreenImage& after);
PageArea boundingArea(const std::vector<PageArea>& parts);

// The host's marks over the page (the pointer and the text cursor) are the
// core's: platform/overlay.h.

// The window pixels of the marks, inside the page's place `dst`; empty when
// not shown.
SDL_Rect cursorMark(const SDL_Rect& dst, const Marks& marks);
SDL_Rect pointerMark(const SDL_Rect& dst, const Marks& marks);

// One frame as the host hands it to a presenter.
struct Frame {
    const std::vector<uint32_t>& rgb;  // the whole page, rendered (0xRRGGBB)
    PageArea changed;                  // the page pixels that changed since the last frame
    bool whole = false;                // every window pixel is to be painted afresh
    bool resized = false;              // the window's size or the page's place may have changed
    Marks marks;                       // the marks to show
    Marks lastMarks;                   // the marks the last frame showed
    uint32_t cursorColour = 0;         // of the text cursor, while it is on
    std::vector<PageArea> parts;       // `changed` in the pieces that did change (all of it: one)
};

// A way of putting frames in the window. The host chooses one when it opens
// the window: without a graphics processor the CPU scales the page straight
// into the window's own pixels and sends only what changed
// (surface.cpp); with one, a renderer draws each frame from textures
// (texture.cpp).
class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the frame. False when this way can no longer reach the window
    // (its pixels are gone): the host then takes a renderer and presents the
    // whole page again.
    virtual bool present(const Frame& frame) = 0;
    // The graphics device lost every texture (deviceReset) or what was
    // drawn into them. True when the page must be sent to it afresh.
    virtual bool texturesLost(bool deviceReset) = 0;
};

// The CPU presenter; null when the window's pixels cannot be had.
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, bool squarePixels,
                                                ScalingMode mode = ScalingMode::Sharp);
// The texture presenter, with `renderer` (taken over) or a new renderer;
// stops with a report (ProgramError) when none can be made.
std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, SDL_Renderer* renderer,
                                                bool squarePixels,
                                                ScalingMode mode = ScalingMode::Sharp);
// The presenter for a new window: the texture presenter with a graphics
// processor, else the CPU presenter (or the texture presenter when the
// window's pixels cannot be had). A renderer is made only where a
// graphics processor may be there (texture.cpp).
std::unique_ptr<Presenter> choosePresenter(SDL_Window* window, bool squarePixels,
                                           ScalingMode mode = ScalingMode::Sharp);

}  // namespace vnt::platform::window
