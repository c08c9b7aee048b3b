// Pointer play: clicks on the layout and the special bets, boundaries that
// pick nothing, the menu and spin boxes at their edges, the stake questions,
// right clicks that fall to the keyboard prompt, and the spin-box spin.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks.h"

namespace vnt::scenario {
namespace {

std::string clickWithStakeOne(int x, int y) {
    return "idle\nclick " + std::to_string(x) + " " + std::to_string(y) + "\nidle\nkey N\n";
}
std::string clickOnNothing(int x, int y) {
    return "idle\nclick " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(PointerPlay, ClicksPickTheFirstRegionThatHoldsThePoint) {
    std::string script = "idle\nkey N\n"  // a key at the pick is taken and ignored
                         + clickOnNothing(362, 44) +
                         "idle\nclick 150 44\n"
                         "idle\nshot question\nkey Y\n"
                         "idle\ntype 10\nkey Enter\n"
                         "idle\nshot first\n";
    struct Pick {
        int x, y, bet;
    };
    const std::vector<Pick> picks = {
        {244, 86, 142}, {450, 110, 43}, {450, 116, 44},  {450, 58, 0},   {450, 87, 0},
        {450, 318, 50}, {180, 44, 57},  {180, 332, 177}, {125, 330, 51}, {125, 44, 127},
        {165, 44, 0},   {150, 50, 0},   {121, 330, 0},   {13, 12, 0},
    };
    std::vector<std::string> expected = {"bet 1 10"};
    for (const Pick& p : picks) {
        if (p.bet == 0) {
            script += clickOnNothing(p.x, p.y);
        } else {
            script += clickWithStakeOne(p.x, p.y);
            expected.push_back("bet " + std::to_string(p.bet) + " 1");
        }
    }
    script += "idle\nshot nomenu\n" + clickOnNothing(553, 137) +
              "idle\nclick 14 12\n"  // the menu
              "idle\nshot menu\nkey Esc\n"
              "idle\nclick 450 189\nidle\nkey Y\nidle\ntype 7\nkey Enter\n"  // bet 46, stake 7
              "idle\nshot aftermenu\n"
              "idle\nclick 330 102\nidle\nkey Y\nidle\nkey Enter\n"  // bet 12, stake 0
              "idle\nshot zero\n"
              "idle\nclick 554 137\n"  // spin
              "idle\nshot spun\nkey Y\n"
              "idle\nclick 300 200 right\n"  // no pick after the spin: play again once more
              "idle\nkey Y\n"
              "idle\nkey Esc\nidle\nkey Y\n";
    expected.push_back("bet 46 7");
    expected.push_back("bet 12 0");

    const ProgramRun run = runGame("pointer-picks", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), expected);
    EXPECT_EQ(linesOf(run, "outcome").size(), 1u);
    expectSettlement(run);

    const Shot question = readShot(run, "question");
    ASSERT_TRUE(question.ok);
    EXPECT_EQ(question.at(545, 57), rgbOf(15)) << "the question box's border";
    EXPECT_EQ(question.at(627, 57), rgbOf(15));
    EXPECT_EQ(question.at(586, 41), rgbOf(15));
    EXPECT_EQ(question.at(586, 73), rgbOf(15));
    EXPECT_TRUE(anyIn(question, 547, 43, 625, 71, 15)) << "\" More chips \"";

    const Shot first = readShot(run, "first");
    ASSERT_TRUE(first.ok);
    expectChipAt(first, 150, 44);
    expectGlyphPixels(first, "10", 159, 44, 12, 8);  // before any spin or menu: 8 pixels
    EXPECT_FALSE(anyIn(first, 547, 43, 625, 71, 15)) << "the question is cleared";

    const Shot nomenu = readShot(run, "nomenu");
    const Shot menu = readShot(run, "menu");
    ASSERT_TRUE(nomenu.ok);
    ASSERT_TRUE(menu.ok);
    EXPECT_NE(nomenu.at(0, 60), rgbOf(12));
    EXPECT_NE(nomenu.at(0, 61), rgbOf(12));
    EXPECT_EQ(menu.at(0, 60), rgbOf(12)) << "the menu's light red frame";
    EXPECT_EQ(menu.at(0, 61), rgbOf(12));

    const Shot after = readShot(run, "aftermenu");
    ASSERT_TRUE(after.ok);
    expectChipAt(after, 402, 189);
    expectGlyphPixels(after, "7", 411, 189, 2, 14);  // green, and 14 pixels after the menu
    // The chips of the bets placed before the menu are back, as first drawn
    // (the 0 of " 10" lies under the chip of bet 57, placed after it).
    expectChipAt(after, 150, 44);
    expectGlyphPixels(after, "1", 159, 44, 12, 8);
    expectChipAt(after, 180, 44);

    const Shot zero = readShot(run, "zero");
    ASSERT_TRUE(zero.ok);
    expectChipAt(zero, 330, 102);
    EXPECT_FALSE(anyIn(zero, 339, 102, 356, 115, 12)) << "a stake of 0 has no label";

    const Shot spun = readShot(run, "spun");
    ASSERT_TRUE(spun.ok);
    expectOutcomeShown(spun, outcomeOf(run));
}

// A click made during the opening banner, before the pick reads the
// pointer, is dropped: it is not applied later where the pick puts the
// pointer (400, 150 is the special bet ODD, 45). Clicks made during the
// pick count.
TEST(PointerPlay, AClickDuringTheBannerIsNotAppliedAtThePick) {
    const std::string script =
        "wait 1\nclick 14 12\n"  // the menu box, while the banner is up
        "idle\nkey N\n"          // taken and ignored by the pick
        "idle\nshot pick\n" +
        clickWithStakeOne(150, 44) +
        "idle\nclick 554 137\n"
        "idle\nkey N\nidle\nkey Y\n";
    const ProgramRun run = runGame("pointer-banner-click", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), std::vector<std::string>{"bet 1 1"});
    const Shot pick = readShot(run, "pick");
    ASSERT_TRUE(pick.ok);
    EXPECT_NE(pick.at(0, 60), rgbOf(12)) << "no menu was opened";
    EXPECT_FALSE(anyIn(pick, 547, 43, 625, 71, 15)) << "no stake question";
}

// The "  How many ?" field takes four digits while the balance is at most
// 99,999 chips and five above it: the fifth and sixth digits are ignored.
TEST(PointerPlay, HowManyTakesFourDigitsUpTo99999ChipsAndFiveAbove) {
    const auto buy = [](int chips) {
        return "idle\nclick 14 12\nidle\nkey B\nkey Enter\n"  // "Buy Chips"
               "idle\nkey Y\nidle\ntype " +
               std::to_string(chips) + "\nkey Enter\n";
    };
    std::string script;
    for (int i = 0; i < 9; ++i) script += buy(9'999);
    script += buy(9'908);  // 100 + 9 x 9,999 + 9,908 = 99,999
    script +=
        "idle\nclick 150 44\nidle\nkey Y\n"
        "idle\ntype 12345\nkey Enter\n";  // 1,234 of 99,999
    script += buy(9'999);                 // 98,765 + 9,999 = 108,764
    script +=
        "idle\nclick 210 44\nidle\nkey Y\n"
        "idle\ntype 123456\nkey Enter\n"  // 12,345 of 108,764
        "idle\nclick 14 12\nidle\nkey E\nkey Enter\nidle\nkey Y\n";
    const ProgramRun run = runGame("pointer-how-many", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), (std::vector<std::string>{"bet 1 1234", "bet 2 12345"}));
    const std::vector<std::string> balances = linesOf(run, "balance");
    EXPECT_NE(std::find(balances.begin(), balances.end(), "balance 99999"), balances.end());
    EXPECT_NE(std::find(balances.begin(), balances.end(), "balance 108764"), balances.end());
}

// After a spin from the spin box and "play again", the pick starts the
// pointer where a fresh table does, (400, 150), not on the spin box where
// the last click was: a button pressed there without moving picks ODD (45).
TEST(PointerPlay, PlayAgainAfterASpinBoxSpinStartsThePointerAt400And150) {
    const std::string script = clickWithStakeOne(150, 44) +
                               "idle\nclick 554 137\n"  // spin
                               "idle\nkey Y\n"          // play again
                               "idle\npress left\n"     // where the pick put the pointer
                               "idle\nrelease left\nkey N\n"
                               "idle\nclick 554 137\n"
                               "idle\nkey N\nidle\nkey Y\n";
    const ProgramRun run = runGame("pointer-play-again", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), (std::vector<std::string>{"bet 1 1", "bet 45 1"}));
    EXPECT_EQ(linesOf(run, "outcome").size(), 2u);
}

TEST(PointerPlay, RightClickFallsToTheKeyboardPromptForTheRestOfTheGame) {
    const std::string script =
        "idle\nclick 200 200 right\n"
        "idle\nshot prompt\n"
        "type 5\nkey Enter\ntype 3\nkey Enter\n"
        "idle\ntype 9\nkey s\n"
        "idle\nkey Y\n"
        "idle\nkey b\nidle\ntype 6\nkey Enter\ntype 2\nkey Enter\n"  // still the keyboard
        "idle\nkey s\nidle\nkey Y\n"
        "idle\nkey Esc\nidle\nkey Y\n";
    const ProgramRun run = runGame("pointer-right-click", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), (std::vector<std::string>{"bet 5 3", "bet 6 2"}));
    EXPECT_EQ(linesOf(run, "outcome").size(), 2u);
    expectSettlement(run);
    const Shot prompt = readShot(run, "prompt");
    ASSERT_TRUE(prompt.ok);
    expectOpaqueText8(prompt, "bet:", 552, 255, 12);
}

TEST(PointerPlay, SpinKeyRightAfterTheTableIsDrawnGoesToTheCommands) {
    const std::string script =
        "idle\nclick 200 200 right\n"
        "idle\nkey s\n"
        "idle\nkey Esc\nidle\nkey Y\n";
    const ProgramRun run = runGame("pointer-fresh-table", script, withMouse());
    expectCleanEnd(run);
    EXPECT_TRUE(linesOf(run, "outcome").empty());
}

TEST(PointerPlay, MiddleButtonIsIgnoredAndTooLargeAStakeIsAskedAgain) {
    const std::string script =
        "idle\nclick 150 44 middle\n"
        "idle\nclick 150 44 left+right\n"  // counts as a left click
        "idle\nkey Y\n"
        "idle\ntype 500\nkey Enter\n"
        "idle\nkey x\n"  // the stop sign
        "idle\nkey N\n"  // no chips bought
        "idle\ntype 100\nkey Enter\n"
        "idle\nclick 554 137\n"
        "idle\nkey N\n"  // play again: no; exit: yes
        "idle\nkey Y\n";
    const ProgramRun run = runGame("pointer-stake-check", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), std::vector<std::string>{"bet 1 100"});
    EXPECT_EQ(linesOf(run, "beep").size(), 2u);
    expectSettlement(run, false);
}

TEST(PointerPlay, LeavingThroughTheMenuEndsTheGame) {
    const std::string script =
        "idle\nclick 14 12\n"
        "idle\nkey E\nkey Enter\n"  // "Exit Vantorel"
        "idle\nkey Y\n";
    const ProgramRun run = runGame("pointer-menu-exit", script, withMouse());
    expectCleanEnd(run);
    EXPECT_TRUE(linesOf(run, "outcome").empty());
}

TEST(PointerPlay, KeysFromTheMenuStartsKeyboardPlayAndKeysAgainEndsIt) {
    const std::string script =
        "idle\nclick 14 12\n"
        "idle\nkey K\nkey Enter\n"  // "Keys": betting goes on from the keyboard
        "idle\nshot keys\n"
        "type 3\nkey Enter\ntype 2\nkey Enter\n"
        "idle\nkey s\n"
        "idle\nkey Y\n"
        "idle\nkey m\n"
        "idle\nkey K\nkey Enter\n";  // "Keys" again: the game ends
    const ProgramRun run = runGame("pointer-keys", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), std::vector<std::string>{"bet 3 2"});
    EXPECT_EQ(linesOf(run, "outcome").size(), 1u);
    expectSettlement(run);
    const Shot keys = readShot(run, "keys");
    ASSERT_TRUE(keys.ok);
    expectOpaqueText8(keys, "bet:", 552, 255, 12);
    // The opening and the menu refresh the panel; the nested loop opens
    // straight at the bet prompt, without the banner and its refresh.
    std::vector<std::string> before;
    for (const std::string& l : run.trace) {
        if (l.rfind("bet ", 0) == 0) break;
        if (l.rfind("balance ", 0) == 0) before.push_back(l);
    }
    EXPECT_EQ(before, (std::vector<std::string>{"balance 100", "balance 100"}));
}

}  // namespace
}  // namespace vnt::scenario
