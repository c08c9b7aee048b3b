// The window host's parts, shared by its files and by nothing else: the key
// mapping (window_keys.cpp), the beep (window_beep.cpp), the start-up
// settings and the window's placement across a hand-over (window_start.cpp),
// what a frame shows (window_present.cpp: the change and the marks), the two
// presenters that put it in the window (window_surface.cpp on the CPU,
// window_texture.cpp with a renderer), the scaling arithmetic they share
// (window_scale.h) and the host itself (window_host.cpp: events, the
// pointer, time and waiting, child programs).
//
// The 640 x 350 page is shown at the 4:3 shape of the old monitor (each page
// pixel one unit wide and 480/350 units tall), letter-boxed in a resizable
// window. Every wait blocks on the event queue with a deadline; a frame is
// presented only when the screen, the pointer or the text cursor changed,
// and a small change repaints only the part of the window it touches.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/window_scale.h"

namespace vnt::platform::window {

// ---------------------------------------------------------------------------
// Keys

// Whether the key press switches between the window and full screen
// (Alt+Enter, F11); the game never sees it.
bool togglesFullScreen(const SDL_Keysym& key);

// The game's code of a pressed key: Enter, Esc, Backspace, Tab, Ctrl+letter
// and the extended keys (kExtended + scan code). kNoKey for the keys that
// type a character: those come as text input.
int codeOfKey(const SDL_Keysym& key);

// Typed text: codesOfText (platform/keycodes.h).

// ---------------------------------------------------------------------------
// The beep

// The sound device, opened at the first beep and closed again after a quiet
// while, so that a game that waits holds no sound device.
struct Speaker {
    bool muted = false;  // --mute or the setting: no beep at all
    bool tried = false;  // opened, or found that it cannot be
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    double closeAt = 0;  // program time after which the open device is closed
};

// How long the device stays open after the last beep has sounded.
constexpr double kSpeakerQuietSeconds = 3.0;

// Queues the beep's tone at program time `now`; muted or without a sound
// device, nothing happens.
void soundBeep(Speaker& speaker, double now);
// When the open device is to be closed; infinity while none is open.
double speakerClosesAt(const Speaker& speaker);
// Closes the device once its quiet while is over at `now`.
void closeSpeakerIfQuiet(Speaker& speaker, double now);
void closeSpeaker(Speaker& speaker);

// ---------------------------------------------------------------------------
// Start-up and hand-over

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
    bool squarePixels = false;  // --aspect, VANTOREL_ASPECT=square, the file
    bool mousePresent = true;   // not VANTOREL_MOUSE=0
    bool mute = false;          // --mute, the file
    double startTimeOfDay = 0;  // VANTOREL_CLOCK, the parent's, or the local time
    Placement placement;  // --fullscreen, VANTOREL_FULLSCREEN, the file, then the parent's window
    std::string handoffPath;      // VANTOREL_HANDOFF: started by a parent of ours
    ScreenImage handed;           // the parent's screen, when handoffPath is set
    Options options;              // the command line's, or the parent's: handed on to a child
    std::string settingsPath;     // the settings file; empty: none is read or written
    Settings saved;               // what the file holds (the defaults when missing or damaged)
    Settings run;                 // this run's: the file's with the options and variables over it
    std::string settingsWarning;  // the file is damaged or unreadable: why
    ChildValues given;            // what the parent program gave
};

// Reads the settings; a malformed value or an unreadable hand-over file
// stops the program with a report (ProgramError). A damaged settings file
// only gives settingsWarning.
StartSettings readStartSettings();

// VANTOREL_FULLSCREEN (1 or 0), VANTOREL_SCALE (1..16) and VANTOREL_ASPECT
// (4:3 or square) as options; other values of the first and last are not
// taken as given, a bad scale stops the program with a report.
Options environmentOptions();

// The run's settings: the file's, under the options (the program's own
// and its parent's) and the variables, in that order of weight.
Settings runSettings(const Settings& file, const Options& given, const Options& environment);

// Room left for the window's frame and title bar below the usable height.
constexpr int kFrameAllowance = 64;

// The first window size in a usable area of usableWidth x usableHeight:
// the remembered size when it fits, else the run's scale (0: the largest
// whole scale that fits); a scale that does not fit is reduced to one
// that does, and `reducedFrom` then names it (0 otherwise).
struct StartSize {
    int width = 0, height = 0;
    int reducedFrom = 0;
    int scale = 0;  // the scale used; 0 when the remembered size was
};
StartSize startSize(const Settings& run, int usableWidth, int usableHeight);

// The usable area (without panels and docks) of the display on which a
// window at `placement` opens. SDL must be initialised.
SDL_Rect usableAreaFor(const Placement& placement);

// The hand-over values of a placement, and the placement they give over
// `base` (a value that is absent or out of range leaves base's).
std::map<std::string, std::string> placementValues(const Placement& placement);
Placement placementFrom(const Handoff& handoff, Placement base);

// The parent's time of day, which goes on in the child.
void putTimeOfDay(Handoff& handoff, double timeOfDay);

// A window that another client destroyed (X11): watchForLostWindow sets up
// the watch once the window is open; windowLost says, after each event,
// whether the window is gone.
void watchForLostWindow(SDL_Window* window);
bool windowLost(const SDL_Event& event);
// The window is being closed by the host itself: its end is not a loss.
void stopWatchingWindow();

// ---------------------------------------------------------------------------
// Presenting a change

// The smallest rectangle of page pixels that holds every pixel in which two
// screens of the same mode and palette look different: the page in
// graphics mode, the cells (8 x 14 pixels each) in text mode. Empty when
// they look alike.
PageArea changedArea(const ScreenImage& before, const ScreenImage& after);

// The same pixels in a few rectangles that together hold every differing
// pixel (a growing frame: its sides, not the whole box); empty when the
// screens look alike. changedArea is their bounding box.
std::vector<PageArea> changedParts(const ScreenImage& before, const ScreenImage& after);
PageArea boundingArea(const std::vector<PageArea>& parts);

// The host's own marks over the page, in page pixels: the blinking text
// cursor and the game's pointer. Neither is part of the screen the game
// drew.
struct Marks {
    bool pointer = false;
    int x = 0, y = 0;  // the arrow's tip, on the page
    bool cursorOn = false;
    int cursorRow = 0, cursorColumn = 0;  // while it is on
    bool operator==(const Marks&) const = default;
};

// The game's pointer: a classic arrow, hot spot at the top-left corner,
// drawn in page pixels so that it takes the page's shape on the screen.
// 'B' black, 'W' white, ' ' the page shows through.
inline constexpr const char* kArrow[] = {
    "B          ", "BB         ", "BWB        ", "BWWB       ", "BWWWB      ", "BWWWWB     ",
    "BWWWWWB    ", "BWWWWWWB   ", "BWWWWWWWB  ", "BWWWWWWWWB ", "BWWWWWBBBBB", "BWWBWWB    ",
    "BWB BWWB   ", "BB  BWWB   ", "B    BWWB  ", "     BWWB  ", "      BB   ",
};
constexpr int kArrowWidth = static_cast<int>(std::char_traits<char>::length(kArrow[0]));
constexpr int kArrowHeight = static_cast<int>(std::size(kArrow));
constexpr uint32_t kArrowBlack = 0x000000, kArrowWhite = 0xFFFFFF;
constexpr int kCellWidth = 8, kCellHeight = 14;

// The window pixels of the marks, inside the page's place `dst`; empty when
// not shown.
SDL_Rect cursorMark(const SDL_Rect& dst, const Marks& marks);
SDL_Rect pointerMark(const SDL_Rect& dst, const Marks& marks);

// One frame as the host hands it to a presenter.
struct Frame {
    const std::vector<uint32_t>& rgb;  // the whole page, rendered (0xRRGGBB)
    PageArea changed;                  // the page pixels that changed since the last frame
    bool whole = false;                // every window pixel is to be painted afresh
    bool resized = false;              // the window's size or the page's place may have changed
    Marks marks;                       // the marks to show
    Marks lastMarks;                   // the marks the last frame showed
    uint32_t cursorColour = 0;         // of the text cursor, while it is on
    std::vector<PageArea> parts;       // `changed` in the pieces that did change (all of it: one)
};

// A way of putting frames in the window. The host chooses one when it opens
// the window: without a graphics processor the CPU scales the page straight
// into the window's own pixels and sends only what changed
// (window_surface.cpp); with one, a renderer draws each frame from textures
// (window_texture.cpp).
class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the frame. False when this way can no longer reach the window
    // (its pixels are gone): the host then takes a renderer and presents the
    // whole page again.
    virtual bool present(const Frame& frame) = 0;
    // The graphics device lost every texture (deviceReset) or what was
    // drawn into them. True when the page must be sent to it afresh.
    virtual bool texturesLost(bool deviceReset) = 0;
};

// The CPU presenter; null when the window's pixels cannot be had.
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, bool squarePixels);
// The texture presenter, with `renderer` (taken over) or a new renderer;
// stops with a report (ProgramError) when none can be made.
std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, SDL_Renderer* renderer,
                                                bool squarePixels);
// The presenter for a new window: the texture presenter with a graphics
// processor, else the CPU presenter (or the texture presenter when the
// window's pixels cannot be had). A renderer is made only where a
// graphics processor may be there (window_texture.cpp).
std::unique_ptr<Presenter> choosePresenter(SDL_Window* window, bool squarePixels);

// ---------------------------------------------------------------------------
// The host

constexpr double kFrameSeconds = 1.0 / 70.0;   // the display refresh
constexpr double kBlinkSeconds = 16.0 / 60.0;  // the text cursor is on, then off, this long

class WindowHost final : public Host {
public:
    explicit WindowHost(const std::string& program);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void attachScreen(const ScreenImage* screen) override;
    bool inheritedScreen(ScreenImage& screen) override;

    bool keyAvailable() override {
        poll();
        return !keys_.empty();
    }
    int peekKey() override {
        poll();
        return keys_.empty() ? kNoKey : keys_.front();
    }
    int takeKey() override;

    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void showPointer(bool shown) override { pointerShown_ = shown; }

    double now() override;
    double startTimeOfDay() override { return startTimeOfDay_; }

    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override { soundBeep(speaker_, now()); }
    void showError(const std::string& message) override;
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        return platform::givenValue(given_, name);
    }
    void programEnds(int status) override;

private:
    // window_host.cpp
    void openWindow(const Placement& placement);
    void putWindowAwayForChild();
    void poll();
    bool handle(const SDL_Event& event);  // true when it was input for the game
    bool handleKey(const SDL_KeyboardEvent& key);
    void queueKey(int code);
    void moveTo(int windowX, int windowY);
    [[noreturn]] void closeWindow();
    void toggleFullScreen();
    void rememberPlacement();
    void windowSizeChanged();
    void keepSettings(const Settings& next);
    Placement placement() const;
    void applyPlacement(const Placement& placement);
    void blockFor(double until, bool returnOnInput, bool& gotInput);

    // window_present.cpp
    const ScreenImage& screenToShow() const;
    Marks marksNow();
    void present(bool force);
    void presentIfDue();

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double startTimeOfDay_ = 0;
    bool squarePixels_ = false;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    bool fullScreen_ = false;
    bool lost_ = false;   // another client destroyed the window
    Placement windowed_;  // last place and size out of full screen

    const ScreenImage* attached_ = nullptr;
    ScreenImage shown_;   // the screen as last presented
    ScreenImage handed_;  // what the parent showed when we started
    ScreenImage attachedAtStart_;
    bool showingHanded_ = false;  // until the program draws something
    std::string handoffPath_;     // where our last screen goes at the end
    ChildValues given_;           // what the parent program gave
    Marks shownMarks_;
    bool pageRendered_ = false;
    bool recompose_ = true;  // the window's size changed
    bool dirty_ = true;      // the window needs a new frame regardless
    double lastPresent_ = -1;
    double lastFrame_ = -1;
    std::vector<uint32_t> rgb_;

    std::deque<int> keys_;

    // The system's pointer over the page, as the mouse driver above reads it.
    bool mousePresent_ = true;
    int pointerX_ = kPageWidth / 2, pointerY_ = kPageHeight / 2;  // may lie off the page
    int buttons_ = 0;                                             // down now
    int pressed_ = 0;  // went down since the last reading
    bool pointerShown_ = false;

    Speaker speaker_;

    // The command line, handed on to a child; the settings file.
    std::string program_;
    Options options_;
    std::string settingsPath_;
    Settings savedSettings_;  // what the file holds
    bool settingsSaveFailed_ = false;
    int knownWidth_ = 0,
        knownHeight_ = 0;  // the window's size out of full screen, last set or seen
};

}  // namespace vnt::platform::window
