// The window's identity on the desktop: its icon, painted at build time
// from the game's icon drawing (assets/desktop/vantorel.svg), and the one
// window class of all three programs, which the desktop entry names in
// StartupWMClass so that the taskbar groups the windows with the menu entry.
//
// For SDL: SDL_CreateRGBSurfaceWithFormatFrom(kWindowIconRgba, kWindowIconSide,
// kWindowIconSide, 32, kWindowIconSide * 4, SDL_PIXELFORMAT_RGBA32), then
// SDL_SetWindowIcon (which sets _NET_WM_ICON). The class: the variables
// SDL_VIDEO_X11_WMCLASS (WM_CLASS) and SDL_VIDEO_WAYLAND_WMCLASS (the Wayland
// app id, which names the desktop entry) set to kWindowClass before SDL
// makes the window; SDL 2.26 reads them from the environment.
#pragma once

namespace vnt::platform {

constexpr int kWindowIconSide = 64;
constexpr int kWindowIconBytes = kWindowIconSide * kWindowIconSide * 4;

// Rows from the top, 4 bytes a pixel in the order R, G, B, A, not premultiplied.
extern const unsigned char kWindowIconRgba[kWindowIconBytes];

constexpr const char* kWindowClass = "vantorel";

}  // namespace vnt::platform
