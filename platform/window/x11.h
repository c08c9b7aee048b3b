// The window host on X11: a window that another client destroyed
// (platform/window/x11.cpp).
#pragma once

#include <SDL.h>

namespace vnt::platform::window {

// A window that another client destroyed (X11): watchForLostWindow sets up
// the watch once the window is open; windowLost says, after each event,
// whether the window is gone.
void watchForLostWindow(SDL_Window* window);
bool windowLost(const SDL_Event& event);
// The window is being closed by the host itself: its end is not a loss.
void stopWatchingWindow();

}  // namespace vnt::platform::window
