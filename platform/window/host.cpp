// The window host: the game in an SDL2 window with the real keyboard, mouse,
// clock and sound. This file holds the host itself: opening the window, the
// events, the mouse, time and waiting, child programs, and the last text
// screen left on the terminal. Its other parts are listed in
// platform/window/host.h.
#include "platform/window/host.h"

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
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/handoff.h"
#include "platform/options.h"
#include "platform/palette.h"
#include "platform/render.h"
#include "platform/report.h"
#include "platform/window/icon.h"
#include "platform/window/sdl_library.h"
#include "platform/window/settings.h"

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
    scaling_ = start.scaling;
    intro_ = start.run.intro;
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
    speaker_.program = program_;
    // Speech; a child keeps quiet about a voice its parent could not find.
    if (start.run.speech) voice_ = Voice::open(program_, !handoffPath_.empty());
    // The top program speaks for the whole game; its children read the
    // same file again and keep quiet about it.
    if (handoffPath_.empty() && !start.settingsWarning.empty())
        std::fprintf(stderr, "%s: %s\n", program_.c_str(), start.settingsWarning.c_str());
    if (handoffPath_.empty())
        for (const std::string& warning : start.warnings) report(program_ + ": " + warning);

    startSdl();

    // The first size: what fits the usable area of the display the window
    // opens on. A child opens at its parent's size instead.
    Placement placement = start.placement;
    const bool ourSize = placement.width == 0;
    SDL_Rect usable{0, 0, 0, 0};
    bool wholeScale = false;  // the size is a scale asked for
    // A window that is to be centred is centred in the usable area (a
    // display's panels are not under it), its frame's room kept.
    const bool centred =
        SDL_WINDOWPOS_ISCENTERED(placement.x) || SDL_WINDOWPOS_ISUNDEFINED(placement.x);
    auto centre = [&](Placement& p, const FrameExtents& frame) {
        if (!centred) return;
        p.x = usable.x + frame.left +
              std::max(0, (usable.w - frame.left - frame.right - p.width) / 2);
        p.y = usable.y + frame.top +
              std::max(0, (usable.h - frame.top - frame.bottom - p.height) / 2);
    };
    if (ourSize) {
        usable = usableAreaFor(placement);
        const StartSize size = startSize(start.run, usable.w, usable.h);
        placement.width = size.width;
        placement.height = size.height;
        wholeScale = size.scale > 0;
        centre(placement, FrameExtents{0, 0, kFrameAllowance / 2, kFrameAllowance / 2});
        if (size.reducedFrom > 0)
            std::fprintf(stderr,
                         "%s: scale %d does not fit the display (%d x %d): using scale %d\n",
                         program_.c_str(), size.reducedFrom, usable.w, usable.h, size.scale);
    }
    // Once the window exists, the window manager can say what its frame
    // takes; a size of our own choosing (a remembered one, or as large as
    // fits) is then decided again with that room before the window is shown.
    // A scale asked for stays as it was decided.
    openWindow(placement, [&](SDL_Window* window, Placement& p) {
        FrameExtents frame;
        if (!ourSize || wholeScale || p.fullScreen || !askFrameExtents(window, frame)) return;
        const StartSize size = startSize(start.run, usable.w, usable.h, &frame);
        p.width = size.width;
        p.height = size.height;
        centre(p, frame);
        SDL_SetWindowSize(window, p.width, p.height);
        SDL_SetWindowPosition(window, p.x, p.y);
    });
}

// SDL loaded and its video started: when the host opens, and again when a
// child hands back (the library is let go while a child runs).
void WindowHost::startSdl() {
    requireSdl();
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
}

void WindowHost::showError(const std::string& message) {
    if (window_ == nullptr) return;  // SDL could not be loaded again after a child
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
    quietVoice();
    // A window that another client destroyed is not ours to tear down: the
    // X library would stop the program on the errors. The connection
    // closes with the process.
    if (lost_) {
        static_cast<void>(presenter_.release());
        return;
    }
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    // SDL is not shut down, and its connections close with the process.
    // Input that ends a wait makes SDL send the window a wake-up message on
    // a second connection of its own, and the X server may handle the
    // window's destruction first; SDL's shutdown would then read the error
    // that gives with the X library's own handler in place, which ends the
    // program with status 1 instead of the one it ended with.
}

void WindowHost::openWindow(const Placement& placement,
                            const std::function<void(SDL_Window*, Placement&)>& beforeShown) {
    Placement start = placement;
    // High-density drawing: the page is scaled to the drawable's pixels,
    // not to the window's points.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("Vantorel", start.x, start.y, start.width, start.height, flags);
    if (!window_) throw ProgramError{"opening the window", SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, kPageWidth / 2, kPageHeight / 2);
    if (beforeShown) beforeShown(window_, start);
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

    presenter_ = choosePresenter(window_, squarePixels_, scaling_);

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
    settleWindowRequests(window_);
    presenter_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL goes too, and the libraries it loaded (X11, sound) with it: what
    // they map counts in the pair's memory; loaded again for the window
    // that comes back.
    closeSpeaker(speaker_);
    unloadSdl();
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
                    if (!backFromFullScreen()) rememberPlacement();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    recompose_ = true;
                    if (backFromFullScreen()) break;
                    rememberPlacement();
                    windowSizeChanged();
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
    if (takesScreenshot(key.keysym)) {
        if (!key.repeat) takeScreenshot();
        return false;
    }
    if (togglesFullScreen(key.keysym)) {
        if (!key.repeat) toggleFullScreen();
        return false;
    }
    const int code = codeOfKey(key.keysym);
    if (code == kNoKey) return false;  // a character: it comes as text input
    if (answerSpeechKey(code)) return false;
    queueKey(code);
    return true;
}

void WindowHost::queueKey(int code) {
    speech_.keyPressed();
    if (keys_.size() < kKeyQueueLimit) keys_.push_back(code);
}

int WindowHost::takeKey() {
    poll();
    if (keys_.empty()) return kNoKey;
    int code = keys_.front();
    keys_.pop_front();
    return code;
}

void WindowHost::drawableSize(int& width, int& height) const {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    if (SDL_GetWindowSizeInPixels != nullptr) {  // null before SDL 2.26
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        return;
    }
#endif
    SDL_GetWindowSize(window_, &width, &height);
}

void WindowHost::moveTo(int windowX, int windowY) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    drawableSize(pw, ph);
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
    // The pointer comes in points; the page lies in the drawable's pixels.
    const int x = static_cast<int>(static_cast<long>(windowX) * pw / w);
    const int y = static_cast<int>(static_cast<long>(windowY) * ph / h);
    std::tie(pointerX_, pointerY_) = pagePixelAt(x, y, pw, ph, squarePixels_, scaling_);
}

// Closing the window is the player's way to quit: the top program ends
// with status 0; a child tells its parent with kClosedStatus, and the
// parent ends too.
void WindowHost::closeWindow() {
    if (attached_ && !showingHanded_) shown_ = *attached_;  // for the parent
    throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
}

void WindowHost::toggleFullScreen() {
    if (!fullScreen_) rememberPlacement();
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen_) restoreWindowedSize();
    recompose_ = true;
    // The player's choice is remembered for the next run.
    Settings next = savedSettings_;
    next.fullScreen = fullScreen_;
    keepSettings(next);
}

// Out of full screen the window takes its own place and size back: the
// window system may leave it at the screen's size, or tell the screen's
// size late, after the window is back. Until the window has its size, any
// other size it reports is the full screen's, asked back once more and
// neither kept nor remembered.
void WindowHost::restoreWindowedSize() {
    if (windowed_.width <= 0 || windowed_.height <= 0) return;
    restoring_ = kRestoreTries;
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

bool WindowHost::backFromFullScreen() {
    if (restoring_ == 0 || fullScreen_) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == windowed_.width && h == windowed_.height) {
        restoring_ = 0;
        return false;
    }
    --restoring_;
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    return true;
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
    if (window_ == nullptr || fullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

Placement WindowHost::placement() const {
    Placement p = windowed_;
    if (!fullScreen_ && window_ != nullptr) {  // none while a child runs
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
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        drawableSize(pw, ph);
        const auto [px, py] = windowPixelOf(pointerX_, pointerY_, pw, ph, squarePixels_, scaling_);
        const int wx = pw > 0 ? static_cast<int>(static_cast<long>(px) * w / pw) : px;
        const int wy = ph > 0 ? static_cast<int>(static_cast<long>(py) * h / ph) : py;
        SDL_WarpMouseInWindow(window_, wx, wy);
        // The warp comes back as motion; it must not count as the player's.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

void WindowHost::forgetPresses() {
    poll();  // the presses still in the event queue were made before, too
    pressed_ = 0;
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
        wake = std::min(wake, nextBlink(screenToShow(), t));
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
    sayPending();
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
    sayPending();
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
    if (window_ == nullptr) startSdl();  // let go while the child ran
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

void WindowHost::hideWhileChildRuns(bool hidden) {
    if (hidden) {
        SDL_HideWindow(window_);
        return;
    }
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    present(true);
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
