// The window host: the game in an SDL2 window with the real keyboard, mouse,
// clock and sound. This file holds the host itself: opening the window, the
// events, the mouse, time and waiting, child programs, and the last text
// screen left on the terminal. Its other parts are listed in
// window_host_parts.h.
#include <SDL.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/options.h"
#include "platform/palette.h"
#include "platform/program.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/window_host_parts.h"
#include "platform/window_icon.h"

namespace vnt::platform {
namespace window {
namespace {

constexpr int kLongestWaitMs = 60 * 1000;  // an endless wait wakes once a minute
constexpr size_t kKeyQueueLimit = 64;

// Why no window can be opened: no display is named, or the one named does
// not answer.
std::string noDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why;
    if (x && *x)
        why = std::string("the X server at DISPLAY=") + x + " does not answer";
    else if (wayland && *wayland)
        why = std::string("the display server at WAYLAND_DISPLAY=") + wayland + " does not answer";
    else
        why = "no display to open it on: DISPLAY is not set (set DISPLAY or WAYLAND_DISPLAY";
    const bool named = (x && *x) || (wayland && *wayland);
    return why + (named ? " (" : ", ") + "or play headless with VANTOREL_HOST=headless)";
}

}  // namespace

WindowHost::WindowHost(const std::string& program) : program_(program) {
    const StartSettings start = readStartSettings();
    squarePixels_ = start.squarePixels;
    mousePresent_ = start.mousePresent;
    startTimeOfDay_ = start.startTimeOfDay;
    handoffPath_ = start.handoffPath;
    given_ = start.given;
    if (!handoffPath_.empty()) {
        handed_ = start.handed;
        showingHanded_ = true;
    }
    options_ = start.options;
    settingsPath_ = start.settingsPath;
    savedSettings_ = start.saved;
    speaker_.muted = start.mute;
    // The top program speaks for the whole game; its children read the
    // same file again and keep quiet about it.
    if (handoffPath_.empty() && !start.settingsWarning.empty())
        std::fprintf(stderr, "%s: %s\n", program_.c_str(), start.settingsWarning.c_str());

    // Our own handlers pass SIGINT, SIGTERM and SIGHUP to a child program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One window class for the three programs, the one the desktop entry
    // names, so that the taskbar groups their windows with the menu entry.
    // SDL reads it from the environment when its video starts; a class the
    // player set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw ProgramError{"opening the window", noDisplay() + " (" + SDL_GetError() + ")"};
    // Without a display SDL falls back to a window nobody can see, and the
    // game would wait for ever; an invisible driver only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        SDL_Quit();
        throw ProgramError{"opening the window", noDisplay()};
    }

    // The first size: what fits the usable area of the display the window
    // opens on. A child opens at its parent's size instead.
    Placement placement = start.placement;
    if (placement.width == 0) {
        const SDL_Rect usable = usableAreaFor(placement);
        const StartSize size = startSize(start.run, usable.w, usable.h);
        placement.width = size.width;
        placement.height = size.height;
        if (size.reducedFrom > 0)
            std::fprintf(stderr,
                         "%s: scale %d does not fit the display (%d x %d): using scale %d\n",
                         program_.c_str(), size.reducedFrom, usable.w, usable.h, size.scale);
    }
    openWindow(placement);
}

void WindowHost::showError(const std::string& message) {
    // On a text screen of the game's own, in the adapter's shapes: the window
    // shows why the game stops instead of vanishing, and no desktop font or
    // dialog service is needed. A key, a click or closing the window ends it.
    static ScreenImage notice;
    notice = ScreenImage{};
    notice.palette = kDefaultPalette;
    auto put = [](int row, int column, const std::string& text, int attribute) {
        for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kTextColumns; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            notice.text[(row - 1) * kTextColumns + column - 1 + i] =
                static_cast<uint16_t>((c < 32 || c > 126 ? '?' : c) | attribute << 8);
        }
    };
    for (uint16_t& cell : notice.text) cell = ' ' | 0x07 << 8;
    for (int column = 1; column <= kTextColumns; ++column) put(2, column, " ", 0x4F);
    put(2, 3, "Vantorel cannot go on", 0x4F);
    const int width = kTextColumns - 4;
    int row = 4;
    for (size_t at = 0; at < message.size() && row <= kTextRows - 3; at += width, ++row)
        put(row, 3, message.substr(at, width), 0x0F);
    put(row + 1, 3, "Press a key to close.", 0x07);
    attachScreen(&notice);
    keys_.clear();
    try {
        while (keys_.empty() && (buttons_ & 1) == 0)
            wait(std::numeric_limits<double>::infinity(), WaitKind::Prompt);
    } catch (const ProgramEnd&) {
        // The window was closed: the report has been seen.
    }
}

WindowHost::~WindowHost() {
    // The parent takes our last screen and our window's place back. The
    // attached screen may be gone by now; the copy of it is not.
    if (!handoffPath_.empty()) {
        Handoff handoff;
        handoff.screen = shown_;
        handoff.values = placementValues(placement());
        handBack(handoffPath_, std::move(handoff));
    }
    closeSpeaker(speaker_);
    // A window that another client destroyed is not ours to tear down: the
    // X library would stop the program on the errors. The connection
    // closes with the process.
    if (lost_) {
        static_cast<void>(presenter_.release());
        return;
    }
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowHost::openWindow(const Placement& start) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Vantorel", start.x, start.y, start.width, start.height, flags);
    if (!window_) throw ProgramError{"opening the window", SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, kPageWidth / 2, kPageHeight / 2);
    windowed_ = start;
    knownWidth_ = start.width;
    knownHeight_ = start.height;
    // The game's icon in the title bar and the taskbar (_NET_WM_ICON).
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSide, kWindowIconSide, 32,
            kWindowIconSide * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    presenter_ = choosePresenter(window_, squarePixels_);

    if (start.fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullScreen_ = true;
    }
    watchForLostWindow(window_);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_ShowWindow(window_);
    // Show the screen we were handed (or black) at once, so that the window
    // never flashes empty.
    present(true);
}

// Just before a child starts: the window and all it holds go, its place
// kept for the child (handed over already) and for making it again.
void WindowHost::putWindowAwayForChild() {
    rememberPlacement();
    stopWatchingWindow();
    presenter_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // The page's colours are drawn again in full when the window comes back.
    std::vector<uint32_t>().swap(rgb_);
    pageRendered_ = false;
#if defined(__GLIBC__)
    malloc_trim(0);  // what was freed goes back to the system, not only to malloc
#endif
}

// ---------------------------------------------------------------------------
// Events

void WindowHost::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    closeSpeakerIfQuiet(speaker_, now());
    presentIfDue();
}

bool WindowHost::handle(const SDL_Event& event) {
    if (!lost_ && windowLost(event)) {  // destroyed by another client
        lost_ = true;
        closeWindow();
    }
    switch (event.type) {
        case SDL_QUIT:
            closeWindow();
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeWindow();
                case SDL_WINDOWEVENT_MOVED:
                    rememberPlacement();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    rememberPlacement();
                    windowSizeChanged();
                    recompose_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    dirty_ = true;
                    break;
                default:
                    break;
            }
            return false;
        case SDL_RENDER_DEVICE_RESET:   // every texture is gone
        case SDL_RENDER_TARGETS_RESET:  // what was drawn into them is gone
            if (presenter_ && presenter_->texturesLost(event.type == SDL_RENDER_DEVICE_RESET))
                pageRendered_ = false;
            recompose_ = true;
            return false;
        case SDL_KEYDOWN:
            return handleKey(event.key);
        case SDL_TEXTINPUT: {
            const std::vector<int> codes = codesOfText(event.text.text);
            for (int code : codes) queueKey(code);
            return !codes.empty();
        }
        case SDL_MOUSEMOTION: {
            const int oldX = pointerX_, oldY = pointerY_;
            moveTo(event.motion.x, event.motion.y);
            return mousePresent_ && (pointerX_ != oldX || pointerY_ != oldY);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                      : event.button.button == SDL_BUTTON_RIGHT  ? 2
                      : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                 : 0;
            if (!bit) return false;
            moveTo(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                buttons_ |= bit;
                pressed_ |= bit;
            } else {
                buttons_ &= ~bit;
            }
            return mousePresent_;
        }
        default:
            return false;
    }
}

bool WindowHost::handleKey(const SDL_KeyboardEvent& key) {
    if (togglesFullScreen(key.keysym)) {
        if (!key.repeat) toggleFullScreen();
        return false;
    }
    const int code = codeOfKey(key.keysym);
    if (code == kNoKey) return false;  // a character: it comes as text input
    queueKey(code);
    return true;
}

void WindowHost::queueKey(int code) {
    if (keys_.size() < kKeyQueueLimit) keys_.push_back(code);
}

int WindowHost::takeKey() {
    poll();
    if (keys_.empty()) return kNoKey;
    int code = keys_.front();
    keys_.pop_front();
    return code;
}

void WindowHost::moveTo(int windowX, int windowY) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    std::tie(pointerX_, pointerY_) = pagePixelAt(windowX, windowY, w, h, squarePixels_);
}

// Closing the window is the player's way to quit: the top program ends
// with status 0; a child tells its parent with kClosedStatus, and the
// parent ends too.
void WindowHost::closeWindow() {
    if (attached_ && !showingHanded_) shown_ = *attached_;  // for the parent
    throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
}

void WindowHost::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    recompose_ = true;
    // The player's choice is remembered for the next run.
    Settings next = savedSettings_;
    next.fullScreen = fullScreen_;
    keepSettings(next);
}

// A size out of full screen that we did not set ourselves is the player's
// (a drag of the frame, the window manager's maximise): remembered.
void WindowHost::windowSizeChanged() {
    if (fullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0 || (w == knownWidth_ && h == knownHeight_)) return;
    knownWidth_ = w;
    knownHeight_ = h;
    Settings next = savedSettings_;
    next.windowWidth = std::min(w, kMaxWindowSide);
    next.windowHeight = std::min(h, kMaxWindowSide);
    keepSettings(next);
}

// Writes the settings file when `next` differs from what it holds; a file
// that cannot be written is reported once a run.
void WindowHost::keepSettings(const Settings& next) {
    if (settingsPath_.empty()) return;
    std::string error;
    if (!saveSettingsIfChanged(settingsPath_, savedSettings_, next, error) &&
        !settingsSaveFailed_) {
        settingsSaveFailed_ = true;
        std::fprintf(stderr, "%s: cannot save the settings: %s\n", program_.c_str(), error.c_str());
    }
}

void WindowHost::rememberPlacement() {
    if (fullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

Placement WindowHost::placement() const {
    Placement p = windowed_;
    if (!fullScreen_) {
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
    }
    p.fullScreen = fullScreen_;
    return p;
}

void WindowHost::applyPlacement(const Placement& p) {
    if (p.fullScreen != fullScreen_) {
        fullScreen_ = p.fullScreen;
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (p.width > 0 && p.height > 0) {
        windowed_ = p;
        knownWidth_ = p.width;
        knownHeight_ = p.height;
        if (!fullScreen_) {
            SDL_SetWindowSize(window_, p.width, p.height);
            SDL_SetWindowPosition(window_, p.x, p.y);
        }
    }
    recompose_ = true;
}

// ---------------------------------------------------------------------------
// The pointer

PointerReport WindowHost::readPointer() {
    poll();
    PointerReport report;
    if (!mousePresent_) return report;
    report.x = pointerX_;
    report.y = pointerY_;
    report.buttons = buttons_;
    report.pressed = pressed_;
    pressed_ = 0;
    return report;
}

void WindowHost::warpPointer(int x, int y) {
    if (!mousePresent_) return;
    pointerX_ = std::clamp(x, 0, kPageWidth - 1);
    pointerY_ = std::clamp(y, 0, kPageHeight - 1);
    // Take the system's pointer along, but only when it is over our window.
    if (SDL_GetMouseFocus() == window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const auto [wx, wy] = windowPixelOf(pointerX_, pointerY_, w, h, squarePixels_);
        SDL_WarpMouseInWindow(window_, wx, wy);
        // The warp comes back as motion; it must not count as the player's.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

// ---------------------------------------------------------------------------
// Time and waiting

double WindowHost::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

// Sleeps on the event queue until `until` (program time), handling every
// event; with returnOnInput, the first input for the game ends it early.
void WindowHost::blockFor(double until, bool returnOnInput, bool& gotInput) {
    for (;;) {
        double t = now();
        if (t >= until) return;
        double wake = std::min(until, speakerClosesAt(speaker_));
        const ScreenImage& screen = screenToShow();
        if (screen.textMode && screen.cursorVisible)
            wake = std::min(wake, (std::floor(t / kBlinkSeconds) + 1) * kBlinkSeconds);
        double ms = std::ceil((wake - t) * 1000.0);
        int timeout = ms > kLongestWaitMs ? kLongestWaitMs : std::max(1, static_cast<int>(ms));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) {
            bool input = handle(event);
            while (SDL_PollEvent(&event)) input = handle(event) || input;
            gotInput = gotInput || input;
            if (input && returnOnInput) return;
        }
        closeSpeakerIfQuiet(speaker_, now());
        present(false);  // a resized window, a blink of the cursor
    }
}

// Both kinds of wait look alike here: only the headless host tells them apart.
void WindowHost::wait(double deadline, WaitKind /*kind*/) {
    SDL_Event event;
    bool input = false;
    while (SDL_PollEvent(&event)) input = handle(event) || input;
    present(false);
    if (input) return;
    blockFor(deadline, true, input);
    present(false);
}

void WindowHost::frameStep() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    double t = now();
    double next = lastFrame_ + kFrameSeconds;
    if (lastFrame_ < 0 || t > next + kFrameSeconds) next = t;  // first step or far behind
    bool input = false;
    blockFor(next, false, input);
    lastFrame_ = next;
    present(false);
}

// ---------------------------------------------------------------------------
// Child programs

// The child opens its window where ours is, at its size, and goes on with
// our time of day; ours hides meanwhile and takes the child's place back.
int WindowHost::runChild(const std::string& program, ScreenImage& screen,
                         const ChildValues& given) {
    Handoff out;
    out.screen = screen;
    out.values = placementValues(placement());
    addOptionValues(options_, out.values);
    putTimeOfDay(out, startTimeOfDay_ + now());

    // While the child shows its window, ours is closed and holds no memory
    // (its pixels, texture and renderer go with it); it is made again where
    // the child's window stood when the child hands back.
    const ChildReturn back =
        runChildProgram(program, std::move(out), given, [this] { putWindowAwayForChild(); });
    const int status = back.status;

    // The child may have changed the settings file; what it holds now is
    // what later changes are compared with.
    std::string ignored;
    if (!settingsPath_.empty()) savedSettings_ = loadSettings(settingsPath_, ignored);
    Placement p = windowed_;
    p.fullScreen = fullScreen_;
    if (back.returned) {
        screen = back.back.screen;
        p = placementFrom(back.back, p);
    }
    if (status == kClosedStatus) {
        shown_ = screen;
        showingHanded_ = false;
        throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
    }

    // Whatever happened to the buttons and keys went to the child.
    buttons_ = 0;
    pressed_ = 0;
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    lastFrame_ = -1;
    showingHanded_ = false;
    if (window_ != nullptr) {
        applyPlacement(p);
    } else {
        fullScreen_ = false;
        openWindow(p);
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    present(true);
    return status;
}

// ---------------------------------------------------------------------------
// The end

// A program that ended well on a text screen leaves that screen's text on
// the terminal it was started from (the game's closing notice stays there).
// Only the program that was started from the terminal writes it: a child's
// last screen goes back to its parent, which shows it and ends on it. The
// attached screen is gone by now; the copy of it as last shown is not.
void WindowHost::programEnds(int status) {
    if (status != 0 || !handoffPath_.empty() || !shown_.textMode) return;
    std::fputs(textScreenLines(shown_).c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace window

// Every program of the game shows the same window title; the name of the
// running one goes into its notes on standard error.
std::unique_ptr<Host> makeWindowHost(const std::string& programName) {
    return std::make_unique<window::WindowHost>(programName);
}

}  // namespace vnt::platform
