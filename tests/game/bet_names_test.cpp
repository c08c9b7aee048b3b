// The names the player hears for the bets, as the catalogue defines them,
// and the bets each chart reads out, in its drawing order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/announce.h"

namespace vnt {
namespace {

// Holds betName, betTitle and chartBets to literal tables, with no game or display involved. The
// first test samples the groups of bets, largely at their ends, and takes 0 and 181 as the numbers
// just outside the range 1 to 180. The second shows that the four charts and the forty single
// numbers together make up exactly that range.
TEST(BetNames, EachKindOfBetIsNamedByWhatItCovers) {
    const struct {
        int bet;
        const char* name;
    } cases[] = {
        {1, "number 1"},
        {40, "number 40"},
        {41, "GREEN"},
        {42, "YELLOW"},
        {43, "1 to 20"},
        {44, "21 to 40"},
        {45, "odd"},
        {46, "even"},
        {47, "dizaine 1 to 10"},
        {50, "dizaine 31 to 40"},
        {51, "column 1"},
        {54, "column 4"},
        {55, "number 0"},
        {56, "number 00"},
        {57, "pair 1 and 2"},
        {60, "pair 5 and 6"},
        {86, "pair 39 and 40"},
        {87, "pair 1 and 5"},
        {95, "pair 33 and 37"},
        {114, "pair 4 and 8"},
        {122, "pair 36 and 40"},
        {123, "pair 0 and 1"},
        {126, "pair 00 and 4"},
        {127, "quatre 1, 2, 3 and 4"},
        {136, "quatre 37, 38, 39 and 40"},
        {137, "carre 0, 00, 2 and 3"},
        {142, "carre 6, 7, 10 and 11"},
        {164, "carre 35, 36, 39 and 40"},
        {165, "trio 0, 1 and 2"},
        {166, "trio 00, 3 and 4"},
        {167, "pair 0 and 00"},
        {168, "huit 1 to 8"},
        {173, "huit 21 to 28"},
        {176, "huit 33 to 40"},
        {177, "columns 1 and 2"},
        {179, "columns 3 and 4"},
        {180, "special 0 and 00"},
        {0, ""},
        {181, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(betName(c.bet), c.name) << c.bet;
    // Number and name are joined by a comma; 181 has an empty name, so its title drops the comma
    // as well.
    EXPECT_EQ(betTitle(44), "Bet 44, 21 to 40");
    EXPECT_EQ(betTitle(181), "Bet 181");
}

TEST(BetNames, TheChartsReadEveryBetButTheSingleNumbersOnce) {
    const struct {
        int choice;
        size_t count;
        int first, last;
    } charts[] = {{1, 32, 167, 54}, {2, 10, 127, 136}, {3, 70, 57, 126}, {4, 28, 137, 164}};
    std::set<int> read;
    for (const auto& c : charts) {
        const std::vector<int> bets = chartBets(c.choice);
        // The size must hold before front and back are read, which an empty vector does not allow.
        ASSERT_EQ(bets.size(), c.count) << c.choice;
        EXPECT_EQ(bets.front(), c.first) << c.choice;
        EXPECT_EQ(bets.back(), c.last) << c.choice;
        for (int b : bets) EXPECT_TRUE(read.insert(b).second) << "bet " << b << " twice";
    }
    // The charts give 32 + 10 + 70 + 28 = 140 different bets, so 180 is reached only if none of
    // them is a single number.
    for (int n = 1; n <= 40; ++n) read.insert(n);
    EXPECT_EQ(read.size(), 180u);
    EXPECT_EQ(*read.begin(), 1);
    EXPECT_EQ(*read.rbegin(), 180);
    // The pairs one above the other go line by line: 87, 96, 105, 114, 88, ...
    const std::vector<int> pairs = chartBets(3);
    // Bets 57 to 86 are thirty, so 87 is due at index 30; the step of 9 moves one column to the
    // right.
    EXPECT_EQ(std::vector<int>(pairs.begin() + 30, pairs.begin() + 35),
              (std::vector<int>{87, 96, 105, 114, 88}));
    EXPECT_TRUE(chartBets(5).empty());
}

}  // namespace
}  // namespace vnt
