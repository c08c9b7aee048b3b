// The one SDL type the window host's scaling arithmetic (platform/window/
// scale.h) speaks in, a plain rectangle, for the Windows build, which has
// no SDL: the arithmetic is shared, the library is not.
#pragma once

struct SDL_Rect {
    int x, y, w, h;
};

inline bool SDL_IntersectRect(const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* result) {
    const int x0 = a->x > b->x ? a->x : b->x;
    const int y0 = a->y > b->y ? a->y : b->y;
    const int x1 = a->x + a->w < b->x + b->w ? a->x + a->w : b->x + b->w;
    const int y1 = a->y + a->h < b->y + b->h ? a->y + a->h : b->y + b->h;
    if (a->w <= 0 || a->h <= 0 || b->w <= 0 || b->h <= 0 || x1 <= x0 || y1 <= y0) {
        *result = SDL_Rect{0, 0, 0, 0};
        return false;
    }
    *result = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}
