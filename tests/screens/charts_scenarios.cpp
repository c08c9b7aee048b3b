// The charts of bet numbers, played through the headless host.
#include <gtest/gtest.h>

#include <string>

#include "checks.h"

namespace vnt::screens_testing {
namespace {

constexpr Rect kChartsBox{10, 98, 100, 202};

// Keyboard game: the menu, the bar to "Charts" with its hotkey, Enter.
const char* kOpenCharts = "idle\nshot table\nkey m\nidle\nkey c\nkey Enter\nidle\nshot menu\n";

std::string leaveCharts() { return "key 5\nidle\n" + endAtCommands(); }

TEST(ChartsScenario, ChartsAccumulateUntilFiveLeaves) {
    const ProgramRun run = runGame(std::string(kOpenCharts) +
                                       "key 1\nidle\nshot one\n"
                                       "key 2\nidle\nshot both\n"
                                       "key 5\nidle\nshot after\n" +
                                       endAtCommands(),
                                   Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Shot table = readShot(run, "table"), menu = readShot(run, "menu"),
               one = readShot(run, "one"), both = readShot(run, "both"),
               after = readShot(run, "after");

    EXPECT_TRUE(boxAt(menu, kChartsBox, kBlue));
    EXPECT_EQ(highlightedMenuItem(menu), -1) << "the list menu is still shown";

    // Special bets: opaque labels with and without the leading blank, and
    // digit-only labels over the layout.
    for (const Shot* s : {&one, &both}) {
        EXPECT_EQ(checkBitmapLabel(*s, "167", 234, 13, kLightRed, true), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 168", 346, 54, kLightRed, true, 352), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 176", 346, 283, kLightRed, true, 352), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 177", 162, 330, kLightRed, true, 169), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 180", 346, 330, kLightRed, true, 353), "");
        EXPECT_EQ(checkBitmapLabel(*s, "165", 170, 25, kLightRed, true), "");
        EXPECT_EQ(checkBitmapLabel(*s, "166", 292, 25, kLightRed, true), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 41", 501, 30, kLightRed, false), "");
        EXPECT_EQ(checkBitmapLabel(*s, " 50", 501, 291, kLightRed, false), "");
        EXPECT_EQ(checkBitmapLabel(*s, "55", 125, 5, kLightRed, false), "");
        EXPECT_EQ(checkBitmapLabel(*s, "54", 330, 321, kLightRed, false), "");
    }
    // Around the digits of "55" (drawn alone) the screen is as it was.
    int unchanged = 0, behind = 0;
    for (int y = 5; y < 13; ++y)
        for (int x = 125; x < 141; ++x)
            if (one.at(x, y) != kLightRed) {
                ++behind;
                if (one.at(x, y) == menu.at(x, y)) ++unchanged;
            }
    EXPECT_GT(behind, 0);
    EXPECT_EQ(unchanged, behind);
    // The dashed box of 167: some, not all, of its top side.
    const int dashes = one.count(kLightRed, 232, 10, 258, 10);
    EXPECT_GT(dashes, 0);
    EXPECT_LT(dashes, 27);

    // No quatre labels yet; then both charts at once.
    EXPECT_TRUE(sameRegion(menu, one, {102, 37, 133, 307}));
    const int quatreRows[] = {40, 69, 98, 127, 156, 185, 213, 241, 269, 297};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(checkBitmapLabel(both, " " + std::to_string(127 + k), 100, quatreRows[k],
                                   kLightRed, true, 106),
                  "");
    // The blank of the 129 label covers the box's last column and its border.
    EXPECT_EQ(both.at(100, 99), kBlack);
    EXPECT_EQ(both.at(101, 99), kBlack);
    EXPECT_EQ(both.at(100, 110), kBlue);
    EXPECT_EQ(both.at(101, 110), kWhite);

    // 5: the menu puts the table back.
    EXPECT_TRUE(sameRegion(table, after, {0, 0, 639, 349}));
}

TEST(ChartsScenario, PairsAndCarreLabelTheirSpots) {
    const ProgramRun run = runGame(std::string(kOpenCharts) + "key 3\nidle\nshot pairs\n" +
                                       "key 4\nidle\nshot carre\n" + leaveCharts(),
                                   Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Shot pairs = readShot(run, "pairs"), carre = readShot(run, "carre");
    // Each label with the column where its dashed box's left side crosses
    // the leading blank.
    const struct {
        const Shot* shot;
        const char* text;
        int x, y, dash;
    } labels[] = {
        {&pairs, " 57", 165, 40, 170},   {&pairs, " 86", 290, 301, 295},
        {&pairs, " 87", 137, 55, 142},   {&pairs, " 96", 197, 55, 203},
        {&pairs, " 95", 137, 284, 142},  {&pairs, " 122", 319, 284, 325},
        {&pairs, " 123", 137, 25, 142},  {&pairs, " 126", 317, 25, 322},
        {&carre, "137", 231, 26, -1},    {&carre, " 138", 160, 54, 166},
        {&carre, " 164", 284, 283, 288},
    };
    for (const auto& l : labels)
        EXPECT_EQ(checkBitmapLabel(*l.shot, l.text, l.x, l.y, kLightRed, true, l.dash), "")
            << l.text;
    EXPECT_TRUE(boxAt(carre, kChartsBox, kBlue));
}

// Anything but 1 to 5 sounds one beep and leaves the charts menu waiting.
TEST(ChartsScenario, AWrongChoiceBeepsOnce) {
    for (const char* key : {"0", "6", "9", "x", "Right"}) {
        const ProgramRun run = runGame(
            std::string(kOpenCharts) + "key " + key + "\nidle\nshot still\n" + leaveCharts(),
            Pointing::KeyboardOnly);
        ASSERT_EQ(run.status, 0) << key << ": " << run.errors;
        EXPECT_EQ(traceCount(run, "beep"), 1) << key;
        const Shot still = readShot(run, "still");
        EXPECT_TRUE(boxAt(still, kChartsBox, kBlue)) << key;
        EXPECT_TRUE(sameRegion(readShot(run, "menu"), still, {0, 0, 639, 349})) << key;
    }
}

}  // namespace
}  // namespace vnt::screens_testing
