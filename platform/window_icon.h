// The window's identity on the desktop: its icon, painted at build time
// from the game's icon drawing (assets/desktop/vantorel.svg), and the one
// window class of all three programs, which the desktop entry names in
// StartupWMClass so that the taskbar groups the windows with the menu entry.
//
// For SDL: SDL_CreateRGBSurfaceWithFormatFrom(kWindowIconRgba, kWindowIconSide,
// kWindowIconSide, 32, kWindowIconSide * 4, SDL_PIXELFORMAT_RGBA32), then
// SDL_SetWindowIcon (which sets _NET_WM_ICON); and SDL_HINT_VIDEO_X11_WMCLASS
// = kWindowClass before the window is made.
#pragma once

namespace vnt::platform {

constexpr int kWindowIconSide = 64;
constexpr int kWindowIconBytes = kWindowIconSide * kWindowIconSide * 4;

// Rows from the top, 4 bytes a pixel in the order R, G, B, A, not premultiplied.
extern const unsigned char kWindowIconRgba[kWindowIconBytes];

constexpr const char* kWindowClass = "vantorel";

}  // namespace vnt::platform
