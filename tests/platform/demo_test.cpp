// The whole chain as the outside tests see it: a script with wait, key,
// click and shot drives the small paint program, run as a program of its
// own, and its pictures, trace and exit status are what the script asks for.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace vnt::platform {
namespace {

using vnt::testing::hasShot;
using vnt::testing::PngFile;
using vnt::testing::ProgramRun;
using vnt::testing::readPng;

ProgramRun runDemo(const std::string& script) {
    return vnt::testing::runProgram("vnt_platform_demo", script);
}

TEST(DemoTest, AScriptPaintsTwoSquaresAndTheShotShowsExactlyThem) {
    const ProgramRun run = runDemo(
        "# paint a red square, then a yellow one\n"
        "wait 0.5\nkey 4\nclick 100 50\n"
        "wait 1\nkey e\nclick 632 342\n"
        "idle\nshot demo\nkey Esc\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The program's key loop ends with a poll that finds nothing, 1 ms,
    // before it reads the pointer.
    EXPECT_EQ(run.trace,
              (std::vector<std::string>{"start vnt_platform_demo", "paint 100 50 4 at 0.501",
                                        "paint 632 342 14 at 1.502", "end vnt_platform_demo 0"}));
    PngFile png;
    ASSERT_TRUE(readPng(run.shots + "/demo.png", png));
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
    EXPECT_FALSE(hasShot(run, "last"));
}

TEST(DemoTest, AScriptThatEndsAtAPromptLeavesLastPngAndStatusThree) {
    const ProgramRun run = runDemo("click 0 0\n");
    EXPECT_EQ(run.status, kScriptEndedStatus);
    EXPECT_EQ(run.errors, "script ended while waiting for input\n");
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "end vnt_platform_demo 3");
    PngFile png;
    ASSERT_TRUE(readPng(run.shots + "/last.png", png));
    EXPECT_EQ(png.at(7, 7), 0xFFFFFFu);  // painted in the starting colour 15
    EXPECT_EQ(png.at(8, 8), 0x0000AAu);
}

TEST(DemoTest, ABadScriptLineStopsTheProgramWithStatusTwo) {
    const ProgramRun run = runDemo("wait 1\n\nclick 10 10 left+thumb\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "vnt_platform_demo: script: " + run.script +
                              " line 3: unknown button \"thumb\" (left, right, middle)\n");
    EXPECT_EQ(run.trace,
              (std::vector<std::string>{"start vnt_platform_demo", "end vnt_platform_demo 2"}));
}

}  // namespace
}  // namespace vnt::platform
