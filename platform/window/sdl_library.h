// SDL, loaded when a window is first asked for (platform/window/sdl_library.cpp).
//
// The programs link none of SDL: a headless run maps none of its libraries
// (X11, Wayland, sound, D-Bus). The window host reaches every SDL function
// it uses through the pointers below, named as SDL names the functions, so
// that the calls read as they always did: inside this namespace, a call of
// SDL_Foo finds the pointer before SDL's own declaration. Each pointer has
// the type of SDL's own declaration (decltype(&::SDL_Foo)), so the compiler
// checks every call against SDL's headers, and a function left out of the
// list is an undefined symbol at link time, never a call through nothing.
// SDL's headers still give the types and the macros.
#pragma once

#include <SDL.h>

#include <string>

// SDL_syswm.h pulls in the X headers, which the host's other headers must
// not see (x11.h); its one function is declared here as it declares it, and
// the files that include SDL_syswm.h have the two declarations checked
// against each other.
extern "C" {
struct SDL_SysWMinfo;
extern DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);
}

// Every SDL function the window host calls, each found by its name in the
// library when it is loaded. All of them are in SDL 2.24, the oldest SDL
// the game runs with.
#define VNT_SDL_FUNCTIONS(X)              \
    X(SDL_Init)                           \
    X(SDL_InitSubSystem)                  \
    X(SDL_Quit)                           \
    X(SDL_QuitSubSystem)                  \
    X(SDL_GetError)                       \
    X(SDL_SetHint)                        \
    X(SDL_GetCurrentVideoDriver)          \
    X(SDL_GetNumVideoDisplays)            \
    X(SDL_GetDisplayBounds)               \
    X(SDL_GetDisplayUsableBounds)         \
    X(SDL_GetPointDisplayIndex)           \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow)                  \
    X(SDL_ShowWindow)                     \
    X(SDL_HideWindow)                     \
    X(SDL_RaiseWindow)                    \
    X(SDL_GetWindowFlags)                 \
    X(SDL_GetWindowPosition)              \
    X(SDL_SetWindowPosition)              \
    X(SDL_GetWindowSize)                  \
    X(SDL_SetWindowSize)                  \
    X(SDL_SetWindowMinimumSize)           \
    X(SDL_SetWindowFullscreen)            \
    X(SDL_SetWindowIcon)                  \
    X(SDL_GetWindowSurface)               \
    X(SDL_UpdateWindowSurfaceRects)       \
    X(SDL_GetWindowWMInfo)                \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_FreeSurface)                    \
    X(SDL_LockSurface)                    \
    X(SDL_UnlockSurface)                  \
    X(SDL_ConvertPixels)                  \
    X(SDL_CreateRenderer)                 \
    X(SDL_DestroyRenderer)                \
    X(SDL_GetRendererInfo)                \
    X(SDL_GetRendererOutputSize)          \
    X(SDL_SetRenderTarget)                \
    X(SDL_SetRenderDrawColor)             \
    X(SDL_SetRenderDrawBlendMode)         \
    X(SDL_RenderSetClipRect)              \
    X(SDL_RenderClear)                    \
    X(SDL_RenderFillRect)                 \
    X(SDL_RenderFillRects)                \
    X(SDL_RenderCopy)                     \
    X(SDL_RenderPresent)                  \
    X(SDL_CreateTexture)                  \
    X(SDL_DestroyTexture)                 \
    X(SDL_UpdateTexture)                  \
    X(SDL_SetTextureBlendMode)            \
    X(SDL_SetTextureScaleMode)            \
    X(SDL_GL_GetProcAddress)              \
    X(SDL_PollEvent)                      \
    X(SDL_WaitEventTimeout)               \
    X(SDL_PumpEvents)                     \
    X(SDL_FlushEvent)                     \
    X(SDL_FlushEvents)                    \
    X(SDL_EventState)                     \
    X(SDL_StartTextInput)                 \
    X(SDL_ShowCursor)                     \
    X(SDL_GetMouseFocus)                  \
    X(SDL_WarpMouseInWindow)              \
    X(SDL_OpenAudioDevice)                \
    X(SDL_CloseAudioDevice)               \
    X(SDL_PauseAudioDevice)               \
    X(SDL_QueueAudio)                     \
    X(SDL_GetQueuedAudioSize)             \
    X(SDL_LoadObject)                     \
    X(SDL_LoadFunction)                   \
    X(SDL_UnloadObject)

// Functions of a later SDL than the oldest: null when the loaded library
// lacks them, and every caller has a way without them.
#if SDL_VERSION_ATLEAST(2, 26, 0)
#define VNT_SDL_LATER_FUNCTIONS(X) X(SDL_GetWindowSizeInPixels)
#else
#define VNT_SDL_LATER_FUNCTIONS(X)
#endif

namespace vnt::platform::window {

#define VNT_SDL_POINTER(name) inline decltype(&::name) name = nullptr;
VNT_SDL_FUNCTIONS(VNT_SDL_POINTER)
VNT_SDL_LATER_FUNCTIONS(VNT_SDL_POINTER)
#undef VNT_SDL_POINTER

// The library's name, and the Debian package that holds it.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kSdlPackage = "libsdl2-2.0-0";

// Loads the library `soname` and fills every pointer above; returns "" when
// all are there (or SDL is loaded already), else one line saying why not,
// and then leaves the pointers as they were.
std::string loadSdl(const char* soname = kSdlLibrary);
// loadSdl of SDL itself; when it cannot be loaded, a ProgramError that
// names the library and the package to install.
void requireSdl();
bool sdlLoaded();
// Shuts SDL down (SDL_Quit) and lets the library go (dlclose), so that
// what it mapped can leave the process; the pointers are null again.
void unloadSdl();

}  // namespace vnt::platform::window
