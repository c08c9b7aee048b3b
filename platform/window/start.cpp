// The window host's start-up: the options, the environment and the settings
// file, the window's first size, the time of day, and what a parent hands
// over to its child (the screen, the window's place and size, the clock,
// the options) and takes back.
#include "platform/window/start.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/speech.h"
#include "platform/timeofday.h"
#include "platform/window/scale.h"
#include "platform/window/sdl_library.h"

namespace vnt::platform::window {
namespace {

constexpr long kMillisecondsPerDay = static_cast<long>(kSecondsPerDay) * 1000;

// A variable of the environment that is set to `value`.
bool environmentSays(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::string(set) == value;
}

// The time of day at which the program starts, in seconds since midnight:
// VANTOREL_CLOCK (HH:MM:SS.hh) when set, else the local time.
double timeOfDayAtStart() {
    if (const char* clock = std::getenv("VANTOREL_CLOCK"); clock && *clock)
        return parseTimeOfDay(clock);
    auto wall = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction =
        std::chrono::duration<double>(wall - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace

StartSettings readStartSettings() {
    StartSettings start;
    start.mousePresent = !environmentSays("VANTOREL_MOUSE", "0");
    start.startTimeOfDay = timeOfDayAtStart();
    start.options = commandLineOptions();

    ParentHandoff parent = readParentHandoff();
    start.given = std::move(parent.given);
    const Handoff& handoff = parent.handoff;
    if (!parent.path.empty()) {
        start.handoffPath = parent.path;
        start.handed = handoff.screen;
        // The options the player gave the launcher reach its children; a
        // child's own command line beats them.
        start.options = mergedOptions(start.options, optionsFromValues(handoff.values));
        setCommandLineOptions(start.options);
        // The parent's time of day goes on in the child, in milliseconds.
        const auto millis = handoffNumber<long>(handoff, "window.timeOfDayMs");
        if (millis && *millis >= 0 && *millis < kMillisecondsPerDay)
            start.startTimeOfDay = *millis / 1000.0;
    }

    // The settings file; its warning is the top program's to give, once.
    start.settingsPath = settingsPath();
    start.saved = loadSettings(start.settingsPath, start.settingsWarning);
    start.run = runSettings(start.saved, start.options, environmentOptions(&start.warnings));
    start.squarePixels = start.run.aspect == Aspect::Square;
    start.scaling = start.run.scaling;
    start.mute = start.run.mute;
    start.placement.fullScreen = start.run.fullScreen;
    // A parent's window: the child opens at its place, size and state.
    if (!start.handoffPath.empty()) start.placement = placementFrom(handoff, start.placement);
    return start;
}

Options environmentOptions(std::vector<std::string>* warnings) {
    Options options;
    // Each variable is read as its option reads its value; a bad one (left
    // from an old shell, say) is passed over with a warning.
    auto read = [warnings](const char* name, auto parse, const char* wanted) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return decltype(parse(""))();
        const auto parsed = parse(value);
        if (!parsed && warnings)
            warnings->push_back(std::string(name) + " is '" + value + "', not " + wanted +
                                "; using the default");
        return parsed;
    };
    options.fullScreen = read("VANTOREL_FULLSCREEN", flagFromText, "1 or 0");
    options.scale = read("VANTOREL_SCALE", scaleFromText,
                         ("a whole number from 1 to " + std::to_string(kMaxOptionScale)).c_str());
    options.aspect = read("VANTOREL_ASPECT", aspectFromText, "4:3 or square");
    options.speech = read("VANTOREL_SPEECH", flagFromText, "1 or 0");
    options.scaling = read("VANTOREL_SCALING", scalingFromText, "sharp, integer or scanlines");
    return options;
}

Settings runSettings(const Settings& file, const Options& given, const Options& environment) {
    return withOptions(file, mergedOptions(given, environment));
}

StartSize startSize(const Settings& run, int usableWidth, int usableHeight,
                    const FrameExtents* frame) {
    const bool square = run.aspect == Aspect::Square;
    const int unit = unitHeight(square);
    const int roomWidth = frame ? usableWidth - frame->left - frame->right : usableWidth;
    const int roomHeight =
        frame ? usableHeight - frame->top - frame->bottom : usableHeight - kFrameAllowance;
    StartSize size;
    if (run.windowWidth >= kPageWidth / 2 && run.windowHeight >= kPageHeight / 2 &&
        run.windowWidth <= roomWidth && run.windowHeight <= roomHeight) {
        size.width = run.windowWidth;
        size.height = run.windowHeight;
        return size;
    }
    const int fits = std::clamp(std::min(roomWidth / kPageWidth, roomHeight / unit), 1, kMaxScale);
    // As large as fits: the page's shape, or whole blocks with integer scaling.
    auto largest = [&] {
        if (run.scaling == ScalingMode::Integer) {
            const auto [k, m] = integerFactors(roomWidth, roomHeight, square);
            if (k > 0) {
                size.width = kPageWidth * k;
                size.height = kPageHeight * m;
                return;
            }
        }
        // Exactly the page's shape: q times its smallest whole form (4 x 3,
        // or 64 x 35 with square pixels).
        const int g = std::gcd(kPageWidth, unit), across = kPageWidth / g, down = unit / g;
        const int q = std::max((kPageWidth / 2 + across - 1) / across,
                               std::min(roomWidth / across, roomHeight / down));
        size.width = across * q;
        size.height = down * q;
    };
    if (run.scale == 0) {
        largest();
        return size;
    }
    size.scale = std::min(run.scale, kMaxScale);
    if (size.scale > fits) {
        size.reducedFrom = size.scale;
        size.scale = fits;
    }
    size.width = kPageWidth * size.scale;
    size.height = unit * size.scale;
    // A display smaller than the page: as large as fits, down to the
    // window's smallest size.
    if (size.width > roomWidth || size.height > roomHeight) largest();
    return size;
}

SDL_Rect usableAreaFor(const Placement& placement) {
    int display = 0;
    if (SDL_WINDOWPOS_ISCENTERED(placement.x) || SDL_WINDOWPOS_ISUNDEFINED(placement.x)) {
        display = placement.x & 0xFFFF;
    } else {
        const SDL_Point corner{placement.x, placement.y};
        display = SDL_GetPointDisplayIndex(&corner);
    }
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) display = 0;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        SDL_GetDisplayBounds(display, &usable);
    return usable;
}

std::map<std::string, std::string> placementValues(const Placement& p) {
    std::map<std::string, std::string> values;
    values["window.x"] = std::to_string(p.x);
    values["window.y"] = std::to_string(p.y);
    values["window.width"] = std::to_string(p.width);
    values["window.height"] = std::to_string(p.height);
    values["window.fullscreen"] = p.fullScreen ? "1" : "0";
    return values;
}

Placement placementFrom(const Handoff& handoff, Placement p) {
    const auto x = handoffNumber<long>(handoff, "window.x");
    const auto y = handoffNumber<long>(handoff, "window.y");
    if (x && y) {
        p.x = static_cast<int>(*x);
        p.y = static_cast<int>(*y);
    }
    const auto w = handoffNumber<long>(handoff, "window.width");
    const auto h = handoffNumber<long>(handoff, "window.height");
    if (w && h && *w > 0 && *h > 0 && *w < 65536 && *h < 65536) {
        p.width = static_cast<int>(*w);
        p.height = static_cast<int>(*h);
    }
    if (const auto full = handoffNumber<long>(handoff, "window.fullscreen"))
        p.fullScreen = *full != 0;
    return p;
}

void putTimeOfDay(Handoff& handoff, double timeOfDay) {
    timeOfDay = std::fmod(timeOfDay, kSecondsPerDay);
    handoff.values["window.timeOfDayMs"] =
        std::to_string(std::lround(timeOfDay * 1000.0) % kMillisecondsPerDay);
}

}  // namespace vnt::platform::window
