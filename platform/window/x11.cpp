// The window host on X11: when another client destroys our window (as
// "xdotool windowclose" does), the program ends as if the player had closed
// it. The X library would otherwise stop the program on the first error
// about the window that is gone. Our error handler notes such errors and
// lets every other error through to the one it replaced; the library is
// the one SDL loaded, so nothing is linked for it.
#include "platform/window/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/window/sdl_library.h"

// The X headers define None, Bool and the like, which the host's other
// headers use as names: this file includes x11.h alone of them.
namespace vnt::platform::window {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool windowGone = false;
::Window ourWindow = 0;
XErrorHandler replaced = nullptr;

int onXError(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        windowGone = true;
        return 0;
    }
    return replaced != nullptr ? replaced(display, error) : 0;
}
#endif

}  // namespace

void watchForLostWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // A window of an earlier start of SDL (the host lets it go while a
    // child runs) may have left errors behind: this one is not lost.
    windowGone = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    ourWindow = info.info.x11.window;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "XSetErrorHandler"));
    if (setHandler != nullptr) {
        const XErrorHandler previous = setHandler(onXError);
        if (previous != onXError) replaced = previous;
    }
    dlclose(library);  // SDL keeps it loaded
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void settleWindowRequests(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return;
    using Sync = int (*)(::Display*, int);
    if (auto sync = reinterpret_cast<Sync>(dlsym(library, "XSync")); sync != nullptr)
        sync(info.info.x11.display, False);
    dlclose(library);  // SDL keeps it loaded
#else
    (void)window;
#endif
}

void stopWatchingWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
    ourWindow = 0;
#endif
}

bool windowLost(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg != nullptr &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == ourWindow) windowGone = true;
    }
    return windowGone;
#else
    (void)event;
    return false;
#endif
}

}  // namespace vnt::platform::window
