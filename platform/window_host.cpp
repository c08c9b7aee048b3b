// The window host: the game in an SDL2 window with the real keyboard, mouse,
// clock and sound.
//
// The 640 x 350 page is shown at the 4:3 shape of the old monitor (each page
// pixel one unit wide and 480/350 units tall), letter-boxed in a resizable
// window. The page goes through a streaming texture; when the window is not
// an exact multiple of the page, it is first blown up by whole factors with
// nearest-neighbour and then brought down to the window with linear
// filtering ("sharp" scaling), so pixels stay crisp without uneven rows.
//
// Every wait blocks on the event queue with a deadline; a frame is
// presented only when the screen, the pointer or the text cursor changed.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/host.h"
#include "platform/services.h"

namespace vnt::platform {
namespace {

constexpr double kFrameSeconds = 1.0 / 70.0;     // the display refresh
constexpr double kBlinkSeconds = 16.0 / 60.0;     // the text cursor is on, then off, this long
constexpr int kLongestWaitMs = 60 * 1000;         // an endless wait wakes once a minute
constexpr size_t kKeyQueueLimit = 64;
constexpr int kMaxScale = 16;

// Scan codes of the extended keys, as the game reads them.
constexpr int kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr int kScanPgUp = 73, kScanPgDn = 81, kScanHome = 71, kScanEnd = 79;
constexpr int kScanIns = 82, kScanDel = 83, kScanF1 = 59, kScanF12 = 134;

// Characters 128..255 of code page 437, so that typed letters such as é
// reach the game with the code the adapter shows them with.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The character code of a typed Unicode character; kNoKey when the
// adapter's character set has no such character.
int codeOfCharacter(uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    if (codePoint == 0x00B6) return 20;  // pilcrow
    if (codePoint == 0x00A7) return 21;  // section sign
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == codePoint) return 128 + i;
    return kNoKey;
}

// Splits UTF-8 text into code points; malformed bytes are skipped.
std::vector<uint32_t> codePointsOf(const char* text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        int extra = 0;
        uint32_t cp = *s;
        if (cp >= 0xF0 && cp < 0xF8) { extra = 3; cp &= 0x07; }
        else if (cp >= 0xE0) { extra = cp < 0xF0 ? 2 : -1; cp &= 0x0F; }
        else if (cp >= 0xC0) { extra = 1; cp &= 0x1F; }
        else if (cp >= 0x80) extra = -1;
        ++s;
        if (extra < 0) continue;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*s & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*s & 0x3F);
            ++s;
        }
        if (ok) out.push_back(cp);
    }
    return out;
}

// The game's pointer: a classic arrow, hot spot at the top-left corner,
// drawn in page pixels so that it takes the page's shape on the screen.
constexpr const char* kArrow[] = {
    "B          ",
    "BB         ",
    "BWB        ",
    "BWWB       ",
    "BWWWB      ",
    "BWWWWB     ",
    "BWWWWWB    ",
    "BWWWWWWB   ",
    "BWWWWWWWB  ",
    "BWWWWWWWWB ",
    "BWWWWWBBBBB",
    "BWWBWWB    ",
    "BWB BWWB   ",
    "BB  BWWB   ",
    "B    BWWB  ",
    "     BWWB  ",
    "      BB   ",
};

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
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
    if (const char* clock = std::getenv("VANTOREL_CLOCK"); clock && *clock) {
        unsigned h = 0, m = 0, s = 0, hh = 0;
        char tail = 0;
        if (std::sscanf(clock, "%2u:%2u:%2u.%2u%c", &h, &m, &s, &hh, &tail) != 4 || h > 23 ||
            m > 59 || s > 59 || hh > 99)
            throw ProgramError{"VANTOREL_CLOCK",
                               "'" + std::string(clock) + "' is not a time of day HH:MM:SS.hh"};
        return h * 3600.0 + m * 60.0 + s + hh / 100.0;
    }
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

// Whether the renderer draws with an OpenGL that the CPU emulates (no
// graphics processor, as on a virtual machine or a virtual X server).
bool onSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string glName(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glName.find(soft) != std::string::npos) return true;
    return false;
}

// Where the window is and how big, as the next program should open it.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;     // the window's size when not full screen
    bool fullScreen = false;
};

class WindowHost final : public Host {
public:
    WindowHost();
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void attachScreen(const ScreenImage* screen) override;
    bool inheritedScreen(ScreenImage& screen) override;

    bool keyAvailable() override { poll(); return !keys_.empty(); }
    int peekKey() override { poll(); return keys_.empty() ? kNoKey : keys_.front(); }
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
    void beep() override;
    int runChild(const std::string& program, ScreenImage& screen) override;

private:
    struct Overlay {
        bool pointer = false;
        int x = 0, y = 0;
        bool cursorOn = false;
        bool operator==(const Overlay&) const = default;
    };

    void openWindow(const Placement& placement);
    void createPageTexture();
    void poll();
    bool handle(const SDL_Event& event);   // true when it was input for the game
    bool handleKey(const SDL_KeyboardEvent& key);
    void queueKey(int code);
    void moveTo(int windowX, int windowY);
    [[noreturn]] void closeWindow();
    void toggleFullScreen();
    void rememberPlacement();
    Placement placement() const;
    void applyPlacement(const Placement& placement);
    std::map<std::string, std::string> placementValues() const;

    const ScreenImage& screenToShow() const;
    Overlay overlayNow();
    void present(bool force);
    void presentIfDue();
    void drawOverlays(const ScreenImage& screen, const Overlay& overlay, const SDL_Rect& dst);
    bool composePage(const SDL_Rect& dst);
    static void dropTexture(SDL_Texture*& texture);
    SDL_Rect pageRect(int width, int height) const;
    void blockFor(double until, bool returnOnInput, bool& gotInput);

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double startTimeOfDay_ = 0;
    bool squarePixels_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* pageTexture_ = nullptr;
    SDL_Texture* sharpTexture_ = nullptr;   // the page blown up by whole factors
    int sharpX_ = 0, sharpY_ = 0;
    SDL_Texture* composed_ = nullptr;       // the page at its size in the window
    int composedW_ = 0, composedH_ = 0;
    bool composedOk_ = false;
    SDL_Texture* arrowTexture_ = nullptr;
    int arrowW_ = 0, arrowH_ = 0;
    bool targetsWork_ = false;
    bool fullScreen_ = false;
    Placement windowed_;                    // last place and size out of full screen

    const ScreenImage* attached_ = nullptr;
    ScreenImage shown_;                     // the screen as last presented
    ScreenImage handed_;                    // what the parent showed when we started
    ScreenImage attachedAtStart_;
    bool showingHanded_ = false;            // until the program draws something
    std::string handoffPath_;               // where our last screen goes at the end
    Overlay shownOverlay_;
    bool pageRendered_ = false;
    bool recompose_ = true;                 // the window's size changed
    bool dirty_ = true;                     // the window needs a new frame regardless
    double lastPresent_ = -1;
    double lastFrame_ = -1;
    std::vector<uint32_t> rgb_;

    std::deque<int> keys_;

    bool mousePresent_ = true;
    int mouseX_ = kPageWidth / 2, mouseY_ = kPageHeight / 2;
    int rawX_ = kPageWidth / 2, rawY_ = kPageHeight / 2;   // unclamped page position
    int motionX_ = 0, motionY_ = 0;
    int buttons_ = 0;
    int pointerCount_ = -1;                 // the driver's counter: shown at 0
    int limitX1_ = 0, limitY1_ = 0, limitX2_ = kPageWidth - 1, limitY2_ = kPageHeight - 1;

    bool audioTried_ = false;
    SDL_AudioDeviceID audio_ = 0;
    int audioRate_ = 0;
};

WindowHost::WindowHost() {
    squarePixels_ = [] {
        const char* aspect = std::getenv("VANTOREL_ASPECT");
        return aspect && std::string(aspect) == "square";
    }();
    if (const char* mouse = std::getenv("VANTOREL_MOUSE"); mouse && std::string(mouse) == "0")
        mousePresent_ = false;
    startTimeOfDay_ = timeOfDayAtStart();

    Placement start;
    int scale = numberFromEnvironment("VANTOREL_SCALE", 1, kMaxScale, 0);
    if (const char* full = std::getenv("VANTOREL_FULLSCREEN"); full && std::string(full) == "1")
        start.fullScreen = true;

    if (const char* path = std::getenv("VANTOREL_HANDOFF"); path && *path) {
        handoffPath_ = path;
        Handoff handoff;
        if (readHandoff(handoffPath_, handoff)) {
            handed_ = handoff.screen;
            showingHanded_ = true;
            long x, y, w, h, full, millis;
            if (handoffNumber(handoff, "window.x", x) && handoffNumber(handoff, "window.y", y)) {
                start.x = static_cast<int>(x);
                start.y = static_cast<int>(y);
            }
            if (handoffNumber(handoff, "window.width", w) &&
                handoffNumber(handoff, "window.height", h) && w > 0 && h > 0 && w < 65536 &&
                h < 65536) {
                start.width = static_cast<int>(w);
                start.height = static_cast<int>(h);
            }
            if (handoffNumber(handoff, "window.fullscreen", full)) start.fullScreen = full != 0;
            // The parent's time of day goes on in the child, in milliseconds.
            if (handoffNumber(handoff, "window.timeOfDayMs", millis) && millis >= 0 &&
                millis < 86400L * 1000)
                startTimeOfDay_ = millis / 1000.0;
        } else {
            throw ProgramError{"hand-over", "cannot read " + handoffPath_};
        }
    }

    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw ProgramError{"opening the window", SDL_GetError()};

    if (start.width == 0) {
        const int unitHeight = squarePixels_ ? kPageHeight : 480;
        if (scale == 0) {
            SDL_Rect usable{0, 0, kPageWidth, unitHeight};
            SDL_GetDisplayUsableBounds(0, &usable);
            scale = std::clamp(std::min(usable.w / kPageWidth, (usable.h - 64) / unitHeight), 1,
                               kMaxScale);
        }
        start.width = kPageWidth * scale;
        start.height = unitHeight * scale;
    }
    openWindow(start);
}

WindowHost::~WindowHost() {
    // The parent takes our last screen and our window's place back. The
    // attached screen may be gone by now; the copy of it is not.
    if (!handoffPath_.empty()) {
        Handoff handoff;
        handoff.screen = shown_;
        handoff.values = placementValues();
        if (!writeHandoff(handoffPath_, handoff))
            std::fprintf(stderr, "cannot write the hand-over file %s\n", handoffPath_.c_str());
    }
    if (audio_) SDL_CloseAudioDevice(audio_);
    dropTexture(arrowTexture_);
    dropTexture(composed_);
    dropTexture(sharpTexture_);
    dropTexture(pageTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowHost::openWindow(const Placement& start) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Vantorel", start.x, start.y, start.width, start.height, flags);
    if (!window_) throw ProgramError{"opening the window", SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, kPageWidth / 2, kPageHeight / 2);
    windowed_ = start;

    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && onSoftwareGl(renderer_)) {
        // Without a graphics processor, OpenGL is emulated on the CPU and
        // costs more than drawing straight into the window.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) throw ProgramError{"opening the window", SDL_GetError()};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        targetsWork_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;

    createPageTexture();

    if (start.fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullScreen_ = true;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_ShowWindow(window_);
    // Show the screen we were handed (or black) at once, so that the window
    // never flashes empty.
    present(true);
}

void WindowHost::createPageTexture() {
    pageTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, kPageWidth, kPageHeight);
    if (!pageTexture_) throw ProgramError{"showing the screen", SDL_GetError()};
    SDL_SetTextureScaleMode(pageTexture_, SDL_ScaleModeNearest);
}

// ---------------------------------------------------------------------------
// Events

void WindowHost::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    presentIfDue();
}

bool WindowHost::handle(const SDL_Event& event) {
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
        dropTexture(pageTexture_);
        dropTexture(arrowTexture_);
        createPageTexture();
        pageRendered_ = false;
        [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET:  // what was drawn into them is gone
        dropTexture(sharpTexture_);
        dropTexture(composed_);
        recompose_ = true;
        return false;
    case SDL_KEYDOWN:
        return handleKey(event.key);
    case SDL_TEXTINPUT: {
        bool any = false;
        for (uint32_t cp : codePointsOf(event.text.text)) {
            int code = codeOfCharacter(cp);
            if (code != kNoKey) {
                queueKey(code);
                any = true;
            }
        }
        return any;
    }
    case SDL_MOUSEMOTION: {
        int oldX = mouseX_, oldY = mouseY_, oldRawX = rawX_, oldRawY = rawY_;
        moveTo(event.motion.x, event.motion.y);
        return mousePresent_ &&
               (mouseX_ != oldX || mouseY_ != oldY || rawX_ != oldRawX || rawY_ != oldRawY);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                  : event.button.button == SDL_BUTTON_RIGHT ? 2
                  : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                            : 0;
        if (!bit) return false;
        moveTo(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) buttons_ |= bit;
        else buttons_ &= ~bit;
        return mousePresent_;
    }
    default:
        return false;
    }
}

bool WindowHost::handleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool numLock = (mod & KMOD_NUM) != 0;

    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
        if (!key.repeat) toggleFullScreen();
        return false;
    }
    if (key.keysym.scancode == SDL_SCANCODE_F11) {
        if (!key.repeat) toggleFullScreen();
        return false;
    }

    int code = kNoKey;
    switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: code = 13; break;
    case SDLK_ESCAPE: code = 27; break;
    case SDLK_BACKSPACE: code = 8; break;
    case SDLK_TAB: code = 9; break;
    default: break;
    }
    if (code == kNoKey && ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z)
        code = static_cast<int>(sym - SDLK_a) + 1;   // Ctrl+C is 3
    if (code == kNoKey) {
        int scan = 0;
        switch (key.keysym.scancode) {
        case SDL_SCANCODE_UP: scan = kScanUp; break;
        case SDL_SCANCODE_DOWN: scan = kScanDown; break;
        case SDL_SCANCODE_LEFT: scan = kScanLeft; break;
        case SDL_SCANCODE_RIGHT: scan = kScanRight; break;
        case SDL_SCANCODE_PAGEUP: scan = kScanPgUp; break;
        case SDL_SCANCODE_PAGEDOWN: scan = kScanPgDn; break;
        case SDL_SCANCODE_HOME: scan = kScanHome; break;
        case SDL_SCANCODE_END: scan = kScanEnd; break;
        case SDL_SCANCODE_INSERT: scan = kScanIns; break;
        case SDL_SCANCODE_DELETE: scan = kScanDel; break;
        case SDL_SCANCODE_F12: scan = kScanF12; break;
        default: break;
        }
        if (key.keysym.scancode >= SDL_SCANCODE_F1 && key.keysym.scancode <= SDL_SCANCODE_F10)
            scan = kScanF1 + (key.keysym.scancode - SDL_SCANCODE_F1);
        if (!numLock) {   // the keypad's cursor keys; with Num Lock they type digits
            switch (key.keysym.scancode) {
            case SDL_SCANCODE_KP_8: scan = kScanUp; break;
            case SDL_SCANCODE_KP_2: scan = kScanDown; break;
            case SDL_SCANCODE_KP_4: scan = kScanLeft; break;
            case SDL_SCANCODE_KP_6: scan = kScanRight; break;
            case SDL_SCANCODE_KP_9: scan = kScanPgUp; break;
            case SDL_SCANCODE_KP_3: scan = kScanPgDn; break;
            case SDL_SCANCODE_KP_7: scan = kScanHome; break;
            case SDL_SCANCODE_KP_1: scan = kScanEnd; break;
            case SDL_SCANCODE_KP_0: scan = kScanIns; break;
            case SDL_SCANCODE_KP_PERIOD: scan = kScanDel; break;
            default: break;
            }
        }
        if (scan) code = kExtended + scan;
    }
    if (code == kNoKey) return false;   // a character: it comes as text input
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

// The page rectangle inside a drawable of the given size: the page's shape
// (4:3, or 640:350 with square pixels), as large as fits, centred.
SDL_Rect WindowHost::pageRect(int width, int height) const {
    const int unitHeight = squarePixels_ ? kPageHeight : 480;
    SDL_Rect r{0, 0, width, height};
    if (static_cast<long>(width) * unitHeight > static_cast<long>(height) * kPageWidth) {
        r.w = static_cast<int>(std::lround(static_cast<double>(height) * kPageWidth / unitHeight));
        r.x = (width - r.w) / 2;
    } else {
        r.h = static_cast<int>(std::lround(static_cast<double>(width) * unitHeight / kPageWidth));
        r.y = (height - r.h) / 2;
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    return r;
}

void WindowHost::moveTo(int windowX, int windowY) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    SDL_Rect r = pageRect(w, h);
    int px = static_cast<int>(std::floor((windowX - r.x + 0.5) * kPageWidth / r.w));
    int py = static_cast<int>(std::floor((windowY - r.y + 0.5) * kPageHeight / r.h));
    motionX_ += px - rawX_;
    motionY_ += py - rawY_;
    rawX_ = px;
    rawY_ = py;
    mouseX_ = std::clamp(px, limitX1_, limitX2_);
    mouseY_ = std::clamp(py, limitY1_, limitY2_);
}

void WindowHost::closeWindow() {
    if (attached_ && !showingHanded_) shown_ = *attached_;   // for the parent
    throw ProgramEnd{kClosedStatus};
}

void WindowHost::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    recompose_ = true;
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

std::map<std::string, std::string> WindowHost::placementValues() const {
    Placement p = placement();
    std::map<std::string, std::string> values;
    values["window.x"] = std::to_string(p.x);
    values["window.y"] = std::to_string(p.y);
    values["window.width"] = std::to_string(p.width);
    values["window.height"] = std::to_string(p.height);
    values["window.fullscreen"] = p.fullScreen ? "1" : "0";
    return values;
}

void WindowHost::applyPlacement(const Placement& p) {
    if (p.fullScreen != fullScreen_) {
        fullScreen_ = p.fullScreen;
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (p.width > 0 && p.height > 0) {
        windowed_ = p;
        if (!fullScreen_) {
            SDL_SetWindowSize(window_, p.width, p.height);
            SDL_SetWindowPosition(window_, p.x, p.y);
        }
    }
    recompose_ = true;
}

// ---------------------------------------------------------------------------
// Mouse

MouseState WindowHost::readMouse() {
    poll();
    MouseState state;
    if (!mousePresent_) return state;
    state.x = mouseX_;
    state.y = mouseY_;
    state.buttons = buttons_;
    state.motionX = motionX_;
    state.motionY = motionY_;
    motionX_ = motionY_ = 0;
    return state;
}

void WindowHost::setMousePosition(int x, int y) {
    if (!mousePresent_) return;
    mouseX_ = std::clamp(x, limitX1_, limitX2_);
    mouseY_ = std::clamp(y, limitY1_, limitY2_);
    rawX_ = mouseX_;
    rawY_ = mouseY_;
    // Take the system's pointer along, but only when it is over our window.
    if (SDL_GetMouseFocus() == window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_Rect r = pageRect(w, h);
        int wx = r.x + static_cast<int>((mouseX_ + 0.5) * r.w / kPageWidth);
        int wy = r.y + static_cast<int>((mouseY_ + 0.5) * r.h / kPageHeight);
        SDL_WarpMouseInWindow(window_, wx, wy);
        // The warp comes back as motion; it must not count as the player's.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

void WindowHost::setMouseLimits(int xmin, int ymin, int xmax, int ymax) {
    if (!mousePresent_) return;
    if (xmin > xmax) std::swap(xmin, xmax);
    if (ymin > ymax) std::swap(ymin, ymax);
    limitX1_ = std::clamp(xmin, 0, kPageWidth - 1);
    limitX2_ = std::clamp(xmax, 0, kPageWidth - 1);
    limitY1_ = std::clamp(ymin, 0, kPageHeight - 1);
    limitY2_ = std::clamp(ymax, 0, kPageHeight - 1);
    mouseX_ = std::clamp(mouseX_, limitX1_, limitX2_);
    mouseY_ = std::clamp(mouseY_, limitY1_, limitY2_);
}

void WindowHost::showPointer() {
    if (mousePresent_ && pointerCount_ < 0) ++pointerCount_;
}

void WindowHost::hidePointer() {
    if (mousePresent_) --pointerCount_;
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
        double wake = until;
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
        present(false);   // a resized window, a blink of the cursor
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
    if (lastFrame_ < 0 || t > next + kFrameSeconds) next = t;   // first step or far behind
    bool input = false;
    blockFor(next, false, input);
    lastFrame_ = next;
    present(false);
}

// ---------------------------------------------------------------------------
// Presenting

void WindowHost::attachScreen(const ScreenImage* screen) {
    attached_ = screen;
    if (screen) attachedAtStart_ = *screen;
    dirty_ = true;
    present(false);
}

bool WindowHost::inheritedScreen(ScreenImage& screen) {
    if (showingHanded_) screen = handed_;
    return showingHanded_;
}

// The attached screen, or the one we were handed as long as the program
// has drawn nothing yet.
const ScreenImage& WindowHost::screenToShow() const {
    if (showingHanded_ || !attached_) return showingHanded_ ? handed_ : shown_;
    return *attached_;
}

WindowHost::Overlay WindowHost::overlayNow() {
    Overlay o;
    o.pointer = mousePresent_ && pointerCount_ == 0;
    if (o.pointer) {
        o.x = mouseX_;
        o.y = mouseY_;
    }
    const ScreenImage& screen = screenToShow();
    if (screen.textMode && screen.cursorVisible)
        o.cursorOn = std::fmod(now(), 2 * kBlinkSeconds) < kBlinkSeconds;
    return o;
}

void WindowHost::presentIfDue() {
    if (now() - lastPresent_ >= kFrameSeconds) present(false);
}

void WindowHost::dropTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Draws the page, scaled to `dst`, into the composed texture. Called only
// when the page or the window's size changed; the cursor and the pointer
// are drawn over the composed page at every present.
bool WindowHost::composePage(const SDL_Rect& dst) {
    if (!targetsWork_) return false;
    if (!composed_ || composedW_ != dst.w || composedH_ != dst.h) {
        dropTexture(composed_);
        composed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      dst.w, dst.h);
        if (!composed_) return false;
        SDL_SetTextureScaleMode(composed_, SDL_ScaleModeNearest);
        composedW_ = dst.w;
        composedH_ = dst.h;
    }
    const bool exact = dst.w % kPageWidth == 0 && dst.h % kPageHeight == 0;
    SDL_Texture* source = pageTexture_;
    if (!exact) {
        // Blown up by whole factors first, then brought down with linear
        // filtering: crisp pixels without rows of uneven height.
        const int kx = (dst.w + kPageWidth - 1) / kPageWidth;
        const int ky = (dst.h + kPageHeight - 1) / kPageHeight;
        if (!sharpTexture_ || kx != sharpX_ || ky != sharpY_) {
            dropTexture(sharpTexture_);
            sharpTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_TARGET, kPageWidth * kx,
                                              kPageHeight * ky);
            if (!sharpTexture_) return false;
            SDL_SetTextureScaleMode(sharpTexture_, SDL_ScaleModeLinear);
            sharpX_ = kx;
            sharpY_ = ky;
        }
        if (SDL_SetRenderTarget(renderer_, sharpTexture_) != 0) return false;
        SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
        source = sharpTexture_;
    }
    if (SDL_SetRenderTarget(renderer_, composed_) != 0) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return false;
    }
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void WindowHost::present(bool force) {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) return;
    if (showingHanded_ && attached_ && !sameScreen(*attached_, attachedAtStart_))
        showingHanded_ = false;   // the program has drawn: show its screen from now on
    const ScreenImage& screen = screenToShow();
    const Overlay overlay = overlayNow();
    const bool newPage = force || !pageRendered_ || !sameScreen(screen, shown_);
    if (!newPage && !recompose_ && !dirty_ && overlay == shownOverlay_) return;

    if (newPage) {
        if (&screen != &shown_) shown_ = screen;
        renderScreen(shown_, rgb_);
        SDL_UpdateTexture(pageTexture_, nullptr, rgb_.data(), kPageWidth * 4);
        pageRendered_ = true;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dst = pageRect(std::max(outW, 1), std::max(outH, 1));
    if (newPage || recompose_) composedOk_ = composePage(dst);
    if (!composedOk_) targetsWork_ = false;
    recompose_ = dirty_ = false;
    shownOverlay_ = overlay;
    lastPresent_ = now();

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (composedOk_) SDL_RenderCopy(renderer_, composed_, nullptr, &dst);
    else SDL_RenderCopy(renderer_, pageTexture_, nullptr, &dst);
    drawOverlays(shown_, overlay, dst);
    SDL_RenderPresent(renderer_);
}

// The host's own marks over the page: the blinking text cursor and the
// game's pointer, in page pixels scaled like the page. Neither is part of
// the screen the game drew.
void WindowHost::drawOverlays(const ScreenImage& screen, const Overlay& overlay,
                              const SDL_Rect& dst) {
    auto toX = [&](int px) { return dst.x + static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
    auto toY = [&](int py) { return dst.y + static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight); };
    SDL_RenderSetClipRect(renderer_, &dst);
    if (overlay.cursorOn && screen.cursorRow >= 1 && screen.cursorRow <= kTextRows &&
        screen.cursorColumn >= 1 && screen.cursorColumn <= kTextColumns) {
        const int cell = (screen.cursorRow - 1) * kTextColumns + (screen.cursorColumn - 1);
        const int foreground = (screen.text[cell] >> 8) & 0x0F;
        const uint32_t colour = rgbOfDisplayColour(screen.palette[foreground] & 0x3F);
        const int x0 = (screen.cursorColumn - 1) * 8, y0 = (screen.cursorRow - 1) * 14 + 11;
        SDL_Rect r{toX(x0), toY(y0), toX(x0 + 8) - toX(x0), toY(y0 + 2) - toY(y0)};
        SDL_SetRenderDrawColor(renderer_, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                               colour & 0xFF, 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    if (overlay.pointer) {
        if (!arrowTexture_) {
            const int w = static_cast<int>(std::char_traits<char>::length(kArrow[0]));
            const int h = static_cast<int>(std::size(kArrow));
            std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (kArrow[y][x] != ' ')
                        pixels[y * w + x] = kArrow[y][x] == 'W' ? 0xFFFFFFFF : 0xFF000000;
            arrowTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, w, h);
            if (arrowTexture_) {
                SDL_UpdateTexture(arrowTexture_, nullptr, pixels.data(), w * 4);
                SDL_SetTextureBlendMode(arrowTexture_, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(arrowTexture_, SDL_ScaleModeNearest);
            }
            arrowW_ = w;
            arrowH_ = h;
        }
        if (arrowTexture_) {
            SDL_Rect r{toX(overlay.x), toY(overlay.y), toX(overlay.x + arrowW_) - toX(overlay.x),
                       toY(overlay.y + arrowH_) - toY(overlay.y)};
            SDL_RenderCopy(renderer_, arrowTexture_, nullptr, &r);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// ---------------------------------------------------------------------------
// Sound

void WindowHost::beep() {
    if (!audioTried_) {
        audioTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (audio_) {
                audioRate_ = want.freq;
                SDL_PauseAudioDevice(audio_, 0);
            }
        }
    }
    if (!audio_) return;
    // About 0.15 s of an 800 Hz square wave, then a short rest so that two
    // beeps in a row are heard as two.
    const int tone = audioRate_ * 15 / 100, rest = audioRate_ * 5 / 100;
    const int halfPeriod = audioRate_ / (2 * 800);
    std::vector<int16_t> samples(tone + rest, 0);
    for (int i = 0; i < tone; ++i) samples[i] = (i / halfPeriod) % 2 ? -6000 : 6000;
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

// ---------------------------------------------------------------------------
// Child programs

int WindowHost::runChild(const std::string& program, ScreenImage& screen) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantorel-handoff-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) throw ProgramError{"runProgram", "cannot create a hand-over file in " + path};
    close(fd);
    path = name.data();

    Handoff out;
    out.screen = screen;
    out.values = placementValues();
    double timeOfDay = std::fmod(startTimeOfDay_ + now(), 86400.0);
    out.values["window.timeOfDayMs"] = std::to_string(std::lround(timeOfDay * 1000.0) % 86400000L);
    if (!writeHandoff(path, out)) {
        std::remove(path.c_str());
        throw ProgramError{"runProgram", "cannot write the hand-over file " + path};
    }

    SDL_HideWindow(window_);
    int status = spawnSibling(program, path);
    Handoff back;
    bool returned = status >= 0 && readHandoff(path, back);
    std::remove(path.c_str());

    if (returned) {
        screen = back.screen;
        Placement p = windowed_;
        long x, y, w, h, full;
        if (handoffNumber(back, "window.x", x) && handoffNumber(back, "window.y", y)) {
            p.x = static_cast<int>(x);
            p.y = static_cast<int>(y);
        }
        if (handoffNumber(back, "window.width", w) && handoffNumber(back, "window.height", h) &&
            w > 0 && h > 0 && w < 65536 && h < 65536) {
            p.width = static_cast<int>(w);
            p.height = static_cast<int>(h);
        }
        p.fullScreen = handoffNumber(back, "window.fullscreen", full) ? full != 0 : fullScreen_;
        applyPlacement(p);
    }
    if (status == kClosedStatus) {
        shown_ = screen;
        showingHanded_ = false;
        throw ProgramEnd{kClosedStatus};
    }

    // Whatever happened to the buttons and keys went to the child.
    buttons_ = 0;
    motionX_ = motionY_ = 0;
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    lastFrame_ = -1;
    showingHanded_ = false;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    present(true);
    return status;
}

}  // namespace

// Every program of the game shows the same window title, so the name of
// the running one is not needed here.
std::unique_ptr<Host> makeWindowHost(const std::string& /*programName*/) {
    return std::make_unique<WindowHost>();
}

}  // namespace vnt::platform
