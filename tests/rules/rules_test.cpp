/*
 * Checks the betting rules in three layers: which outcomes a bet covers and at what odds, what a
 * stake pays, and how a table's balance moves as bets are placed and settled. The catalogue is
 * compared both with tables written out by hand and with a model built separately from the drawing
 * of the layout, so one mistake is unlikely to hide in both. The table tests follow the order of
 * play: a bet is stored and its stake taken, the winning number is set, then the bet is settled.
 * Balances are followed past the display limit and up to the largest 32-bit value.
 */
#include "game/rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "layout_model.h"

namespace vnt {
namespace {

// Turns covers() round: it tries every bet in the catalogue against one outcome, so a test can
// list all winners and notice an extra one as well as a missing one.
std::set<int> winnersOf(int outcome) {
    std::set<int> s;
    for (int bet = 1; bet <= kBetCount; ++bet)
        if (covers(bet, outcome)) s.insert(bet);
    return s;
}

TEST(Outcomes, ColoursAndTexts) {
    // Neither 0 nor 41 (the 00) is in this set, so both zeros are expected to be YELLOW.
    const std::set<int> green = {1,  3,  6,  8,  9,  11, 14, 16, 17, 19,
                                 21, 23, 26, 28, 29, 31, 34, 36, 37, 39};
    for (int w = 0; w <= 41; ++w)
        EXPECT_EQ(colourOf(w), green.count(w) ? "GREEN" : "YELLOW") << "outcome " << w;

    struct Case {
        int outcome;
        const char* text;
    };
    for (const Case& c :
         std::vector<Case>{{0, "0"}, {7, "7"}, {10, "10"}, {23, "23"}, {40, "40"}, {41, "00"}})
        EXPECT_EQ(outcomeText(c.outcome), c.text);
}

TEST(Catalogue, WinnersOfTheEdgeOutcomes) {
    struct Case {
        int outcome;
        std::set<int> winners;
    };
    // These outcomes lie at the borders of the layout, where a line or crossing has fewer
    // neighbours. 40 sits in the bottom right corner and touches one crossing (164), while 20, on
    // the right edge further up, touches two (149 and 152).
    const std::vector<Case> cases = {
        {41, {42, 56, 125, 126, 137, 166, 167, 180}},
        {0, {42, 55, 123, 124, 137, 165, 167, 180}},
        {40, {40, 42, 44, 46, 50, 54, 86, 122, 136, 164, 176, 179}},
        {20, {20, 42, 43, 46, 48, 54, 71, 117, 118, 131, 149, 152, 171, 172, 179}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winnersOf(c.outcome), c.winners) << "outcome " << c.outcome;
}

TEST(Catalogue, OnlyTheZeroBetsCoverTheZeros) {
    // Every bet with 0, 00 or both among its outcomes. The bets left out, such as low numbers and
    // even, must lose on either zero.
    const std::set<int> zeroBets = {42, 55, 56, 123, 124, 125, 126, 137, 165, 166, 167, 180};
    for (int bet = 1; bet <= kBetCount; ++bet) {
        if (zeroBets.count(bet)) continue;
        EXPECT_FALSE(covers(bet, 0) || covers(bet, kDoubleZero)) << "bet " << bet;
    }
}

TEST(Catalogue, AgreesWithTheLayoutForEveryBetAndOutcome) {
    const testing::LayoutModel model = testing::buildLayoutModel();
    for (int bet = 1; bet <= kBetCount; ++bet) {
        // A bet the model never filled, or filled twice, would make the comparisons below
        // meaningless, so the test stops there.
        ASSERT_EQ(model.timesFilled[bet], 1) << "model places bet " << bet;
        EXPECT_EQ(oddsOf(bet), model.bets[bet].odds) << "odds of bet " << bet;
        // Both answers are compared for every outcome, so a box too many fails just like a box too
        // few.
        for (int w = 0; w < kOutcomeCount; ++w)
            EXPECT_EQ(covers(bet, w), model.bets[bet].covered.count(w) == 1)
                << "bet " << bet << ", outcome " << w;
    }
}

TEST(Catalogue, CategoriesAndOdds) {
    struct Case {
        int first, last;
        BetCategory category;
        int odds;
    };
    // The ranges follow one another from 1 to 180 without a gap. A category may return in a later
    // range: 55 and 56 are Single like 1 to 40, and 167 is a Pair like 57 to 126.
    const std::vector<Case> cases = {
        {1, 40, BetCategory::Single, 39},
        {41, 41, BetCategory::Green, 1},
        {42, 42, BetCategory::Yellow, 1},
        {43, 43, BetCategory::OneToTwenty, 1},
        {44, 44, BetCategory::TwentyOneToForty, 1},
        {45, 45, BetCategory::Odd, 1},
        {46, 46, BetCategory::Even, 1},
        {47, 50, BetCategory::Dizaine, 3},
        {51, 54, BetCategory::Column, 3},
        {55, 56, BetCategory::Single, 39},
        {57, 126, BetCategory::Pair, 19},
        {127, 136, BetCategory::Quatre, 9},
        {137, 164, BetCategory::Carre, 9},
        {165, 166, BetCategory::Trio, 12},
        {167, 167, BetCategory::Pair, 19},
        {168, 176, BetCategory::Huit, 4},
        {177, 179, BetCategory::TwoColumns, 1},
        {180, 180, BetCategory::SpecialZeros, 39},
    };
    int seen = 0;
    for (const Case& c : cases)
        for (int bet = c.first; bet <= c.last; ++bet, ++seen) {
            EXPECT_EQ(categoryOf(bet), c.category) << "bet " << bet;
            EXPECT_EQ(oddsOf(bet), c.odds) << "bet " << bet;
        }
    // Guards the table itself: a range dropped or cut short would leave bets unchecked without any
    // other failure.
    EXPECT_EQ(seen, kBetCount);
}

TEST(Catalogue, BuiltRowsMatchTheGamesCopy) {
    const BetCatalogue built = buildBetCatalogue();
    EXPECT_EQ(built.rows[0].category, BetCategory::None);
    // Row 0 belongs to no bet and must stay empty, as bet numbers index the rows directly from 1.
    // Bit w of covered stands for outcome w.
    EXPECT_EQ(built.rows[0].covered, 0u);
    for (int bet = 1; bet <= kBetCount; ++bet) {
        EXPECT_EQ(built.rows[bet].category, categoryOf(bet));
        for (int w = 0; w < kOutcomeCount; ++w)
            EXPECT_EQ((built.rows[bet].covered >> w) & 1u, covers(bet, w) ? 1u : 0u)
                << bet << "/" << w;
    }
}

// A winning bet returns its stake as well as the win, so the payout is stake * (odds + 1): 5 at 39
// to 1 gives 200, not 195.
TEST(Payout, StakePlusStakeTimesOdds) {
    struct Case {
        int bet, stake, outcome, payout;
    };
    const std::vector<Case> cases = {
        {180, 5, 0, 200},                            // both zeros at 39 to 1
        {167, 5, 0, 100},                            // the pair of the zeros at 19 to 1
        {42, 10, 41, 20},                            // 00 is YELLOW
        {41, 10, 41, 0},                             // ... and not GREEN
        {142, 10, 7, 100},                           // the crossing of 6, 7, 10 and 11
        {142, 10, 8, 0},          {177, 10, 1, 20},  // two columns pay once, not twice
        {177, 10, 3, 0},          {7, 0, 7, 0},      // a stake of 0 pays 0
        {7, 999999, 7, 39999960},                    // the largest stake the entry field takes
    };
    for (const Case& c : cases)
        EXPECT_EQ(payoutOf(PlacedBet{static_cast<BetNumber>(c.bet), c.stake}, c.outcome), c.payout)
            << c.stake << " on " << c.bet << ", outcome " << c.outcome;
}

TEST(Payout, BetNumbersOutsideTheCatalogueNeverPay) {
    // 0 and 181 are the direct neighbours of the valid range 1..180; the others lie far outside it
    // on both sides.
    for (int bet : {0, -1, 181, 999, 32767, -32768}) {
        EXPECT_EQ(categoryOf(bet), BetCategory::None);
        EXPECT_EQ(oddsOf(bet), 0);
        for (int w = 0; w < kOutcomeCount; ++w) {
            EXPECT_FALSE(covers(bet, w)) << bet << "/" << w;
            EXPECT_EQ(payoutOf(PlacedBet{static_cast<BetNumber>(bet), 50}, w), 0);
        }

        // Stored anyway, it takes its stake and is settled as a loss.
        TableState t;
        // Placing does not check the bet number, so the call succeeds and 50 of the 100 chips are
        // gone.
        ASSERT_TRUE(addPlacedBet(t, bet, 50));
        EXPECT_EQ(t.chipsLeft, 50);
        for (int w = 0; w < kOutcomeCount; ++w) {
            t.winningNumber = static_cast<WinningNumber>(w);
            EXPECT_FALSE(settleOne(t, 1));
        }
        // A loss takes nothing more at settlement; the stake was already paid when the bet was
        // placed. Settling the same place 42 times therefore leaves 50.
        EXPECT_EQ(t.chipsLeft, 50);
    }
}

TEST(Payout, OutcomesOutsideTheWheelCoverNothing) {
    for (int bet = 1; bet <= kBetCount; ++bet) {
        // -1 and 42 are the values just outside the outcomes 0..41.
        EXPECT_FALSE(covers(bet, -1));
        EXPECT_FALSE(covers(bet, 42));
    }
}

TEST(Table, StartsWithOneHundredChipsAndNoBets) {
    const TableState t;
    EXPECT_EQ(t.chipsLeft, 100);
    // Places count from 1, so nextPlaced is both the next free place and one more than the number
    // of bets stored.
    EXPECT_EQ(t.nextPlaced, 1);
    EXPECT_FALSE(t.spinSettled);
}

TEST(Table, PlacingAndSettlingMovesTheBalance) {
    struct Case {
        // The expected balances are written as what is left after the stake plus the payout: 5 on
        // bet 180 leaves 95, and a win adds 200.
        int bet, stake, outcome, balanceAfter;
        bool won;
    };
    const std::vector<Case> cases = {
        {180, 5, 0, 95 + 200, true}, {167, 5, 0, 95 + 100, true},
        {42, 10, 41, 90 + 20, true}, {44, 10, 41, 90, false},  // 00 is not in 21..40
        {7, 0, 7, 100, true},                                  // a winning stake of 0 adds nothing
    };
    for (const Case& c : cases) {
        TableState t;
        ASSERT_TRUE(addPlacedBet(t, c.bet, c.stake));
        EXPECT_EQ(t.nextPlaced, 2);
        EXPECT_EQ(t.placedBets[1].bet, c.bet);
        EXPECT_EQ(t.placedBets[1].stake, c.stake);
        EXPECT_EQ(t.chipsLeft, 100 - c.stake);
        t.winningNumber = static_cast<WinningNumber>(c.outcome);
        // The return value tells whether the bet won, not whether chips were added: a stake of 0
        // on the winning number still gives true.
        EXPECT_EQ(settleOne(t, 1), c.won) << c.stake << " on " << c.bet;
        EXPECT_EQ(t.chipsLeft, c.balanceAfter) << c.stake << " on " << c.bet;
    }
}

TEST(Table, TheSameBetTwiceIsSettledTwice) {
    TableState t;
    // Bet 142 covers 6, 7, 10 and 11 at 9 to 1, so on 11 the stakes of 10 and 20 pay 100 and 200.
    // The 5 on number 1 loses.
    ASSERT_TRUE(addPlacedBet(t, 142, 10));
    ASSERT_TRUE(addPlacedBet(t, 142, 20));
    ASSERT_TRUE(addPlacedBet(t, 1, 5));
    EXPECT_EQ(t.chipsLeft, 65);
    t.winningNumber = 11;
    std::vector<bool> won;
    // The bets in play are at places 1 to nextPlaced - 1.
    for (int i = 1; i < t.nextPlaced; ++i) won.push_back(settleOne(t, i));
    EXPECT_EQ(won, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(t.chipsLeft, 65 + 100 + 200);
}

TEST(Table, TheHundredAndFirstBetIsRefused) {
    TableState t;
    t.chipsLeft = 1000;
    // The numbers run from 2 to 101, all valid, and 100 stakes of 2 take 200 of the 1000 chips.
    // Plenty remains, so only the lack of a free place can explain the refusal below.
    for (int i = 1; i <= 100; ++i) ASSERT_TRUE(addPlacedBet(t, i % 180 + 1, 2)) << "bet " << i;
    EXPECT_EQ(t.nextPlaced, 101);
    EXPECT_EQ(t.chipsLeft, 800);

    // A copy of the whole table, to show that the refused bet overwrote none of the stored ones.
    const TableState before = t;
    EXPECT_FALSE(addPlacedBet(t, 7, 3));
    EXPECT_EQ(t.nextPlaced, 101);
    EXPECT_EQ(t.chipsLeft, 800);
    EXPECT_TRUE(t.placedBets == before.placedBets);

    // After clearing, betting goes on from place 1 again.
    clearPlacedBets(t);
    EXPECT_EQ(t.nextPlaced, 1);
    ASSERT_TRUE(addPlacedBet(t, 7, 3));
    EXPECT_EQ(t.placedBets[1].bet, 7);
    EXPECT_EQ(t.placedBets[1].stake, 3);
    EXPECT_EQ(t.nextPlaced, 2);
}

TEST(Table, NegativeStakesAndStrayIndicesChangeNothing) {
    TableState t;
    // Taking a negative stake off the balance would add chips, so it is refused before anything is
    // stored.
    EXPECT_FALSE(addPlacedBet(t, 7, -5));
    EXPECT_EQ(t.chipsLeft, 100);
    EXPECT_EQ(t.nextPlaced, 1);

    ASSERT_TRUE(addPlacedBet(t, 7, 5));
    t.winningNumber = 7;
    // The bet at place 1 would win on 7, but none of these indices is a place in 1..100, so
    // nothing may be paid.
    for (int i : {0, -1, 101, 180, 181}) EXPECT_FALSE(settleOne(t, i)) << "index " << i;
    EXPECT_EQ(t.chipsLeft, 95);
}

TEST(Table, CapBalance) {
    struct Case {
        std::int32_t before, after;
    };
    // The limit itself, 99,999,999, is allowed; the first value to be cut is one above it.
    const std::vector<Case> cases = {{100, 100},
                                     {99'999'999, 99'999'999},
                                     {100'000'000, 99'999'999},
                                     {std::numeric_limits<std::int32_t>::max(), 99'999'999},
                                     {0, 0}};
    for (const Case& c : cases) {
        TableState t;
        t.chipsLeft = c.before;
        capBalance(t);
        EXPECT_EQ(t.chipsLeft, c.after);
    }

    // 99,999,990 plus a win of 100 shows 99,999,999 after the panel refresh.
    TableState t;
    t.chipsLeft = 99'999'995;
    ASSERT_TRUE(addPlacedBet(t, 167, 5));  // 5 on the pair of the zeros wins 100
    EXPECT_EQ(t.chipsLeft, 99'999'990);
    t.winningNumber = kDoubleZero;
    ASSERT_TRUE(settleOne(t, 1));
    // settleOne lets the balance pass the limit; it comes down only when capBalance is called.
    EXPECT_EQ(t.chipsLeft, 100'000'090);
    capBalance(t);
    EXPECT_EQ(t.chipsLeft, 99'999'999);
}

TEST(Table, HugeValuesDoNotWrapRound) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // The full payout would be 40 times the largest 32-bit value, so it stops at that value.
    EXPECT_EQ(payoutOf(PlacedBet{7, most}, 7), most);

    TableState t;
    t.chipsLeft = most - 10;
    ASSERT_TRUE(addPlacedBet(t, 7, 0));
    // The stake is written straight into the store after placing 0, which keeps the balance at 10
    // below the maximum. The win of 40,000,000 would overflow it, and the sum must stop at the
    // maximum.
    t.placedBets[1].stake = 1'000'000;
    t.winningNumber = 7;
    ASSERT_TRUE(settleOne(t, 1));
    EXPECT_EQ(t.chipsLeft, most);
}

// The spin's settlement: the balance after each winning bet in the order of
// placement, past the cut for the status panel to cut, and nothing for a loss.
TEST(Settlement, BalanceAfterEachWinInPlacementOrder) {
    struct Bet {
        int bet, stake;
    };
    struct Case {
        const char* name;
        std::int32_t chips;  // before the bets are placed
        std::vector<Bet> bets;
        int outcome;
        // One entry for each winning bet, none for a loser. In the row with a winning stake of 0
        // the first entry is 99, the unchanged balance, and the second is 99 + 40 = 139.
        std::vector<std::int32_t> balances;
    };
    const std::vector<Case> cases = {
        {"no bets", 100, {}, 7, {}},
        {"losers only", 100, {{8, 5}, {44, 10}}, 7, {}},
        // 65 left; 10 on 142 pays 100, 20 on 142 pays 200, 5 on 1 loses.
        {"the same bet twice", 100, {{142, 10}, {142, 20}, {1, 5}}, 11, {165, 365}},
        {"a winning stake of 0", 100, {{7, 0}, {7, 1}}, 7, {99, 139}},
        {"00 is YELLOW", 100, {{42, 10}, {41, 10}, {56, 1}}, 41, {99, 139}},
        // 99,999,989 + 100 goes past for the panel to cut; the next win
        // starts from the cut balance, 99,999,999 + 2.
        {"the cut between wins", 99'999'995, {{167, 5}, {42, 1}}, 41, {100'000'089, 100'000'001}},
    };
    for (const Case& c : cases) {
        TableState t;
        t.chipsLeft = c.chips;
        for (const Bet& b : c.bets) ASSERT_TRUE(addPlacedBet(t, b.bet, b.stake)) << c.name;
        t.winningNumber = static_cast<WinningNumber>(c.outcome);
        // Taken after placing, so the stakes are already off. settlePlacedBets works out the
        // balances without storing them, unlike settleOne, which changes the table.
        const TableState before = t;
        EXPECT_EQ(settlePlacedBets(t), c.balances) << c.name;
        EXPECT_EQ(t.chipsLeft, before.chipsLeft) << c.name << ": the table is not changed";
        EXPECT_EQ(t.nextPlaced, before.nextPlaced) << c.name;
    }

    // Bets cleared before the spin settle nothing, whatever the store holds.
    TableState t;
    ASSERT_TRUE(addPlacedBet(t, 7, 5));
    // The bet on 7 would have won, so an empty result shows that clearing took it out of play.
    clearPlacedBets(t);
    t.winningNumber = 7;
    EXPECT_TRUE(settlePlacedBets(t).empty());
}

// The status panel's split of the balance: whole stacks of 10,000 and the
// rest, or the cut balance in full.
TEST(Settlement, BalanceSplitIntoStacks) {
    struct Case {
        std::int32_t chips, balance, stacks, shown;
    };
    // The split depends on the chips before the cut. Exactly 99,999,999 still splits into 9,999
    // stacks and 9,999, but one chip more is cut to the same balance and shown in full with no
    // stacks. In the ordinary case 123,456 gives 12 stacks and 3,456.
    const std::vector<Case> cases = {
        {0, 0, 0, 0},
        {100, 100, 0, 100},
        {9'999, 9'999, 0, 9'999},
        {10'000, 10'000, 1, 0},
        {123'456, 123'456, 12, 3'456},
        {99'990'001, 99'990'001, 9'999, 1},
        {99'999'999, 99'999'999, 9'999, 9'999},
        {100'000'000, 99'999'999, 0, 99'999'999},
        {std::numeric_limits<std::int32_t>::max(), 99'999'999, 0, 99'999'999},
    };
    for (const Case& c : cases) {
        const BalanceSplit s = splitBalance(c.chips);
        EXPECT_EQ(s.balance, c.balance) << c.chips;
        EXPECT_EQ(s.stacks, c.stacks) << c.chips;
        EXPECT_EQ(s.shown, c.shown) << c.chips;
        if (s.stacks > 0) {
            // Stacks and rest must make up the whole balance, so no chips are lost from view: 12 *
            // 10,000 + 3,456 = 123,456.
            EXPECT_EQ(s.stacks * 10'000 + s.shown, s.balance) << c.chips;
        }
    }
}

}  // namespace
}  // namespace vnt
