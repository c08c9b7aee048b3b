// Hand-over to a child program: the parent waits, the child gets the
// screen, the time of day, the queued keys and the rest of the script, and
// the parent takes back what the child left.
#include "platform/child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/palette.h"
#include "platform/program.h"
#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using namespace testing;

constexpr double kForever = std::numeric_limits<double>::infinity();

class ChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearVantorelEnvironment();
        setenv("VANTOREL_HOST", "headless", 1);
        setenv("VANTOREL_TRACE", tracePath().c_str(), 1);
    }
    void TearDown() override { clearVantorelEnvironment(); }

    std::unique_ptr<Host> hostWithScript(const std::string& text) {
        writeText(scratch.file("script.txt"), text);
        setenv("VANTOREL_SCRIPT", scratch.file("script.txt").c_str(), 1);
        return makeHeadlessHost("parent");
    }
    std::string tracePath() const { return scratch.file("trace.txt"); }

    // A text screen whose first cell is 'P'.
    static ScreenImage parentScreen() {
        ScreenImage screen;
        screen.palette = kDefaultPalette;
        screen.text[0] = 'P' | 0x07 << 8;
        return screen;
    }
    ScratchDirectory scratch;
};

TEST_F(ChildTest, TheChildCarriesOnWithTheScreenTheClockAndTheScript) {
    auto host = hostWithScript("wait 2\nkey a\nkey q\nkey z\nwait 1\nkey b\n");
    ScreenImage screen = parentScreen();
    host->attachScreen(&screen);
    host->wait(0.5, WaitKind::Pause);

    EXPECT_EQ(host->runChild("vnt_platform_child", screen), 0);
    EXPECT_EQ(readLines(tracePath()),
              (std::vector<std::string>{"start vnt_platform_child", "child inherited text 80",
                                        "child clock 43200.500", "child key 97 at 1.500",
                                        "child key 113 at 1.500", "end vnt_platform_child 0"}));
    // The child's last screen came back, and the clock went on by the time it ran.
    EXPECT_FALSE(screen.textMode);
    EXPECT_EQ(screen.page[0], 9);
    EXPECT_EQ(screen.page[kPagePixels - 1], 9);
    EXPECT_EQ(host->now(), 2.0);
    // The key the child left queued, then the script goes on where the child left it.
    EXPECT_EQ(host->takeKey(), 'z');
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), 3.0);
    EXPECT_EQ(host->takeKey(), 'b');
}

// What a program gives its child reaches it through the hand-over alone: a
// child of ours takes no input mode from the environment, which stands in
// only for a program started on its own.
TEST_F(ChildTest, TheChildIsGivenWhatItsParentGivesAndNothingFromTheEnvironment) {
    setenv("VANTOREL_INPUT_MODE", "1", 1);
    auto host = hostWithScript("key q\nkey q\n");
    ScreenImage screen = parentScreen();
    EXPECT_EQ(host->runChild("vnt_platform_child", screen, {{kInputModeValue, "2"}}), 0);
    EXPECT_EQ(host->runChild("vnt_platform_child", screen), 0);
    const std::vector<std::string> lines = readLines(tracePath());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child given input mode 2"), 1)
        << lines.size();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child given input mode 1"), 0);
    EXPECT_EQ(host->givenValue(kInputModeValue), "1") << "started on its own";
}

TEST_F(ChildTest, TheChildsClockStartsAtTheParentsTimeOfDayAcrossMidnight) {
    setenv("VANTOREL_CLOCK", "23:59:59.90", 1);
    auto host = hostWithScript("wait 0.5\nkey e\n");
    ScreenImage screen = parentScreen();
    host->wait(0.25, WaitKind::Pause);
    EXPECT_EQ(host->runChild("vnt_platform_child", screen), 7);
    const std::vector<std::string> lines = readLines(tracePath());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "child clock 0.150");
    EXPECT_EQ(lines.back(), "end vnt_platform_child 7");
    EXPECT_TRUE(screen.textMode);  // the child drew nothing
    EXPECT_EQ(screen.text[0] & 0xFF, 'P');
    EXPECT_EQ(host->now(), 0.5);
}

TEST_F(ChildTest, AChildWhoseScriptEndedEndsTheParentToo) {
    setenv("VANTOREL_SHOTS", scratch.file("shots").c_str(), 1);
    auto host = hostWithScript("key a\n");
    ScreenImage screen = parentScreen();
    try {
        host->runChild("vnt_platform_child", screen);
        ADD_FAILURE() << "the parent went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, kScriptEndedStatus);
    }
    EXPECT_EQ(readLines(tracePath()).back(), "end vnt_platform_child 3");
    EXPECT_TRUE(std::filesystem::exists(scratch.file("shots/last.png")));
}

TEST_F(ChildTest, AMissingProgramLetsTheCallerGoOn) {
    auto host = hostWithScript("wait 1\nkey b\n");
    ScreenImage screen = parentScreen();
    host->wait(0.5, WaitKind::Pause);
    EXPECT_EQ(host->runChild("vnt_no_such_program", screen), -1);
    EXPECT_EQ(spawnSibling("../vnt_platform_child", ""), -1);  // only siblings start
    EXPECT_EQ(screen.text[0] & 0xFF, 'P');
    EXPECT_EQ(host->now(), 0.5);
    host->wait(kForever, WaitKind::Prompt);
    EXPECT_EQ(host->now(), 1.0);
    EXPECT_EQ(host->takeKey(), 'b');
    EXPECT_FALSE(std::filesystem::exists(tracePath()));  // nothing started
}

TEST_F(ChildTest, AMalformedHandOverStopsTheChildWithAReport) {
    writeText(scratch.file("handoff"), "VNTHAND1 but not really");
    setenv("VANTOREL_HANDOFF", scratch.file("handoff").c_str(), 1);
    EXPECT_THROW(makeHeadlessHost("child"), ProgramError);
}

}  // namespace
}  // namespace vnt::platform
