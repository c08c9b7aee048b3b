// The game menu, played through the headless host.
#include <gtest/gtest.h>

#include <string>

#include "checks.h"

namespace vnt::screens_testing {
namespace {

// The game information screen: its two boxes.
constexpr Rect kInfoFirstBox{200, 100, 440, 122};
constexpr Rect kInfoSecondBox{170, 140, 460, 162};
// The menu's frame: (0, 0)-(112, 120) for 8 items of up to 13 characters.
constexpr Rect kMenuFrame{0, 0, 112, 120};

// Opens the menu from the keyboard commands (no mouse).
const char* kOpenByKey = "idle\nshot table\nkey m\nidle\n";
// Opens the menu with a click on the menu box.
const char* kOpenByClick = "idle\nshot table\nclick 50 25\nidle\n";
// Leaves a pointer game through the menu's last item.
const char* kLeaveByMenu = "idle\nclick 50 25\nidle\nkey E\nkey Enter\nidle\nkey Y\n";

TEST(MenuScenario, HotkeysAndCursorKeysMoveTheHighlight) {
    const ProgramRun run = runGame(std::string(kOpenByKey) +
                                       "shot opened\n"
                                       "key c\nidle\nshot c\n"
                                       "key e\nidle\nshot e1\n"
                                       "key e\nidle\nshot e2\n"
                                       "key PgUp\nidle\nshot pgup\n"
                                       "key Down\nkey Down\nkey Down\nkey Down\n"
                                       "key Down\nkey Down\nkey Down\nkey Down\nidle\nshot down8\n"
                                       "key PgUp\nidle\nshot pgup2\n"
                                       "key PgDn\nidle\nshot pgdn\n"
                                       "key Up\nidle\nshot up\n"
                                       "key Left\nkey Right\nkey F1\nidle\nshot others\n"
                                       "key k\nidle\nshot k\n"
                                       "key Esc\n" +
                                       endAtCommands(),
                                   Pointing::KeyboardOnly);
    ASSERT_EQ(run.status, 0) << run.errors;

    const struct {
        const char* shot;
        int item;
    } cases[] = {{"opened", 0}, {"c", 6},    {"e1", 7}, {"e2", 7},     {"pgup", 0}, {"down8", 7},
                 {"pgup2", 0},  {"pgdn", 7}, {"up", 6}, {"others", 6}, {"k", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(highlightedMenuItem(readShot(run, c.shot)), c.item) << c.shot;

    // "c" only moves the bar: the charts box does not open below the menu.
    const Shot table = readShot(run, "table"), afterC = readShot(run, "c");
    EXPECT_TRUE(sameRegion(table, afterC, {0, 121, 120, 230}));
    EXPECT_FALSE(boxAt(afterC, {10, 98, 100, 202}, kBlue));
    // The frame: light red outline on black.
    const Shot opened = readShot(run, "opened");
    EXPECT_EQ(opened.at(0, 60), kLightRed);
    EXPECT_EQ(opened.at(112, 60), kLightRed);
    EXPECT_EQ(opened.at(56, 120), kLightRed);
    EXPECT_EQ(opened.at(111, 119), kBlack);
}

// Esc restores the page and redraws the chips count; F10 and Ctrl+C close
// the list without either (the list put back what it covered).
TEST(MenuScenario, EscRestoresTheTableButF10AndCtrlCOnlyCloseTheList) {
    const struct {
        const char* key;
        bool redrawn;
    } cases[] = {{"Esc", true}, {"F10", false}, {"Ctrl+C", false}};
    int balanceLines[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const ProgramRun run = runGame(std::string(kOpenByKey) + "key Down\nidle\nkey " +
                                           cases[i].key + "\nidle\nshot closed\n" + endAtCommands(),
                                       Pointing::KeyboardOnly);
        ASSERT_EQ(run.status, 0) << cases[i].key << ": " << run.errors;
        const Shot closed = readShot(run, "closed");
        EXPECT_EQ(highlightedMenuItem(closed), -1) << cases[i].key;
        EXPECT_TRUE(sameRegion(readShot(run, "table"), closed, kMenuFrame)) << cases[i].key;
        balanceLines[i] = tracePrefixCount(run, "balance ");
    }
    EXPECT_EQ(balanceLines[0], balanceLines[1] + 1);
    EXPECT_EQ(balanceLines[1], balanceLines[2]);
}

// Esc brings the table back from the clean page with the chip markers of
// the placed bets on it.
TEST(MenuScenario, EscLeavesTheTableWithTheChipsOfPlacedBets) {
    // A bet on 1 through the pointer, stake 1 (N to " More chips ").
    const ProgramRun run = runGame(std::string("idle\nshot table\n") +
                                       "click 150 44\nidle\nkey N\nidle\nshot chip\n"
                                       "click 50 25\nidle\nkey Esc\nidle\nshot after\n" +
                                       kLeaveByMenu,
                                   Pointing::Mouse);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(traceCount(run, "bet 1 1"), 1);
    const Shot table = readShot(run, "table"), chip = readShot(run, "chip"),
               after = readShot(run, "after");
    const Rect cell{136, 38, 164, 49};
    EXPECT_FALSE(sameRegion(table, chip, cell)) << "the chip marker was not drawn on 1";
    EXPECT_TRUE(sameRegion(chip, after, cell)) << "the chip marker of the placed bet went";
}

// Left, right and middle clicks confirm the highlighted item; a click with
// the left and middle buttons together closes the menu without an action.
TEST(MenuScenario, AClickConfirmsTheHighlightedItem) {
    const struct {
        const char* buttons;
        bool confirms;
    } cases[] = {{"left", true}, {"right", true}, {"middle", true}, {"left+middle", false}};
    for (const auto& c : cases) {
        const ProgramRun run =
            runGame(std::string(kOpenByClick) + "click 96 96 " + c.buttons + "\nidle\nshot s\n" +
                        (c.confirms ? "key x\nidle\nshot back\n" : "") + kLeaveByMenu,
                    Pointing::Mouse);
        ASSERT_EQ(run.status, 0) << c.buttons << ": " << run.errors;
        const Shot s = readShot(run, "s");
        EXPECT_EQ(boxAt(s, kInfoFirstBox, kBlue), c.confirms) << c.buttons;
        EXPECT_EQ(boxAt(s, kInfoSecondBox, kBlue), c.confirms) << c.buttons;
        if (c.confirms) {
            EXPECT_EQ(highlightedMenuItem(s), -1) << c.buttons;
            EXPECT_TRUE(sameRegion(readShot(run, "table"), readShot(run, "back"), {0, 0, 639, 349}))
                << c.buttons;
        } else {
            EXPECT_TRUE(sameRegion(readShot(run, "table"), s, kMenuFrame)) << c.buttons;
        }
    }
}

// Each 8 pixels down or 9 pixels up move the bar by one item; smaller
// movements add up. (An idle right after a move would not wait for the
// program to see it, so a hundredth of a second passes first.)
TEST(MenuScenario, PointerMovementMovesTheHighlight) {
    const ProgramRun run = runGame(std::string(kOpenByClick) +
                                       "key Down\nkey Down\nkey Down\nkey Down\nidle\nshot four\n"
                                       "move 96 87\nwait 0.01\nidle\nshot up9\n"
                                       "move 96 89\nwait 0.01\nidle\nshot up7\n"
                                       "move 96 87\nwait 0.01\nidle\nshot up7and2\n"
                                       "move 96 103\nwait 0.01\nidle\nshot down7\n"
                                       "move 96 104\nwait 0.01\nidle\nshot down8\n"
                                       "move 96 88\nwait 0.01\nidle\nshot up8\n"
                                       "key Esc\n" +
                                       kLeaveByMenu,
                                   Pointing::Mouse);
    ASSERT_EQ(run.status, 0) << run.errors;
    const struct {
        const char* shot;
        int item;
    } cases[] = {{"four", 4},  {"up9", 3},   {"up7", 3}, {"up7and2", 2},
                 {"down7", 2}, {"down8", 3}, {"up8", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(highlightedMenuItem(readShot(run, c.shot)), c.item) << c.shot;
}

// "Keys" in a pointer game starts keyboard play; "Keys" again ends the game
// with the closing notice, and no exit question is asked (no Y is typed).
TEST(MenuScenario, KeysTwiceEndsTheGameWithoutTheExitQuestion) {
    const ProgramRun run = runGame(std::string(kOpenByClick) +
                                       "key k\nkey Enter\nidle\n"  // keyboard play: the bet prompt
                                       "key s\nidle\n"             // back to the commands
                                       "key m\nidle\nkey k\nkey Enter\n",
                                   Pointing::Mouse);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[run.trace.size() - 2], "mode text");
    EXPECT_EQ(run.trace.back(), "end vntplay 0");
    EXPECT_EQ(tracePrefixCount(run, "outcome "), 0);
}

}  // namespace
}  // namespace vnt::screens_testing
