// A host for running the tour or the launcher in the test process: a
// virtual clock that moves only while the program waits (1 ms on a poll that
// finds nothing), a counted pointer like the mouse driver's, and a log of
// what the program asked of it. A wait that only a key can end is answered
// with a key of its own (the player presses Space at every prompt); hooks
// let a test act when the program moves the pointer, pauses or steps a frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vnt::testing {

class RecordingHost : public platform::Host {
public:
    enum class What { Position, Show, Hide, Prompt, Pause, Frame };
    struct Event {
        What what;
        double time;
        int x = 0, y = 0;
        bool pointerVisible = false;
    };

    double clock = 0.0;
    double startTod = 43200.0;
    std::deque<int> queue;
    std::vector<Event> events;
    std::vector<std::string> children;
    platform::ScreenImage childScreen;  // what the last child was given
    const platform::ScreenImage* screen = nullptr;
    int pointerCounter = -1;  // the driver starts hidden
    int promptKey = ' ';      // what the player presses at each prompt
    int maxPrompts = 100;

    // Called after the event is logged.
    std::function<void(RecordingHost&, const Event&)> onEvent;

    void keyNow(int key) { queue.push_back(key); }
    int count(What what) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [what](const Event& e) { return e.what == what; }));
    }
    std::vector<Event> only(What what) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }

    void attachScreen(const platform::ScreenImage* s) override { screen = s; }
    bool keyAvailable() override {
        if (!queue.empty()) return true;
        clock += 0.001;
        return false;
    }
    int peekKey() override { return keyAvailable() ? queue.front() : platform::kNoKey; }
    int takeKey() override {
        if (!keyAvailable()) return platform::kNoKey;
        const int key = queue.front();
        queue.pop_front();
        return key;
    }
    bool mousePresent() override { return true; }
    platform::MouseState readMouse() override { return {x_, y_, 0, 0, 0}; }
    void setMousePosition(int x, int y) override {
        x_ = x;
        y_ = y;
        log(What::Position, x, y);
    }
    void setMouseLimits(int, int, int, int) override {}
    void showPointer() override {
        pointerCounter = std::min(pointerCounter + 1, 0);
        log(What::Show);
    }
    void hidePointer() override {
        --pointerCounter;
        log(What::Hide);
    }
    bool pointerVisible() override { return pointerCounter == 0; }
    double now() override { return clock; }
    double startTimeOfDay() override { return startTod; }
    void wait(double deadline, platform::WaitKind kind) override {
        if (++waits_ > 1000000) throw std::runtime_error("the program spins on wait");
        if (!queue.empty()) return;
        if (kind == platform::WaitKind::Prompt || std::isinf(deadline)) {
            if (count(What::Prompt) >= maxPrompts) throw std::runtime_error("too many prompts");
            log(What::Prompt);
            queue.push_back(promptKey);
            return;
        }
        log(What::Pause);
        if (!queue.empty()) return;  // a hook pressed a key
        clock = std::max(clock, deadline);
    }
    void frameStep() override { log(What::Frame); }
    void beep() override {}
    int runChild(const std::string& program, platform::ScreenImage& given) override {
        children.push_back(program);
        childScreen = given;
        return 0;
    }

private:
    void log(What what, int x = 0, int y = 0) {
        events.push_back({what, clock, x, y, pointerCounter == 0});
        if (onEvent) onEvent(*this, events.back());
    }
    int x_ = 320, y_ = 175;
    long waits_ = 0;
};

}  // namespace vnt::testing
