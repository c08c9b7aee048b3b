// The mouse driver's rules over a host that only reports its pointer.

#include "display/mousedriver.h"

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using testing::FakeHost;
using What = FakeHost::What;

struct Rig {
    FakeHost host;
    MouseDriver driver;
    Rig() { host.mouse = true; }
    MouseReading read() { return readMouseDriver(driver, host); }
};

// The host hears of the pointer only when what is seen changes.
TEST(MouseDriver, ShowAndHideAreCountedAndTheHostHearsOnlyOfChanges) {
    Rig r;
    EXPECT_FALSE(mousePointerShown(r.driver));
    hideMousePointer(r.driver, r.host);  // -2
    showMousePointer(r.driver, r.host);  // -1
    EXPECT_EQ(r.host.events.size(), 0u);
    showMousePointer(r.driver, r.host);  // 0: shown
    showMousePointer(r.driver, r.host);  // never above 0
    EXPECT_TRUE(mousePointerShown(r.driver));
    EXPECT_EQ(r.driver.counter, 0);
    hideMousePointer(r.driver, r.host);
    hideMousePointer(r.driver, r.host);
    EXPECT_FALSE(r.host.pointerShown);
    ASSERT_EQ(r.host.events.size(), 2u);
    EXPECT_EQ(r.host.events[0].what, What::Show);
    EXPECT_EQ(r.host.events[1].what, What::Hide);
    EXPECT_EQ(r.driver.counter, -2);
}

TEST(MouseDriver, LimitsTakeCornersInAnyOrderAndStayOnThePage) {
    struct Case {
        int x1, y1, x2, y2;
        int xmin, ymin, xmax, ymax;
    };
    for (const Case& c :
         {Case{0, 0, 638, 344, 0, 0, 638, 344}, Case{200, 80, 100, 50, 100, 50, 200, 80},
          Case{-20, 400, 700, -1, 0, 0, 639, 349}, Case{5, 5, 5, 5, 5, 5, 5, 5}}) {
        Rig r;
        limitMousePointer(r.driver, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(r.driver.xmin, c.xmin);
        EXPECT_EQ(r.driver.ymin, c.ymin);
        EXPECT_EQ(r.driver.xmax, c.xmax);
        EXPECT_EQ(r.driver.ymax, c.ymax);
        // The host's pointer far off the page reads as the nearest corner.
        r.host.pointer = {-100, 1000, 0, 0};
        const MouseReading m = r.read();
        EXPECT_EQ(m.x, c.xmin);
        EXPECT_EQ(m.y, c.ymax);
    }
}

// Moving the pointer keeps it inside the limits, takes the host's pointer
// along there, and is no motion.
TEST(MouseDriver, AMoveIsClampedWarpsTheHostAndCountsNoMotion) {
    Rig r;
    limitMousePointer(r.driver, 100, 50, 200, 80);
    moveMousePointer(r.driver, r.host, 0, 300);
    ASSERT_EQ(r.host.count(What::Position), 1);
    EXPECT_EQ(r.host.events[0].x, 100);
    EXPECT_EQ(r.host.events[0].y, 80);
    const MouseReading m = r.read();
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 80);
    EXPECT_EQ(m.motionX, 0);
    EXPECT_EQ(m.motionY, 0);
}

// The counters add up how far the host's pointer went, also past the
// limits, and start again at each reading.
TEST(MouseDriver, MotionCountsTheHostsTravelBetweenReadings) {
    Rig r;
    limitMousePointer(r.driver, 0, 0, 330, 349);
    r.host.pointer.x = 340;  // from the centre (320, 175)
    r.host.pointer.y = 170;
    MouseReading m = r.read();
    EXPECT_EQ(m.x, 330);
    EXPECT_EQ(m.motionX, 20);
    EXPECT_EQ(m.motionY, -5);
    r.host.pointer.x = 360;
    m = r.read();
    EXPECT_EQ(m.x, 330);
    EXPECT_EQ(m.motionX, 20);
    m = r.read();
    EXPECT_EQ(m.motionX, 0);
    EXPECT_EQ(m.motionY, 0);
}

// A press that the host latched counts as held at the next reading only.
TEST(MouseDriver, ALatchedPressIsOneClick) {
    Rig r;
    r.host.pointer.pressed = 1;
    EXPECT_EQ(r.read().buttons, 1);
    EXPECT_EQ(r.read().buttons, 0);
    r.host.pointer.buttons = 2;
    r.host.pointer.pressed = 1 | 8;  // bits above the middle button are not reported
    EXPECT_EQ(r.read().buttons, 3);
    EXPECT_EQ(r.read().buttons, 2);
}

// A press counts only while the pointer is read where it was made: one the
// host latched before a warp, or before the pointer came into sight, is
// dropped (it was made during a banner, a spin or the keyboard's turn, or
// where the pointer no longer is); a button still held stays held, and a
// press made after the new reading began counts.
TEST(MouseDriver, APressLatchedBeforeAWarpOrAShowingIsDropped) {
    struct Case {
        const char* name;
        void (*start)(MouseDriver&, FakeHost&);
    };
    const Case cases[] = {
        {"warp", [](MouseDriver& d, FakeHost& h) { moveMousePointer(d, h, 400, 150); }},
        {"showing", [](MouseDriver& d, FakeHost& h) { showMousePointer(d, h); }},
        {"pick set-up",
         [](MouseDriver& d, FakeHost& h) {
             showMousePointer(d, h);
             hideMousePointer(d, h);
             moveMousePointer(d, h, 400, 150);
             showMousePointer(d, h);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.host.pointer = {14, 12, 0, 1};  // a quick click on the menu box, unread
        c.start(r.driver, r.host);
        EXPECT_EQ(r.read().buttons, 0) << "the early press is dropped";
        r.host.pointer.pressed = 1;  // a quick click while the pointer is read
        EXPECT_EQ(r.read().buttons, 1);
        EXPECT_EQ(r.read().buttons, 0);

        r.host.pointer.buttons = 2;  // held through the warp or the showing
        r.host.pointer.pressed = 1 | 2;
        hideMousePointer(r.driver, r.host);
        c.start(r.driver, r.host);
        EXPECT_EQ(r.read().buttons, 2) << "a held button is still held";
    }
}

// Twenty quick clicks while the pointer is read are twenty clicks, also
// when the pointer was warped and shown before the first.
TEST(MouseDriver, QuickClicksWhileThePointerIsReadAllCount) {
    Rig r;
    moveMousePointer(r.driver, r.host, 400, 150);
    showMousePointer(r.driver, r.host);
    EXPECT_EQ(r.read().buttons, 0);
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        r.host.pointer.pressed = 1;
        if (r.read().buttons & 1) ++clicks;
    }
    EXPECT_EQ(clicks, 20);
}

}  // namespace
}  // namespace vnt
