// The window host's start-up: the settings in the environment, the time of
// day, and what a parent hands over to its child (the screen, the window's
// place and size, the clock) and takes back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "platform/program.h"
#include "platform/timeofday.h"
#include "platform/window_host_parts.h"

namespace vnt::platform::window {
namespace {

// A variable of the environment that is set to `value`.
bool environmentSays(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::string(set) == value;
}

// A whole number from the environment, or `fallback` when the variable is
// unset; a value that is no such number stops the program with a report.
int numberFromEnvironment(const char* name, int low, int high, int fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n < low || n > high)
        throw ProgramError{name, "'" + std::string(value) + "' is not a whole number from " +
                                     std::to_string(low) + " to " + std::to_string(high)};
    return static_cast<int>(n);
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

// A value of the hand-over file as a whole number, if it is one.
bool handoffNumber(const Handoff& handoff, const std::string& key, long& out) {
    auto it = handoff.values.find(key);
    if (it == handoff.values.end() || it->second.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(it->second.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = n;
    return true;
}

}  // namespace

StartSettings readStartSettings() {
    StartSettings start;
    start.squarePixels = environmentSays("VANTOREL_ASPECT", "square");
    start.mousePresent = !environmentSays("VANTOREL_MOUSE", "0");
    start.startTimeOfDay = timeOfDayAtStart();
    start.scale = numberFromEnvironment("VANTOREL_SCALE", 1, kMaxScale, 0);
    start.placement.fullScreen = environmentSays("VANTOREL_FULLSCREEN", "1");

    ParentHandoff parent = readParentHandoff();
    start.given = std::move(parent.given);
    if (!parent.path.empty()) {
        start.handoffPath = parent.path;
        const Handoff& handoff = parent.handoff;
        start.handed = handoff.screen;
        start.placement = placementFrom(handoff, start.placement);
        // The parent's time of day goes on in the child, in milliseconds.
        long millis;
        if (handoffNumber(handoff, "window.timeOfDayMs", millis) && millis >= 0 &&
            millis < 86400L * 1000)
            start.startTimeOfDay = millis / 1000.0;
    }
    return start;
}

void sizeForDisplay(Placement& placement, int scale, bool squarePixels) {
    const int height = unitHeight(squarePixels);
    if (scale == 0) {
        SDL_Rect usable{0, 0, kPageWidth, height};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::clamp(std::min(usable.w / kPageWidth, (usable.h - 64) / height), 1, kMaxScale);
    }
    placement.width = kPageWidth * scale;
    placement.height = height * scale;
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
    long x, y, w, h, full;
    if (handoffNumber(handoff, "window.x", x) && handoffNumber(handoff, "window.y", y)) {
        p.x = static_cast<int>(x);
        p.y = static_cast<int>(y);
    }
    if (handoffNumber(handoff, "window.width", w) && handoffNumber(handoff, "window.height", h) &&
        w > 0 && h > 0 && w < 65536 && h < 65536) {
        p.width = static_cast<int>(w);
        p.height = static_cast<int>(h);
    }
    if (handoffNumber(handoff, "window.fullscreen", full)) p.fullScreen = full != 0;
    return p;
}

void putTimeOfDay(Handoff& handoff, double timeOfDay) {
    timeOfDay = std::fmod(timeOfDay, 86400.0);
    handoff.values["window.timeOfDayMs"] =
        std::to_string(std::lround(timeOfDay * 1000.0) % 86400000L);
}

}  // namespace vnt::platform::window
