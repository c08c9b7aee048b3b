// The Win32 window host: the page in a window of the game's own class and
// icon, at the 4:3 shape with the window host's sharp scaling
// (platform/window/scale.h, pure arithmetic), drawn from a 32-bit DIB with
// StretchDIBits; the keyboard through WM_KEYDOWN and WM_CHAR with the shared
// key codes (platform/keycodes.h), the pointer reported raw with its press
// latched until read, the beep through Beep, F11 and Alt+Enter for full
// screen, and waits that sleep in MsgWaitForMultipleObjects. Closing the
// window ends the top program with 0 (a child tells its parent with
// kClosedStatus). Children start through runChildProgram
// (platform/windows/child.cpp): the window hides while a child shows its
// own at the same place and size.
#include <windows.h>
#include <windowsx.h>
// The 16-bit pointer words of old, which scale.h's axes are named like.
#undef near
#undef far

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/keycodes.h"
#include "platform/overlay.h"
#include "platform/render.h"
#include "platform/report.h"
#include "platform/timeofday.h"
#include "platform/window/icon.h"
#include "platform/window/scale.h"
#include "platform/window/settings.h"

namespace vnt::platform {

namespace {

constexpr wchar_t kClassName[] = L"Vantorel";
// 70 steps a second, so frameStep() keeps about 14.3 ms between two frames.
constexpr double kFramePeriod = 1.0 / 70.0;

// Only keys that type no character are mapped here; for the rest kNoKey tells handle() to leave
// them to WM_CHAR. F1 to F10 are counted on from kScanF1 (VK_F3 gives kScanF1 + 2), while F11 and
// F12 have constants of their own.
int extendedKey(WPARAM key) {
    switch (key) {
        case VK_UP:
            return kExtended + kScanUp;
        case VK_DOWN:
            return kExtended + kScanDown;
        case VK_LEFT:
            return kExtended + kScanLeft;
        case VK_RIGHT:
            return kExtended + kScanRight;
        case VK_PRIOR:
            return kExtended + kScanPgUp;
        case VK_NEXT:
            return kExtended + kScanPgDn;
        case VK_HOME:
            return kExtended + kScanHome;
        case VK_END:
            return kExtended + kScanEnd;
        case VK_INSERT:
            return kExtended + kScanIns;
        case VK_DELETE:
            return kExtended + kScanDel;
        case VK_F11:
            return kExtended + kScanF11;
        case VK_F12:
            return kExtended + kScanF12;
        default:
            if (key >= VK_F1 && key <= VK_F10) return kExtended + kScanF1 + int(key - VK_F1);
            return kNoKey;
    }
}

// The window's place and size across a hand-over: the window's own
// rectangle (the one it has out of full screen while full screen).
void putPlace(Handoff& handoff, HWND window, const WINDOWPLACEMENT& windowed, bool fullScreen) {
    RECT r{};
    GetWindowRect(window, &r);
    // In full screen the window's rectangle is the whole monitor, so the place saved by
    // toggleFullScreen() is used instead. windowed holds nothing useful before that call.
    if (fullScreen) r = windowed.rcNormalPosition;
    handoff.values["windows.x"] = std::to_string(r.left);
    handoff.values["windows.y"] = std::to_string(r.top);
    // Stored as a size, not as the right and bottom edges, because placeOf() and CreateWindowExW
    // take width and height: left 100 and right 1396 give 1296.
    handoff.values["windows.w"] = std::to_string(r.right - r.left);
    handoff.values["windows.h"] = std::to_string(r.bottom - r.top);
    handoff.values["windows.fullScreen"] = fullScreen ? "1" : "0";
}

// The place and size a hand-over gives, as x, y, width and height.
std::optional<std::array<int, 4>> placeOf(const Handoff& handoff) {
    const auto x = handoffNumber<int>(handoff, "windows.x");
    const auto y = handoffNumber<int>(handoff, "windows.y");
    const auto w = handoffNumber<int>(handoff, "windows.w");
    const auto h = handoffNumber<int>(handoff, "windows.h");
    // One missing value or an empty size rejects the whole place, so a window is never put at half
    // of one. Negative x and y are accepted: a monitor left of or above the main one has them.
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return std::array<int, 4>{*x, *y, *w, *h};
}

// Everything but the beep runs on the thread that made the window. pump() lets Windows call
// handle(), which turns messages into queued keys, pointer state and the closing flag; present()
// compares the screen to show with the last one drawn and paints on a difference. Any method that
// pumps can throw ProgramEnd once the window was closed.
class Win32Host final : public Host {
public:
    explicit Win32Host(const std::string& programName);
    ~Win32Host() override;

    // The screen is kept by address, not copied: it must outlive its use here, and changes to it
    // show at the next present().
    void attachScreen(const ScreenImage* screen) override { screen_ = screen; }
    bool inheritedScreen(ScreenImage& screen) override {
        // Ask before an attached screen is presented, since present() overwrites shown_ with it.
        // Without a parent, the caller's screen stays untouched.
        if (inherited_) screen = shown_;
        return inherited_;
    }
    bool keyAvailable() override {
        pump();
        return !keys_.empty();
    }
    int peekKey() override {
        pump();
        return keys_.empty() ? kNoKey : keys_.front();
    }
    int takeKey() override {
        pump();
        // Does not wait: an empty queue gives kNoKey at once.
        if (keys_.empty()) return kNoKey;
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override {
        pump();
        // The report is built before the latch is cleared, so a click pressed and released between
        // two reads still shows: buttons 0, pressed 1.
        PointerReport report{pointerX_, pointerY_, buttons_, pressed_};
        pressed_ = 0;
        return report;
    }
    void warpPointer(int x, int y) override;
    void forgetPresses() override {
        pump();  // the presses still in the message queue were made before, too
        pressed_ = 0;
    }
    // Only sets the flag; the pointer appears or goes at the next present(), which finds the marks
    // changed.
    void showPointer(bool shown) override { pointerShown_ = shown; }
    double now() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override {
        // Beep blocks until the tone ends, so it gets a thread of its own. The thread captures
        // nothing of the host and may outlive it.
        if (!settings_.mute) std::thread([] { Beep(800, 150); }).detach();
    }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        // The qualifier picks the free function; the bare name would find this member again.
        return platform::givenValue(given_, name);
    }
    void programEnds(int /*status*/) override {}
    void showError(const std::string& message) override {
        // The box has no owner window, so a full-screen game window left showing could cover it.
        if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
        const std::wstring text = std::filesystem::path(message).wstring();
        MessageBoxW(nullptr, text.c_str(), L"Vantorel", MB_OK | MB_ICONERROR);
    }

    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    // May return shown_ itself, which is why present() compares addresses before it copies.
    const ScreenImage& screenToShow() const { return screen_ != nullptr ? *screen_ : shown_; }
    void pump();
    void present(bool force = false);
    void paint(HDC dc);
    void toggleFullScreen();
    void moveTo(int windowX, int windowY);
    [[noreturn]] void closed();

    HWND window_ = nullptr;
    LARGE_INTEGER frequency_{}, started_{};
    double startTimeOfDay_ = 0;
    // Below zero means no frame came before, so the next frameStep() does not wait.
    double lastFrame_ = -1;
    bool mousePresent_ = true;
    bool pointerShown_ = false;
    bool closing_ = false;
    bool fullScreen_ = false;
    // Filled when full screen is entered; valid for as long as fullScreen_ is set.
    WINDOWPLACEMENT windowed_{};
    // buttons_ holds what is down now, pressed_ what went down since the last read. Bits: 1 left,
    // 2 right, 4 middle.
    int pointerX_ = 0, pointerY_ = 0, buttons_ = 0, pressed_ = 0;
    std::deque<int> keys_;
    const ScreenImage* screen_ = nullptr;
    // A copy of the screen last drawn. It is what is compared against, repainted on WM_PAINT, and
    // handed back to the parent at the end.
    ScreenImage shown_;
    Marks shownMarks_;
    // Cleared to make the next present() draw even when nothing on the page has changed.
    bool drawnOnce_ = false;
    bool inherited_ = false;
    // Empty in the top program. This decides who saves the settings, who hands a screen back and
    // which status a closed window gives.
    std::string handoffPath_;
    ChildValues given_;
    // rgb_ is the page before scaling, frame_ the scaled picture; they are members so that their
    // memory is reused from one paint to the next.
    std::vector<uint32_t> rgb_, frame_, rowA_, rowB_;
    window::Scaling scaling_;
    std::string settingsPath_;  // %APPDATA%\Vantorel\settings; the top program keeps it
    // savedSettings_ stays as loaded, so that the destructor can tell whether anything needs
    // writing.
    Settings settings_, savedSettings_;
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Null while CreateWindowExW is still running and again once the destructor has begun to take
    // the window down; messages of those times get the default handling.
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host != nullptr) return host->handle(window, message, w, l);
    return DefWindowProcW(window, message, w, l);
}

HICON makeIcon() {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = kWindowIconSide;
    // A negative height makes the first row the top one, the order in which the loop below fills
    // it.
    header.bV5Height = -kWindowIconSide;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    auto* out = static_cast<uint8_t*>(bits);
    for (int i = 0; i < kWindowIconSide * kWindowIconSide; ++i) {
        // The source bytes are R, G, B, A and the masks above want B, G, R, A in memory: 10, 20,
        // 30, 255 becomes 30, 20, 10, 255.
        out[i * 4] = kWindowIconRgba[i * 4 + 2];
        out[i * 4 + 1] = kWindowIconRgba[i * 4 + 1];
        out[i * 4 + 2] = kWindowIconRgba[i * 4];
        out[i * 4 + 3] = kWindowIconRgba[i * 4 + 3];
    }
    HBITMAP mask = CreateBitmap(kWindowIconSide, kWindowIconSide, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are still ours to delete.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

Win32Host::Win32Host(const std::string& /*programName*/) {
    QueryPerformanceFrequency(&frequency_);
    // The zero point of now(); all deadlines and frame times count from here.
    QueryPerformanceCounter(&started_);
    const char* mouse = std::getenv("VANTOREL_MOUSE");
    // Only the exact text "0" takes the mouse away.
    mousePresent_ = mouse == nullptr || std::string_view(mouse) != "0";
    const char* clock = std::getenv("VANTOREL_CLOCK");
    if (clock != nullptr && *clock != '\0') {
        startTimeOfDay_ = parseTimeOfDay(clock);
    } else {
        SYSTEMTIME t;
        GetLocalTime(&t);
        // Seconds since midnight: 13:30:15.500 gives 48615.5.
        startTimeOfDay_ =
            t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
    }
    ParentHandoff parent = readParentHandoff();
    handoffPath_ = parent.path;
    given_ = std::move(parent.given);

    // The settings of the last run (full screen, scale, window size,
    // mute); the top program writes them back at its end.
    std::string warning;
    settingsPath_ = settingsPath();
    savedSettings_ = loadSettings(settingsPath_, warning);
    if (!warning.empty()) report(warning);
    settings_ = savedSettings_;

    // The page at the monitor's shape, as large as a whole multiple of
    // 640 x 480 that fits the work area (VANTOREL_SCALE=N asks for N), or
    // the window's size of the last run.
    RECT work{0, 0, 1280, 960};
    // If the call fails, work keeps the 1280 x 960 set above.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int scale = 1;
    // At most nine tenths of the work area are used. For 2560 x 1400 the limits are 2304 and 1260:
    // scale 2 (1280 x 960) fits, scale 3 would need a height of 1440. Scale 1 is kept even where
    // it does not fit.
    while (640 * (scale + 1) <= (work.right - work.left) * 9 / 10 &&
           480 * (scale + 1) <= (work.bottom - work.top) * 9 / 10)
        ++scale;
    // The variable goes before the saved scale. A text that is no number reads as 0 and is raised
    // to 1.
    const char* asked = std::getenv("VANTOREL_SCALE");
    if (asked != nullptr)
        scale = std::clamp(std::atoi(asked), 1, 8);
    else if (settings_.scale > 0)
        scale = std::clamp(settings_.scale, 1, 8);
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, 640 * scale, 480 * scale};
    // The last window size counts only when neither the variable nor the settings name a scale,
    // and is cut to the work area.
    if (asked == nullptr && settings_.scale == 0 && settings_.windowWidth > 0 &&
        settings_.windowHeight > 0)
        frame = RECT{0, 0, std::min(settings_.windowWidth, int(work.right - work.left)),
                     std::min(settings_.windowHeight, int(work.bottom - work.top))};
    // Grows the page's size by borders and title bar. Left and top turn negative here, so the
    // outer size must be taken as differences.
    AdjustWindowRect(&frame, style, FALSE);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    bool full = settings_.fullScreen;
    if (const char* asked = std::getenv("VANTOREL_FULLSCREEN"); asked != nullptr)
        full = std::string_view(asked) == "1";
    // Comes after settings and variables so that the parent's values win: the child's window takes
    // the place of the parent's.
    if (!handoffPath_.empty()) {
        // The parent's screen, place and size.
        shown_ = parent.handoff.screen;
        inherited_ = true;
        // putPlace() stored the outer rectangle, so it goes to CreateWindowExW without another
        // AdjustWindowRect.
        if (const auto place = placeOf(parent.handoff)) {
            x = (*place)[0];
            y = (*place)[1];
            w = (*place)[2];
            h = (*place)[3];
        }
        if (const auto pf = handoffNumber<int>(parent.handoff, "windows.fullScreen"))
            full = *pf == 1;
        // The parent's time of day at the hand-over, so that the clock runs on in the child:
        // 48615500 becomes 48615.5.
        if (const auto time = handoffNumber<int>(parent.handoff, "windows.timeOfDayMs"))
            startTimeOfDay_ = *time / 1000.0;
    }

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = makeIcon();
    windowClass.hCursor = nullptr;  // the game draws its own pointer
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"Vantorel", style, x, y, w, h, nullptr, nullptr,
                              instance, nullptr);
    if (window_ == nullptr)
        throw ProgramError{"window",
                           "cannot open a window (error " + std::to_string(GetLastError()) + ")"};
    // From here on messages reach handle(). It must come before ShowWindow, whose size and paint
    // messages need the host.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOWNORMAL);
    // Done after the window exists at its windowed size, which toggleFullScreen() saves as the
    // place to return to.
    if (full) toggleFullScreen();
    UpdateWindow(window_);
    present(true);
}

Win32Host::~Win32Host() {
    if (handoffPath_.empty() && window_ != nullptr && !settingsPath_.empty()) {
        // The top program remembers full screen and the window's size.
        Settings now = settings_;
        now.fullScreen = fullScreen_;
        RECT client{};
        // In full screen or minimised the client area is not the window's normal size; the size
        // from the settings is then kept.
        if (!fullScreen_ && GetClientRect(window_, &client) && client.right > 0 &&
            client.bottom > 0 && !IsIconic(window_)) {
            now.windowWidth = std::min<int>(client.right, kMaxWindowSide);
            now.windowHeight = std::min<int>(client.bottom, kMaxWindowSide);
        }
        std::string error;
        // Reported, not thrown: an exception must not leave a destructor.
        if (!saveSettingsIfChanged(settingsPath_, savedSettings_, now, error)) report(error);
    }
    // Uses shown_, not the attached screen, which may be gone by the time the host is destroyed.
    if (!handoffPath_.empty()) {
        Handoff handoff;
        handoff.screen = shown_;
        putPlace(handoff, window_, windowed_, fullScreen_);
        handBack(handoffPath_, std::move(handoff));
    }
    if (window_ != nullptr) {
        // Cut before DestroyWindow, which sends further messages: they must not reach a host that
        // is being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

double Win32Host::now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    // The ticks are subtracted as integers first, so a large counter value costs no precision.
    return double(t.QuadPart - started_.QuadPart) / double(frequency_.QuadPart);
}

void Win32Host::closed() {
    // Copied now, because the throw unwinds the caller and may destroy the attached screen before
    // the destructor needs it.
    if (screen_ != nullptr) shown_ = *screen_;
    // A child's kClosedStatus makes the parent's runChild() end as well, and so on up to the top
    // program, which ends with 0.
    throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
}

void Win32Host::pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Makes the WM_CHAR messages from key presses; without it no typed character would arrive.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // WM_CLOSE only sets the flag, and the throw waits until the queue is empty, so no exception
    // passes through Windows' call of the window procedure.
    if (closing_) closed();
}

void Win32Host::moveTo(int windowX, int windowY) {
    RECT client{};
    GetClientRect(window_, &client);
    // A minimised window has an empty client area; the pointer then keeps its last place.
    if (client.right <= 0 || client.bottom <= 0) return;
    std::tie(pointerX_, pointerY_) =
        window::pagePixelAt(windowX, windowY, client.right, client.bottom, false);
}

void Win32Host::warpPointer(int x, int y) {
    if (!mousePresent_) return;
    pointerX_ = std::clamp(x, 0, kPageWidth - 1);
    pointerY_ = std::clamp(y, 0, kPageHeight - 1);
    RECT client{};
    GetClientRect(window_, &client);
    POINT p;
    std::tie(p.x, p.y) =
        window::windowPixelOf(pointerX_, pointerY_, client.right, client.bottom, false);
    POINT cursor;
    // The system's cursor is moved only while it is over our window, not pulled out of another
    // program's. The page's pointer moves either way.
    if (GetCursorPos(&cursor) && WindowFromPoint(cursor) == window_) {
        // windowPixelOf() gives client coordinates, SetCursorPos takes those of the screen.
        ClientToScreen(window_, &p);
        SetCursorPos(p.x, p.y);
    }
}

LRESULT Win32Host::handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto buttonOf = [](UINT m) {
        switch (m) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
                return 1;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
                return 2;
            default:
                return 4;
        }
    };
    switch (message) {
        case WM_CLOSE:
            // Not passed on to DefWindowProcW, which would destroy the window at once; the
            // destructor still needs it for its size and place.
            closing_ = true;
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also marks the area as drawn; without it Windows would send WM_PAINT
            // again and again.
            HDC dc = BeginPaint(window, &ps);
            paint(dc);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background is erased: paint() covers the whole client area itself, and
            // erasing first would flicker.
            return 1;
        case WM_SIZE:
            // The scaling depends on the window's size, so all of it is drawn anew, not just the
            // newly uncovered part.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETCURSOR:
            // Hides the system's cursor over the page only; borders and title bar keep their usual
            // ones.
            if (LOWORD(l) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_SYSKEYDOWN:
            if (w == VK_RETURN) {
                toggleFullScreen();
                return 0;
            }
            // Windows sends F10 as a system key even without Alt, and its default handling would
            // activate the menu.
            if (w == VK_F10) {
                keys_.push_back(extendedKey(w));
                return 0;
            }
            // Other system keys keep their meaning, such as Alt+F4, which comes back as WM_CLOSE.
            break;
        case WM_KEYDOWN: {
            // Tested before extendedKey(), which knows F11 too and would queue it for the program.
            if (w == VK_F11) {
                toggleFullScreen();
                return 0;
            }
            const int key = extendedKey(w);
            if (key != kNoKey) {
                keys_.push_back(key);
                return 0;
            }
            break;
        }
        case WM_CHAR:
            // Characters as typed, in the keyboard's layout; Enter, Esc,
            // Backspace, Tab and Ctrl+C come as their control codes.
            if (w >= 1 && w <= 0xFF) keys_.push_back(int(w));
            return 0;
        case WM_MOUSEMOVE:
            moveTo(GET_X_LPARAM(l), GET_Y_LPARAM(l));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The place is updated before the press is latched, so the report has the point that
            // was clicked.
            moveTo(GET_X_LPARAM(l), GET_Y_LPARAM(l));
            buttons_ |= buttonOf(message);
            pressed_ |= buttonOf(message);
            // With the capture, the release arrives even when the pointer has left the window;
            // otherwise the button would stay down in buttons_.
            SetCapture(window);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            moveTo(GET_X_LPARAM(l), GET_Y_LPARAM(l));
            buttons_ &= ~buttonOf(message);
            // Kept until the last button is up, so that a second button still held is not lost.
            if (buttons_ == 0) ReleaseCapture();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

void Win32Host::toggleFullScreen() {
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    if (!fullScreen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        windowed_.length = sizeof windowed_;
        // Both questions are asked before anything is changed: on a failure the window stays as it
        // was.
        if (!GetWindowPlacement(window_, &windowed_) ||
            !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
            return;
        SetWindowLongW(window_, GWL_STYLE, style & ~WS_OVERLAPPEDWINDOW);
        const RECT& r = monitor.rcMonitor;
        // rcMonitor includes the taskbar's strip. SWP_FRAMECHANGED makes the new style take
        // effect.
        SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        // The frame comes back before the saved placement, whose rectangle was taken with it.
        SetWindowLongW(window_, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window_, &windowed_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullScreen_ = !fullScreen_;
    drawnOnce_ = false;
}

void Win32Host::present(bool force) {
    const ScreenImage& s = screenToShow();
    // The marks depend on the time as well, so a blink alone can call for a new drawing.
    const Marks marks = marksOf(s, mousePresent_ && pointerShown_, pointerX_, pointerY_, now());
    if (!force && drawnOnce_ && marks == shownMarks_ && sameScreen(s, shown_)) return;
    if (&s != &shown_) shown_ = s;
    shownMarks_ = marks;
    drawnOnce_ = true;
    renderScreen(shown_, rgb_);
    drawMarks(shown_, marks, rgb_);
    HDC dc = GetDC(window_);
    paint(dc);
    ReleaseDC(window_, dc);
}

// The page sharply scaled into the client area, between black bars.
void Win32Host::paint(HDC dc) {
    // Windows can ask for a paint before the first present(), as ShowWindow and UpdateWindow do in
    // the constructor.
    if (rgb_.empty()) {
        renderScreen(shown_, rgb_);
        drawMarks(shown_, shownMarks_, rgb_);
    }
    RECT client{};
    GetClientRect(window_, &client);
    const int cw = client.right, ch = client.bottom;
    if (cw <= 0 || ch <= 0) return;
    const SDL_Rect dst = window::pageRect(cw, ch, false);
    window::rescale(scaling_, dst);
    if (dst.w <= 0 || dst.h <= 0) return;
    // Widened before the multiplication, so the product is not computed in int.
    frame_.resize(static_cast<size_t>(dst.w) * dst.h);
    window::scalePage(rgb_, scaling_.x, scaling_.y, 0, 0, dst.w, dst.h, frame_.data(), dst.w, rowA_,
                      rowB_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = dst.w;
    // Negative for rows from the top down, the order of frame_.
    info.bmiHeader.biHeight = -dst.h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, dst.x, dst.y, dst.w, dst.h, 0, 0, dst.w, dst.h, frame_.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Top, bottom, left, right. For a 1440 x 1080 page at x 240 in a 1920 x 1080 window, the first
    // two are empty and the others span 0 to 240 and 1680 to 1920.
    const RECT bars[] = {{0, 0, cw, dst.y},
                         {0, dst.y + dst.h, cw, ch},
                         {0, dst.y, dst.x, dst.y + dst.h},
                         {dst.x + dst.w, dst.y, cw, dst.y + dst.h}};
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
}

void Win32Host::wait(double deadline, WaitKind /*kind*/) {
    for (;;) {
        pump();
        present();
        // A key or press not yet taken ends the wait at once, so a caller that leaves it there
        // does not sleep here.
        if (!keys_.empty() || pressed_ != 0) return;
        const double t = now();
        if (t >= deadline) return;
        // Wakes for the next blink too, so that present() at the top of the loop can draw it
        // before the deadline.
        const double wake = std::min(deadline, nextBlink(screenToShow(), t));
        // Rounded up, since waking early would only go round the loop again: 14.2 ms left sleeps
        // 15. With neither deadline nor blink it sleeps until a message comes.
        const DWORD ms =
            std::isinf(wake) ? INFINITE : static_cast<DWORD>(std::ceil((wake - t) * 1000.0));
        // Remembered to tell a real pointer change from messages that mean nothing to the caller;
        // after those the loop goes on waiting.
        const int x = pointerX_, y = pointerY_, b = buttons_;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
        pump();
        if (!keys_.empty() || pressed_ != 0 || x != pointerX_ || y != pointerY_ || b != buttons_) {
            present();
            return;
        }
    }
}

void Win32Host::frameStep() {
    pump();
    present();
    const double t = now();
    if (lastFrame_ >= 0 && t < lastFrame_ + kFramePeriod) {
        const double until = lastFrame_ + kFramePeriod;
        double left;
        // Any message ends the sleep early, so the time left is worked out again each round. The
        // added millisecond makes up for the fraction cut off: 6.2 ms sleeps 7.
        while ((left = until - now()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000.0) + 1,
                                      QS_ALLINPUT);
            pump();
        }
    }
    // Taken from the real end of the wait: a late frame moves the later ones back instead of
    // making them hurry.
    lastFrame_ = now();
}

int Win32Host::runChild(const std::string& program, ScreenImage& screen, const ChildValues& given) {
    present(true);
    Handoff out;
    out.screen = screen;
    putPlace(out, window_, windowed_, fullScreen_);
    // Wrapped at midnight: with a day of 86400 s, a start at 86390 and 20 s of running give 10 s,
    // sent as 10000.
    out.values["windows.timeOfDayMs"] = std::to_string(
        static_cast<long long>(std::fmod(startTimeOfDay_ + now(), kSecondsPerDay) * 1000.0));
    // The window is hidden from within runChildProgram(), through the function passed to it, not
    // before the call.
    const ChildReturn back =
        runChildProgram(program, std::move(out), given, [&] { ShowWindow(window_, SW_HIDE); });
    // Without a returned hand-over, the screen and the window's place stay as they were before the
    // child.
    if (back.returned) {
        screen = back.back.screen;
        shown_ = screen;
        const auto place = placeOf(back.back);
        if (place && !fullScreen_)
            SetWindowPos(window_, nullptr, (*place)[0], (*place)[1], (*place)[2], (*place)[3],
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The user closed the window in the child, which ends this program as well. shown_ is set
    // first because the destructor hands it back.
    if (back.status == kClosedStatus) {
        shown_ = screen;
        throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
    }
    // Input from before the child is dropped: a button held then may have been released over the
    // child's window, and we would never hear of it.
    buttons_ = pressed_ = 0;
    keys_.clear();
    // The time spent in the child is no frame, so pacing starts afresh.
    lastFrame_ = -1;
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    present(true);
    MSG message;  // what came for the child's window is not ours
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    return back.status;
}

}  // namespace

std::unique_ptr<Host> makeWindowHost(const std::string& programName) {
    return std::make_unique<Win32Host>(programName);
}

}  // namespace vnt::platform
