// The window host's parts, shared by its files and by nothing else: the key
// mapping (window_keys.cpp), the beep (window_beep.cpp), the start-up
// settings and the window's placement across a hand-over (window_start.cpp),
// presenting the page (window_present.cpp) and the host itself
// (window_host.cpp: events, the mouse, time and waiting, child programs).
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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/services.h"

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

// The character codes of typed UTF-8 text, in the adapter's character set;
// characters it lacks and malformed bytes are left out.
std::vector<int> codesOfText(const char* text);

// ---------------------------------------------------------------------------
// The beep

// The sound device, opened at the first beep.
struct Speaker {
    bool tried = false;
    SDL_AudioDeviceID device = 0;
    int rate = 0;
};

// Queues the beep's tone; without a sound device, nothing happens.
void soundBeep(Speaker& speaker);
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

// What the environment and a parent's hand-over file say at start-up.
struct StartSettings {
    bool squarePixels = false;  // VANTOREL_ASPECT=square
    bool mousePresent = true;   // not VANTOREL_MOUSE=0
    double startTimeOfDay = 0;  // VANTOREL_CLOCK, the parent's, or the local time
    int scale = 0;              // VANTOREL_SCALE; 0: as large as the display allows
    Placement placement;        // VANTOREL_FULLSCREEN, then the parent's window
    std::string handoffPath;    // VANTOREL_HANDOFF: started by a parent of ours
    ScreenImage handed;         // the parent's screen, when handoffPath is set
};

// Reads the settings; a malformed value or an unreadable hand-over file
// stops the program with a report (ProgramError).
StartSettings readStartSettings();

// The page's height in window units: 480 at the monitor's 4:3 shape, 350
// with square pixels.
inline int unitHeight(bool squarePixels) { return squarePixels ? kPageHeight : 480; }

// The window's size at `scale` (0: the largest whole scale that fits the
// display's usable area). SDL must be initialised.
void sizeForDisplay(Placement& placement, int scale, bool squarePixels);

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

// ---------------------------------------------------------------------------
// Presenting a change

// A rectangle of page pixels; empty when w or h is 0.

// The smallest rectangle of page pixels that holds every pixel in which two
// screens of the same mode and palette look different: the page in
// graphics mode, the cells (8 x 14 pixels each) in text mode. Empty when
// they look alike.
PageArea changedArea(const ScreenImage& before, const ScreenImage& after);

// Sharp scaling along one axis, from page pixels to window pixels: blown up
// by the whole factor that reaches the window's size, then brought down
// with linear filtering. Window pixel i shows page pixel near[i] blended
// with page pixel far[i] (the same one or the next), far's share being
// weight[i] / 256. A window that is a whole multiple of the page gets
// plain whole-factor pixels.
struct AxisScale {
    std::vector<int> near, far;
    std::vector<uint32_t> weight;
};
AxisScale axisScale(int pagePixels, int windowPixels);

// The window pixels [first, second) that page pixels [from, to) show in.
std::pair<int, int> windowSpan(const AxisScale& scale, int from, int to);

// The page, sharply scaled, for window pixels [x0, x1) x [y0, y1) counted
// from the page's corner in the window: row y0 goes to out, each next row
// `pitch` pixels on. rowA and rowB are scratch rows.
void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch, std::vector<uint32_t>& rowA,
               std::vector<uint32_t>& rowB);

// ---------------------------------------------------------------------------
// The host

constexpr double kFrameSeconds = 1.0 / 70.0;  // the display refresh
constexpr double kBlinkSeconds = 16.0 / 60.0;  // the text cursor is on, then off, this long

// The page rectangle inside a drawable of the given size: the page's shape
// (4:3, or 640:350 with square pixels), as large as fits, centred.
SDL_Rect pageRect(int width, int height, bool squarePixels);

class WindowHost final : public Host {
public:
    WindowHost();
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
    MouseState readMouse() override;
    void setMousePosition(int x, int y) override;
    void setMouseLimits(int xmin, int ymin, int xmax, int ymax) override;
    void showPointer() override;
    void hidePointer() override;
    bool pointerVisible() override { return pointerCount_ == 0; }

    double now() override;
    double startTimeOfDay() override { return startTimeOfDay_; }

    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override { soundBeep(speaker_); }
    int runChild(const std::string& program, ScreenImage& screen) override;

private:
    struct Overlay {
        bool pointer = false;
        int x = 0, y = 0;
        bool cursorOn = false;
        int cursorRow = 0, cursorColumn = 0;  // while it is on
        bool operator==(const Overlay&) const = default;
    };

    // The page's place in the window and how its pixels fall there.
    struct Scaling {
        SDL_Rect dst{0, 0, 0, 0};
        AxisScale x, y;
    };

    // window_host.cpp
    void openWindow(const Placement& placement);
    void openRenderer();
    void createPageTexture();
    void poll();
    bool handle(const SDL_Event& event);  // true when it was input for the game
    bool handleKey(const SDL_KeyboardEvent& key);
    void queueKey(int code);
    void moveTo(int windowX, int windowY);
    [[noreturn]] void closeWindow();
    void toggleFullScreen();
    void rememberPlacement();
    Placement placement() const;
    void applyPlacement(const Placement& placement);
    void blockFor(double until, bool returnOnInput, bool& gotInput);

    // window_present.cpp
    const ScreenImage& screenToShow() const;
    Overlay overlayNow();
    void present(bool force);
    void presentIfDue();
    void rescale(const SDL_Rect& dst);
    SDL_Rect windowArea(const PageArea& area) const;
    void addMarks(std::vector<SDL_Rect>& rects, const Overlay& overlay) const;
    SDL_Rect cursorMark(const Overlay& overlay) const;
    SDL_Rect pointerMark(const Overlay& overlay) const;
    bool presentInSurface(const PageArea& changed, const Overlay& overlay, bool whole);
    void paintSurfaceArea(const SDL_Rect& area, const Overlay& overlay, uint32_t* out, long pitch);
    void presentWithRenderer(const PageArea& changed, const Overlay& overlay);
    void drawOverlays(const ScreenImage& screen, const Overlay& overlay, const SDL_Rect& dst);
    bool composePage(const SDL_Rect& dst, PageArea area);
    static void dropTexture(SDL_Texture*& texture);

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double startTimeOfDay_ = 0;
    bool squarePixels_ = false;

    SDL_Window* window_ = nullptr;
    // Without a graphics processor the page is scaled on the CPU straight
    // into the window's own pixels, and only what changed is sent to the
    // window system; otherwise the renderer draws each frame from textures.
    bool useSurface_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's pixels as last painted
    int surfaceW_ = 0, surfaceH_ = 0;
    std::vector<uint32_t> staging_, rowA_, rowB_;
    Scaling scaling_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* pageTexture_ = nullptr;
    SDL_Texture* sharpTexture_ = nullptr;  // the page blown up by whole factors
    int sharpX_ = 0, sharpY_ = 0;
    SDL_Texture* composed_ = nullptr;  // the page at its size in the window
    int composedW_ = 0, composedH_ = 0;
    bool composedOk_ = false;
    SDL_Texture* arrowTexture_ = nullptr;
    int arrowW_ = 0, arrowH_ = 0;
    bool targetsWork_ = false;
    bool fullScreen_ = false;
    bool lost_ = false;             // another client destroyed the window
    Placement windowed_;  // last place and size out of full screen

    const ScreenImage* attached_ = nullptr;
    ScreenImage shown_;             // the screen as last presented
    ScreenImage handed_;            // what the parent showed when we started
    ScreenImage attachedAtStart_;
    bool showingHanded_ = false;    // until the program draws something
    std::string handoffPath_;       // where our last screen goes at the end
    Overlay shownOverlay_;
    bool pageRendered_ = false;
    bool recompose_ = true;         // the window's size changed
    bool dirty_ = true;             // the window needs a new frame regardless
    double lastPresent_ = -1;
    double lastFrame_ = -1;
    std::vector<uint32_t> rgb_;

    std::deque<int> keys_;

    bool mousePresent_ = true;
    int mouseX_ = kPageWidth / 2, mouseY_ = kPageHeight / 2;
    int rawX_ = kPageWidth / 2, rawY_ = kPageHeight / 2;  // unclamped page position
    int motionX_ = 0, motionY_ = 0;
    int buttons_ = 0;
    int pointerCount_ = -1;  // the driver's counter: shown at 0
    int limitX1_ = 0, limitY1_ = 0, limitX2_ = kPageWidth - 1, limitY2_ = kPageHeight - 1;

    Speaker speaker_;
};

}  // namespace vnt::platform::window
