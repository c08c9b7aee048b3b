// The window's libraries: a headless run of each program loads none of
// them, the window host loads SDL when a window is asked for and lets it
// go again, and a program whose SDL cannot be loaded says so in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/window/sdl_library.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
// The window host's SDL; its functions' names are SDL's own, so they are
// named with the namespace here.
namespace sdl = vnt::platform::window;
using sdl::kSdlLibrary;
using sdl::loadSdl;
using sdl::sdlLoaded;
using sdl::unloadSdl;
using vnt::testing::RunOptions;
using vnt::testing::runProgram;
using vnt::testing::ScratchDirectory;

// The libraries of the window, its sound and the desktop's bus: SDL and
// what it brings along.
const char* const kWindowLibraries[] = {"libSDL2",   "libX11",   "libxcb", "libwayland",
                                        "libasound", "libpulse", "libdbus"};

// The file names of the shared objects the loader loaded, as LD_DEBUG=files
// wrote them into `folder` (one file a process), at start and by dlopen.
std::set<std::string> loadedObjects(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("file=");
            if (at == std::string::npos || line.find("generating link map") == std::string::npos)
                continue;
            const size_t end = line.find_first_of(" \t[", at);
            names.insert(fs::path(line.substr(at + 5, end - at - 5)).filename().string());
        }
    }
    return names;
}

// The paths of the shared objects this process maps now (/proc/self/maps).
std::set<std::string> mappedPaths() {
    std::set<std::string> paths;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            paths.insert(line.substr(slash));
    }
    return paths;
}

std::set<std::string> mappedObjects() {
    std::set<std::string> names;
    for (const std::string& path : mappedPaths()) names.insert(fs::path(path).filename().string());
    return names;
}

// The first mapped object whose file name starts with `prefix`; "" if none.
std::string mappedPath(const std::string& prefix) {
    for (const std::string& path : mappedPaths())
        if (fs::path(path).filename().string().rfind(prefix, 0) == 0) return path;
    return "";
}

bool holdsOneOf(const std::set<std::string>& names, const std::string& prefix) {
    for (const std::string& name : names)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------
// A headless run

struct HeadlessCase {
    const char* program;
    const char* script;
    const char* reached;  // a trace line the run must reach
};

void PrintTo(const HeadlessCase& c, std::ostream* out) { *out << c.program; }

class HeadlessRun : public ::testing::TestWithParam<HeadlessCase> {};

// The launcher runs the game as a child: both processes are looked at.
TEST_P(HeadlessRun, LoadsNoneOfTheWindowsLibraries) {
    const HeadlessCase& c = GetParam();
    ScratchDirectory scratch;
    const auto run = runProgram(c.program, c.script,
                                RunOptions()
                                    .named(std::string("headless-") + c.program)
                                    .with("LD_DEBUG", "files")
                                    .with("LD_DEBUG_OUTPUT", scratch.file("loader")));
    EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), c.reached), run.trace.end())
        << c.program << " did not reach \"" << c.reached << "\": " << run.errors;
    const std::set<std::string> loaded = loadedObjects(scratch.path);
    // The loader did write its account: the C library is in every one.
    ASSERT_TRUE(holdsOneOf(loaded, "libc.so")) << "no account of the loaded objects";
    for (const char* library : kWindowLibraries)
        EXPECT_FALSE(holdsOneOf(loaded, library)) << c.program << " loaded " << library;
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, HeadlessRun,
    ::testing::Values(HeadlessCase{"vntstart", "idle\nclick 402 44\nidle\nkey N\n", "bet 41 1"},
                      HeadlessCase{"vntplay", "idle\nclick 402 44\nidle\nkey N\n", "bet 41 1"},
                      HeadlessCase{"vnttour",
                                   "idle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\n"
                                   "key Space\nidle\nkey Space\nidle\nkey Space\nidle\nkey "
                                   "Space\nidle\nkey Space\n",
                                   "end vnttour 0"}),
    [](const auto& info) { return std::string(info.param.program); });

// ---------------------------------------------------------------------------
// Loading SDL

struct LoadCase {
    const char* name;
    enum { None, Empty, OtherLibrary } file;  // what stands at SDL's name
    const char* said;                         // part of the reason given
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class SdlThatCannotBeUsed : public ::testing::TestWithParam<LoadCase> {};

// A library that is not there, not a library, or not SDL: the reason, and
// nothing filled in.
TEST_P(SdlThatCannotBeUsed, IsRefusedWithTheReasonAndNoFunctionFilledIn) {
    const LoadCase& c = GetParam();
    ScratchDirectory scratch;
    const std::string path = scratch.file(kSdlLibrary);
    if (c.file == LoadCase::Empty) vnt::testing::writeText(path, "");
    if (c.file == LoadCase::OtherLibrary) {
        // A library that is surely there: the compression library that
        // this process maps for libpng.
        const std::string z = mappedPath("libz.so");
        ASSERT_FALSE(z.empty());
        fs::copy_file(z, path);
    }
    const std::string why = loadSdl(path.c_str());
    EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
    EXPECT_FALSE(sdlLoaded());
    EXPECT_EQ(sdl::SDL_Init, nullptr);
    EXPECT_EQ(sdl::SDL_CreateWindow, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Libraries, SdlThatCannotBeUsed,
                         ::testing::Values(LoadCase{"Missing", LoadCase::None, "cannot be loaded"},
                                           LoadCase{"Empty", LoadCase::Empty, "cannot be loaded"},
                                           LoadCase{
                                               "NotSdl", LoadCase::OtherLibrary,
                                               "is not SDL 2.24 or later: it lacks SDL_Init and "}),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL is found, every function is filled in, and letting it go takes the
// library out of the process again.
TEST(SdlLibrary, LoadsWithEveryFunctionAndGoesAgain) {
    ASSERT_FALSE(holdsOneOf(mappedObjects(), "libSDL2")) << "SDL was there before it was loaded";
    ASSERT_EQ(loadSdl(), "");
    EXPECT_TRUE(sdlLoaded());
    int empty = 0;
#define VNT_SDL_COUNT_EMPTY(name) empty += sdl::name == nullptr;
    VNT_SDL_FUNCTIONS(VNT_SDL_COUNT_EMPTY)
#undef VNT_SDL_COUNT_EMPTY
    EXPECT_EQ(empty, 0);
    EXPECT_TRUE(holdsOneOf(mappedObjects(), "libSDL2"));
    EXPECT_EQ(loadSdl(), "") << "loading it again";

    unloadSdl();
    EXPECT_FALSE(sdlLoaded());
    EXPECT_EQ(sdl::SDL_Init, nullptr);
    EXPECT_FALSE(holdsOneOf(mappedObjects(), "libSDL2")) << "SDL is still mapped";
    ASSERT_EQ(loadSdl(), "") << "loaded once more after it went";
    unloadSdl();
}

// ---------------------------------------------------------------------------
// A window without SDL

TEST(WindowWithoutSdl, EndsWithOneLineNamingTheLibraryAndThePackage) {
    ScratchDirectory scratch;
    // The loader looks in LD_LIBRARY_PATH first: SDL's name there is a file
    // that no loader takes.
    vnt::testing::writeText(scratch.file("libSDL2-2.0.so.0"), "");
    const auto run = runProgram("vntplay", "",
                                RunOptions()
                                    .with("VANTOREL_HOST", "window")
                                    .with("DISPLAY", ":0")
                                    .with("LD_LIBRARY_PATH", scratch.path));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("vntplay: opening the window: libSDL2-2.0.so.0 cannot be loaded", 0),
              0u)
        << run.errors;
    EXPECT_NE(run.errors.find("install libsdl2-2.0-0"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("VANTOREL_HOST=headless"), std::string::npos) << run.errors;
}

}  // namespace
