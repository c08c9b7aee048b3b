// The web host: the page on a canvas in the browser, on emscripten's HTML5
// API. It stands where the window host stands natively (makeWindowHost), so
// VANTOREL_HOST=headless still picks the headless host in the page.
//
// - The canvas holds the 640 x 350 page; the page's style sheet gives it the
//   4:3 shape, sharp scaling and the letter-box.
// - Every wait ends on the next input event or on its deadline, whichever
//   comes first: the input callbacks or one timer settle a promise that the
//   program sleeps on (Asyncify), so a program at a prompt costs nothing.
// - A frame is drawn only when the page, the pointer or the text cursor
//   changed; animation steps are paced on requestAnimationFrame.
// - The host reports the pointer as the browser gives it (mapped through the
//   canvas rectangle), with a press latched until it is read; it warps it
//   and shows or hides the game's arrow over the page when told. The mouse
//   driver's rules are above it (display/mousedriver.h).
// - The programs of the chain share the page's one keyboard queue and
//   pointer; a child gets its parent's screen and time of day in memory and
//   gives its last screen back the same way.
#include "platform/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/keycodes.h"
#include "platform/palette.h"
#include "platform/program.h"
#include "platform/render.h"
#include "platform/timeofday.h"
#include "platform/web_screenshot.h"

// ---------------------------------------------------------------------------
// The page's side. Its JavaScript is kept as written: the C++ formatter
// does not know it.

// clang-format off
// Draws 640 x 350 RGBA pixels on the canvas.
EM_JS(void, vnt_web_draw, (const uint8_t* rgba), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    if (!Module.vntContext) Module.vntContext = canvas.getContext('2d');
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4);
    Module.vntContext.putImageData(new ImageData(pixels.slice(), 640, 350), 0, 0);
    if (Module['onFrame']) Module['onFrame']();
});

// Sleeps until vnt_web_wake is called or `ms` milliseconds have passed
// (infinity: no timer at all).
EM_ASYNC_JS(void, vnt_web_sleep, (double ms), {
    await new Promise(resolve => {
        let timer = null;
        Module.vntWake = () => {
            Module.vntWake = null;
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        if (isFinite(ms)) timer = setTimeout(Module.vntWake, Math.max(0, ms));
    });
});

// Tells the page whether the program waits at a prompt (a wait that only a
// key or a button can end), for tests that act when the program is ready.
EM_JS(void, vnt_web_prompting, (int prompting), {
    if (Module['onPrompting']) Module['onPrompting'](prompting !== 0);
});

EM_JS(void, vnt_web_wake, (), {
    if (Module.vntWake) Module.vntWake();
});

// Sleeps until the browser's next frame (or 100 ms, for a hidden page).
EM_ASYNC_JS(void, vnt_web_next_frame, (), {
    await new Promise(resolve => {
        let done = false;
        const once = () => { if (!done) { done = true; resolve(); } };
        requestAnimationFrame(once);
        setTimeout(once, 100);
    });
});

// A short square tone through Web Audio, once the page has had a gesture
// (the page makes Module.vntAudio on the first key or click).
EM_JS(void, vnt_web_beep, (), {
    const audio = Module.vntAudio;
    if (!audio || audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    gain.gain.value = 0.08;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.15);
});

EM_JS(double, vnt_web_local_time_of_day, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// clang-format on

namespace vnt::platform {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kBlinkSeconds = 16.0 / 60.0;
constexpr double kLongPressSeconds = 0.5;
constexpr int kCellWidth = 8, kCellHeight = 14;

// ---------------------------------------------------------------------------
// Keys: the game's codes of a browser key event (its `key` respects the
// keyboard layout). kNoKey for keys the game does not see.

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
    {"ArrowUp", kExtended + kScanUp},
    {"ArrowDown", kExtended + kScanDown},
    {"ArrowLeft", kExtended + kScanLeft},
    {"ArrowRight", kExtended + kScanRight},
    {"PageUp", kExtended + kScanPgUp},
    {"PageDown", kExtended + kScanPgDn},
    {"Home", kExtended + kScanHome},
    {"End", kExtended + kScanEnd},
    {"Insert", kExtended + kScanIns},
    {"Delete", kExtended + kScanDel},
    {"F1", kExtended + kScanF1},
    {"F2", kExtended + kScanF1 + 1},
    {"F3", kExtended + kScanF1 + 2},
    {"F4", kExtended + kScanF1 + 3},
    {"F5", kExtended + kScanF1 + 4},
    {"F6", kExtended + kScanF1 + 5},
    {"F7", kExtended + kScanF1 + 6},
    {"F8", kExtended + kScanF1 + 7},
    {"F9", kExtended + kScanF1 + 8},
    {"F10", kExtended + kScanF1 + 9},
    {"F12", kExtended + kScanF12},
};

// A key's name is its one character when it types one ("a", "é"); keys
// without a character have longer names ("Shift", "Dead").
int codeOfKeyEvent(const EmscriptenKeyboardEvent& e) {
    const std::string_view key(e.key);
    // Alt+Enter and F11 switch full screen (the page does it); the game
    // never sees them, nor the system's own shortcuts.
    if (e.metaKey || key == "F11" || (e.altKey && key == "Enter")) return kNoKey;
    for (const NamedKey& named : kNamedKeys)
        if (key == named.name) return named.code;
    const std::vector<uint32_t> characters = codePointsOf(key);
    if (characters.size() != 1) return kNoKey;
    if (e.ctrlKey) return codeOfControlLetter(characters[0]);  // Ctrl+C is 3
    return codeOfCharacter(characters[0]);
}

// ---------------------------------------------------------------------------
// The page's input, shared by every program of the chain.

// The pointer is where the browser last put it, or where a program warped
// it since: a warp holds until the browser's pointer next moves.
struct PageInput {
    std::deque<int> keys;
    int x = kPageWidth / 2, y = kPageHeight / 2;  // the pointer, on the page
    int held = 0;                                 // buttons down now
    int latched = 0;                              // buttons pressed since the last reading
    bool news = false;                            // an event no wait has noticed yet
    double touchStart = 0;
    bool listening = false;
};

PageInput input;

void arrived() {
    input.news = true;
    vnt_web_wake();
}

// A position on the canvas in CSS pixels as a page pixel.
void pointAt(long targetX, long targetY) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 ||
        h <= 0)
        return;
    input.x = std::clamp(static_cast<int>(std::floor(targetX * kPageWidth / w)), 0, kPageWidth - 1);
    input.y =
        std::clamp(static_cast<int>(std::floor(targetY * kPageHeight / h)), 0, kPageHeight - 1);
}

int buttonBit(unsigned short button) {
    return button == 0 ? 1 : button == 2 ? 2 : button == 1 ? 4 : 0;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    if (web::isScreenshotKey(*e)) {  // the page's, never the game's
        web::takeScreenshot();
        return EM_TRUE;
    }
    const int code = codeOfKeyEvent(*e);
    if (code == kNoKey) return EM_FALSE;
    input.keys.push_back(code);
    arrived();
    return EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    pointAt(e->targetX, e->targetY);
    arrived();
    return EM_FALSE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void*) {
    pointAt(e->targetX, e->targetY);
    const int bit = buttonBit(e->button);
    input.held |= bit;
    input.latched |= bit;
    arrived();
    return EM_TRUE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void*) {
    input.held &= ~buttonBit(e->button);
    arrived();
    return EM_FALSE;
}

// A tap is a left click, a long press a right click: the press is latched
// until the program reads the buttons.
EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* e, void*) {
    if (e->numTouches < 1) return EM_FALSE;
    pointAt(e->touches[0].targetX, e->touches[0].targetY);
    input.touchStart = emscripten_get_now() / 1000.0;
    arrived();
    return EM_TRUE;
}

EM_BOOL onTouchEnd(int, const EmscriptenTouchEvent*, void*) {
    const bool longPress = emscripten_get_now() / 1000.0 - input.touchStart >= kLongPressSeconds;
    input.latched |= longPress ? 2 : 1;
    arrived();
    return EM_TRUE;
}

void listenOnce() {
    if (input.listening) return;
    input.listening = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, onMouseMove);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouseUp);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouchStart);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouchEnd);
}

// The game's pointer: a classic arrow, hot spot at the top-left corner.
constexpr const char* kArrow[] = {
    "B          ", "BB         ", "BWB        ", "BWWB       ", "BWWWB      ", "BWWWWB     ",
    "BWWWWWB    ", "BWWWWWWB   ", "BWWWWWWWB  ", "BWWWWWWWWB ", "BWWWWWBBBBB", "BWWBWWB    ",
    "BWB BWWB   ", "BB  BWWB   ", "B    BWWB  ", "     BWWB  ", "      BB   ",
};

// What is drawn over the page: the pointer and the blinking text cursor.
struct Overlay {
    bool pointer = false;
    int x = 0, y = 0;
    bool cursor = false;
    int row = 0, column = 0;
    bool operator==(const Overlay&) const = default;
};

// ---------------------------------------------------------------------------
// The hand-over between a program and its child, in memory.

struct HandOver {
    ScreenImage screen;
    double timeOfDay = 0;
    Overlay shown;      // what the parent drew over the screen on the canvas
    ChildValues given;  // what the parent program gave
};
std::optional<HandOver> toChild;
std::optional<ScreenImage> toParent;

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.textMode == b.textMode && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible &&
           a.palette == b.palette && a.text == b.text && a.page == b.page;
}

class WebHost final : public Host {
public:
    WebHost();
    ~WebHost() override;

    void attachScreen(const ScreenImage* screen) override {
        screen_ = screen;
        const ScreenImage* before = web::setScreenshotScreen(screen);
        if (!screenshotScreenKept_) screenshotScreenBefore_ = before;
        screenshotScreenKept_ = true;
    }
    bool inheritedScreen(ScreenImage& screen) override;

    bool keyAvailable() override { return !input.keys.empty(); }
    int peekKey() override { return input.keys.empty() ? kNoKey : input.keys.front(); }
    int takeKey() override;

    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void showPointer(bool shown) override { pointerShown_ = shown; }

    double now() override { return emscripten_get_now() / 1000.0 - started_; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override { vnt_web_beep(); }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        return platform::givenValue(given_, name);
    }

private:
    const ScreenImage& screenToShow() const { return screen_ != nullptr ? *screen_ : shown_; }
    Overlay overlayNow();
    void present();
    double nextBlink() const;

    bool mousePresent_ = true;
    double started_ = 0;
    double startTimeOfDay_ = 0;
    bool pointerShown_ = false;
    const ScreenImage* screen_ = nullptr;
    const ScreenImage* screenshotScreenBefore_ = nullptr;  // the parent's, put back at our end
    bool screenshotScreenKept_ = false;
    ScreenImage shown_;  // the screen as last drawn
    Overlay shownOverlay_;
    bool drawnOnce_ = false;
    std::optional<ScreenImage> inherited_;
    ChildValues given_;
    std::vector<uint32_t> rgb_;
    std::vector<uint8_t> rgba_;
};

WebHost::WebHost() {
    started_ = emscripten_get_now() / 1000.0;
    const char* mouse = std::getenv("VANTOREL_MOUSE");
    mousePresent_ = mouse == nullptr || std::string_view(mouse) != "0";
    const char* clock = std::getenv("VANTOREL_CLOCK");
    startTimeOfDay_ =
        clock != nullptr && *clock != '\0' ? parseTimeOfDay(clock) : vnt_web_local_time_of_day();
    given_ = givenByEnvironment();
    if (toChild) {
        given_ = toChild->given;
        inherited_ = toChild->screen;
        shown_ = toChild->screen;
        startTimeOfDay_ = toChild->timeOfDay;
        shownOverlay_ = toChild->shown;
        drawnOnce_ = true;  // the parent's screen is on the canvas already
        toChild.reset();
    }
    listenOnce();
}

WebHost::~WebHost() {
    toParent = shown_;
    if (screenshotScreenKept_) web::setScreenshotScreen(screenshotScreenBefore_);
}

bool WebHost::inheritedScreen(ScreenImage& screen) {
    if (inherited_) screen = *inherited_;
    return inherited_.has_value();
}

int WebHost::takeKey() {
    if (input.keys.empty()) return kNoKey;
    const int key = input.keys.front();
    input.keys.pop_front();
    return key;
}

PointerReport WebHost::readPointer() {
    PointerReport report;
    if (!mousePresent_) return report;
    input.news = false;
    report.x = input.x;
    report.y = input.y;
    report.buttons = input.held;
    report.pressed = input.latched;
    input.latched = 0;
    return report;
}

void WebHost::warpPointer(int x, int y) {
    if (!mousePresent_) return;
    input.x = std::clamp(x, 0, kPageWidth - 1);
    input.y = std::clamp(y, 0, kPageHeight - 1);
}

Overlay WebHost::overlayNow() {
    Overlay o;
    if (mousePresent_ && pointerShown_) {
        o.pointer = true;
        o.x = input.x;
        o.y = input.y;
    }
    const ScreenImage& s = screenToShow();
    if (s.textMode && s.cursorVisible && s.cursorRow >= 1 && s.cursorRow <= kTextRows &&
        s.cursorColumn >= 1 && s.cursorColumn <= kTextColumns &&
        std::fmod(now(), 2 * kBlinkSeconds) < kBlinkSeconds) {
        o.cursor = true;
        o.row = s.cursorRow;
        o.column = s.cursorColumn;
    }
    return o;
}

// When the text cursor next blinks; infinity when there is none.
double WebHost::nextBlink() const {
    const ScreenImage& s = screenToShow();
    if (!s.textMode || !s.cursorVisible) return INFINITY;
    const double t = emscripten_get_now() / 1000.0 - started_;
    return (std::floor(t / kBlinkSeconds) + 1) * kBlinkSeconds;
}

void WebHost::present() {
    const ScreenImage& s = screenToShow();
    const Overlay o = overlayNow();
    if (drawnOnce_ && o == shownOverlay_ && sameScreen(s, shown_)) return;
    if (&s != &shown_) shown_ = s;
    shownOverlay_ = o;
    drawnOnce_ = true;

    renderScreen(shown_, rgb_);
    if (o.cursor) {
        const int cell = (o.row - 1) * kTextColumns + (o.column - 1);
        const uint32_t colour =
            rgbOfDisplayColour(shown_.palette[(shown_.text[cell] >> 8) & 15] & 63);
        for (int y = 11; y < 13; ++y)
            for (int x = 0; x < kCellWidth; ++x)
                rgb_[static_cast<size_t>((o.row - 1) * kCellHeight + y) * kPageWidth +
                     static_cast<size_t>((o.column - 1) * kCellWidth + x)] = colour;
    }
    if (o.pointer) {
        for (int dy = 0; dy < static_cast<int>(std::size(kArrow)); ++dy)
            for (int dx = 0; kArrow[dy][dx] != '\0'; ++dx) {
                const int x = o.x + dx, y = o.y + dy;
                if (x >= kPageWidth || y >= kPageHeight || kArrow[dy][dx] == ' ') continue;
                rgb_[static_cast<size_t>(y) * kPageWidth + static_cast<size_t>(x)] =
                    kArrow[dy][dx] == 'W' ? 0xFFFFFFu : 0x000000u;
            }
    }
    rgba_.resize(static_cast<size_t>(kPagePixels) * 4);
    for (size_t i = 0; i < rgb_.size(); ++i) {
        rgba_[i * 4] = static_cast<uint8_t>(rgb_[i] >> 16);
        rgba_[i * 4 + 1] = static_cast<uint8_t>(rgb_[i] >> 8);
        rgba_[i * 4 + 2] = static_cast<uint8_t>(rgb_[i]);
        rgba_[i * 4 + 3] = 255;
    }
    vnt_web_draw(rgba_.data());
}

void WebHost::wait(double deadline, WaitKind kind) {
    const bool prompting = kind == WaitKind::Prompt || std::isinf(deadline);
    bool told = false;
    for (;;) {
        present();
        if (!input.keys.empty() || input.news) break;
        const double t = now();
        if (t >= deadline) break;
        if (prompting && !told) vnt_web_prompting(1);
        told = told || prompting;
        const double wake = std::min(deadline, nextBlink());
        vnt_web_sleep(std::isinf(wake) ? INFINITY : (wake - t) * 1000.0);
        if (input.news || !input.keys.empty() || now() >= deadline) {
            present();
            break;
        }
    }
    input.news = false;
    if (told) vnt_web_prompting(0);
}

void WebHost::frameStep() {
    present();
    vnt_web_next_frame();
}

int WebHost::runChild(const std::string& program, ScreenImage& screen, const ChildValues& given) {
    const web::ProgramEntry entry = web::programEntry(program);
    if (entry == nullptr) return -1;
    present();
    toChild = HandOver{screen, std::fmod(startTimeOfDay_ + now(), 86400.0), shownOverlay_, given};
    toParent.reset();
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    const int status = entry(1, argv);
    toChild.reset();
    if (toParent) {
        screen = *toParent;
        shown_ = screen;
        toParent.reset();
    }
    drawnOnce_ = false;  // the child's pointer may still be on the canvas
    return status;
}

}  // namespace

std::unique_ptr<Host> makeWindowHost(const std::string& /*programName*/) {
    return std::make_unique<WebHost>();
}

}  // namespace vnt::platform
