// The window manager's frame around our window (X11): how much room its
// borders and title bar take, as it reports in _NET_FRAME_EXTENTS
// (platform/window/frame.cpp).
#pragma once

#include <SDL.h>

namespace vnt::platform::window {

// The room the frame takes on each side, in pixels.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Asks the window manager, before `window` is first shown, what frame it
// will give it (_NET_REQUEST_FRAME_EXTENTS), and waits a moment for the
// answer. False when there is no X11, no window manager that offers it,
// or no answer: the caller then keeps its own allowance.
bool askFrameExtents(SDL_Window* window, FrameExtents& extents);

}  // namespace vnt::platform::window
