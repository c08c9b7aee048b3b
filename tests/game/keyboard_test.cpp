// Keyboard play (no mouse): the commands, the bet and stake fields, the
// stake check with its stop sign, the chip bank, play again and leaving.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks.h"

namespace vnt::scenario {
namespace {

std::vector<std::string> bets(const ProgramRun& run) { return linesOf(run, "bet"); }

// Leaves from the keyboard commands: Esc, then Y at the exit question.
const char* const kLeave = "idle\nkey Esc\nidle\nkey Y\n";

void expectCleanEnd(const ProgramRun& run) {
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace.front(), "start vntplay");
    EXPECT_EQ(run.trace[run.trace.size() - 2], "mode text");
    EXPECT_EQ(run.trace.back(), "end vntplay 0");
}

TEST(KeyboardPlay, BetByNumberAndStakeThenSpinFromTheBetField) {
    const std::string script = std::string() +
                               "idle\nkey b\n"
                               "idle\ntype 12\nkey Enter\n"
                               "idle\ntype 5\nkey Enter\n"
                               "idle\nshot placed\n"
                               "type 30\nkey s\n"  // spins; bet 30 is dropped
                               "idle\nshot spun\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("keyboard-bet", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), std::vector<std::string>{"bet 12 5"});
    ASSERT_GE(run.trace.size(), 4u);
    EXPECT_EQ(run.trace[1], "mode graphics");
    EXPECT_EQ(run.trace[2], "balance 100") << "the opening shows 100 chips";
    EXPECT_EQ(run.trace[3], "bet 12 5");
    EXPECT_EQ(run.trace[4], "balance 95") << "the stake left the balance before the refresh";
    EXPECT_EQ(linesOf(run, "outcome").size(), 1u);
    expectSettlement(run);

    const Shot placed = readShot(run, "placed");
    ASSERT_TRUE(placed.ok);
    expectOpaqueText8(placed, "bet:", 552, 255, 12);
    expectOpaqueText8(placed, "chips:", 536, 283, 12);
    expectChipAt(placed, 330, 102);                       // bet 12
    expectGlyphPixels(placed, "5", 330 + 9, 102, 12, 8);  // " 5" in the 8-pixel font

    const Shot spun = readShot(run, "spun");
    ASSERT_TRUE(spun.ok);
    expectOutcomeShown(spun, outcomeOf(run));
    EXPECT_EQ(spun.at(435, 12), rgbOf(15)) << "the play-again box's border";
    EXPECT_EQ(spun.at(565, 12), rgbOf(15));
}

TEST(KeyboardPlay, FieldsRefuseWhatTheyMust) {
    const std::string script = std::string() +
                               "idle\nkey b\nidle\n"
                               "key Enter\n"             // empty bet: asked again
                               "type 181\nkey Enter\n"   // above 180: asked again
                               "type 7\nkey Enter\n"     // bet 7 ...
                               "key Enter\n"             // ... empty stake drops it
                               "type 1234\nkey Enter\n"  // the fourth digit is ignored: 123
                               "type 2\nkey Enter\n"
                               "type 19\nkey Backspace\ntype 7\nkey Enter\n"  // 17
                               "type 3S\nkey Enter\n"  // capital S is no spin key
                               "type 20\nkey Enter\n"
                               "type 4s\n"  // stake 4 placed, then the spin
                               "idle\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("keyboard-fields", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), (std::vector<std::string>{"bet 123 2", "bet 17 3", "bet 20 4"}));
    EXPECT_EQ(linesOf(run, "outcome").size(), 1u);
    expectSettlement(run);
}

// 180 is the last bet number the "bet:" field takes; 181 is asked again.
// Backspace in an empty field, in each of the three fields, deletes
// nothing and the field goes on.
TEST(KeyboardPlay, BetNumber180IsTheLastAndBackspaceInAnEmptyFieldDeletesNothing) {
    const std::string script = std::string() +
                               "idle\nkey c\nidle\nkey Y\n"  // the chip bank's field
                               "idle\nkey Backspace\ntype 250\nkey Enter\n"
                               "idle\nkey b\n"
                               "idle\nkey Backspace\ntype 181\nkey Enter\n"  // asked again
                               "type 180\nkey Enter\n"
                               "key Backspace\nkey Backspace\ntype 1\nkey Enter\n"  // "chips:"
                               "type 179\nkey Enter\ntype 2\nkey Enter\n"
                               "key s\n"
                               "idle\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("keyboard-last-bet", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), (std::vector<std::string>{"bet 180 1", "bet 179 2"}));
    const std::vector<std::string> balances = linesOf(run, "balance");
    ASSERT_GE(balances.size(), 3u);
    EXPECT_EQ(balances[2], "balance 350") << "the purchase of 250";
    expectSettlement(run);
}

TEST(KeyboardPlay, StakeAboveTheBalanceBeepsTwiceAndShowsTheStopSign) {
    const std::string script = std::string() +
                               "idle\nkey b\n"
                               "idle\ntype 1\nkey Enter\n"
                               "idle\ntype 150\nkey Enter\n"
                               "idle\nshot stop\n"
                               "key Y\n"  // closes the stop sign only
                               "idle\nshot bank\nkey N\n"
                               "idle\ntype 100\nkey Enter\n"  // the whole balance fits
                               "idle\ntype 2\nkey Enter\n"
                               "idle\ntype 1\nkey Enter\n"  // 1 > 0 chips
                               "idle\nkey x\n"
                               "idle\nkey Y\n"                // buy ...
                               "idle\ntype 250\nkey Enter\n"  // ... 250 chips
                               "idle\ntype 250\nkey Enter\n"
                               "idle\nkey s\n"
                               "idle\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("keyboard-stake-check", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), (std::vector<std::string>{"bet 1 100", "bet 2 250"}));
    EXPECT_EQ(linesOf(run, "beep").size(), 4u);

    // The beeps come before the stop sign, two per refused stake.
    std::vector<std::string> events;
    for (const std::string& l : run.trace)
        if (l == "beep" || l.rfind("bet ", 0) == 0 || l.rfind("balance ", 0) == 0)
            events.push_back(l);
    const std::vector<std::string> expected = {
        "balance 100", "beep",      "beep",      "balance 100",  // the stop sign, then the bank's N
        "bet 1 100",   "balance 0",                              //
        "beep",        "beep",      "balance 0",                 // the bank's Y: refreshed first
        "balance 250", "bet 2 250", "balance 0"};
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + expected.size()), expected);
    expectSettlement(run);

    const Shot stop = readShot(run, "stop");
    ASSERT_TRUE(stop.ok);
    EXPECT_EQ(stop.at(540, 175), rgbOf(4)) << "the red box";
    EXPECT_EQ(stop.at(349, 119), rgbOf(14)) << "its yellow border";
    EXPECT_EQ(stop.at(551, 181), rgbOf(14));
    EXPECT_TRUE(anyIn(stop, 420, 125, 480, 140, 14)) << "\"Error!\"";
    EXPECT_TRUE(anyIn(stop, 360, 120, 400, 150, 15)) << "the stop sign's white";

    const Shot bank = readShot(run, "bank");
    ASSERT_TRUE(bank.ok);
    EXPECT_EQ(bank.at(510, 295), rgbOf(1)) << "the chip bank's blue box";
    EXPECT_EQ(bank.at(349, 227), rgbOf(15));
    EXPECT_EQ(bank.at(519, 301), rgbOf(15));
    EXPECT_EQ(bank.at(540, 175), rgbOf(0)) << "the stop sign is gone";
}

TEST(KeyboardPlay, ChipBankCapitalsPlayAgainAndTheExitQuestion) {
    const std::string script =
        "idle\nkey C\nkey B\nkey M\n"  // capitals do nothing
        "key c\nidle\nkey Y\n"
        "idle\ntype 250\nkey Enter\n"  // 350 chips
        "idle\nkey c\nidle\nkey Y\n"
        "idle\nkey Enter\n"           // buys nothing
        "idle\nkey b\nidle\nkey s\n"  // a spin without bets
        "idle\nkey N\n"               // no more play ...
        "idle\nkey N\n"               // ... but stay
        "idle\nkey b\n"
        "idle\ntype 1\nkey Enter\ntype 350\nkey Enter\n"
        "idle\nkey s\n"
        "idle\nkey N\n"
        "idle\nkey Y\n";  // leave
    const ProgramRun run = runGame("keyboard-bank", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), std::vector<std::string>{"bet 1 350"});
    const auto balances = linesOf(run, "balance");
    ASSERT_GE(balances.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(balances.begin(), balances.begin() + 5),
              (std::vector<std::string>{"balance 100", "balance 100", "balance 350", "balance 350",
                                        "balance 350"}));
    EXPECT_EQ(linesOf(run, "outcome").size(), 2u);

    // The spin without bets changes nothing; N and N bring no refresh, and the
    // next bet entry clears the spin's screen and shows the same balance.
    size_t first = 0;
    while (first < run.trace.size() && run.trace[first].rfind("outcome ", 0) != 0) ++first;
    ASSERT_LT(first + 3, run.trace.size());
    EXPECT_EQ(run.trace[first + 1], "balance 350");
    EXPECT_EQ(run.trace[first + 2], "bet 1 350");
    EXPECT_EQ(run.trace[first + 3], "balance 0");
}

TEST(KeyboardPlay, SameClockAndScriptGiveTheSameOutcome) {
    const std::string script = std::string() + "idle\nkey b\nidle\nkey s\nidle\nkey Y\n" + kLeave;
    const ProgramRun a = runGame("keyboard-repeat-a", script, RunOptions().atClock("09:30:15.00"));
    const ProgramRun b = runGame("keyboard-repeat-b", script, RunOptions().atClock("09:30:15.00"));
    expectCleanEnd(a);
    expectCleanEnd(b);
    ASSERT_GE(outcomeOf(a), 0);
    EXPECT_EQ(outcomeOf(a), outcomeOf(b));
}

TEST(KeyboardPlay, TheHundredAndFirstBetIsRefusedWithOneBeep) {
    std::string script = "idle\nkey c\nidle\nkey Y\nidle\ntype 50\nkey Enter\nidle\nkey b\n";
    for (int i = 0; i < 101; ++i) script += "idle\ntype 42\nkey Enter\ntype 1\nkey Enter\n";
    script += "idle\nkey s\nidle\nkey Y\n";
    script += kLeave;
    const ProgramRun run = runGame("keyboard-101", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run).size(), 100u);
    EXPECT_EQ(linesOf(run, "beep").size(), 1u);
    const auto balances = linesOf(run, "balance");
    // 150 chips, 100 stakes of 1 taken, the 101st neither taken nor shown.
    size_t i = 0;
    while (i < run.trace.size() && run.trace[i] != "beep") ++i;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(run.trace[i - 1], "balance 50");
    const long after = expectSettlement(run);
    EXPECT_TRUE(after == 50 || after == 250) << after;  // bet 42 pays 2 for 1
}

// A spin key typed into a bet field that is then refused (181) goes with the
// refused number; the next bet number is placed, not silently dropped.
TEST(KeyboardPlay, ARefusedFieldEndedBySpinDoesNotDropTheNextBet) {
    const std::string script = std::string() +
                               "idle\nkey b\n"
                               "idle\ntype 181s\n"
                               "idle\ntype 12\nkey Enter\n"
                               "idle\ntype 5\nkey Enter\n"
                               "idle\ntype 7s\n"
                               "idle\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("keyboard-refused-spin", script);
    expectCleanEnd(run);
    EXPECT_EQ(bets(run), std::vector<std::string>{"bet 12 5"});
}

}  // namespace
}  // namespace vnt::scenario
