// The window host at start-up and across a hand-over: the settings of the
// command line, the environment, the settings file and the parent, the
// first window size, and the window's place and size handed to a child
// (platform/window/start.cpp).
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/options.h"
#include "platform/window/frame.h"
#include "platform/window/settings.h"

namespace vnt::platform::window {

// Where the window is and how big, as the next program should open it.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;  // the window's size when not full screen; 0: not known yet
    bool fullScreen = false;
};

constexpr int kMaxScale = 16;

// What the command line, the environment, the settings file and a parent's
// hand-over file say at start-up. The weights: the program's own option,
// then the option its parent was given, then the environment variable, then
// the settings file; a parent's window (place, size, full screen) beats all.
struct StartSettings {
    bool squarePixels = false;                 // --aspect, VANTOREL_ASPECT=square, the file
    ScalingMode scaling = ScalingMode::Sharp;  // --scaling, VANTOREL_SCALING, the file
    bool mousePresent = true;                  // not VANTOREL_MOUSE=0
    bool mute = false;                         // --mute, the file
    double startTimeOfDay = 0;                 // VANTOREL_CLOCK, the parent's, or the local time
    Placement placement;  // --fullscreen, VANTOREL_FULLSCREEN, the file, then the parent's window
    std::string handoffPath;      // VANTOREL_HANDOFF: started by a parent of ours
    ScreenImage handed;           // the parent's screen, when handoffPath is set
    Options options;              // the command line's, or the parent's: handed on to a child
    std::string settingsPath;     // the settings file; empty: none is read or written
    Settings saved;               // what the file holds (the defaults when missing or damaged)
    Settings run;                 // this run's: the file's with the options and variables over it
    std::string settingsWarning;  // the file is damaged or unreadable: why
    std::vector<std::string> warnings;  // the variables passed over, and why
    ChildValues given;                  // what the parent program gave
};

// Reads the settings; a malformed value or an unreadable hand-over file
// stops the program with a report (ProgramError). A damaged settings file
// only gives settingsWarning.
StartSettings readStartSettings();

// VANTOREL_FULLSCREEN (1 or 0), VANTOREL_SCALE (1..16), VANTOREL_ASPECT
// (4:3 or square), VANTOREL_SPEECH (1 or 0) and VANTOREL_SCALING (sharp,
// integer or scanlines) as options, each read as its option reads it; any
// other value is not taken as given, and `warnings` gets a line naming the
// variable and its value.
Options environmentOptions(std::vector<std::string>* warnings = nullptr);

// The run's settings: the file's, under the options (the program's own
// and its parent's) and the variables, in that order of weight.
Settings runSettings(const Settings& file, const Options& given, const Options& environment);

// Room left for the window's frame and title bar below the usable height,
// when the window manager does not say what its frame takes.
constexpr int kFrameAllowance = 64;

// The first window size in a usable area of usableWidth x usableHeight,
// less the frame: `frame` when the window manager reported it, else
// kFrameAllowance below. The remembered size when it fits; else the run's
// scale, a whole multiple of the page (a scale that does not fit is
// reduced to one that does, and `reducedFrom` then names it); else, with
// no scale asked for, as large as fits: at the page's shape with sharp
// scaling and scan lines, the largest whole blocks (integerFactors) with
// integer scaling.
struct StartSize {
    int width = 0, height = 0;
    int reducedFrom = 0;
    int scale = 0;  // the whole scale used; 0 when none was (remembered, as large as fits)
};
StartSize startSize(const Settings& run, int usableWidth, int usableHeight,
                    const FrameExtents* frame = nullptr);

// The usable area (without panels and docks) of the display on which a
// window at `placement` opens. SDL must be initialised.
SDL_Rect usableAreaFor(const Placement& placement);

// The hand-over values of a placement, and the placement they give over
// `base` (a value that is absent or out of range leaves base's).
std::map<std::string, std::string> placementValues(const Placement& placement);
Placement placementFrom(const Handoff& handoff, Placement base);

// The parent's time of day, which goes on in the child.
void putTimeOfDay(Handoff& handoff, double timeOfDay);

}  // namespace vnt::platform::window
