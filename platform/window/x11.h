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
// Waits until the X server has handled what was sent about the window so
// far. SDL wakes its own waits with a message to the window on a second
// connection; a window destroyed before the server has delivered it makes
// an error, which SDL's shutdown reads with the X library's own handler,
// and that ends the program.
void settleWindowRequests(SDL_Window* window);

}  // namespace vnt::platform::window
