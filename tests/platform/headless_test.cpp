// The headless host: the virtual clock, the script commands and the end of
// a script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "display/mousedriver.h"
#include "platform/program.h"
#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using vnt::hideMousePointer;
using vnt::limitMousePointer;
using vnt::MouseDriver;
using vnt::mousePointerShown;
using vnt::MouseReading;
using vnt::moveMousePointer;
using vnt::readMouseDriver;
using vnt::showMousePointer;

using namespace testing;

constexpr double kForever = std::numeric_limits<double>::infinity();

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { clearVantorelEnvironment(); }
    void TearDown() override { clearVantorelEnvironment(); }

    std::unique_ptr<Host> hostWithScript(const std::string& text) {
        writeText(scratch.file("script.txt"), text);
        setenv("VANTOREL_SCRIPT", scratch.file("script.txt").c_str(), 1);
        return makeHeadlessHost("test");
    }

    void shotsOn() { setenv("VANTOREL_SHOTS", scratch.file("shots").c_str(), 1); }

    // Waits for input that only a key or a button can end; returns the
    // status the program ended with, or -1 when the wait returned.
    static int promptEnding(Host& host, double deadline = kForever) {
        try {
            host.wait(deadline, WaitKind::Prompt);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    // The pointer as a program reads it: through the display library's
    // mouse driver over the host under test.
    MouseReading readMouse() { return readMouseDriver(driver, *host); }
    void setMouseLimits(int x1, int y1, int x2, int y2) {
        limitMousePointer(driver, x1, y1, x2, y2);
    }
    void setMousePosition(int x, int y) { moveMousePointer(driver, *host, x, y); }
    void showPointer() { showMousePointer(driver, *host); }
    void hidePointer() { hideMousePointer(driver, *host); }
    bool pointerVisible() { return host->mousePresent() && mousePointerShown(driver); }

    ScratchDirectory scratch;
    std::unique_ptr<Host> host;
    MouseDriver driver;
};

TEST_F(HeadlessTest, AWaitJumpsToItsDeadlineOrToTheNextEvent) {
    auto host = hostWithScript("wait 1.5\nkey a\n");
    host->wait(1.0, WaitKind::Pause);
    EXPECT_EQ(host->now(), 1.0);
    host->wait(5.0, WaitKind::Pause);
    EXPECT_EQ(host->now(), 1.5);
    EXPECT_EQ(host->takeKey(), 'a');
    host->wait(3.0, WaitKind::Pause);  // the script is used up; a pause still ends
    EXPECT_EQ(host->now(), 3.0);
}

// A key that a pause ignores stays queued and must not end the pause's
// waits, or a pause that ignores keys would never reach its deadline.
TEST_F(HeadlessTest, AQueuedKeyEndsAPromptButNotAPause) {
    auto host = hostWithScript("key a\n");
    host->wait(kForever, WaitKind::Prompt);
    ASSERT_EQ(host->peekKey(), 'a');
    host->wait(0.5, WaitKind::Pause);
    EXPECT_EQ(host->now(), 0.5);
    const double before = host->now();
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), before) << "the queued key ends a prompt at once";
    EXPECT_EQ(host->takeKey(), 'a');
}

TEST_F(HeadlessTest, WaitCountsFromTheEventBeforeIt) {
    auto host = hostWithScript("wait 1\nkey a\nwait 0.25\nwait 1.75\nkey b\n");
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), 1.0);
    EXPECT_EQ(host->takeKey(), 'a');
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), 3.0);
    EXPECT_EQ(host->takeKey(), 'b');
}

TEST_F(HeadlessTest, APollThatFindsNothingMovesTheClockOneMillisecond) {
    auto host = hostWithScript("wait 0.0025\nkey a\n");
    EXPECT_FALSE(host->keyAvailable());
    EXPECT_EQ(host->peekKey(), kNoKey);
    EXPECT_NEAR(host->now(), 0.002, 1e-12);
    EXPECT_EQ(host->takeKey(), kNoKey);  // stops at the event, not past it
    EXPECT_EQ(host->now(), 0.0025);
    EXPECT_EQ(host->peekKey(), 'a');  // a poll that finds a key takes no time
    EXPECT_EQ(host->takeKey(), 'a');
    EXPECT_EQ(host->now(), 0.0025);

    host->readPointer();  // a reading with nothing new is a poll too
    host->readPointer();
    EXPECT_NEAR(host->now(), 0.0045, 1e-12);
}

TEST_F(HeadlessTest, IdleWaitsForAPromptWithNothingQueued) {
    auto host = hostWithScript("key a\nidle\nkey b\nidle\nwait 0.5\nkey c\n");
    host->wait(2.0, WaitKind::Pause);  // returns at once: 'a' is queued
    EXPECT_EQ(host->now(), 0.0);
    host->wait(kForever, WaitKind::Prompt);  // 'a' is still queued: not idle
    EXPECT_EQ(host->takeKey(), 'a');
    EXPECT_EQ(host->peekKey(), kNoKey);
    host->wait(5.0, WaitKind::Pause);  // a pause does not open an idle
    EXPECT_EQ(host->now(), 5.0);
    EXPECT_FALSE(host->keyAvailable());

    host->wait(kForever, WaitKind::Prompt);
    EXPECT_NEAR(host->now(), 5.001, 1e-12);
    EXPECT_EQ(host->takeKey(), 'b');
    // The next idle opens in a wait without a deadline, and the wait after
    // it counts from there.
    host->wait(kForever, WaitKind::Pause);
    EXPECT_NEAR(host->now(), 5.501, 1e-12);
    EXPECT_EQ(host->takeKey(), 'c');
}

TEST_F(HeadlessTest, AClickHoldsTheButtonsUntilTheProgramHasReadThem) {
    host = hostWithScript("click 100 50\nwait 1\nkey x\nclick 5 6 right\n");
    ASSERT_TRUE(host->mousePresent());
    host->wait(kForever, WaitKind::Prompt);  // the press ends the wait
    host->wait(0.5, WaitKind::Pause);        // not read yet: still held, nothing else comes
    EXPECT_EQ(host->now(), 0.5);
    EXPECT_FALSE(host->keyAvailable());  // 'x' waits for the release; the poll takes 1 ms

    const MouseReading pressed = readMouse();
    EXPECT_EQ(pressed.x, 100);
    EXPECT_EQ(pressed.y, 50);
    EXPECT_EQ(pressed.buttons, 1);
    EXPECT_EQ(pressed.motionX, 100 - 320);  // the pointer starts at the centre
    EXPECT_EQ(pressed.motionY, 50 - 175);

    host->wait(kForever, WaitKind::Prompt);  // the release ends this wait at once
    const MouseReading released = readMouse();
    EXPECT_EQ(released.buttons, 0);
    EXPECT_EQ(released.motionX, 0);
    EXPECT_NEAR(host->now(), 0.501, 1e-12);

    host->wait(kForever, WaitKind::Prompt);  // one second after the release
    EXPECT_NEAR(host->now(), 1.501, 1e-12);
    EXPECT_EQ(host->takeKey(), 'x');  // the right click came with it
    EXPECT_EQ(readMouse().buttons, 2);
    EXPECT_EQ(readMouse().buttons, 0);
}

TEST_F(HeadlessTest, MovePressAndReleaseChangeThePointer) {
    host = hostWithScript(
        "move 330 180\nmove 340 170\npress left+right\nrelease right\nwait 1\n"
        "press middle\nrelease left+middle\n");
    const MouseReading first = readMouse();
    EXPECT_EQ(first.x, 340);
    EXPECT_EQ(first.y, 170);
    EXPECT_EQ(first.motionX, 20);
    EXPECT_EQ(first.motionY, -5);
    EXPECT_EQ(first.buttons, 1);
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(readMouse().buttons, 0);
    EXPECT_EQ(host->now(), 1.0);
}

// Only a click is latched for the program's next reading: a press and a
// release that come at the same moment are two changes that no reading sees.
TEST_F(HeadlessTest, AClickIsLatchedButAPressAndReleaseTogetherAreNot) {
    host = hostWithScript("press left\nrelease left\nwait 1\nclick 5 6\n");
    EXPECT_EQ(host->readPointer().buttons, 0);
    EXPECT_EQ(readMouse().buttons, 0);
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), 1.0);
    const PointerReport clicked = host->readPointer();
    EXPECT_EQ(clicked.buttons, 0);  // released at once ...
    EXPECT_EQ(clicked.pressed, 1);  // ... with the press latched
    EXPECT_EQ(clicked.x, 5);
    EXPECT_EQ(clicked.y, 6);
    EXPECT_EQ(host->readPointer().pressed, 0);
}

// A click the program has not read is forgotten when the program starts
// reading the pointer afresh: the press is gone, no time passes, and the
// script goes on from there (a key after the click arrives).
TEST_F(HeadlessTest, ForgettingPressesReleasesAnUnreadClick) {
    host = hostWithScript("click 5 6\nkey a\n");
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_FALSE(host->keyAvailable()) << "the key waits for the click's release";
    const double before = host->now();
    host->forgetPresses();
    EXPECT_EQ(host->now(), before);
    const PointerReport after = host->readPointer();
    EXPECT_EQ(after.pressed, 0);
    EXPECT_EQ(after.buttons, 0);
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->takeKey(), 'a');
}

TEST_F(HeadlessTest, LimitsClampThePointerAndMotionCountsTheRequest) {
    host = hostWithScript("wait 1\nmove 639 349\n");
    setMouseLimits(200, 80, 100, 50);  // corners in any order
    MouseReading m = readMouse();
    EXPECT_EQ(m.x, 200);
    EXPECT_EQ(m.y, 80);
    setMousePosition(0, 0);
    m = readMouse();
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 50);
    host->wait(kForever, WaitKind::Prompt);
    m = readMouse();
    EXPECT_EQ(m.x, 200);
    EXPECT_EQ(m.y, 80);
    EXPECT_EQ(m.motionX, 639 - 100);
    EXPECT_EQ(m.motionY, 349 - 50);
}

TEST_F(HeadlessTest, ThePointerIsShownWhenTheCounterReachesZero) {
    host = makeHeadlessHost("test");
    EXPECT_FALSE(pointerVisible());  // starts hidden, counter -1
    showPointer();
    EXPECT_TRUE(pointerVisible());
    showPointer();  // never above 0
    hidePointer();
    EXPECT_FALSE(pointerVisible());
    hidePointer();
    showPointer();
    EXPECT_FALSE(pointerVisible());  // two hides need two shows
    showPointer();
    EXPECT_TRUE(pointerVisible());
}

TEST_F(HeadlessTest, WithoutAMouseDriverPointerLinesDoNothing) {
    setenv("VANTOREL_MOUSE", "0", 1);
    host = hostWithScript("click 10 10\nkey x\n");
    EXPECT_FALSE(host->mousePresent());
    EXPECT_EQ(host->takeKey(), 'x');  // the click holds nothing
    EXPECT_EQ(readMouse().buttons, 0);
}

TEST_F(HeadlessTest, TheClockVariableSetsTheTimeOfDayAtTheStart) {
    const struct {
        const char* value;
        double seconds;
    } good[] = {{"", 43200.0},
                {"23:59:59.50", 86399.5},
                {"00:00:00.00", 0.0},
                {"07:30:15", 27015.0},
                {"12:00:00.07", 43200.07}};
    for (const auto& c : good) {
        setenv("VANTOREL_CLOCK", c.value, 1);
        EXPECT_DOUBLE_EQ(makeHeadlessHost("test")->startTimeOfDay(), c.seconds) << c.value;
    }
    for (const char* bad : {"24:00:00.00", "12:60:00.00", "12:00:60", "12:00", "12:00:00.5",
                            "12:00:00.500", "noon", "1:00:00.00"}) {
        setenv("VANTOREL_CLOCK", bad, 1);
        EXPECT_THROW(makeHeadlessHost("test"), ProgramError) << bad;
    }
}

TEST_F(HeadlessTest, AShotWritesTheShownPageWhenItsTimeComes) {
    shotsOn();
    auto host = hostWithScript("wait 1\nshot first\n");
    ScreenImage screen = graphicsScreen(2);
    screen.page[7 * kPageWidth + 5] = 13;
    host->attachScreen(&screen);
    host->wait(4.0, WaitKind::Pause);  // a shot is not input: the pause runs on
    EXPECT_EQ(host->now(), 4.0);
    PngFile png;
    ASSERT_TRUE(readPng(scratch.file("shots/first.png"), png));
    EXPECT_EQ(png.at(5, 7), 0xFF55FFu);
    EXPECT_EQ(png.at(6, 7), 0x00AA00u);
}

TEST_F(HeadlessTest, WithoutShotsDirectoryShotsAreSkipped) {
    auto host = hostWithScript("shot first\nkey a\n");
    EXPECT_EQ(host->takeKey(), 'a');
}

TEST_F(HeadlessTest, AnEndedScriptAtAPromptEndsTheProgramWithStatusThree) {
    shotsOn();
    auto host = hostWithScript("key a\n");
    ScreenImage screen = graphicsScreen(4);
    host->attachScreen(&screen);
    EXPECT_EQ(promptEnding(*host), -1);
    EXPECT_EQ(host->takeKey(), 'a');

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(promptEnding(*host, 10.0), kScriptEndedStatus);  // a prompt with a blink deadline
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "script ended while waiting for input\n");
    PngFile png;
    ASSERT_TRUE(readPng(scratch.file("shots/last.png"), png));
    EXPECT_EQ(png.at(0, 0), 0xAA0000u);
    EXPECT_EQ(png.at(639, 349), 0xAA0000u);
}

TEST_F(HeadlessTest, WithoutAScriptNoInputEverComes) {
    auto host = makeHeadlessHost("test");
    host->wait(2.0, WaitKind::Pause);
    EXPECT_EQ(host->now(), 2.0);
    ::testing::internal::CaptureStderr();
    try {
        host->wait(kForever, WaitKind::Pause);  // a sleep without end waits for a key
        ADD_FAILURE() << "the wait returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, kScriptEndedStatus);
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(scratch.file("shots/last.png")));  // shots are off
}

TEST_F(HeadlessTest, AProgramThatOnlyPollsEndsAfterAnHourWithoutInput) {
    auto host = hostWithScript("key a\n");
    EXPECT_EQ(host->takeKey(), 'a');
    ::testing::internal::CaptureStderr();
    int status = -1;
    try {
        while (host->takeKey() == kNoKey) {
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kScriptEndedStatus);
    EXPECT_NEAR(host->now(), 3600.0, 0.01);
}

TEST_F(HeadlessTest, AHeldClickThatIsNeverReadEndsAPrompt) {
    auto host = hostWithScript("click 1 1\nkey a\n");
    EXPECT_EQ(promptEnding(*host), -1);  // the press
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(promptEnding(*host), kScriptEndedStatus);  // 'a' waits for the release
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace vnt::platform
