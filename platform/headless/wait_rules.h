// The wait rules of a host on a virtual clock: the headless host's, which
// the tests' fake host (tests/support/fake_host.h) shares, so that a test in
// the test process waits as a headless run does.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/host.h"

namespace vnt::platform {

// A prompt is a wait that only a key or a button can end: one of
// WaitKind::Prompt, or one without a deadline.
inline bool isPromptWait(double deadline, WaitKind kind) {
    return kind == WaitKind::Prompt || std::isinf(deadline);
}

// Input already there ends a prompt at once; a pause waits for new input
// or its deadline, as a key that a pause ignores stays queued.
inline bool endsAtOnce(bool prompting, bool inputQueued) { return prompting && inputQueued; }

// Where the clock goes while nothing happens: to the deadline or to the
// time of the next input, whichever is first, and never back. Infinity:
// nothing will come.
inline double wakeTime(double now, double deadline, double nextInput) {
    return std::max(now, std::min(deadline, nextInput));
}

}  // namespace vnt::platform
