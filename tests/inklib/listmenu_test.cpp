// The pop-up list menu, run with the game menu's items and settings against
// a fake host whose script plays the keys and the mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/inklib.h"
#include "page.h"
#include "platform/glyphs.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using testing::FakeHost;
using testing::pixel;

// Runs the list menu with scripted keys, buttons and pointer moves, then checks the code it closes
// with, the selection it leaves and the pixels it draws and restores. Each wait of the menu plays
// one script step, so a step sees the screen and the pointer as the menu left them after the step
// before. Keys close with their own code and clicks with 768 plus the buttons. The eight items
// before the end mark give selections 0 to 7, and the longest, with 13 characters, sets the width
// of the frame.
const std::vector<std::string> kItems = {"Information", "About Game",    "Buy Chips",
                                         "Keys",        "Guided Tour",   "Layout Odds ",
                                         "Charts",      "Exit Vantorel", ""};

// Sets up a display with the 14-line font and the game menu's options. Option 1 is the frame's ink
// and option 3 the ink of the hotkey letters; option 4 gets 324, which is 256 + 68, the code that
// the F10 case expects back.
struct Rig {
    FakeHost host;
    std::unique_ptr<Display> d = std::make_unique<Display>();
    Rig() {
        host.mouse = true;
        d->host = &host;
        // Diagonal stripes make each pixel differ from its direct neighbours, so a background that
        // is put back one pixel off, or not at all, shows up in a comparison.
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x)
                pixel(*d, x, y) = static_cast<uint8_t>((x + y) % 16);
        selectBitmapFont(*d, 14);
        setListMenuOption(*d, 1, 12);
        setListMenuOption(*d, 3, 12);
        setListMenuOption(*d, 4, 324);
    }
    // The script must fit the run exactly. A step left over means that the menu closed too early
    // and fails the first check; a step too few makes the next wait throw ScriptEnded.
    int run(int selection = 0) {
        sel = selection;
        const int code = runListMenu(*d, kItems, 0, 0, sel);
        EXPECT_TRUE(host.script.empty()) << "the menu closed before its script was played";
        EXPECT_TRUE(host.onlyPromptWaits());
        return code;
    }
    int sel = -1;
};

struct KeysCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<int> keys;  // one per wait
    int code, selection;
};

class MenuKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(MenuKeys, ClosesWithTheCodeAndSelection) {
    const KeysCase& c = GetParam();
    Rig r;
    for (int k : c.keys) r.host.thenKey(k);
    EXPECT_EQ(r.run(), c.code);
    EXPECT_EQ(r.sel, c.selection);
}

using namespace testing;
// All cases start on item 0. The hotkey is an item's first capital: c passes over "Buy Chips" and
// lands on "Charts", item 6. In HotkeyTwiceStays the second e searches all the way round and comes
// back to item 7, the only match. Eight Downs are one more than the seven that reach the last
// item, so they show that the highlight stops there and does not wrap.
INSTANTIATE_TEST_SUITE_P(
    GameMenu, MenuKeys,
    ::testing::Values(KeysCase{"Enter", {kEnter}, 13, 0}, KeysCase{"Esc", {kEsc}, 27, 0},
                      KeysCase{"CtrlC", {kCtrlC}, 3, 0}, KeysCase{"F10", {kF10Key}, 324, 0},
                      KeysCase{"HotkeyMovesOnly", {'c', kEnter}, 13, 6},
                      KeysCase{"HotkeyTwiceStays", {'e', 'e', kEsc}, 27, 7},
                      KeysCase{"UpperCaseHotkey", {'B', kEnter}, 13, 2},
                      KeysCase{"UnknownLetter", {'z', kDownKey, kEnter}, 13, 1},
                      KeysCase{"DownStopsAtTheLast",
                               {kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey,
                                kDownKey, kDownKey, kEnter},
                               13,
                               7},
                      KeysCase{"DownEightThenPgUp",
                               {kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey,
                                kDownKey, kDownKey, kPgUpKey, kEnter},
                               13,
                               0},
                      KeysCase{"UpStopsAtTheFirst", {kUpKey, kEnter}, 13, 0},
                      KeysCase{"PgDnAndUp", {kPgDnKey, kUpKey, kEnter}, 13, 6},
                      KeysCase{
                          "LeftRightChangeNothing", {kDownKey, kLeftKey, kRightKey, kEnter}, 13, 1},
                      KeysCase{"DigitsAreNoHotkeys", {'1', kEnter}, 13, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListMenu, HotkeySearchStartsAfterTheCurrentItemAndWraps) {
    const std::vector<std::string> items = {"Alpha", "Bravo", "Anchor", "", "Apple"};
    Rig r;
    r.host.thenKey('a');  // from Alpha: on to Anchor
    r.host.thenKey('a');  // none after Anchor: back to Alpha (Apple lies after the end mark)
    r.host.thenKey(kEnter);
    int sel = 0;
    EXPECT_EQ(runListMenu(*r.d, items, 0, 0, sel), 13);
    EXPECT_EQ(sel, 0);
    // A single press shows the stop on Anchor. The 0 at the end of the first run would also come
    // out if the key did nothing.
    r.host.thenKey('a');
    r.host.thenKey(kEnter);
    sel = 0;
    runListMenu(*r.d, items, 0, 0, sel);
    EXPECT_EQ(sel, 2);
}

// The options stay set on the display from one run to the next, so the last run has both. Closing
// on a hotkey returns its character in upper case: a typed c gives C.
TEST(ListMenu, OptionFiveClosesOnAHotkeyAndOptionEightAddsDigits) {
    const std::vector<std::string> items = {"1 one", "2 two", "3 three"};
    Rig r;
    setListMenuOption(*r.d, 5, 1);
    r.host.thenKey('3');  // not a hotkey yet: nothing happens
    // Enter closes the menu with 13, which shows that the 3 before it left the menu open.
    r.host.thenKey(kEnter);
    int sel = 0;
    EXPECT_EQ(runListMenu(*r.d, items, 0, 0, sel), 13);
    EXPECT_EQ(sel, 0);
    setListMenuOption(*r.d, 8, 1);
    r.host.thenKey('3');
    EXPECT_EQ(runListMenu(*r.d, items, 0, 0, sel), '3');
    EXPECT_EQ(sel, 2);
    r.host.thenKey('c');
    sel = 0;
    EXPECT_EQ(runListMenu(*r.d, kItems, 0, 0, sel), 'C');
    EXPECT_EQ(sel, 6);
}

// A start value past the end is brought down to the last item, here from 42 to 7, and is not
// refused.
TEST(ListMenu, SelectionAboveTheLastStartsOnTheLast) {
    Rig r;
    r.host.thenKey(kEnter);
    EXPECT_EQ(r.run(42), 13);
    EXPECT_EQ(r.sel, 7);
}

TEST(ListMenu, CtrlBreakFlagClosesAsCtrlC) {
    Rig r;
    // The flag is set while an Enter is already queued, so code 3 rather than 13 shows that the
    // flag is looked at first. It must be cleared as well, or it would still be set for the next
    // menu.
    r.d->ink.ctrlBreak = true;
    r.host.keys = {kEnter};
    EXPECT_EQ(r.run(), 3);
    EXPECT_FALSE(r.d->ink.ctrlBreak);
}

// A click closes only once every button is up, with the buttons held when it began.
TEST(ListMenu, ClickIsReportedAfterReleaseWithTheButtonsOfTheFirstReading) {
    struct Case {
        std::vector<int> buttonSteps;
        int code;
    };
    // The code is 768 plus the first reading. In 3, 1, 0 letting go of one button neither closes
    // the menu nor changes the code, which stays 771; in 1, 3, 0 the button added later is not
    // counted, which gives 769.
    for (const Case& c : {Case{{1, 0}, 769}, Case{{2, 0}, 770}, Case{{3, 1, 0}, 771},
                          Case{{4, 0}, 772}, Case{{1, 3, 0}, 769}}) {
        Rig r;
        // Moves off item 0 first, so that the selection of 1 shows that a click takes the
        // highlighted item.
        r.host.thenKey(kDownKey);
        for (int b : c.buttonSteps) r.host.thenButtons(b);
        EXPECT_EQ(r.run(), c.code);
        EXPECT_EQ(r.sel, 1);
        EXPECT_EQ(r.host.pointer.buttons, 0);
        EXPECT_EQ(r.host.pointer.x, 96);
        EXPECT_EQ(r.host.pointer.y, 96);
    }
}

// The thresholds differ by direction: from 96, the highlight moves up at 87 but not at 88, and
// down at 104 but not at 103. Moves of 7 and 2 add up to 9 because the pointer is left where it is
// until a movement counts. With 8 sideways and 20 up in one reading, the sideways part wins and
// the highlight stays.
TEST(ListMenu, VerticalPointerMovementMovesTheHighlight) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> moves;
        int selection;
    };
    for (const Case& c : {Case{"9 up", {{0, -9}}, 2}, Case{"7 then 2 up", {{0, -7}, {0, -2}}, 2},
                          Case{"8 up", {{0, -8}}, 3}, Case{"8 down", {{0, 8}}, 4},
                          Case{"7 down", {{0, 7}}, 3}, Case{"9 up twice", {{0, -9}, {0, -9}}, 1},
                          Case{"sideways first", {{8, -20}}, 3}, Case{"left", {{-9, 0}}, 3}}) {
        Rig r;
        for (auto [dx, dy] : c.moves) r.host.thenMoveBy(dx, dy);
        r.host.thenKey(kEnter);
        EXPECT_EQ(r.run(3), 13) << c.name;
        EXPECT_EQ(r.sel, c.selection) << c.name;
    }
}

TEST(ListMenu, EachMovementReportPutsThePointerBack) {
    Rig r;
    // Starts far from (96, 96), so the check in the second step can pass only if the menu placed
    // the pointer itself.
    r.host.pointer = {300, 200, 0, 0};
    r.host.thenMoveBy(0, 0);  // the menu starts with the pointer at (96, 96)
    r.host.then([](FakeHost& h) {
        EXPECT_EQ(h.pointer.x, 96);
        EXPECT_EQ(h.pointer.y, 96);
        h.pointer.y += 12;
    });
    r.host.then([](FakeHost& h) {
        EXPECT_EQ(h.pointer.y, 96);
        h.pointer.x += 3;  // small movements stay and add up
    });
    r.host.then([](FakeHost& h) {
        EXPECT_EQ(h.pointer.x, 99);
        h.keys.push_back(kEnter);
    });
    EXPECT_EQ(r.run(), 13);
    EXPECT_EQ(r.sel, 1);
}

TEST(ListMenu, WithoutAMouseButtonsAndMovementAreIgnored) {
    Rig r;
    r.host.mouse = false;
    // Lies 96 pixels above and left of the menu's resting place, so it would count as movement if
    // the menu read it.
    r.host.pointer = {0, 0, 1, 0};
    r.host.thenKey(kDownKey);
    r.host.thenKey(kEnter);
    EXPECT_EQ(r.run(), 13);
    EXPECT_EQ(r.sel, 1);
    EXPECT_EQ(r.host.mouseReads, 0);
}

// The frame of the game menu: left 0, top 0, right 8 + 8 x 13 = 112,
// bottom 8 + 14 x 8 = 120; the items from (4, 4), 14 pixels apart.
TEST(ListMenu, DrawsTheFrameAndItemsAndRestoresWhatItCovered) {
    Rig r;
    setInk(*r.d, 0x2A);
    // A copy, taken before the menu draws, to compare with the page after it has closed.
    const auto before = r.d->state.screen.page;
    r.host.thenKey(kDownKey);  // highlight "About Game"
    r.host.then([](FakeHost& h) { h.keys.push_back(kEsc); });
    bool checked = false;
    // Goes in between Down and Esc, so it runs at the second wait, when the highlight has moved
    // and the menu is still on the page. It adds no key, so the menu waits once more and gets the
    // Esc.
    r.host.script.insert(r.host.script.begin() + 1, [&](FakeHost&) {
        Display& d = *r.d;
        checked = true;
        // Outline in the frame ink's foreground, inside filled with its background.
        for (auto [x, y] : {std::pair{0, 0},
                            {112, 0},
                            {0, 120},
                            {112, 120},
                            {56, 0},
                            {0, 60},
                            {112, 60},
                            {56, 120}})
            EXPECT_EQ(pixel(d, x, y), 12) << x << "," << y;
        // These points lie in the margin between outline and text. The text covers x 4 to 107 and
        // y 4 to 115, so 108 and 116 are the first column and row after it.
        for (auto [x, y] : {std::pair{1, 1}, {3, 3}, {111, 119}, {108, 60}, {50, 116}})
            EXPECT_EQ(pixel(d, x, y), 0) << x << "," << y;
        EXPECT_EQ(pixel(d, 113, 50), (113 + 50) % 16);
        EXPECT_EQ(pixel(d, 50, 121), (50 + 121) % 16);
        // Row 0, "Information" in white on black with its I in light red.
        // Row 1, highlighted: black on light grey over all 13 cells.
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 8; ++col) {
                // The top bit of a glyph row is its leftmost pixel, hence 0x80 shifted right by
                // the column.
                const bool onI = (platform::kGlyphs14[int{'I'}][row] & (0x80 >> col)) != 0;
                EXPECT_EQ(pixel(d, 4 + col, 4 + row), onI ? 12 : 0);
                const bool onN = (platform::kGlyphs14[int{'n'}][row] & (0x80 >> col)) != 0;
                EXPECT_EQ(pixel(d, 12 + col, 4 + row), onN ? 15 : 0);
                const bool onA = (platform::kGlyphs14[int{'A'}][row] & (0x80 >> col)) != 0;
                // The highlighted row starts at 4 + 14 = 18. Its A has the same colours as the
                // rest of the row, so the hotkey ink is not used there.
                EXPECT_EQ(pixel(d, 4 + col, 18 + row), onA ? 0 : 7);
                EXPECT_EQ(pixel(d, 4 + 12 * 8 + col, 18 + row), 7);  // padding blank
                // Last row, "Exit Vantorel": its E in light red.
                const bool onE = (platform::kGlyphs14[int{'E'}][row] & (0x80 >> col)) != 0;
                EXPECT_EQ(pixel(d, 4 + col, 4 + 7 * 14 + row), onE ? 12 : 0);
            }
        // "Keys" is padded in the item ink to the full width.
        EXPECT_EQ(pixel(d, 4 + 12 * 8, 4 + 3 * 14 + 5), 0);
    });
    EXPECT_EQ(r.run(), 27);
    // Without this the test would pass even if the step with the pixel checks had never run.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(r.d->state.screen.page == before);
    EXPECT_EQ(r.d->ink.ink, 0x2A);
}

// Here the text starts at the given origin itself, while a menu at (0, 0) has its text at (4, 4).
// The B therefore covers x from 40 + 2 x 8 = 56 and y from 30 + 14 = 44.
TEST(ListMenu, HotkeyLetterIsRedrawnAtItsPositionInTheText) {
    const std::vector<std::string> items = {"alpha", "x Beta"};
    Rig r;
    setListMenuOption(*r.d, 3, 0x0E);  // yellow on black
    bool checked = false;
    r.host.then([&](FakeHost& h) {
        Display& d = *r.d;
        checked = true;
        // Origin (40, 30); "x Beta" on the second line, its B in cell 2.
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool onB = (platform::kGlyphs14[int{'B'}][row] & (0x80 >> col)) != 0;
                EXPECT_EQ(pixel(d, 40 + 16 + col, 44 + row), onB ? 14 : 0);
                const bool onX = (platform::kGlyphs14[int{'x'}][row] & (0x80 >> col)) != 0;
                EXPECT_EQ(pixel(d, 40 + col, 44 + row), onX ? 15 : 0);
            }
        h.keys.push_back('a');  // "alpha" has no hotkey: nothing changes
    });
    r.host.thenKey('b');
    r.host.thenKey(kEnter);
    int sel = 0;
    EXPECT_EQ(runListMenu(*r.d, items, 40, 30, sel), 13);
    EXPECT_TRUE(checked);
    EXPECT_EQ(sel, 1);
}

// A pattern normally lasts for one shape only, and the menu draws a frame of its own. That frame
// must not use up the pattern the caller has set.
TEST(ListMenu, PendingPatternIsLeftForTheCallersNextShape) {
    Rig r;
    setInkPattern(*r.d, "-");
    r.host.thenKey(kEsc);
    r.run();
    EXPECT_EQ(r.d->ink.pattern, "-");
}

}  // namespace
}  // namespace vnt
