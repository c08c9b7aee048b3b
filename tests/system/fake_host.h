// A host for the system-service tests: a virtual clock that moves only while
// the program waits (or by 1 ms on a poll that finds nothing), keys that
// arrive at given program times, a record of every wait, and a child
// program played by a function.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace vnt::testing {

// Simulates a host in a single thread, so a run's timing depends on its calls and not on the real
// clock. A key starts in arrivals, moves to queue once clock reaches its time, and leaves through
// takeKey. Both wait and a fruitless key poll push clock forward and then deliver what has come
// due. The fields are public so that a test can set the scene before the run and read the records
// afterwards.
class SystemHost : public platform::Host {
public:
    struct Wait {
        double deadline;
        platform::WaitKind kind;
    };

    double clock = 0.0;    // program time, seconds
    double startTod = 43200.0;
    // Must be in ascending time: delivery looks at the front entry alone, so a late key in front
    // holds back earlier ones behind it.
    std::deque<std::pair<double, int>> arrivals;  // (program time, key), in order
    std::deque<int> queue;
    std::vector<Wait> waits;
    const platform::ScreenImage* attached = nullptr;
    int beeps = 0;
    int frames = 0;
    std::vector<std::string> children;
    std::function<int(platform::ScreenImage&)> child = [](platform::ScreenImage&) { return 0; };

    void keyAt(double t, int key) { arrivals.emplace_back(t, key); }

    const platform::ScreenImage* inherited = nullptr;  // the parent's screen, if any

    void attachScreen(const platform::ScreenImage* screen) override { attached = screen; }
    // With no parent the caller's screen is left untouched.
    bool inheritedScreen(platform::ScreenImage& screen) override {
        if (inherited == nullptr) return false;
        screen = *inherited;
        return true;
    }
    // A key that comes due during the poll itself is queued but still answered with false. With
    // clock 0 and a key at 0.0005, the first call returns false and the second true.
    bool keyAvailable() override {
        deliver();
        if (!queue.empty()) return true;
        poll();
        return false;
    }
    int peekKey() override {
        if (!keyAvailable()) return platform::kNoKey;
        return queue.front();
    }
    int takeKey() override {
        if (!keyAvailable()) return platform::kNoKey;
        const int key = queue.front();
        queue.pop_front();
        return key;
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
    // Returns at once, without moving clock, if a key is already queued. Otherwise clock jumps to
    // the deadline or the next arrival: deadline 2.0 with a key at 1.0 gives 1.0.
    void wait(double deadline, platform::WaitKind kind) override {
        waits.push_back({deadline, kind});
        if (waits.size() > 100000) throw std::runtime_error("the program spins on wait");
        deliver();
        if (!queue.empty()) return;
        const double next = arrivals.empty() ? INFINITY : arrivals.front().first;
        const double target = std::min(deadline, next);
        if (std::isinf(target)) throw std::runtime_error("waits for input that never comes");
        // A deadline already past must not turn the clock back.
        clock = std::max(clock, target);
        deliver();
    }
    void frameStep() override { ++frames; }
    void beep() override { ++beeps; }
    int runChild(const std::string& program, platform::ScreenImage& screen) override {
        children.push_back(program);
        return child(screen);
    }

private:
    void deliver() {
        // The comparison includes equality because wait sets clock to exactly the arrival time;
        // otherwise the key would stay behind and the next wait could not advance.
        while (!arrivals.empty() && arrivals.front().first <= clock) {
            queue.push_back(arrivals.front().second);
            arrivals.pop_front();
        }
    }
    void poll() {
        clock += 0.001;
        deliver();
    }
};

}  // namespace vnt::testing
