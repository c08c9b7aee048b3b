// What the table shows while the game goes on: the balance in the chips box
// and beside the stack chip after every change, the chips of exactly the
// placed bets across pop-ups, menu visits and rounds, and the spin key in
// the pointer path's stake field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks.h"

namespace vnt::scenario {
namespace {

using testing::rgbOf;

// Leaves from the keyboard commands: Esc, then Y at the exit question.
const char* const kLeave = "idle\nkey Esc\nidle\nkey Y\n";
// Leaves a pointer game through the menu's last item.
const char* const kLeaveByMenu = "idle\nclick 50 25\nidle\nkey E\nkey Enter\nidle\nkey Y\n";

// Buys chips at the keyboard commands through the chip bank.
std::string buy(int chips) {
    return "idle\nkey c\nidle\nkey Y\nidle\ntype " + std::to_string(chips) + "\nkey Enter\n";
}

struct Rect {
    int x1, y1, x2, y2;
};

// The first differing pixel of the rectangle, or "" when both shots agree.
std::string differenceIn(const Shot& a, const Shot& b, Rect r) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (a.at(x, y) != b.at(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// The table left of the chips box: the layout, the special bets and their
// frames; every chip spot lies in it, no prompt or question does.
constexpr Rect kLayout{0, 0, 529, 349};
// The stack chip and its count below the chips box.
constexpr Rect kStackArea{536, 231, 639, 251};

// The chip of a bet with its label, as far as it reaches.
Rect chipArea(int x, int y) { return {x - 9, y - 8, x + 41, y + 14}; }

// The chips box and the stack area show `balance` as the status panel
// draws it, with nothing of an earlier balance; `clean` is a shot of the
// table with a balance below 10,000 (no stack chip).
void expectBalanceShown(const Shot& s, long balance, const Shot& clean, const std::string& what) {
    SCOPED_TRACE(what + ": balance " + std::to_string(balance));
    const long stacks = balance > 9'999 ? balance / 10'000 : 0;
    const std::string digits = std::to_string(balance - stacks * 10'000);
    const int firstX = 594 - 9 * static_cast<int>(digits.size() + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        const int x = firstX + 19 * static_cast<int>(i);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) {
                const bool set = expected::kSmallDigits[digits[i] - '0'][r][c] == '#';
                EXPECT_EQ(s.at(x + 4 * c + 1, 200 + 4 * r), rgbOf(set ? 10 : 0))
                    << "digit " << i << " dot column " << c << " row " << r;
            }
    }
    EXPECT_FALSE(anyIn(s, 536, 196, firstX - 2, 223, 10)) << "a digit left of " << firstX;
    if (stacks == 0) {
        EXPECT_EQ(differenceIn(s, clean, kStackArea), "") << "the stack area is not clean";
        return;
    }
    EXPECT_EQ(s.at(556, 240), rgbOf(14)) << "the stack chip's rim";
    EXPECT_EQ(s.at(555, 240), rgbOf(2));
    const std::string count = " " + std::to_string(stacks);
    expectOpaqueText8(s, count, 562, 239, 12);
    const int end = 562 + 8 * static_cast<int>(count.size());
    EXPECT_EQ(differenceIn(s, clean, {end, kStackArea.y1, kStackArea.x2, kStackArea.y2}), "")
        << "something right of the count \"" << count << "\"";
}

long lastBalance(const ProgramRun& run) {
    const auto v = valuesOf(run, "balance");
    return v.empty() || v.back().empty() ? -1 : v.back()[0];
}

// ---- The stack count and chip ----

TEST(TableBalance, AFallingBalanceLeavesNoStackCountOrChipOfTheEarlierOne) {
    const struct {
        std::vector<int> purchases;
        int stake;
        long bought, left;
    } cases[] = {
        {{9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999}, 5000, 100'090, 95'090},
        {{9999, 4901}, 10'000, 15'000, 5'000},
    };
    for (const auto& c : cases) {
        std::string script = "idle\nshot start\n";
        for (int chips : c.purchases) script += buy(chips);
        script += "idle\nshot bought\nkey b\nidle\ntype 1\nkey Enter\ntype " +
                  std::to_string(c.stake) + "\nkey Enter\nidle\nshot bet\n";
        script += "key s\nidle\nkey Y\n";
        script += kLeave;
        const ProgramRun run = runGame("table-stacks-" + std::to_string(c.left), script);
        expectCleanEnd(run);
        ASSERT_EQ(linesOf(run, "bet"),
                  std::vector<std::string>{"bet 1 " + std::to_string(c.stake)});
        const Shot start = readShot(run, "start"), bought = readShot(run, "bought"),
                   bet = readShot(run, "bet");
        ASSERT_TRUE(start.ok && bought.ok && bet.ok);
        expectBalanceShown(bought, c.bought, start, "bought");
        expectBalanceShown(bet, c.left, start, "after the bet");
    }
}

// ---- The balance whenever the table is on the screen ----

TEST(TableBalance, AFreshTableShowsItsBalanceBeforeBettingOpens) {
    const std::string script =
        std::string("wait 0.2\nshot pause\nwait 0.8\nshot banner\n") + "idle\nshot open\n" + kLeave;
    const ProgramRun run = runGame("table-balance-opening", script);
    expectCleanEnd(run);
    const Shot pause = readShot(run, "pause"), banner = readShot(run, "banner"),
               open = readShot(run, "open");
    ASSERT_TRUE(pause.ok && banner.ok && open.ok);
    EXPECT_EQ(banner.at(203, 114), rgbOf(15)) << "the banner is up in that shot";
    EXPECT_NE(pause.at(203, 114), rgbOf(15)) << "the banner is not up yet in that shot";
    expectBalanceShown(pause, 100, open, "in the opening's pause");
    expectBalanceShown(banner, 100, open, "under the banner");
    expectBalanceShown(open, 100, open, "when betting opens");
}

TEST(TableBalance, NoAtPlayAgainAndAtTheExitBringsTheTableBackWithTheBalance) {
    const struct {
        const char* name;
        std::string before;  // at the commands, before the bet
    } cases[] = {
        {"plain", ""},
        // The menu and the chip bank wrote page 1 with 101 chips.
        {"after-menu", buy(1) + "idle\nkey m\nidle\nkey Esc\n"},
    };
    for (const auto& c : cases) {
        const std::string script = "idle\nshot start\n" + c.before +
                                   "idle\nkey b\nidle\ntype 1\nkey Enter\ntype 5\nkey Enter\n"
                                   "idle\nkey s\n"
                                   "idle\nkey N\n"  // no more play ...
                                   "idle\nkey N\n"  // ... but stay
                                   "idle\nshot back\n" +
                                   kLeave;
        const ProgramRun run = runGame(std::string("table-balance-") + c.name, script);
        expectCleanEnd(run);
        ASSERT_EQ(linesOf(run, "outcome").size(), 1u) << c.name;
        const Shot start = readShot(run, "start"), back = readShot(run, "back");
        ASSERT_TRUE(start.ok && back.ok);
        expectBalanceShown(back, lastBalance(run), start, c.name);
        EXPECT_EQ(differenceIn(back, start, {0, 0, 110, 349}), "") << c.name;
    }
}

// ---- The chips of the placed bets ----

// The example of the fault: a bet of 20 on 1, a stake too large for the
// balance (the stop sign saves the screen with the chip on page 1), the
// spin, and a new round with no bet placed shows no chip.
TEST(TableChips, ANewRoundShowsNoChipOfASettledBet) {
    const std::string script = std::string("idle\nshot start\n") +
                               "key b\nidle\ntype 1\nkey Enter\ntype 20\nkey Enter\n"
                               "idle\nshot placed\n"
                               "type 2\nkey Enter\ntype 500\nkey Enter\n"  // 500 > 80
                               "idle\nkey x\n"                             // the stop sign
                               "idle\nkey N\n"                             // no chips bought
                               "idle\nkey Enter\n"                         // no stake: no bet
                               "idle\nshot popup\n"
                               "key s\n"
                               "idle\nkey Y\n"
                               "idle\nkey b\n"
                               "idle\nshot round\n"
                               "key s\nidle\nkey Y\n" +
                               kLeave;
    const ProgramRun run = runGame("table-chips-keyboard", script);
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), std::vector<std::string>{"bet 1 20"});
    const Shot start = readShot(run, "start"), placed = readShot(run, "placed"),
               popup = readShot(run, "popup"), round = readShot(run, "round");
    ASSERT_TRUE(start.ok && placed.ok && popup.ok && round.ok);
    expectChipAt(placed, 150, 44);
    expectGlyphPixels(placed, "20", 159, 44, 12, 8);
    EXPECT_EQ(differenceIn(popup, placed, kLayout), "") << "the pop-ups changed the table";
    EXPECT_EQ(differenceIn(round, start, kLayout), "") << "the new round's table is not clean";
}

// Pointer play: chips placed before and after a pop-up and a menu visit stay
// on the table as they were drawn; after the spin none comes back, through
// the menu or otherwise; a chip placed in the new round has its own label.
TEST(TableChips, ThePlacedBetsChipsStayAcrossPopUpsAndMenusAndGoWithTheRound) {
    const std::string script =
        "idle\nshot table\n"
        "click 150 44\nidle\nkey Y\nidle\ntype 20\nkey Enter\n"  // 20 on 1
        "idle\nshot one\n"
        "click 210 44\nidle\nkey Y\nidle\ntype 500\nkey Enter\n"  // 500 > 80
        "idle\nkey x\n"                                           // the stop sign
        "idle\nkey N\n"                                           // the bank: no
        "idle\nkey Enter\n"                                       // 0 on 2, no label
        "idle\nshot two\n"
        "click 450 189\nidle\nkey Y\nidle\ntype 7\nkey Enter\n"  // 7 on 46, green
        "idle\nshot three\n"
        "click 50 25\nidle\nkey Esc\n"  // the menu
        "idle\nshot menu\n"
        "click 50 25\nidle\nkey Enter\nidle\nkey x\n"  // "Information"
        "idle\nshot info\n"
        "click 554 137\n"  // the spin
        "idle\nkey Y\n"
        "idle\nshot round\n"
        "click 50 25\nidle\nkey Esc\n"
        "idle\nshot roundmenu\n"
        "click 330 102\nidle\nkey Y\nidle\ntype 3\nkey Enter\n"  // 3 on 12
        "idle\nshot twelve\n"
        "click 50 25\nidle\nkey Esc\n"
        "idle\nshot last\n" +
        std::string(kLeaveByMenu);
    const ProgramRun run = runGame("table-chips-pointer", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"),
              (std::vector<std::string>{"bet 1 20", "bet 2 0", "bet 46 7", "bet 12 3"}));
    const char* names[] = {"table", "one",   "two",       "three",  "menu",
                           "info",  "round", "roundmenu", "twelve", "last"};
    std::vector<Shot> shots;
    for (const char* name : names) {
        shots.push_back(readShot(run, name));
        ASSERT_TRUE(shots.back().ok) << name;
    }
    const Shot &table = shots[0], &one = shots[1], &two = shots[2], &three = shots[3],
               &menu = shots[4], &info = shots[5], &round = shots[6], &roundmenu = shots[7],
               &twelve = shots[8], &last = shots[9];

    // As drawn: the labels in the 8-pixel font before any spin or menu.
    expectChipAt(one, 150, 44);
    expectGlyphPixels(one, "20", 159, 44, 12, 8);
    expectChipAt(two, 210, 44);
    EXPECT_FALSE(anyIn(two, 219, 44, 240, 58, 12)) << "a stake of 0 has no label";
    expectChipAt(three, 402, 189);
    expectGlyphPixels(three, "7", 411, 189, 2, 8);

    // The pop-ups and the menu leave every placed bet's chip as it was drawn.
    EXPECT_EQ(differenceIn(two, one, chipArea(150, 44)), "");
    for (const Shot* s : {&menu, &info}) {
        EXPECT_EQ(differenceIn(*s, one, chipArea(150, 44)), "");
        EXPECT_EQ(differenceIn(*s, two, chipArea(210, 44)), "");
        EXPECT_EQ(differenceIn(*s, three, chipArea(402, 189)), "");
        EXPECT_EQ(differenceIn(*s, three, kLayout), "");
    }

    // After the spin the settled bets' chips are gone and stay gone.
    EXPECT_EQ(differenceIn(round, table, kLayout), "") << "after the spin";
    EXPECT_EQ(differenceIn(roundmenu, table, kLayout), "") << "after the menu in the new round";

    // The new round's chip: labelled in the 14-pixel font (after the spin),
    // and the only chip on the table, also after the menu.
    expectChipAt(twelve, 330, 102);
    expectGlyphPixels(twelve, "3", 339, 102, 12, 14);
    EXPECT_EQ(differenceIn(last, twelve, chipArea(330, 102)), "");
    for (const Rect r : {chipArea(150, 44), chipArea(210, 44), chipArea(402, 189)}) {
        EXPECT_EQ(differenceIn(twelve, table, r), "");
        EXPECT_EQ(differenceIn(last, table, r), "");
    }
}

// "Keys" in the menu starts keyboard play on the table as it is, the chips
// of the pointer's bets on it; the nested loop's page 1 is the clean table,
// so the chips are there while their bets are placed and gone after the spin.
TEST(TableChips, KeyboardPlayFromTheMenuKeepsThePlacedChipsUntilTheSpin) {
    const std::string script =
        "idle\nshot table\n"
        "click 150 44\nidle\nkey Y\nidle\ntype 20\nkey Enter\n"  // 20 on 1
        "idle\nshot one\n"
        "click 50 25\nidle\nkey K\nkey Enter\n"  // "Keys"
        "idle\nshot keys\n"
        "key s\n"          // the commands (the table is freshly drawn)
        "idle\nkey Esc\n"  // the exit question ...
        "idle\nkey N\n"    // ... stay
        "idle\nshot stayed\n"
        "key b\nidle\ntype 2\nkey Enter\ntype 5\nkey Enter\n"
        "idle\nkey s\n"  // the spin
        "idle\nkey Y\n"
        "idle\nkey b\n"
        "idle\nshot round\n"
        "key s\nidle\nkey Y\n" +
        std::string(kLeave);
    const ProgramRun run = runGame("table-chips-keys", script, withMouse());
    expectCleanEnd(run);
    EXPECT_EQ(linesOf(run, "bet"), (std::vector<std::string>{"bet 1 20", "bet 2 5"}));
    ASSERT_EQ(linesOf(run, "outcome").size(), 2u) << "the bets' spin, then one without bets";
    const Shot table = readShot(run, "table"), one = readShot(run, "one"),
               keys = readShot(run, "keys"), stayed = readShot(run, "stayed"),
               round = readShot(run, "round");
    ASSERT_TRUE(table.ok && one.ok && keys.ok && stayed.ok && round.ok);
    expectChipAt(one, 150, 44);
    EXPECT_EQ(differenceIn(keys, one, kLayout), "") << "keyboard play from the menu";
    EXPECT_EQ(differenceIn(stayed, one, kLayout), "") << "after the exit question";
    EXPECT_EQ(differenceIn(round, table, kLayout), "") << "the new round";
}

// ---- The spin key in the pointer path's stake field ----

TEST(PointerSpinKey, TheSpinKeyInTheStakeFieldPlacesTheBetAndSpins) {
    const struct {
        const char* name;
        std::string bets;  // ends with the field that takes the spin key
        std::vector<std::string> placed;
    } cases[] = {
        {"first", "idle\nclick 150 44\nidle\nkey Y\nidle\ntype 5s\n", {"bet 1 5"}},
        {"second",
         "idle\nclick 150 44\nidle\nkey N\n"
         "idle\nclick 210 44\nidle\nkey Y\nidle\ntype 7s\n",
         {"bet 1 1", "bet 2 7"}},
        {"asked-again",
         "idle\nclick 150 44\nidle\nkey Y\nidle\ntype 500\nkey Enter\n"
         "idle\nkey x\nidle\nkey N\n"  // the stop sign, no chips bought
         "idle\ntype 5s\n",
         {"bet 1 5"}},
    };
    for (const auto& c : cases) {
        const std::string script = c.bets + "idle\nshot spun\nkey Y\n" + kLeave;
        const ProgramRun run =
            runGame(std::string("pointer-spin-key-") + c.name, script, withMouse());
        expectCleanEnd(run);
        EXPECT_EQ(linesOf(run, "bet"), c.placed) << c.name;
        ASSERT_EQ(linesOf(run, "outcome").size(), 1u) << c.name;
        expectSettlement(run);
        const Shot spun = readShot(run, "spun");
        ASSERT_TRUE(spun.ok) << c.name;
        expectOutcomeShown(spun, outcomeOf(run));
        expectChipAt(spun, 150, 44);
        EXPECT_EQ(spun.at(435, 12), rgbOf(15)) << c.name << ": the play-again box";
    }
}

}  // namespace
}  // namespace vnt::scenario
