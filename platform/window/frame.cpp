// The window manager's frame extents on X11. The X library is the one SDL
// loaded; its functions are found at run time, so nothing is linked for it.
#include "platform/window/frame.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/window/sdl_library.h"

namespace vnt::platform::window {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X library's functions that the question needs.
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XFree) free = nullptr;
    bool load(void* library) {
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(library, "XInternAtom"));
        getProperty = reinterpret_cast<decltype(getProperty)>(dlsym(library, "XGetWindowProperty"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(library, "XSendEvent"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(library, "XSync"));
        free = reinterpret_cast<decltype(free)>(dlsym(library, "XFree"));
        return internAtom && getProperty && sendEvent && sync && free;
    }
};

// The 32-bit values of a property, at most `most` of them; the count read.
int cardinals(const Xlib& x, ::Display* d, ::Window w, Atom property, Atom type, long* out,
              int most) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getProperty(d, w, property, 0, most, False, type, &actual, &format, &count, &after,
                      &data) != Success ||
        data == nullptr) {
        return 0;
    }
    int n = 0;
    if (actual == type && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        for (; n < static_cast<int>(count) && n < most; ++n) out[n] = values[n];
    }
    x.free(data);
    return n;
}

// Whether the window manager lists the atom among what it supports.
bool supported(const Xlib& x, ::Display* d, ::Window root, Atom wanted) {
    constexpr int kMost = 512;
    long atoms[kMost];
    const int n =
        cardinals(x, d, root, x.internAtom(d, "_NET_SUPPORTED", False), XA_ATOM, atoms, kMost);
    for (int i = 0; i < n; ++i)
        if (static_cast<Atom>(atoms[i]) == wanted) return true;
    return false;
}

}  // namespace
#endif

bool askFrameExtents(SDL_Window* window, FrameExtents& extents) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return false;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return false;
    Xlib x;
    bool answered = false;
    if (x.load(library)) {
        ::Display* d = info.info.x11.display;
        const ::Window w = info.info.x11.window;
        const ::Window root = DefaultRootWindow(d);
        const Atom request = x.internAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
        const Atom property = x.internAtom(d, "_NET_FRAME_EXTENTS", False);
        if (supported(x, d, root, request)) {
            XEvent event;
            std::memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = request;
            event.xclient.format = 32;
            x.sendEvent(d, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
            // The answer is a property on our window; a window manager
            // answers at once, so a short wait is enough.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
            long values[4] = {0, 0, 0, 0};
            while (!answered) {
                x.sync(d, False);
                answered = cardinals(x, d, w, property, XA_CARDINAL, values, 4) == 4;
                if (answered || std::chrono::steady_clock::now() >= until) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (answered) {
                extents.left = static_cast<int>(values[0]);
                extents.right = static_cast<int>(values[1]);
                extents.top = static_cast<int>(values[2]);
                extents.bottom = static_cast<int>(values[3]);
                answered = extents.left >= 0 && extents.right >= 0 && extents.top >= 0 &&
                           extents.bottom >= 0 && extents.left + extents.right < 4096 &&
                           extents.top + extents.bottom < 4096;
            }
        }
    }
    dlclose(library);  // SDL keeps it loaded
    return answered;
#else
    (void)window;
    (void)extents;
    return false;
#endif
}

}  // namespace vnt::platform::window
