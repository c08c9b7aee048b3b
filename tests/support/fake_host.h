// A host for running the game's code inside the test process.
//
// Time is virtual: the clock moves only while the program waits, and by
// 1 ms on a poll that finds no key. Keys are queued now or arrive at given
// program times. The mouse is a state the test sets: where the pointer is
// and which buttons are down (the mouse driver's rules are the display
// library's). Every wait, pointer move, showing and hiding of the pointer,
// prompt, pause and frame step is logged, so a test can check what the
// program asked for and when.
//
// A wait follows the headless host's rules (platform/headless/wait_rules.h):
// a prompt (WaitKind::Prompt, or no deadline) ends at once on a key already
// queued; a pause waits for new input or its deadline. Tests may also play a
// step of their own at each wait, answer prompts with keys, and play a child
// program with a function.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace vnt::testing {

// Key codes as the host delivers them.
constexpr int kEnter = 13, kEsc = 27, kCtrlC = 3;
constexpr int kUpKey = platform::kExtended + 72, kDownKey = platform::kExtended + 80;
constexpr int kLeftKey = platform::kExtended + 75, kRightKey = platform::kExtended + 77;
constexpr int kPgUpKey = platform::kExtended + 73, kPgDnKey = platform::kExtended + 81;
constexpr int kF10Key = platform::kExtended + 68;

class FakeHost : public platform::Host {
public:
    struct Wait {
        double deadline;
        platform::WaitKind kind;
    };
    enum class What { Position, Show, Hide, Prompt, Pause, Frame };
    struct Event {
        What what;
        double time;
        int x = 0, y = 0;             // of a Position
        bool pointerVisible = false;  // at the time of the event
    };
    using Step = std::function<void(FakeHost&)>;

    // Time.
    double clock = 0.0;          // program time, seconds
    double startTod = 43200.0;   // time of day at the program's start: noon
    double timeLimit = 10000.0;  // a program whose clock goes past this has hung

    // Keyboard.
    std::deque<int> keys;                         // queued now
    std::deque<std::pair<double, int>> arrivals;  // (program time, key), in time order
    void keyAt(double t, int key) { arrivals.emplace_back(t, key); }
    void keyNow(int key) { keys.push_back(key); }

    // Answers to the prompts that find no key queued: first promptKeys, one
    // each, then promptKey at every further prompt (kNoKey: none). A program
    // that prompts more than maxPrompts times has hung.
    std::deque<int> promptKeys;
    int promptKey = platform::kNoKey;
    int maxPrompts = 100;

    // Steps played one per wait, in place of everything else the wait does.
    std::deque<Step> script;
    void then(Step step) { script.push_back(std::move(step)); }
    void thenKey(int key);
    void thenMoveBy(int dx, int dy);
    void thenButtons(int buttons);

    // Mouse.
    bool mouse = false;  // whether a driver is present
    platform::PointerReport pointer{320, 175, 0, 0};
    bool pointerShown = false;  // as the driver last said
    int mouseReads = 0;

    // What the program did.
    std::vector<Wait> waits;
    std::vector<Event> events;
    std::function<void(FakeHost&, const Event&)> onEvent;  // called after each event is logged
    int beeps = 0;
    int frames = 0;
    const platform::ScreenImage* screen = nullptr;     // the attached screen
    const platform::ScreenImage* inherited = nullptr;  // a parent's screen to start with, if any

    // Child programs: the names asked for, the screen and the values the
    // last one was given, and what plays them (none: a child that ends at
    // once with 0).
    std::vector<std::string> children;
    platform::ScreenImage childScreen;
    platform::ChildValues childGiven;
    std::function<int(const std::string& program, platform::ScreenImage& screen)> child;

    int count(What what) const;
    std::vector<Event> only(What what) const;
    bool onlyPromptWaits() const;

    void attachScreen(const platform::ScreenImage* s) override { screen = s; }
    bool inheritedScreen(platform::ScreenImage& s) override;
    bool keyAvailable() override;
    int peekKey() override;
    int takeKey() override;
    bool mousePresent() override { return mouse; }
    platform::PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void forgetPresses() override { pointer.pressed = 0; }
    void showPointer(bool shown) override;
    bool pointerVisible() const { return mouse && pointerShown; }
    double now() override { return clock; }
    double startTimeOfDay() override { return startTod; }
    void wait(double deadline, platform::WaitKind kind) override;
    void frameStep() override;
    void beep() override { ++beeps; }
    int runChild(const std::string& program, platform::ScreenImage& screen,
                 const platform::ChildValues& given) override;

private:
    void deliver();
    void moveClockTo(double t);
    void log(What what, int x = 0, int y = 0);
    long waitCalls_ = 0;
};

}  // namespace vnt::testing
