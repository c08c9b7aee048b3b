// A host for the caption tests: a virtual clock that moves only while the
// program waits (or by 1 ms on a poll that finds nothing), keys that arrive
// at given program times, and counters of beeps and waits. A wait ends at its
// deadline or when the next key arrives.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <utility>

#include "platform/host.h"

namespace vnt::testing {

class FakeHost : public platform::Host {
public:
    double clock = 0.0;                           // program time, seconds
    double startTod = 0.0;                        // time of day at program start
    double limit = 1000.0;                        // a run that goes past this has hung
    std::deque<std::pair<double, int>> arrivals;  // (program time, key)
    std::deque<int> queue;
    int beeps = 0;
    int waits = 0;

    void keyAt(double t, int key) { arrivals.emplace_back(t, key); }

    void attachScreen(const platform::ScreenImage*) override {}
    bool keyAvailable() override {
        deliver();
        if (!queue.empty()) return true;
        poll();
        return false;
    }
    int peekKey() override {
        deliver();
        if (queue.empty()) {
            poll();
            return platform::kNoKey;
        }
        return queue.front();
    }
    int takeKey() override {
        deliver();
        if (queue.empty()) {
            poll();
            return platform::kNoKey;
        }
        const int k = queue.front();
        queue.pop_front();
        return k;
    }
    bool mousePresent() override { return false; }
    platform::MouseState readMouse() override { return {}; }
    void setMousePosition(int, int) override {}
    void setMouseLimits(int, int, int, int) override {}
    void showPointer() override {}
    void hidePointer() override {}
    bool pointerVisible() override { return false; }
    double now() override { return clock; }
    double startTimeOfDay() override { return startTod; }
    void wait(double deadline, platform::WaitKind) override {
        if (++waits > 1000000) throw std::runtime_error("the program spins on wait");
        // Input already queued does not end a wait; only new input does.
        const double next = arrivals.empty() ? INFINITY : arrivals.front().first;
        const double target = std::min(deadline, next);
        if (std::isinf(target)) throw std::runtime_error("waits for input that never comes");
        clock = std::max(clock, target);
        check();
        deliver();
    }
    void frameStep() override {}
    void beep() override { ++beeps; }
    int runChild(const std::string&, platform::ScreenImage&) override { return -1; }

private:
    void deliver() {
        while (!arrivals.empty() && arrivals.front().first <= clock) {
            queue.push_back(arrivals.front().second);
            arrivals.pop_front();
        }
    }
    void poll() {
        clock += 0.001;
        check();
        deliver();
    }
    void check() const {
        if (clock > limit) throw std::runtime_error("the program ran past the test's time limit");
    }
};

}  // namespace vnt::testing
