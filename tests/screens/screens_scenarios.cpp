// The information screens, the questions and the closing notice, played
// through the headless host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checks.h"
#include "display/display.h"
#include "display/picture.h"
#include "display/surface.h"
#include "platform/render.h"

namespace vnt::screens_testing {
namespace {

constexpr Rect kWholePage{0, 0, 639, 349};
constexpr Rect kAboutBox{17, 13, 633, 335};
constexpr Rect kOddsBox{100, 20, 280, 172};
constexpr Rect kExitBox{225, 100, 400, 200};
constexpr Rect kPlayAgainBox{436, 6, 564, 18};

// Each information screen waits for its key and leaves the table as it was.
TEST(InformationScenario, EachScreenWaitsForItsKey) {
    const struct {
        const char* hotkey;
        std::vector<Rect> boxes;
    } cases[] = {
        {"i", {{200, 100, 440, 122}, {170, 140, 460, 162}}},
        {"a", {kAboutBox}},
        {"l", {kOddsBox}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runGame(
            std::string("idle\nshot table\nkey m\nidle\nkey ") + c.hotkey +
                "\nkey Enter\nidle\nshot screen\nkey x\nidle\nshot back\n" + endAtCommands(),
            Pointing::KeyboardOnly);
        ASSERT_EQ(run.status, 0) << c.hotkey << ": " << run.errors;
        const Shot screen = readShot(run, "screen");
        for (const Rect& box : c.boxes) EXPECT_TRUE(boxAt(screen, box, kBlue)) << c.hotkey;
        EXPECT_EQ(highlightedMenuItem(screen), -1) << c.hotkey;
        EXPECT_TRUE(sameRegion(readShot(run, "table"), readShot(run, "back"), kWholePage))
            << c.hotkey;
    }
}

// A key during the about screen's pauses cuts one pause short: every line
// is still written and the screen then waits for another key.
TEST(InformationScenario, AboutKeepsWritingAfterAKeyDuringAPause) {
    const ProgramRun run =
        runGame("idle\nkey m\nidle\nkey a\nkey Enter\nwait 0.1\nkey x\nidle\nshot about\nkey y\n" +
                    endAtCommands(),
                Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Shot about = readShot(run, "about");
    ASSERT_TRUE(boxAt(about, kAboutBox, kBlue));
    // The title and the eleven lines, at logical y 10, 40, 67, ... 310 of a
    // 350-high window spread over the 323 rows of the box.
    std::vector<int> rows = {10, 40};
    for (int y = 67; y <= 310; y += 27) rows.push_back(y);
    ASSERT_EQ(rows.size(), 12u);
    for (const int ly : rows) {
        const int top = 13 + static_cast<int>(std::lround(ly * 322.0 / 349.0));
        EXPECT_GT(about.count(kWhite, 18, top, 632, top + 16), 0) << "line at logical y " << ly;
    }
}

// The exit question: other keys are ignored, N restores the screen and the
// game goes on; Y ends it.
TEST(ExitScenario, NoRestoresTheTableAndYesEndsInTextMode) {
    const ProgramRun run = runGame(
        "idle\nshot table\nkey Esc\nidle\nshot question\nkey x\nkey 1\nkey N\nidle\nshot back\n"
        "key Esc\nidle\nkey y\n",
        Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Shot question = readShot(run, "question");
    EXPECT_TRUE(boxAt(question, kExitBox, kBlue));
    EXPECT_GT(question.count(kWhite, 226, 101, 399, 199), 0) << "no question text";
    // Page 1 has the table without the chips count, which the question's
    // restore leaves off until the next refresh; under the box all is back.
    EXPECT_TRUE(sameRegion(readShot(run, "table"), readShot(run, "back"), {224, 99, 401, 201}));
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(traceCount(run, "mode text"), 1);
    EXPECT_EQ(run.trace[run.trace.size() - 2], "mode text");
    EXPECT_EQ(run.trace.back(), "end vntplay 0");
}

// One keyboard bet of 5 chips on 1, then the spin key.
const char* kBetAndSpin =
    "idle\nshot table\nkey b\nidle\ntype 1\nkey Enter\nidle\ntype 5\nkey Enter\nidle\nkey s\n";

// N to the play-again question asks the exit question; N there returns to
// the betting loop with the table restored.
TEST(PlayAgainScenario, NoLeadsToTheExitQuestion) {
    const ProgramRun run = runGame(
        std::string(kBetAndSpin) +
            "idle\nshot again\nkey N\nidle\nshot exit\nkey N\nidle\nshot back\n" + endAtCommands(),
        Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(traceCount(run, "bet 1 5"), 1);
    EXPECT_EQ(tracePrefixCount(run, "outcome "), 1);
    const Shot again = readShot(run, "again");
    EXPECT_TRUE(boxAt(again, kPlayAgainBox, kBlack));
    EXPECT_GT(again.count(kWhite, 437, 7, 563, 17), 0) << "no question text";
    const Shot exit = readShot(run, "exit");
    EXPECT_TRUE(boxAt(exit, kExitBox, kBlue));
    EXPECT_FALSE(boxAt(exit, kPlayAgainBox, kBlack));
    const Shot back = readShot(run, "back");
    EXPECT_TRUE(sameRegion(readShot(run, "table"), back, {224, 99, 401, 201}));
    EXPECT_TRUE(sameRegion(readShot(run, "table"), back, {435, 5, 565, 19}));
}

// The footer picture as it must stand: put at page (30, 5) on a black page.
std::vector<uint32_t> expectedFooterScreen() {
    auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Graphics);
    std::vector<uint16_t> footer(695);
    loadPicture(*d, "sigfoot2.bax", footer);
    putPicture(*d, 30, 5, footer, PutCopy);
    std::vector<uint32_t> rgb;
    platform::renderScreen(d->state.screen, rgb);
    return rgb;
}

// Shots every 0.15 s of program time, from the last key to the end.
std::string closingShots() {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "wait 0.15\nshot close" + std::to_string(i) + "\n";
    return s;
}

// The closing notice after the last box of a question: the footer stands at
// page (30, 5) on the cleared screen and the game ends in text mode. After
// "play again" (a box of 129 x 13) the footer would not fit that box.
TEST(ClosingScenario, TheFooterStandsAtThePageCorner) {
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"play again Y, then Keys in keyboard play",
         std::string(kBetAndSpin) + "idle\nkey Y\nidle\nkey m\nidle\nkey k\nkey Enter\n"},
        {"exit question Y", "idle\nkey Esc\nidle\nkey Y\n"},
    };
    const std::vector<uint32_t> footer = expectedFooterScreen();
    for (const auto& c : cases) {
        const ProgramRun run = runGame(c.script + closingShots(), Pointing::KeyboardOnly);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
        EXPECT_EQ(run.trace.back(), "end vntplay 0") << c.name;

        int footerShots = 0;
        Shot last;
        for (int i = 0; i < 80 && hasShot(run, "close" + std::to_string(i)); ++i) {
            last = readShot(run, "close" + std::to_string(i));
            if (last.rgb == footer) ++footerShots;
        }
        EXPECT_GE(footerShots, 5) << c.name << ": the footer was never shown alone at (30, 5)";

        // The last screen: the notice in text mode, nothing else.
        EXPECT_EQ(checkTextCells(last, "Vantorel is free software: copy it, share it, enjoy it.", 2,
                                 1, kLightRed),
                  "")
            << c.name;
        EXPECT_EQ(checkTextCells(last, "The Vantorel developers", 4, 20, kLightGreen), "")
            << c.name;
        EXPECT_EQ(checkTextCells(last, "Source, news and bug reports:", 5, 21, kLightGreen), "")
            << c.name;
        EXPECT_EQ(checkTextCells(last, "see the README of your copy.", 6, 17, kLightGreen), "")
            << c.name;
        EXPECT_EQ(last.countNot(kBlack, 0, 0, 639, 13), 0) << c.name;
        EXPECT_EQ(last.countNot(kBlack, 0, 28, 639, 41), 0) << c.name;
        EXPECT_EQ(last.countNot(kBlack, 0, 84, 639, 349), 0) << c.name;
    }
}

}  // namespace
}  // namespace vnt::screens_testing
