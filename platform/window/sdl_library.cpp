// SDL, loaded with dlopen when a window is first asked for, and let go
// again by unloadSdl (platform/window/sdl_library.h).
#include "platform/window/sdl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/errors.h"

namespace vnt::platform::window {

namespace {

// Doubles as the loaded flag: it is set only once the function pointers have been taken over, so
// non-null means they may be used.
void* library = nullptr;

// The functions found in one library, kept apart until all are there.
struct Found {
// The global declaration in SDL's header gives each slot its exact pointer type.
#define VNT_SDL_SLOT(name) decltype(&::name) name = nullptr;
    VNT_SDL_FUNCTIONS(VNT_SDL_SLOT)
    VNT_SDL_LATER_FUNCTIONS(VNT_SDL_SLOT)
#undef VNT_SDL_SLOT
};

template <class Function>
Function lookUp(void* handle, const char* name) {
    return reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

// Returns an empty string on success, else the reason. Once a library is held, a further call
// succeeds at once, whatever `soname` it names.
std::string loadSdl(const char* soname) {
    if (library != nullptr) return {};
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // SDL's symbols from resolving those of other libraries.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return std::string(soname) + " cannot be loaded (" + (why ? why : "no reason given") + ")";
    }
    Found found;
    const char* firstMissing = nullptr;
    int missing = 0;
// The count goes up only for a null slot, so `firstMissing` keeps the first name; with three
// missing, the report names one "and 2 more".
#define VNT_SDL_FIND(name)                                    \
    found.name = lookUp<decltype(found.name)>(handle, #name); \
    if (found.name == nullptr && missing++ == 0) firstMissing = #name;
    VNT_SDL_FUNCTIONS(VNT_SDL_FIND)
#undef VNT_SDL_FIND
    if (missing > 0) {
        dlclose(handle);
        return std::string(soname) + " is not SDL 2.24 or later: it lacks " + firstMissing +
               (missing > 1 ? " and " + std::to_string(missing - 1) + " more of its functions"
                            : std::string());
    }
// These may be absent without failing the load; their pointers then stay null.
#define VNT_SDL_FIND_LATER(name) found.name = lookUp<decltype(found.name)>(handle, #name);
    VNT_SDL_LATER_FUNCTIONS(VNT_SDL_FIND_LATER)
#undef VNT_SDL_FIND_LATER
#define VNT_SDL_TAKE(name) name = found.name;
    VNT_SDL_FUNCTIONS(VNT_SDL_TAKE)
    VNT_SDL_LATER_FUNCTIONS(VNT_SDL_TAKE)
#undef VNT_SDL_TAKE
    library = handle;
    return {};
}

void requireSdl() {
    const std::string why = loadSdl();
    if (!why.empty())
        throw ProgramError{
            "opening the window",
            why + ": install " + kSdlPackage +
                " (SDL 2.24 or later), or play headless with VANTOREL_HOST=headless"};
}

bool sdlLoaded() { return library != nullptr; }

// SDL_Quit runs first, while its code is still mapped; clearing `library` last lets loadSdl load
// afresh.
void unloadSdl() {
    if (library == nullptr) return;
    SDL_Quit();
#define VNT_SDL_FORGET(name) name = nullptr;
    VNT_SDL_FUNCTIONS(VNT_SDL_FORGET)
    VNT_SDL_LATER_FUNCTIONS(VNT_SDL_FORGET)
#undef VNT_SDL_FORGET
    dlclose(library);
    library = nullptr;
}

}  // namespace vnt::platform::window
