// A small host for the ink library's tests: a key queue, a mouse whose state
// the test sets, and a script of steps that run one per wait, so a test can
// say what happens while the code under test waits for input.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "display/display.h"
#include "platform/host.h"

namespace vnt::testing {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("the script ended while the code waited") {}
};

class FakeHost : public platform::Host {
public:
    std::deque<int> keys;
    bool mouse = true;
    platform::MouseState pointer{96, 96, 0, 0, 0};
    int pointerCount = -1;          // visible when >= 0
    int mouseReads = 0;
    std::vector<platform::WaitKind> waits;
    std::deque<std::function<void(FakeHost&)>> script;

    void attachScreen(const platform::ScreenImage*) override {}
    bool keyAvailable() override { return !keys.empty(); }
    int peekKey() override { return keys.empty() ? platform::kNoKey : keys.front(); }
    int takeKey() override {
        if (keys.empty()) return platform::kNoKey;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    bool mousePresent() override { return mouse; }
    platform::MouseState readMouse() override {
        ++mouseReads;
        return pointer;
    }
    void setMousePosition(int x, int y) override {
        pointer.x = x;
        pointer.y = y;
    }
    void setMouseLimits(int, int, int, int) override {}
    void showPointer() override { ++pointerCount; }
    void hidePointer() override { --pointerCount; }
    bool pointerVisible() override { return pointerCount >= 0; }
    double now() override { return 0; }
    double startTimeOfDay() override { return 12 * 3600; }
    void wait(double, platform::WaitKind kind) override {
        waits.push_back(kind);
        if (script.empty()) throw ScriptEnded();
        auto step = std::move(script.front());
        script.pop_front();
        step(*this);
    }
    void frameStep() override {}
    void beep() override {}
    int runChild(const std::string&, platform::ScreenImage&) override { return -1; }

    // Script helpers: each adds one step that runs at the next wait.
    void thenKey(int k) {
        script.push_back([k](FakeHost& h) { h.keys.push_back(k); });
    }
    void thenMoveBy(int dx, int dy) {
        script.push_back([dx, dy](FakeHost& h) {
            h.pointer.x += dx;
            h.pointer.y += dy;
        });
    }
    void thenButtons(int b) {
        script.push_back([b](FakeHost& h) { h.pointer.buttons = b; });
    }
    void then(std::function<void(FakeHost&)> step) { script.push_back(std::move(step)); }

    bool onlyPromptWaits() const {
        for (auto k : waits)
            if (k != platform::WaitKind::Prompt) return false;
        return true;
    }
};

// Key codes as the host delivers them.
constexpr int kEnter = 13, kEsc = 27, kCtrlC = 3;
constexpr int kUpKey = platform::kExtended + 72, kDownKey = platform::kExtended + 80;
constexpr int kLeftKey = platform::kExtended + 75, kRightKey = platform::kExtended + 77;
constexpr int kPgUpKey = platform::kExtended + 73, kPgDnKey = platform::kExtended + 81;
constexpr int kF10Key = platform::kExtended + 68;

inline uint8_t& pixel(Display& d, int x, int y) {
    return d.state.screen.page[static_cast<size_t>(y) * kPageWidth + x];
}

inline void fillPage(Display& d, uint8_t v) { d.state.screen.page.fill(v); }

}  // namespace vnt::testing
