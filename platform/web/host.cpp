// The web host: the page on a canvas in the browser, on emscripten's HTML5
// API. It stands where the window host stands natively (makeHost picks it
// in the page), so VANTOREL_HOST=headless still picks the headless host.
//
// - The page's canvas holds the 640 x 350 page; the page (page.js) draws
//   the rows that changed on the canvas it shows, in device pixels, by the
//   window host's scaling rule (platform/web/picture.cpp).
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
//   pointer. A child starts as every child does (runChildProgram, with its
//   hand-over file in the module's memory file system): it gets its
//   parent's screen, time of day and the marks the canvas shows, and gives
//   its last screen back.
#include "platform/web/host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/awaited.h"
#include "platform/errors.h"
#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/keycodes.h"
#include "platform/overlay.h"
#include "platform/palette.h"
#include "platform/render.h"
#include "platform/timeofday.h"
#include "platform/web/screenshot.h"

// ---------------------------------------------------------------------------
// The page's side. Its JavaScript is kept as written: the C++ formatter
// does not know it.

// clang-format off
// Draws the rows first .. first + count - 1 of 640 x 350 RGBA pixels on the
// page's canvas of 640 x 350 (the rows that changed); the page draws them
// on the canvas it shows, in device pixels (page.js).
EM_JS(void, vnt_web_draw, (const uint8_t* rgba, int first, int count), {
    const canvas = Module['pageCanvas'];
    if (!canvas) return;
    if (!Module.vntContext) Module.vntContext = canvas.getContext('2d');
    // putImageData copies the pixels at once: a view of the module's memory will do.
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + first * 640 * 4, count * 640 * 4);
    Module.vntContext.putImageData(new ImageData(pixels, 640, count), 0, first);
    if (Module['onFrame']) Module['onFrame'](first, count);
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

// Tells the page what the program waits for (platform/awaited.h), for the
// on-screen keys.
EM_JS(void, vnt_web_awaiting, (int what), {
    if (Module['onAwaiting']) Module['onAwaiting'](what);
});

// The page pixel under the browser's pointer as the page mapped it from the
// event's CSS position (x * 1024 + y), or -1 before the page has one.
EM_JS(int, vnt_web_page_pointer, (), {
    const p = Module['pagePointer'];
    return p ? p[0] * 1024 + p[1] : -1;
});

EM_JS(void, vnt_web_wake, (), {
    if (Module.vntWake) Module.vntWake();
});

// Sleeps until the browser's next frame (or 100 ms, for a hidden page).
EM_ASYNC_JS(void, vnt_web_next_frame, (), {
    await new Promise(resolve => {
        let done = false, timer = 0;
        const once = () => { if (!done) { done = true; clearTimeout(timer); resolve(); } };
        requestAnimationFrame(once);
        timer = setTimeout(once, 100);
    });
});

// The beep: the page plays a short square tone through Web Audio once it
// has had a gesture.
EM_JS(void, vnt_web_beep, (), {
    if (Module['onBeep']) Module['onBeep']();
});

EM_JS(double, vnt_web_local_time_of_day, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// clang-format on

namespace vnt::platform {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kLongPressSeconds = 0.5;

// ---------------------------------------------------------------------------
// Keys: the game's codes of a browser key event (its `key` respects the
// keyboard layout). kNoKey for keys the game does not see.

// The browser's names of the keys that type no character.
constexpr NamedKey kBrowserKeys[] = {
    {"Enter", kKeyEnter},
    {"Escape", kKeyEsc},
    {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},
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
    for (const NamedKey& named : kBrowserKeys)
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

// What the page was last told the program waits for.
int toldAwaited = -1;
void tellAwaited() {
    const int what = static_cast<int>(awaited());
    if (what == toldAwaited) return;
    toldAwaited = what;
    vnt_web_awaiting(what);
}

void arrived() {
    input.news = true;
    vnt_web_wake();
}

// A position on the canvas in CSS pixels as a page pixel: as the page
// mapped the event (one rounding), else from the callback's whole CSS pixels.
void pointAt(long targetX, long targetY) {
    if (const int mapped = vnt_web_page_pointer(); mapped >= 0) {
        input.x = std::clamp(mapped / 1024, 0, kPageWidth - 1);
        input.y = std::clamp(mapped % 1024, 0, kPageHeight - 1);
        return;
    }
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
    web::pageSpeech().keyPressed();
    if (web::answerSpeechKey(code)) return EM_TRUE;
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

// ---------------------------------------------------------------------------
// The web host's values in a hand-over: its time of day, which goes on in
// the child, and the marks the canvas shows over the screen (a child draws
// nothing until its screen or its marks differ from them).

void putWebValues(Handoff& handoff, double timeOfDay, const Marks& marks) {
    auto& v = handoff.values;
    v["web.timeOfDay"] = handoffNumberText(std::fmod(timeOfDay, kSecondsPerDay));
    v["web.pointer"] = std::to_string(marks.pointer ? 1 : 0);
    v["web.pointerX"] = std::to_string(marks.x);
    v["web.pointerY"] = std::to_string(marks.y);
    v["web.cursor"] = std::to_string(marks.cursorOn ? 1 : 0);
    v["web.cursorRow"] = std::to_string(marks.cursorRow);
    v["web.cursorColumn"] = std::to_string(marks.cursorColumn);
}

// A parent's values that are missing or out of range stop the program with
// a report.
void takeWebValues(const Handoff& handoff, double& timeOfDay, Marks& marks) {
    const auto time = handoffNumber<double>(handoff, "web.timeOfDay");
    const auto pointer = handoffNumber<int>(handoff, "web.pointer");
    const auto x = handoffNumber<int>(handoff, "web.pointerX");
    const auto y = handoffNumber<int>(handoff, "web.pointerY");
    const auto cursor = handoffNumber<int>(handoff, "web.cursor");
    const auto row = handoffNumber<int>(handoff, "web.cursorRow");
    const auto column = handoffNumber<int>(handoff, "web.cursorColumn");
    if (!time || !(*time >= 0 && *time < kSecondsPerDay) || !pointer || !x || !y || !cursor ||
        !row || !column || *x < 0 || *x >= kPageWidth || *y < 0 || *y >= kPageHeight || *row < 0 ||
        *row > kTextRows || *column < 0 || *column > kTextColumns)
        throw ProgramError{"hand-over", "the web host's values are missing or out of range"};
    timeOfDay = *time;
    marks = Marks{*pointer == 1, *x, *y, *cursor == 1, *row, *column};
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
    void forgetPresses() override;
    void showPointer(bool shown) override { pointerShown_ = shown; }

    double now() override { return emscripten_get_now() / 1000.0 - started_; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override { vnt_web_beep(); }
    // The page's live region is always told; its voice speaks when the
    // player turns the page's speech switch on.
    bool speaks() override { return true; }
    void say(const std::string& utterance, Utterance kind) override {
        web::pageSpeech().add(utterance, kind);
    }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        return platform::givenValue(given_, name);
    }
    // The page links the README under the canvas.
    std::string readmePointer() override { return "see the README, linked below."; }

private:
    const ScreenImage& screenToShow() const { return screen_ != nullptr ? *screen_ : shown_; }
    Marks marksNow() {
        return marksOf(screenToShow(), mousePresent_ && pointerShown_, input.x, input.y, now());
    }
    void present();

    bool mousePresent_ = true;
    double started_ = 0;
    double startTimeOfDay_ = 0;
    bool pointerShown_ = false;
    const ScreenImage* screen_ = nullptr;
    const ScreenImage* screenshotScreenBefore_ = nullptr;  // the parent's, put back at our end
    bool screenshotScreenKept_ = false;
    ScreenImage shown_;  // the screen as last drawn
    Marks shownMarks_;
    bool drawnOnce_ = false;
    bool inherited_ = false;   // started by a parent of ours, with its screen
    std::string handoffPath_;  // where our last screen goes at the end
    ChildValues given_;
    std::vector<uint32_t> rgb_;
    std::vector<uint8_t> rgba_;   // the canvas's pixels as this host last drew them
    bool canvasCurrent_ = false;  // the canvas shows rgba_ (another host may have drawn since)
};

WebHost::WebHost() {
    started_ = emscripten_get_now() / 1000.0;
    const char* mouse = std::getenv("VANTOREL_MOUSE");
    mousePresent_ = mouse == nullptr || std::string_view(mouse) != "0";
    const char* clock = std::getenv("VANTOREL_CLOCK");
    startTimeOfDay_ =
        clock != nullptr && *clock != '\0' ? parseTimeOfDay(clock) : vnt_web_local_time_of_day();
    ParentHandoff parent = readParentHandoff();
    handoffPath_ = parent.path;
    given_ = std::move(parent.given);
    if (!handoffPath_.empty()) {
        takeWebValues(parent.handoff, startTimeOfDay_, shownMarks_);
        shown_ = parent.handoff.screen;
        inherited_ = true;
        drawnOnce_ = true;  // the parent's screen is on the canvas already
    }
    listenOnce();
}

WebHost::~WebHost() {
    web::sayPending();
    if (screenshotScreenKept_) web::setScreenshotScreen(screenshotScreenBefore_);
    if (handoffPath_.empty()) return;
    Handoff handoff;
    handoff.screen = shown_;
    handBack(handoffPath_, std::move(handoff));
}

bool WebHost::inheritedScreen(ScreenImage& screen) {
    if (inherited_) screen = shown_;
    return inherited_;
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

void WebHost::forgetPresses() { input.latched = 0; }

// The rows the marks cover, as first and last (last < first: none).
std::pair<int, int> marksRows(const Marks& m) {
    int first = kPageHeight, last = -1;
    if (m.pointer) {
        first = m.y;
        last = std::min(kPageHeight - 1, m.y + kArrowHeight - 1);
    }
    if (m.cursorOn) {
        const int top = (m.cursorRow - 1) * kCellHeight + kCursorTop;
        first = std::min(first, top);
        last = std::max(last, top + kCursorRows - 1);
    }
    return {first, last};
}

void WebHost::present() {
    const ScreenImage& s = screenToShow();
    const Marks marks = marksNow();
    if (drawnOnce_ && marks == shownMarks_ && sameScreen(s, shown_)) return;
    // The rows drawn again: every row on a canvas this host has not drawn,
    // for a text screen or another palette; else the rows whose pixels
    // changed and the rows under the marks, before and now. An animation
    // costs the rows it moves in.
    int first = kPageHeight, last = -1;
    if (!canvasCurrent_ || s.textMode || shown_.textMode || s.palette != shown_.palette) {
        first = 0;
        last = kPageHeight - 1;
    } else {
        for (int y = 0; y < kPageHeight; ++y) {
            const size_t at = static_cast<size_t>(y) * kPageWidth;
            if (std::memcmp(s.page.data() + at, shown_.page.data() + at, kPageWidth) == 0) continue;
            first = std::min(first, y);
            last = y;
        }
        for (const Marks& v : {shownMarks_, marks}) {
            const auto [top, bottom] = marksRows(v);
            if (bottom < top) continue;
            first = std::min(first, top);
            last = std::max(last, bottom);
        }
    }
    if (&s != &shown_) shown_ = s;
    shownMarks_ = marks;
    drawnOnce_ = true;
    canvasCurrent_ = true;
    if (last < first) return;

    rgb_.resize(static_cast<size_t>(kPagePixels));
    renderPageArea(shown_, rgb_, {0, first, kPageWidth, last - first + 1});
    drawMarks(shown_, marks, rgb_);
    rgba_.resize(static_cast<size_t>(kPagePixels) * 4);
    for (size_t i = static_cast<size_t>(first) * kPageWidth,
                e = static_cast<size_t>(last + 1) * kPageWidth;
         i < e; ++i) {
        rgba_[i * 4] = static_cast<uint8_t>(rgb_[i] >> 16);
        rgba_[i * 4 + 1] = static_cast<uint8_t>(rgb_[i] >> 8);
        rgba_[i * 4 + 2] = static_cast<uint8_t>(rgb_[i]);
        rgba_[i * 4 + 3] = 255;
    }
    vnt_web_draw(rgba_.data(), first, last - first + 1);
}

void WebHost::wait(double deadline, WaitKind kind) {
    web::sayPending();
    const bool prompting = kind == WaitKind::Prompt || std::isinf(deadline);
    bool told = false;
    tellAwaited();
    for (;;) {
        present();
        if (!input.keys.empty() || input.news) break;
        const double t = now();
        if (t >= deadline) break;
        if (prompting && !told) vnt_web_prompting(1);
        told = told || prompting;
        const double wake = std::min(deadline, nextBlink(screenToShow(), t));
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
    tellAwaited();
    present();
    vnt_web_next_frame();
}

// The child's entry runs in this module (platform/web/child.cpp) and shares
// the page's input; it starts on the canvas as this program left it.
int WebHost::runChild(const std::string& program, ScreenImage& screen, const ChildValues& given) {
    web::sayPending();
    if (web::programEntry(program) == nullptr) return -1;
    present();
    Handoff out;
    out.screen = screen;
    putWebValues(out, startTimeOfDay_ + now(), shownMarks_);
    const ChildReturn back = runChildProgram(program, std::move(out), given);
    if (back.returned) {
        screen = back.back.screen;
        shown_ = screen;
    }
    drawnOnce_ = false;  // the child's pointer may still be on the canvas
    canvasCurrent_ = false;
    return back.status;
}

}  // namespace

std::unique_ptr<Host> makeWebHost(const std::string& /*programName*/) {
    return std::make_unique<WebHost>();
}

}  // namespace vnt::platform
