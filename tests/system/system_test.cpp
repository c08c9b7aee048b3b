// Keyboard, clock, random numbers, beep, child programs and the end of a
// program, against a host with a virtual clock.
#include "display/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "display/surface.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using testing::FakeHost;

// The tick is the period of a 1193180 Hz timer divided by 65536, about 0.0549 s, so one second
// holds about 18.2065 ticks and one day about 1573040.
constexpr double kTick = 65536.0 / 1193180.0;  // one clock tick in seconds

// Counts whole ticks since midnight. The added 1e-9 keeps a time that lies exactly on a tick
// boundary from dropping to the tick before through rounding in the division.
int64_t tickAt(double timeOfDay) { return int64_t(std::floor(timeOfDay / kTick + 1e-9)); }

// The members are built in the order written: d binds to the Display that display already owns,
// and host, declared first, is destroyed last, so it outlives the Display attached to it.
struct SystemTest : ::testing::Test {
    FakeHost host;
    std::unique_ptr<Display> display = std::make_unique<Display>();
    Display& d = *display;
    void SetUp() override { attachHost(d, host); }
};

// Collects the trace lines written while it lives.
struct TraceFile {
    // The process id in the name keeps test processes that run at the same time apart. Two of
    // these objects alive in one process would share the file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("system_trace_" + std::to_string(getpid()));
    TraceFile() {
        std::filesystem::remove(path);
        // The variable must be set before the traced call runs, so a test creates this object
        // first and calls the service afterwards.
        setenv("VANTOREL_TRACE", path.c_str(), 1);
    }
    ~TraceFile() {
        unsetenv("VANTOREL_TRACE");
        std::filesystem::remove(path);
    }
    // Reads the file afresh on each call. If nothing was traced the file does not exist and the
    // result is an empty string.
    std::string lines() const {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(SystemTest, AttachHostShowsTheDisplaysScreen) {
    // The addresses are compared, not the contents: the host holds the Display's own image, so
    // later drawing reaches it without attaching again.
    EXPECT_EQ(host.screen, &d.state.screen);
    EXPECT_EQ(d.host, &host);
}

TEST(AttachHost, AChildStartsWithItsParentsScreen) {
    auto parent = std::make_unique<platform::ScreenImage>();
    parent->textMode = false;
    parent->page[7] = 12;
    parent->palette[0] = 16;
    parent->cursorRow = 9;
    parent->cursorColumn = 4;
    FakeHost host;
    // The inherited image has to be in place before attachHost, which copies it into the child and
    // derives the mode and text cursor from it.
    host.inherited = parent.get();
    auto child = std::make_unique<Display>();
    attachHost(*child, host);
    EXPECT_EQ(host.screen, &child->state.screen);
    EXPECT_EQ(child->state.screen.page[7], 12);
    EXPECT_EQ(child->state.screen.palette[0], 16);
    EXPECT_EQ(child->state.mode, ScreenMode::Graphics);
    EXPECT_EQ(child->state.textRow, 9);
    EXPECT_EQ(child->state.textColumn, 4);
    // Its own first selection of a mode still acts.
    setScreenMode(*child, ScreenMode::Graphics);
    // The mode already reads Graphics here, so a setScreenMode that skipped an unchanged mode
    // would leave the parent's 12 and 16 standing.
    EXPECT_EQ(child->state.screen.page[7], 0);
    EXPECT_EQ(child->state.screen.palette[0], 0);
}

TEST_F(SystemTest, ReadKeyGivesOrdinaryAndExtendedKeys) {
    host.keys = {'a', platform::kExtended + 77, 13};
    EXPECT_EQ(readKey(d), "a");
    // The explicit length is needed because the key string begins with a zero byte; built from the
    // literal alone it would be empty. 0x4d is 77.
    EXPECT_EQ(readKey(d), std::string("\0\x4d", 2));  // right arrow: 0, then 77
    EXPECT_EQ(readKey(d), "\r");
    EXPECT_EQ(readKey(d), "");
    EXPECT_TRUE(host.waits.empty());  // never waits
}

TEST_F(SystemTest, WaitKeyWaitsAtAPromptAndTakesTheWholeExtendedKey) {
    host.keyAt(2.0, platform::kExtended + 72);
    host.keyAt(2.5, 'q');
    EXPECT_EQ(waitKey(d), 0);
    EXPECT_GE(host.clock, 2.0);
    // Getting 'q' here shows that the first call removed the extended key entirely. Had it left
    // the second half queued, this call would return 72.
    EXPECT_EQ(waitKey(d), 'q');
    EXPECT_TRUE(host.keys.empty());
    ASSERT_FALSE(host.waits.empty());
    for (const auto& w : host.waits) {
        EXPECT_EQ(w.kind, platform::WaitKind::Prompt);
        EXPECT_TRUE(std::isinf(w.deadline));
    }
}

TEST_F(SystemTest, SleepEndsEarlyOnAKeyThatStaysQueued) {
    // Two seconds are 36 ticks, about 1.98 s, so an end before 1.01 s can only come from the key.
    // The final readKey shows that the sleep noticed the key without taking it.
    host.keyAt(1.0, 'k');
    sleepSeconds(d, 2);
    EXPECT_GE(host.clock, 1.0);
    EXPECT_LT(host.clock, 1.01);
    for (const auto& w : host.waits) {
        EXPECT_EQ(w.kind, platform::WaitKind::Pause);
        EXPECT_FALSE(std::isinf(w.deadline));
    }
    EXPECT_EQ(readKey(d), "k");
}

// n seconds are n x 18.2 clock ticks, rounded to the nearest tick, counted
// on the clock's own ticks.
TEST_F(SystemTest, SleepCountsClockTicks) {
    // At 18.2 ticks a second, 1 s gives 18.2 and rounds to 18, 2 s gives 36.4 and rounds to 36,
    // and 60 s gives exactly 1092.
    const std::pair<uint32_t, int64_t> cases[] = {{1, 18}, {2, 36}, {5, 91}, {10, 182}, {60, 1092}};
    for (auto [seconds, ticks] : cases) {
        FakeHost h;
        Display s;
        attachHost(s, h);
        // 0.97 of the tick at 12:00:00.05 has passed: a sleep of exactly n
        // seconds would cross one tick too many.
        const double start = 0.0522;
        // For n = 1, a full second from here would span 0.97 + 18.21 = 19.18 ticks and cross 19
        // boundaries instead of 18.
        h.clock = start;
        const int64_t before = tickAt(h.startTod + h.clock);
        const float timerBefore = timerSeconds(s);
        sleepSeconds(s, seconds);
        EXPECT_EQ(tickAt(h.startTod + h.clock) - before, ticks) << seconds << " s";
        // Both readings are cut to hundredths and held in floats, whose spacing near noon is about
        // 0.004 s. The tolerance covers both effects and is still far below one tick.
        EXPECT_NEAR(timerSeconds(s) - timerBefore, ticks * kTick, 0.015) << seconds << " s";
        // The tick in progress counts towards the first boundary, so the sleep may be shorter than
        // its whole ticks but not longer. The 0.002 s leaves room for the virtual clock's small
        // steps.
        EXPECT_LE(h.clock - start, ticks * kTick + 0.002) << seconds << " s";
        for (const auto& w : h.waits) EXPECT_EQ(w.kind, platform::WaitKind::Pause);
    }
}

// Zero means no time limit rather than no wait, which is why the waits are of the Prompt kind. The
// key stays queued for readKey.
TEST_F(SystemTest, SleepZeroWaitsForAKeyOnly) {
    host.keyAt(30.0, 'x');
    sleepSeconds(d, 0);
    EXPECT_GE(host.clock, 30.0);
    ASSERT_FALSE(host.waits.empty());
    for (const auto& w : host.waits) EXPECT_EQ(w.kind, platform::WaitKind::Prompt);
    EXPECT_EQ(readKey(d), "x");
}

TEST_F(SystemTest, SleepAcrossMidnightLastsItsTicks) {
    host.startTod = 86399.0;  // 23:59:59
    sleepSeconds(d, 2);
    // Crossing 36 boundaries from inside a tick takes more than 35 and at most 36 ticks. Midnight
    // falls about halfway, so a sleep that compared plain times of day would miss its end.
    EXPECT_GT(host.clock, 35 * kTick);
    EXPECT_LE(host.clock, 36 * kTick + 0.002);
    EXPECT_LT(timerSeconds(d), 1.0f);  // the clock has started again at 0
}

TEST_F(SystemTest, TimerSecondsReadsWholeTicksWithTruncatedHundredths) {
    struct Case {
        double startTod, clock;
        float seconds;
    };
    const Case cases[] = {
        {0, 0.0, 0.0f},                           // midnight
        {0, 0.054, 0.0f},                         // still the first tick
        {0, 0.055, 0.05f},                        // tick 1 = 0.0549 s
        {0, 1.0, 0.98f},                          // tick 18 = 0.9887 s
        {3661.5, 0.0, 3661.49f},                  // 01:01:01.50 reads tick 66663
        {43200, 0.0, 43199.99f},                  // noon falls inside tick 786520
        {43000, 2296.78, 45296.77f},              // 12:34:56.78, tick 824695
        {86399.99, 0.0, 86399.94f},               // the day's last tick
        {86399.99, 0.02, 0.0f},                   // past midnight
        {86000, 400 + 86400 + 3661.5, 3661.49f},  // a day later
    };
    // Moving both start time and clock makes each case an independent reading. In the last one the
    // sum is 176461.5 s; two midnights take off 172800 and leave 3661.5, tick 66663, which begins
    // at 3661.498 and reads 3661.49.
    for (const Case& c : cases) {
        host.startTod = c.startTod;
        host.clock = c.clock;
        EXPECT_FLOAT_EQ(timerSeconds(d), c.seconds) << c.startTod << " + " << c.clock;
    }
}

TEST_F(SystemTest, SeedRandomWithTenFromTheStartGivesTheKnownSequence) {
    EXPECT_EQ(d.seed, 0x050000u);
    seedRandom(d, 10.0);
    // The double 10.0 begins with the bytes 40 24 and is zero after them. Those 16 bits land above
    // the seed's low byte, which was 00 and stays so.
    EXPECT_EQ(d.seed, 0x402400u);
    const std::pair<uint32_t, float> sequence[] = {
        {0x9332c3, 0.5749933123588562f}, {0x3cd27a, 0.2375866174697876f},
        {0x878f55, 0.5295308232307434f}, {0x4084c4, 0.252025842666626f},
        {0xfa2077, 0.9770578742027283f}, {0x0fd95e, 0.06191051006317139f},
    };
    for (auto [seed, value] : sequence) {
        // Each value is the new seed divided by 2^24, as in 0x9332c3 / 0x1000000 = 0.57499. A
        // 24-bit seed fits a float exactly, so exact comparison is right.
        EXPECT_EQ(randomUnit(d), value);
        EXPECT_EQ(d.seed, seed);
    }
}

TEST_F(SystemTest, SeedRandomReplacesTheUpperSixteenBitsOnly) {
    // The upper bits are the double's first 16 bits XORed with its next 16. 43199.99 begins 40E5
    // 17FF, giving 0x571A; the value rounded to float shares those 32 bits and so gives the same
    // seed. The low byte AB survives in every case.
    const std::pair<double, uint32_t> cases[] = {
        {10.0, 0x4024AB},     {-10.0, 0xC024AB},     {0.5, 0x3FE0AB},
        {43199.99, 0x571AAB}, {12345.678, 0x5C1EAB}, {double(43199.99f), 0x571AAB},
    };
    for (auto [v, want] : cases) {
        d.seed = 0x1234AB;
        seedRandom(d, v);
        EXPECT_EQ(d.seed, want) << v;
    }
}

TEST_F(SystemTest, RandomUnitStaysBelowOne) {
    for (int i = 0; i < 1 << 16; ++i) {
        const float r = randomUnit(d);
        // The largest seed, 2^24 - 1, divides to a float just below 1 without rounding up to it.
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_LT(d.seed, 1u << 24);
    }
}

TEST_F(SystemTest, BeepSoundsAndIsTraced) {
    TraceFile trace;
    beep(d);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(trace.lines(), "beep\n");
}

TEST_F(SystemTest, RunProgramHandsTheScreenBothWaysAndKeepsTheRest) {
    setScreenMode(d, ScreenMode::Graphics);
    setViewport(d, 10, 10, 200, 100);
    setPixel(d, 5, 5, 9);
    copyPage(d, 0, 1);
    setTextCursor(d, 7, 8);
    d.seed = 0x123456;
    bool sawOurScreen = false;
    host.child = [&](const std::string&, platform::ScreenImage& screen) {
        // Pixel (5, 5) in a viewport whose origin is (10, 10) lies at page position (15, 15). The
        // flag is checked after the run, once the child has wiped the page.
        sawOurScreen = screen.page[15 * kPageWidth + 15] == 9 && !screen.textMode;
        screen.textMode = true;
        screen.text[0] = uint16_t('Z' | 0x0A00);
        screen.page.fill(0);
        screen.cursorRow = 20;
        return 0;
    };
    // Created after the setup calls, so the file holds only what runProgram traces. The trace
    // keeps the name as given, while the host gets it without its suffix.
    TraceFile trace;
    runProgram(d, "vnttour.exe");
    EXPECT_EQ(trace.lines(), "run vnttour.exe\n");
    ASSERT_EQ(host.children.size(), 1u);
    EXPECT_EQ(host.children[0], "vnttour");
    EXPECT_TRUE(sawOurScreen);
    // The child's last screen is shown, and the mode follows it.
    EXPECT_EQ(d.state.mode, ScreenMode::Text);
    EXPECT_EQ(d.state.screen.text[0], 'Z' | 0x0A00);
    // Everything else is as it was.
    EXPECT_EQ(d.state.vx1, 10);
    EXPECT_EQ(d.state.vy2, 100);
    // The child cleared only the shared screen's page. The copy made by copyPage belongs to the
    // caller's own state and keeps the pixel.
    EXPECT_EQ(d.state.page1[15 * kPageWidth + 15], 9);
    EXPECT_EQ(d.state.textRow, 7);
    // The child left its cursor in row 20; the caller's row is written back into the screen image,
    // so the two agree again.
    EXPECT_EQ(d.state.screen.cursorRow, 7);
    EXPECT_EQ(d.seed, 0x123456u);
    EXPECT_EQ(host.screen, &d.state.screen);
}

TEST_F(SystemTest, RunProgramDropsTheSuffixInAnyCase) {
    runProgram(d, "VNTPLAY.EXE");
    runProgram(d, "vntplay");
    ASSERT_EQ(host.children.size(), 2u);
    // Only the suffix goes; the case of the remaining letters reaches the host unchanged.
    EXPECT_EQ(host.children[0], "VNTPLAY");
    EXPECT_EQ(host.children[1], "vntplay");
}

TEST_F(SystemTest, AProgramThatCannotStartLetsTheCallerGoOn) {
    setScreenMode(d, ScreenMode::Graphics);
    setPixel(d, 3, 3, 4);
    // A status of -1 means the child never started, so no error is raised and the caller's screen
    // and mode stay as they were.
    host.child = [](const std::string&, platform::ScreenImage&) { return -1; };
    EXPECT_NO_THROW(runProgram(d, "missing.exe"));
    EXPECT_EQ(d.state.mode, ScreenMode::Graphics);
    EXPECT_EQ(d.state.screen.page[3 * kPageWidth + 3], 4);
}

TEST_F(SystemTest, AChildWhoseWindowWasClosedEndsTheCaller) {
    host.child = [](const std::string&, platform::ScreenImage&) { return platform::kClosedStatus; };
    try {
        runProgram(d, "vnttour.exe");
        FAIL() << "the caller went on";
    } catch (const platform::ProgramEnd& end) {
        // The status is passed on unchanged, so a caller that is itself a child hands the closing
        // of the window up to its own parent.
        EXPECT_EQ(end.status, platform::kClosedStatus);
    }
}

// A child that failed, or that a signal ended, is reported on standard
// error and ends the caller with its status (128 + the signal).
TEST_F(SystemTest, AChildThatFailedOrWasKilledIsReportedAndEndsTheCaller) {
    struct Case {
        int childStatus;
        int callerStatus;
        const char* message;
    };
    const Case cases[] = {
        {2, 2, "vntplay ended with status 2\n"},
        {platform::kEndedBySignal + 9, 137, "vntplay ended by signal 9\n"},
        {platform::kEndedBySignal + 15, 143, "vntplay ended by signal 15\n"},
        {platform::kScriptEndedStatus, platform::kScriptEndedStatus, ""},
    };
    for (const Case& c : cases) {
        host.child = [&c](const std::string&, platform::ScreenImage&) { return c.childStatus; };
        ::testing::internal::CaptureStderr();
        try {
            runProgram(d, "vntplay.exe");
            // ADD_FAILURE lets the loop go on, so the captured stderr is still collected; FAIL
            // would return with the capture open.
            ADD_FAILURE() << "the caller went on after status " << c.childStatus;
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, c.callerStatus);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    }
    // After four ended runs the same Display can still start a child, and status 0 lets the caller
    // continue.
    host.child = [](const std::string&, platform::ScreenImage&) { return 0; };
    EXPECT_NO_THROW(runProgram(d, "vntplay.exe"));
}

// A normal end returns to the program's entry (which ends with status 0)
// after showing the screen once more for the host to keep.
TEST_F(SystemTest, EndProgramReturnsAndLeavesTheScreen) {
    setScreenMode(d, ScreenMode::Graphics);
    setPixel(d, 1, 1, 5);
    const int stepsBefore = host.frames;
    EXPECT_NO_THROW(endProgram(d));
    // Exactly one further frame is stepped, and the page and mode are left as drawn.
    EXPECT_EQ(host.frames, stepsBefore + 1);
    EXPECT_EQ(d.state.screen.page[kPageWidth + 1], 5);
    EXPECT_FALSE(d.state.screen.textMode);
}

TEST_F(SystemTest, FrameStepGoesToTheHost) {
    frameStep(d);
    frameStep(d);
    EXPECT_EQ(host.frames, 2);
    EXPECT_TRUE(host.waits.empty());
}

TEST(SystemWithoutHost, ServicesStopWithAnError) {
    Display d;
    EXPECT_THROW(readKey(d), platform::ProgramError);
    EXPECT_THROW(waitKey(d), platform::ProgramError);
    EXPECT_THROW(sleepSeconds(d, 1), platform::ProgramError);
    EXPECT_THROW(timerSeconds(d), platform::ProgramError);
    // Random numbers need only the seed in the Display, so they work with no host attached.
    EXPECT_NO_THROW(randomUnit(d));
}

TEST(StopWithError, ThrowsTheOperationAndDetail) {
    try {
        stopWithError("setViewport", "bad corners");
        FAIL();
    } catch (const platform::ProgramError& e) {
        // The two parts are kept as separate fields, so a handler can read the operation without
        // parsing a message.
        EXPECT_EQ(e.operation, "setViewport");
        EXPECT_EQ(e.detail, "bad corners");
    }
}

}  // namespace
}  // namespace vnt
