// The host layer: everything the game needs from the machine it runs on.
//
// Nothing above platform/ includes SDL or an OS header. Two hosts implement
// this interface: the window host (SDL2) and the headless host (memory frame
// buffer, scripted input, virtual clock); a third one, for a web page,
// implements the same. A host reports and shows, and keeps no rules of the
// game's services: the display library decides what the reports mean (the
// mouse driver's rules, for one, are in display/mousedriver.h). makeHost()
// picks a host from the environment (VANTOREL_HOST=headless selects the
// headless host). Each host has a folder of its own under platform/; what
// they share lies beside them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vnt::platform {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
constexpr int kPagePixels = kPageWidth * kPageHeight;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
// The text mode's cells, each 8 x 14 pixels: 80 x 25 of them fill the page.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
static_assert(kTextColumns * kCellWidth == kPageWidth && kTextRows * kCellHeight == kPageHeight);

// Key codes as the game reads them: ordinary keys are their character code
// 1..255; extended keys are kExtended + scan code (Up 72, Down 80, ...).
constexpr int kExtended = 0x100;
constexpr int kNoKey = -1;

// What the player sees. The display library owns one of these (page 0 of the
// graphics mode, the palette and the text cells); the host reads it whenever
// it presents a frame or writes a shot, so a palette change shows at once.
struct ScreenImage {
    bool textMode = true;
    std::array<uint8_t, kPagePixels> page{};                // attribute 0..15 per pixel
    std::array<uint8_t, 16> palette{};                      // display colour 0..63 per attribute
    std::array<uint16_t, kTextColumns * kTextRows> text{};  // char | attr << 8
    int cursorRow = 1, cursorColumn = 1;                    // text cursor, 1-based
    bool cursorVisible = false;                             // blinking hardware cursor in text mode
};

// The host's pointer as one reading gives it. The host applies no mouse
// driver rules: the counted show and hide, the limits, the clamping and the
// motion counters belong to the display library's driver
// (display/mousedriver.h), which reads this and nothing else.
struct PointerReport {
    // The page pixel under the host's pointer (the window host: under the
    // system's pointer, which may be off the page, over the black bars or
    // the window's edge: then x or y lies outside 0..639 / 0..349).
    int x = 0, y = 0;
    // Buttons as bits: 1 left, 2 right, 4 middle.
    int buttons = 0;  // down now
    int pressed = 0;  // went down since the last reading, whether up again or not
};

// How a wait may end. A Prompt wait is one that only a key or a button can
// end (a question, a field with its blinking cursor, the pointer pick); a
// Pause is one that a key would only shorten.
enum class WaitKind { Pause, Prompt };

// Named values that a program gives the child program it starts, beside
// the screen, and that the child reads with Host::givenValue.
using ChildValues = std::map<std::string, std::string>;
// The way of input the game is played with, given to the guided tour:
// kInputModeKeyboard ("2") from the keyboard, kInputModePointer ("1") with
// the pointer (VANTOREL_INPUT_MODE takes the same values).
constexpr const char* kInputModeValue = "inputMode";
constexpr const char* kInputModeKeyboard = "2";
constexpr const char* kInputModePointer = "1";

// What an utterance of the announcer is: said and nothing more, or the
// balance, which the say-balance key says again (platform/speech.h).
enum class Utterance { Said, Balance };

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
    virtual bool keyAvailable() = 0;  // a poll: finding nothing moves the headless clock by 1 ms
    virtual int peekKey() = 0;        // kNoKey when the queue is empty
    virtual int takeKey() = 0;        // kNoKey when the queue is empty

    // The pointer. mousePresent() is false without a mouse (VANTOREL_MOUSE=0);
    // then the display library calls none of the three others.
    //
    // readPointer(): where the pointer is and which buttons are down. A
    // press is latched until it has been read once, so that a press and a
    // release between two readings still make one click. Reading counts as
    // the program having looked at the buttons: the headless host releases
    // a scripted `click` then (the only press it latches; a `press` and a
    // `release` are plain changes of the buttons), and a reading that finds
    // nothing new is a poll (1 ms of headless time).
    //
    // warpPointer(x, y): puts the host's pointer on page pixel (x, y), on
    // the page (the window host takes the system's pointer along while it
    // is over the window). The next reading reports (x, y) unless the
    // player has moved since; the warp itself is not the player's motion.
    //
    // forgetPresses(): drops the presses latched so far, unread; a button
    // still down stays down. The headless host releases a scripted `click`
    // that the program has not read, and the script goes on from there.
    // The mouse driver calls it when the program starts reading the pointer
    // afresh, so that a click made before counts nowhere.
    //
    // showPointer(shown): whether the host draws the game's pointer: an
    // arrow with its tip at the host's pointer (brought onto the page),
    // over the page, never in a shot. Off at the start. The driver calls
    // it only when its counted show and hide change what is seen.
    virtual bool mousePresent() = 0;
    virtual PointerReport readPointer() = 0;
    virtual void warpPointer(int x, int y) = 0;
    virtual void forgetPresses() = 0;
    virtual void showPointer(bool shown) = 0;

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

    // Speech for a player who plays by ear; off unless asked for
    // (platform/speech.h). speaks(): whether the host says utterances at
    // all, so that the announcer makes none for a host that does not.
    // say(): one utterance. Utterances given with no wait between them go
    // out as one when the program next waits, without waiting themselves,
    // and cut short one still being said. Neither changes the screen, the
    // trace or the clock.
    virtual bool speaks() { return false; }
    virtual void say(const std::string& /*utterance*/, Utterance /*kind*/) {}

    // The program stops with this report (it is on standard error already):
    // a host with a window shows it to the player and returns once it has
    // been read.
    virtual void showError(const std::string& /*message*/) {}

    // Starts the program file `program` (a bare name such as "vnttour") that
    // lies beside the running program, without a shell, hands it `screen`
    // and waits for it; on return `screen` holds the child's last screen.
    // Returns the child's exit status, kEndedBySignal + the signal number
    // when a signal ended it, or -1 when it could not be started.
    // A child whose window was closed makes the caller end too. The window
    // host hands the child the options the program was given, so that the
    // game and the tour started by the launcher run with the launcher's.
    // The child is also `given` the values (its Host::givenValue).
    virtual int runChild(const std::string& program, ScreenImage& screen,
                         const ChildValues& given = {}) = 0;

    // A host with a window hides it while another host starts a child
    // program over it (a replay, platform/replayer.h), and shows it again.
    virtual void hideWhileChildRuns(bool /*hidden*/) {}

    // The value `name` that the parent program gave this one when it
    // started it (runChild's `given`); "" when none was given.
    virtual std::string givenValue(const std::string& /*name*/) { return ""; }

    // Whether the launcher plays its intro (the title and the caution
    // notice) before it starts the game: not after --no-intro, nor, in the
    // window host, with intro=0 in the settings file.
    virtual bool introWanted();

    // Where the closing notice sends a player for the source and the bug
    // reports: the README of the copy, or in a browser the README linked
    // under the page.
    virtual std::string readmePointer() { return "see the README of your copy."; }

    // The program ends with `status`: called once by programMain, after
    // the program's own code has ended and before the host goes. The
    // window host leaves the last text screen of a program that ended well
    // on the terminal. Never throws.
    virtual void programEnds(int /*status*/) {}
};

// Exit status of a child program whose window was closed by the player; a
// parent that sees it ends too. Closing is the player's way to quit, so the
// top program (the one no parent of ours started) then ends with 0.
constexpr int kClosedStatus = 4;
// Exit status of a headless run whose script ended while it waited for input.
constexpr int kScriptEndedStatus = 3;
// runChild's answer for a child that a signal ended: this plus the signal.
constexpr int kEndedBySignal = 0x100;

// The host of this run, chosen in one place (platform/host_select.cpp):
// the headless host when VANTOREL_HOST=headless, else the build's own, the
// window host natively and the web host in the page.
std::unique_ptr<Host> makeHost(const std::string& programName);
// Each host's maker, in the host's folder; a build has the window host
// (platform/window/) or the web host (platform/web/), and the headless host
// (platform/headless/) always.
std::unique_ptr<Host> makeHeadlessHost(const std::string& programName);
std::unique_ptr<Host> makeWindowHost(const std::string& programName);
std::unique_ptr<Host> makeWebHost(const std::string& programName);
// The build's own host with a screen: the window host natively, the web
// host in the page (what makeHost chooses when the run is not headless).
std::unique_ptr<Host> makeScreenHost(const std::string& programName);

}  // namespace vnt::platform
