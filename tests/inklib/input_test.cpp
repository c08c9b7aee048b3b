// The mouse services and the two keyboard waits, against a fake host.

#include <gtest/gtest.h>

#include <memory>

#include "display/inklib.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using testing::FakeHost;

// Runs the library's mouse calls and keyboard waits on a display that points at the fake host. A
// test queues keys, sets buttons or adds script steps, then makes the call, and each wait inside
// the call plays one step. A wait with no step left throws ScriptEnded, so code that waits too
// often fails its test instead of hanging.
struct Rig {
    FakeHost host;
    std::unique_ptr<Display> d = std::make_unique<Display>();
    Rig() {
        host.mouse = true;
        d->host = &host;
    }
};

TEST(WaitButtonOrKey, HeldButtonAnswersAtOnce) {
    Rig r;
    r.host.pointer.buttons = 1;
    int buttons = -1, key = -1;
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(r.host.waits.empty());
    // The state counts, not the press: the same held button answers again.
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(buttons, 1);
}

// A key and a button are both pending, and the key wins: buttons comes back as 0 although 2 is
// held. The code 333 is 256 + 77.
TEST(WaitButtonOrKey, KeyComesFirstAndExtendedKeysAreOffsetBy256) {
    Rig r;
    r.host.pointer.buttons = 2;
    r.host.keys = {testing::kRightKey};
    int buttons = -1, key = -1;
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(key, 333);
    EXPECT_TRUE(r.host.keys.empty());
}

TEST(WaitButtonOrKey, WaitsAtAPromptUntilSomethingComes) {
    Rig r;
    r.host.thenMoveBy(5, 5);  // movement alone does not end the wait
    r.host.thenButtons(5);
    int buttons = -1, key = -1;
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(buttons, 5);
    EXPECT_EQ(key, 0);
    // The move uses up the first wait and the buttons arrive in the second.
    EXPECT_EQ(r.host.waits.size(), 2u);
    EXPECT_TRUE(r.host.onlyPromptWaits());
}

TEST(WaitButtonOrKey, WithoutAMouseOnlyKeysCount) {
    Rig r;
    r.host.mouse = false;
    r.host.pointer.buttons = 1;
    r.host.thenKey('q');
    int buttons = -1, key = -1;
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(key, 'q');
}

TEST(WaitYesNo, OtherKeysAreTakenAndIgnored) {
    Rig r;
    // Both queued keys are taken without a wait; only then does the call wait for the n. Answers
    // come back in upper case, so n gives 78.
    r.host.keys = {'X', testing::kEnter};
    r.host.thenKey('n');
    EXPECT_EQ(waitYesNo(*r.d), 78);
    EXPECT_TRUE(r.host.keys.empty());
    EXPECT_TRUE(r.host.onlyPromptWaits());
    for (int k : {'Y', 'y'}) {
        r.host.keys = {testing::kLeftKey, k, 'n'};
        EXPECT_EQ(waitYesNo(*r.d), 89);
        EXPECT_EQ(r.host.keys.size(), 1u);  // the key after the answer stays queued
    }
    r.host.keys = {'N'};
    EXPECT_EQ(waitYesNo(*r.d), 78);
}

TEST(Mouse, DetectCachesThePresentDriverAndAsksAgainAfterNo) {
    Rig r;
    r.host.mouse = false;
    EXPECT_EQ(detectMouse(*r.d), 0);
    r.host.mouse = true;
    const int buttons = detectMouse(*r.d);
    EXPECT_TRUE(buttons == 2 || buttons == 3);
    EXPECT_EQ(detectMouse(*r.d), buttons);
}

TEST(Mouse, PointerOperationsGoToTheDriver) {
    Rig r;
    // Counted from -1, these four calls give 0, -1, -2 and -1, so one show does not undo two
    // hides.
    showPointer(*r.d);  // shown
    hidePointer(*r.d);
    hidePointer(*r.d);
    showPointer(*r.d);
    EXPECT_FALSE(r.host.pointerVisible());
    showPointer(*r.d);
    EXPECT_TRUE(r.host.pointerVisible());
    setPointerPosition(*r.d, 200, 100);
    r.host.pointer.buttons = 0x0D;  // bits above the middle button are not reported
    int x = 0, y = 0, b = 0;
    readPointer(*r.d, x, y, b);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(b, 5);
}

TEST(Mouse, WithoutADriverNothingHappensAndNoButtonsAreReported) {
    Rig r;
    r.host.mouse = false;
    r.host.pointer = {50, 60, 1, 0};
    showPointer(*r.d);
    EXPECT_FALSE(r.host.pointerVisible());
    setPointerPosition(*r.d, 10, 20);
    EXPECT_EQ(r.host.pointer.x, 50);
    // Starts b at -1, so the 0 below shows that the call writes it even without a mouse.
    int x = 0, y = 0, b = -1;
    readPointer(*r.d, x, y, b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r.host.mouseReads, 0);
}

}  // namespace
}  // namespace vnt
