// The whole chain as the outside tests see it: a script with wait, key,
// click and shot drives the small paint program, run as a program of its
// own, and its pictures, trace and exit status are what the script asks for.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services.h"
#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using namespace testing;

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override { clearVantorelEnvironment(); }

    RunResult runDemo(const std::string& script) {
        writeText(scratch.file("script.txt"), script);
        return runTestProgram("vnt_platform_demo",
                              {{"VANTOREL_HOST", "headless"},
                               {"VANTOREL_SCRIPT", scratch.file("script.txt")},
                               {"VANTOREL_SHOTS", scratch.file("shots")},
                               {"VANTOREL_TRACE", scratch.file("trace.txt")}},
                              scratch.path);
    }
    ScratchDirectory scratch;
};

TEST_F(DemoTest, AScriptPaintsTwoSquaresAndTheShotShowsExactlyThem) {
    const RunResult run = runDemo(
        "# paint a red square, then a yellow one\n"
        "wait 0.5\nkey 4\nclick 100 50\n"
        "wait 1\nkey e\nclick 632 342\n"
        "idle\nshot demo\nkey Esc\n");
    EXPECT_EQ(run.status, 0) << run.standardError;
    // The program's key loop ends with a poll that finds nothing, 1 ms,
    // before it reads the pointer.
    EXPECT_EQ(readLines(scratch.file("trace.txt")),
              (std::vector<std::string>{"start vnt_platform_demo", "paint 100 50 4 at 0.501",
                                        "paint 632 342 14 at 1.502", "end vnt_platform_demo 0"}));
    PngFile png;
    ASSERT_TRUE(readPng(scratch.file("shots/demo.png"), png));
    ASSERT_EQ(png.width, 640u);
    ASSERT_EQ(png.height, 350u);
    int red = 0, yellow = 0, blue = 0;
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            const bool inRed = x >= 100 && x < 108 && y >= 50 && y < 58;
            const bool inYellow = x >= 632 && y >= 342;
            const uint32_t expected = inRed ? 0xAA0000 : inYellow ? 0xFFFF55 : 0x0000AA;
            if (png.at(x, y) != expected) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << png.at(x, y);
                return;
            }
            (inRed ? red : inYellow ? yellow : blue)++;
        }
    }
    EXPECT_EQ(red, 64);
    EXPECT_EQ(yellow, 64);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("shots/last.png")));
}

TEST_F(DemoTest, AScriptThatEndsAtAPromptLeavesLastPngAndStatusThree) {
    const RunResult run = runDemo("click 0 0\n");
    EXPECT_EQ(run.status, kScriptEndedStatus);
    EXPECT_EQ(run.standardError, "script ended while waiting for input\n");
    EXPECT_EQ(readLines(scratch.file("trace.txt")).back(), "end vnt_platform_demo 3");
    PngFile png;
    ASSERT_TRUE(readPng(scratch.file("shots/last.png"), png));
    EXPECT_EQ(png.at(7, 7), 0xFFFFFFu);  // painted in the starting colour 15
    EXPECT_EQ(png.at(8, 8), 0x0000AAu);
}

TEST_F(DemoTest, ABadScriptLineStopsTheProgramWithStatusTwo) {
    const RunResult run = runDemo("wait 1\n\nclick 10 10 left+thumb\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardError, "vnt_platform_demo: script: " + scratch.file("script.txt") +
                                     " line 3: unknown button \"thumb\" (left, right, middle)\n");
    EXPECT_EQ(readLines(scratch.file("trace.txt")),
              (std::vector<std::string>{"start vnt_platform_demo", "end vnt_platform_demo 2"}));
}

}  // namespace
}  // namespace vnt::platform
