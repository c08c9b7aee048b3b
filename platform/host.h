// The host layer: everything the game needs from the machine it runs on.
//
// Nothing above platform/ includes SDL or an OS header. Two hosts implement
// this interface: the window host (SDL2) and the headless host (memory frame
// buffer, scripted input, virtual clock). makeHost() picks one from the
// environment (VANTOREL_HOST=headless selects the headless host).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vnt::platform {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
constexpr int kPagePixels = kPageWidth * kPageHeight;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// Key codes as the game reads them: ordinary keys are their character code
// 1..255; extended keys are kExtended + scan code (Up 72, Down 80, ...).
constexpr int kExtended = 0x100;
constexpr int kNoKey = -1;

// What the player sees. The display library owns one of these (page 0 of the
// graphics mode, the palette and the text cells); the host reads it whenever
// it presents a frame or writes a shot, so a palette change shows at once.
struct ScreenImage {
    bool textMode = true;
    std::array<uint8_t, kPagePixels> page{};        // attribute 0..15 per pixel
    std::array<uint8_t, 16> palette{};              // display colour 0..63 per attribute
    std::array<uint16_t, kTextColumns * kTextRows> text{};  // char | attr << 8
    int cursorRow = 1, cursorColumn = 1;            // text cursor, 1-based
    bool cursorVisible = false;                     // blinking hardware cursor in text mode
};

// Mouse buttons as bits: 1 left, 2 right, 4 middle.
struct MouseState {
    int x = 0, y = 0;
    int buttons = 0;
    int motionX = 0, motionY = 0;  // motion counters since the last read
};

// How a wait may end. A Prompt wait is one that only a key or a button can
// end (a question, a field with its blinking cursor, the pointer pick); a
// Pause is one that a key would only shorten.
enum class WaitKind { Pause, Prompt };

class Host {
public:
    virtual ~Host() = default;

    // The screen the host shows; set once by the display library.
    virtual void attachScreen(const ScreenImage* screen) = 0;

    // A program started as a child shows at first the screen its parent
    // handed over: copies it into `screen` and returns true; false when the
    // program was not started by one of ours. Called before attachScreen.
    virtual bool inheritedScreen(ScreenImage& /*screen*/) { return false; }

    // Keyboard queue.
    virtual bool keyAvailable() = 0;   // a poll: finding nothing moves the headless clock by 1 ms
    virtual int peekKey() = 0;         // kNoKey when the queue is empty
    virtual int takeKey() = 0;         // kNoKey when the queue is empty

    // Mouse driver. mousePresent() is false with VANTOREL_MOUSE=0.
    virtual bool mousePresent() = 0;
    virtual MouseState readMouse() = 0;                 // counts as reading the buttons
    virtual void setMousePosition(int x, int y) = 0;
    virtual void setMouseLimits(int xmin, int ymin, int xmax, int ymax) = 0;
    virtual void showPointer() = 0;    // counted: after n hides, n shows are needed
    virtual void hidePointer() = 0;
    virtual bool pointerVisible() = 0;

    // Program time in seconds since the program started (continuous), and
    // the time of day, in seconds since midnight, at which it started.
    virtual double now() = 0;
    virtual double startTimeOfDay() = 0;

    // Blocks until the program time reaches deadline (seconds, may be
    // infinity) or until input arrives (a key, a button change, pointer
    // motion). Presents the attached screen before blocking. Never spins.
    virtual void wait(double deadline, WaitKind kind) = 0;

    // One step of an animation that runs at drawing speed: presents and paces
    // to the display refresh (about 70 per second). Takes no headless time.
    virtual void frameStep() = 0;

    virtual void beep() = 0;

    // Starts the program file `program` (a bare name such as "vnttour") that
    // lies beside the running program, without a shell, hands it `screen`
    // and waits for it; on return `screen` holds the child's last screen.
    // Returns the child's exit status, kEndedBySignal + the signal number
    // when a signal ended it, or -1 when it could not be started.
    // A child whose window was closed makes the caller end too.
    virtual int runChild(const std::string& program, ScreenImage& screen) = 0;
};

// Exit status of a program whose window was closed by the player; a parent
// that sees it ends with it too.
constexpr int kClosedStatus = 4;
// Exit status of a headless run whose script ended while it waited for input.
constexpr int kScriptEndedStatus = 3;
// runChild's answer for a child that a signal ended: this plus the signal.
constexpr int kEndedBySignal = 0x100;

std::unique_ptr<Host> makeHost(const std::string& programName);
std::unique_ptr<Host> makeHeadlessHost(const std::string& programName);
std::unique_ptr<Host> makeWindowHost(const std::string& programName);

}  // namespace vnt::platform
