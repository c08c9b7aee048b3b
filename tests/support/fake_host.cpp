/*
 * Plays the host in virtual time, with keys, pointer state and prompt answers supplied by the
 * test. The clock moves in wait and in a key poll that finds nothing, and each move checks the
 * time limit, then delivers the arrivals now due into keys. A wait tries a scripted step first,
 * then an answer to a prompt, and last a jump to the next wake time. Limits on waits, prompts and
 * time turn a hung program into an exception.
 */
#include "tests/support/fake_host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/headless/wait_rules.h"

namespace vnt::testing {

namespace {
constexpr long kMaxWaits = 1000000;  // more waits than any run needs: the program spins
constexpr double kPollSeconds = 0.001;
}  // namespace

void FakeHost::thenKey(int key) {
    then([key](FakeHost& h) { h.keys.push_back(key); });
}

void FakeHost::thenMoveBy(int dx, int dy) {
    then([dx, dy](FakeHost& h) {
        h.pointer.x += dx;
        h.pointer.y += dy;
    });
}

void FakeHost::thenButtons(int buttons) {
    then([buttons](FakeHost& h) { h.pointer.buttons = buttons; });
}

int FakeHost::count(What what) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [what](const Event& e) { return e.what == what; }));
}

std::vector<FakeHost::Event> FakeHost::only(What what) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.what == what) out.push_back(e);
    return out;
}

bool FakeHost::onlyPromptWaits() const {
    return std::all_of(waits.begin(), waits.end(),
                       [](const Wait& w) { return w.kind == platform::WaitKind::Prompt; });
}

bool FakeHost::inheritedScreen(platform::ScreenImage& s) {
    if (inherited == nullptr) return false;
    s = *inherited;
    return true;
}

// The step forward on a miss lets a program that polls until some time come to an end. A key
// falling due during that step is queued but reported by the next call: with the clock at 0 and a
// key due at 0.0005, this call returns false.
bool FakeHost::keyAvailable() {
    deliver();
    if (!keys.empty()) return true;
    moveClockTo(clock + kPollSeconds);
    return false;
}

int FakeHost::peekKey() { return keyAvailable() ? keys.front() : platform::kNoKey; }

int FakeHost::takeKey() {
    if (!keyAvailable()) return platform::kNoKey;
    const int key = keys.front();
    keys.pop_front();
    return key;
}

// Presses are handed over once and then cleared; position and held buttons stay for the next read.
platform::PointerReport FakeHost::readPointer() {
    ++mouseReads;
    const platform::PointerReport report = pointer;
    pointer.pressed = 0;
    return report;
}

void FakeHost::warpPointer(int x, int y) {
    pointer.x = x;
    pointer.y = y;
    log(What::Position, x, y);
}

void FakeHost::showPointer(bool shown) {
    pointerShown = shown;
    log(shown ? What::Show : What::Hide);
}

void FakeHost::wait(double deadline, platform::WaitKind kind) {
    if (++waitCalls_ > kMaxWaits) throw std::runtime_error("the program spins on wait");
    waits.push_back({deadline, kind});
    if (!script.empty()) {
        // Taken off the queue before it runs, so that a step can itself add steps with then().
        const Step step = std::move(script.front());
        script.pop_front();
        step(*this);
        return;
    }
    deliver();
    // Counted after the delivery, so only a key pushed by the onEvent hook below counts as new.
    const size_t queued = keys.size();
    // The headless host's rules (platform/headless/wait_rules.h).
    if (platform::isPromptWait(deadline, kind)) {
        if (platform::endsAtOnce(true, !keys.empty())) return;
        log(What::Prompt);
        if (!promptKeys.empty()) {
            keys.push_back(promptKeys.front());
            promptKeys.pop_front();
            return;
        }
        if (promptKey != platform::kNoKey) {
            // The prompt just logged is counted, as are those answered from promptKeys: with
            // maxPrompts at 100, the 101st throws.
            if (count(What::Prompt) > maxPrompts) throw std::runtime_error("too many prompts");
            keys.push_back(promptKey);
            return;
        }
    } else {
        log(What::Pause);
    }
    if (keys.size() > queued) return;  // a hook pressed a key: new input
    const double next = arrivals.empty() ? INFINITY : arrivals.front().first;
    const double until = platform::wakeTime(clock, deadline, next);
    if (std::isinf(until)) throw std::runtime_error("the program waits for input that never comes");
    moveClockTo(until);
}

void FakeHost::frameStep() {
    ++frames;
    log(What::Frame);
}

int FakeHost::runChild(const std::string& program, platform::ScreenImage& screen,
                       const platform::ChildValues& given) {
    children.push_back(program);
    // Copied before the child plays, as the child may draw on the screen it is handed.
    childScreen = screen;
    childGiven = given;
    return child ? child(program, screen) : 0;
}

void FakeHost::deliver() {
    // Only the front is looked at, which is why arrivals must be in time order.
    while (!arrivals.empty() && arrivals.front().first <= clock) {
        keys.push_back(arrivals.front().second);
        arrivals.pop_front();
    }
}

void FakeHost::moveClockTo(double t) {
    clock = t;
    if (clock > timeLimit) throw std::runtime_error("the program ran past the test's time limit");
    deliver();
}

void FakeHost::log(What what, int x, int y) {
    events.push_back({what, clock, x, y, pointerVisible()});
    if (onEvent) onEvent(*this, events.back());
}

}  // namespace vnt::testing
