// The one SDL type the window host's scaling arithmetic (platform/window/
// scale.h) speaks in, a plain rectangle, for the Windows build, which has
// no SDL: the arithmetic is shared, the library is not.
#pragma once

struct SDL_Rect {
    int x, y, w, h;
};
