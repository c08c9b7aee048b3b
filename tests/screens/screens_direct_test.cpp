// The screens driven directly on a game record, on the fake host with the
// page recorded at every animation step and every wait.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/surface.h"
#include "game/charts.h"
#include "game/chipbank.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/screens.h"
#include "platform/handoff.h"
#include "platform/host.h"
#include "platform/render.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using Page = std::array<uint8_t, kPagePixels>;

// The fake host, keeping the page at every animation step and every wait.
// The test's keys answer the prompts.
class PageRecordingHost : public testing::FakeHost {
public:
    std::vector<Page> pagesAtFrames;
    std::vector<Page> pagesAtWaits;

    // The page is copied before the call is passed on, so entry n shows what was drawn when step n
    // began.
    void frameStep() override {
        pagesAtFrames.push_back(screen->page);
        FakeHost::frameStep();
    }
    // Copied before the base class handles the wait, so the last entry is the page as it stood
    // when the final wait was entered.
    void wait(double deadline, platform::WaitKind kind) override {
        pagesAtWaits.push_back(screen->page);
        FakeHost::wait(deadline, kind);
    }
};

// The order of the members matters. The host is declared first and so outlives the display
// attached to it, and d refers into *game, which has to exist by then.
struct Fixture {
    PageRecordingHost host;
    std::unique_ptr<GameProgram> game = std::make_unique<GameProgram>();
    Display& d = game->display;
    Fixture() {
        attachHost(d, host);
        setScreenMode(d, ScreenMode::Graphics);
        game->table.chipsLeft = 100;
    }
};

// A page holds one colour number per byte, row after row.
int pixel(const Page& p, int x, int y) { return p[static_cast<size_t>(y) * kPageWidth + x]; }

struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

// The smallest rectangle holding every pixel of one colour (x1 = -1: none).
Box boundsOf(const Page& p, int colour) {
    // The value -1 also marks a side as not yet found.
    Box b{-1, -1, -1, -1};
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (pixel(p, x, y) == colour) {
                if (b.x1 < 0 || x < b.x1) b.x1 = x;
                if (b.x2 < 0 || x > b.x2) b.x2 = x;
                // Rows are scanned from the top, so the first hit fixes y1 and the latest hit is
                // y2. The columns restart on every row and need a real minimum and maximum.
                if (b.y1 < 0) b.y1 = y;
                b.y2 = y;
            }
    return b;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// Columns (1..80) whose 8 x 350 pixels are all black.
std::vector<bool> blankColumns(const Page& p) {
    // Entry 0 is unused, so that a column number from 1 to 80 is its own index.
    std::vector<bool> blank(81, false);
    for (int c = 1; c <= 80; ++c) {
        bool all = true;
        for (int y = 0; y < kPageHeight && all; ++y)
            for (int x = (c - 1) * 8; x < c * 8 && all; ++x) all = pixel(p, x, y) == 0;
        blank[static_cast<size_t>(c)] = all;
    }
    return blank;
}

TEST(WipeFromEdges, BlanksColumnPairsFromTheEdgesToTheMiddle) {
    Fixture f;
    // Colour 5 is not black, so a column that was not wiped cannot pass for a blank one.
    f.d.state.screen.page.fill(5);
    wipeFromEdges(*f.game);

    // At every wait the blank columns are 1..k and 81-k..80, the rest
    // untouched; k grows one step at a time from 0 to 40.
    int k = 0;
    std::vector<int> seen;
    for (const Page& p : f.host.pagesAtWaits) {
        const std::vector<bool> blank = blankColumns(p);
        int left = 0;
        while (left < 80 && blank[static_cast<size_t>(left + 1)]) ++left;
        // After the last pair all 80 columns are blank and left runs on to 80; the cap turns that
        // into step 40.
        const int now = std::min(left, 40);
        for (int c = 1; c <= 80; ++c) {
            // At step 3, columns 1 to 3 and 78 to 80 must be blank, and columns 4 to 77 must not.
            const bool wiped = c <= now || c >= 81 - now;
            ASSERT_EQ(blank[static_cast<size_t>(c)], wiped) << "column " << c << " at step " << now;
            // Blankness alone would miss a column that is partly overwritten, so its top left and
            // bottom right pixels are sampled too.
            if (!wiped) {
                ASSERT_EQ(pixel(p, (c - 1) * 8, 0), 5);
                ASSERT_EQ(pixel(p, c * 8 - 1, 349), 5);
            }
        }
        // Several waits may show the same step, but the count may not fall back or jump by two.
        ASSERT_GE(now, k);
        ASSERT_LE(now, k + 1) << "two column pairs without a pause between them";
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        k = now;
    }
    EXPECT_EQ(seen.front(), 0) << "the first pause comes before the first pair";
    // The distinct steps are 0 to 40, which makes 41.
    EXPECT_EQ(seen.size(), 41u);
    EXPECT_EQ(boundsOf(f.d.state.screen.page, 5).x1, -1) << "something was left";
}

// The expanding frames: the box of every step, grown around its centre.
TEST(ExpandingFrames, EachStepDrawsTheBoxOfItsSize) {
    // An empty list of boxes means that the screen must appear without any animation step; its
    // final box is still checked at the prompt.
    struct Case {
        const char* name;
        std::function<void(GameProgram&)> screen;
        std::deque<int> keys;
        int fill;
        std::vector<Box> boxes;
    };
    auto sizes = [](int from, int to, int step, std::function<Box(int)> box) {
        std::vector<Box> out;
        // The end value is included only if the steps hit it: 20 to 100 by 4 gives 21 boxes.
        for (int a = from; a <= to; a += step) out.push_back(box(a));
        return out;
    };
    std::vector<Case> cases = {
        {"exit question",
         askExit,
         {'N'},
         1,
         // 140 - a / 2.5 and a / 2.5 + 160, rounded: 2a / 5 never ends in a half.
         sizes(20, 100, 4,
               [](int a) {
                   // Adding 5 before dividing by 10 rounds 0.4 a to the nearest whole number in
                   // integers. For a = 24, 9.6 becomes 10; for a = 100 it is 40, which gives the
                   // final box (225, 100)-(400, 200).
                   return Box{325 - a, 140 - (4 * a + 5) / 10, a + 300, 160 + (4 * a + 5) / 10};
               })},
        {"play again",
         askPlayAgain,
         {'Y'},
         0,
         sizes(4, 64, 4,
               [](int a) {
                   return Box{500 - a, 6, 500 + a, 18};
               })},
        {"about",
         showAbout,
         {'x'},
         1,
         sizes(4, 312, 8,
               [](int a) {
                   // Steps of 8 from 4 do not reach 312. The last one is 308, which gives columns
                   // 17 to 633.
                   return Box{325 - a, 13, 325 + a, 335};
               })},
        {"game information",
         showGameInfo,
         {'x'},
         1,
         sizes(4, 120, 4,
               [](int a) {
                   return Box{320 - a, 100, 320 + a, 122};
               })},
        {"layout odds", showLayoutOdds, {'x'}, 1, {}},
        {"charts",
         showCharts,
         {'5'},
         1,
         sizes(4, 52, 4,
               [](int a) {
                   return Box{10, 150 - a, 100, 150 + a};
               })},
    };
    // One entry for each case in the same order, as the loop uses one index for both. These are
    // written out by hand, so they also check the formulas above.
    const std::vector<Box> lastBoxes = {{225, 100, 400, 200}, {436, 6, 564, 18},
                                        {17, 13, 633, 335},   {200, 100, 440, 122},
                                        {100, 20, 280, 172},  {10, 98, 100, 202}};
    for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        Fixture f;
        // Colour 5 is neither a fill nor the border colour of any case, so boundsOf finds only
        // what the screen itself drew.
        f.d.state.screen.page.fill(5);
        copyPage(f.d, 0, 1);
        f.host.promptKeys = c.keys;
        c.screen(*f.game);

        ASSERT_EQ(f.host.pagesAtFrames.size(), c.boxes.size()) << c.name;
        for (size_t s = 0; s < c.boxes.size(); ++s) {
            const Box& b = c.boxes[s];
            // The bounds are exact: a stray pixel of the fill colour anywhere outside the box
            // would widen them and fail the step.
            ASSERT_EQ(boundsOf(f.host.pagesAtFrames[s], c.fill), b) << c.name << ", step " << s;
            // The white border must lie exactly one pixel outside the fill. White text within it
            // does not change these bounds.
            ASSERT_EQ(boundsOf(f.host.pagesAtFrames[s], 15),
                      (Box{b.x1 - 1, b.y1 - 1, b.x2 + 1, b.y2 + 1}))
                << c.name << ", step " << s;
        }
        if (!c.boxes.empty()) {
            EXPECT_EQ(c.boxes.back(), lastBoxes[i]) << c.name;
        }

        // At the final wait (the prompt) the last box is on the screen.
        const Page& atPrompt = f.host.pagesAtWaits.back();
        const Box& last = lastBoxes[i];
        EXPECT_EQ(pixel(atPrompt, last.x1, last.y1), c.fill) << c.name;
        EXPECT_EQ(pixel(atPrompt, last.x2, last.y2), c.fill) << c.name;
        EXPECT_EQ(pixel(atPrompt, last.x1 - 1, last.y1 - 1), 15) << c.name;
        EXPECT_EQ(pixel(atPrompt, last.x2 + 1, last.y2 + 1), 15) << c.name;
        // Two pixels out the background must still show, which proves that the border is one pixel
        // thick.
        EXPECT_EQ(pixel(atPrompt, last.x1 - 2, last.y1 - 2), 5) << c.name;
    }
}

TEST(ExitQuestion, YesSetsExitConfirmedAndKeepsTheBox) {
    const struct {
        int key;
        PendingAction result;
        bool restored;
    } cases[] = {{'y', PendingAction::ExitConfirmed, false},
                 {'Y', PendingAction::ExitConfirmed, false},
                 {'n', PendingAction::ClearAfterSpin, true},
                 {'N', PendingAction::ClearAfterSpin, true}};
    for (const auto& c : cases) {
        Fixture f;
        f.d.state.screen.page.fill(5);
        copyPage(f.d, 0, 1);
        // A value other than None is set beforehand, so that the answer No is shown to leave the
        // pending action as it was.
        f.game->pendingAction = PendingAction::ClearAfterSpin;
        f.host.promptKeys = {'q', 13, c.key};  // other keys are ignored
        askExit(*f.game);
        EXPECT_EQ(f.game->pendingAction, c.result) << char(c.key);
        // Pixel (225, 100) is the corner of the final box. It keeps the fill colour 1 after Yes
        // and must have lost it after No.
        EXPECT_EQ(pixel(f.d.state.screen.page, 225, 100) == 1, !c.restored) << char(c.key);
        // An empty queue shows that the question read past q and Enter up to the real answer.
        EXPECT_TRUE(f.host.promptKeys.empty()) << char(c.key);
    }
}

TEST(ExitQuestion, YesBlanksTheRowsBesideTheTable) {
    Fixture f;
    f.d.state.screen.page.fill(5);
    f.host.promptKeys = {'Y'};
    askExit(*f.game);
    const Page& p = f.d.state.screen.page;
    // Rows 4..7 from column 68, 11 cells; rows 15 and 16, 10 cells.
    for (int row : {4, 7, 15, 16}) {
        // Row 4 starts at y = 42 and row 15 at y = 196. Column 68 starts at x = 536, so x = 535 is
        // still in column 67 and must be untouched.
        const int y = (row - 1) * 14;
        EXPECT_EQ(pixel(p, 67 * 8, y), 0) << row;
        EXPECT_EQ(pixel(p, 67 * 8 - 1, y), 5) << row;
    }
    // Eleven cells from column 68 end with column 78, whose last pixel is x = 623. The shorter
    // rows end with column 77, at x = 615.
    EXPECT_EQ(pixel(p, 78 * 8 - 1, 3 * 14), 0);
    EXPECT_EQ(pixel(p, 78 * 8, 3 * 14), 5);
    EXPECT_EQ(pixel(p, 77 * 8 - 1, 14 * 14), 0);
    EXPECT_EQ(pixel(p, 77 * 8, 14 * 14), 5);
    // Row 8 starts at y = 98, just below the upper block.
    EXPECT_EQ(pixel(p, 67 * 8, 7 * 14), 5) << "row 8 is not blanked";
}

TEST(PlayAgain, YesBlanksThePromptRows) {
    Fixture f;
    f.d.state.screen.page.fill(5);
    copyPage(f.d, 0, 1);
    f.host.promptKeys = {'Y'};
    askPlayAgain(*f.game);
    const Page& p = f.d.state.screen.page;
    for (int row = 3; row <= 6; ++row) {
        EXPECT_EQ(pixel(p, 67 * 8, (row - 1) * 14), 0) << row;
        // Here the blank part is 12 cells wide, columns 68 to 79. The last pixel of the bottom
        // line is read, so the full height of the row counts.
        EXPECT_EQ(pixel(p, 79 * 8 - 1, (row - 1) * 14 + 13), 0) << row;
        EXPECT_EQ(pixel(p, 79 * 8, (row - 1) * 14), 5) << row;
    }
    // The lower block is narrower: 10 cells, ending before x = 616.
    for (int row = 19; row <= 22; ++row) {
        EXPECT_EQ(pixel(p, 67 * 8, (row - 1) * 14), 0) << row;
        EXPECT_EQ(pixel(p, 77 * 8, (row - 1) * 14), 5) << row;
    }
    EXPECT_EQ(pixel(p, 67 * 8, 6 * 14), 5) << "row 7 is not blanked";
    // This point is the middle of the question box, which grows around x = 500 between y = 6 and y
    // = 18.
    EXPECT_EQ(pixel(p, 500, 12), 5) << "the question box is gone";
}

TEST(ClosingNotice, TextScreenLinesKeepsTheNonBlankRows) {
    Fixture f;
    setScreenMode(f.d, ScreenMode::Text);
    setTextCursor(f.d, 2, 1);
    printText(f.d, "first", true);
    setTextCursor(f.d, 4, 20);
    // The trailing spaces must be cut from the result, while the 19 leading ones that come from
    // starting in column 20 must stay. Rows without text, such as 1 and 3, give no line at all.
    printText(f.d, "second   ", true);
    setTextCursor(f.d, 25, 80);
    printText(f.d, "x", false);
    EXPECT_EQ(platform::textScreenLines(f.d.state.screen),
              "first\n                   second\n" + std::string(79, ' ') + "x\n");
}

TEST(ClosingNotice, ResetViewportAndWindowMapsPagePixels) {
    Fixture f;
    // The viewport is the small box of the play again question. If it stayed in force, (30, 5)
    // would be mapped into that box instead of to itself.
    setViewport(f.d, 436, 6, 564, 18, 0, 15);
    setWindow(f.d, 0, 0, 639, 349);
    resetViewportAndWindow(f.d);
    const PagePoint p = mapPoint(f.d, 30, 5);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 5);
    EXPECT_FALSE(f.d.state.windowSet);
    EXPECT_EQ(f.d.state.vx2, 639);
    EXPECT_EQ(f.d.state.vy2, 349);
}

// The tour learns the way of input from what the game gives it (without a
// mouse the game is played from the keyboard even before its first bet); the
// game goes on when it ends, or when it cannot be started, with the table
// restored.
TEST(GuidedTour, TheTourLearnsTheInputModeAndTheTableComesBack) {
    // The expected value is "2" for keyboard play and "1" for the pointer. An unset mode is
    // decided by whether there is a mouse, and status -1 stands for a tour that could not be
    // started.
    const struct {
        InputMode mode;
        bool mouse;
        const char* expected;
        int status;
    } cases[] = {{InputMode::KeyboardEntry, true, "2", 0},
                 {InputMode::PointerMode, true, "1", 0},
                 {InputMode::Unset, true, "1", -1},
                 {InputMode::Unset, false, "2", 0}};
    for (const auto& c : cases) {
        Fixture f;
        f.host.mouse = c.mouse;
        // Only the second page gets colour 6, so finding it on the visible page afterwards proves
        // that the table came back from there.
        f.d.state.page1.fill(6);
        f.game->inputMode = c.mode;
        f.game->table.chipsLeft = 77;
        std::string seen;
        // The value is read while the child runs, which is when the tour itself would look it up.
        f.host.child = [&](const std::string&, platform::ScreenImage&) {
            seen = platform::givenValue(f.host.childGiven, platform::kInputModeValue);
            return c.status;
        };
        // The hotkey g moves the bar to the tour and 13 is the Enter that confirms it.
        f.host.promptKeys = {'g', 13};
        openMenu(*f.game);
        // The attempt is counted even when the child reports that it could not start.
        ASSERT_EQ(f.host.children.size(), 1u);
        EXPECT_EQ(f.host.children[0], "vnttour");
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(f.game->inputMode, c.mode);
        EXPECT_EQ(f.game->table.chipsLeft, 77);
        EXPECT_EQ(f.game->pendingAction, PendingAction::None);
        EXPECT_EQ(pixel(f.d.state.screen.page, 50, 50), 6) << "the table was not restored";
    }
}

// The menu tells the betting loop what to do next instead of doing it:
// "Keys" during pointer play asks for keyboard play (and starts nothing
// itself), "Keys" during keyboard play and a confirmed exit ask to leave.
TEST(MenuChoice, TheMenuReturnsWhatTheLoopIsToDo) {
    const struct {
        const char* name;
        InputMode mode;
        std::deque<int> keys;
        MenuChoice choice;
        InputMode modeAfter;
        PendingAction pending;
    } cases[] = {
        {"Keys, pointer play",
         InputMode::PointerMode,
         {'k', 13},
         MenuChoice::KeyboardPlay,
         InputMode::KeyboardEntry,
         PendingAction::None},
        {"Keys, no play yet",
         InputMode::Unset,
         {'k', 13},
         MenuChoice::KeyboardPlay,
         InputMode::KeyboardEntry,
         PendingAction::None},
        {"Keys, keyboard play",
         InputMode::KeyboardEntry,
         {'k', 13},
         MenuChoice::Leave,
         InputMode::KeyboardEntry,
         PendingAction::ExitConfirmed},
        {"exit, yes",
         InputMode::PointerMode,
         {'e', 13, 'y'},
         MenuChoice::Leave,
         InputMode::PointerMode,
         PendingAction::ExitConfirmed},
        {"exit, no",
         InputMode::PointerMode,
         {'e', 13, 'n'},
         MenuChoice::Resume,
         InputMode::PointerMode,
         PendingAction::None},
        {"Esc",
         InputMode::KeyboardEntry,
         {27},
         MenuChoice::Resume,
         InputMode::KeyboardEntry,
         PendingAction::None},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.game->inputMode = c.mode;
        // Each case supplies exactly the keys its path should read. Keys during keyboard play has
        // no y after Enter, so leaving must not ask the exit question.
        f.host.promptKeys = c.keys;
        EXPECT_EQ(openMenu(*f.game), c.choice) << c.name;
        EXPECT_EQ(f.game->inputMode, c.modeAfter) << c.name;
        EXPECT_EQ(f.game->pendingAction, c.pending) << c.name;
        // A key left over would mean that the menu returned too early or left out a question.
        EXPECT_TRUE(f.host.promptKeys.empty()) << c.name;
        EXPECT_TRUE(f.host.children.empty()) << c.name;
    }
}

// A click on the table while the game waits for keys alone is not kept
// for the menu that a later "m" opens: the menu starts reading the pointer
// afresh and shows its list instead of taking the old click as a choice.
TEST(MenuChoice, AClickFromBeforeTheMenuChoosesNothing) {
    Fixture f;
    f.host.mouse = true;
    f.game->inputMode = InputMode::KeyboardEntry;
    f.host.pointer = {200, 200, 0, 1};  // pressed and released, never read
    f.host.promptKeys = {27};
    EXPECT_EQ(openMenu(*f.game), MenuChoice::Resume);
    EXPECT_TRUE(f.host.promptKeys.empty());
    EXPECT_EQ(f.game->pendingAction, PendingAction::None);
    // The one prompt, answered by the Esc, is the list's, in its light red frame.
    ASSERT_EQ(f.host.count(testing::FakeHost::What::Prompt), 1);
    size_t prompt = 0;
    while (prompt < f.host.waits.size() &&
           f.host.waits[prompt].kind != platform::WaitKind::Prompt &&
           !std::isinf(f.host.waits[prompt].deadline))
        ++prompt;
    ASSERT_LT(prompt, f.host.pagesAtWaits.size());
    EXPECT_EQ(pixel(f.host.pagesAtWaits[prompt], 0, 60), 12) << "the menu's list at the prompt";
    EXPECT_EQ(pixel(f.host.pagesAtWaits[prompt], 0, 61), 12);
}

// A number field takes its length and characters, and answers with the
// value and whether the spin key ended it; what that means for the loop is
// noted apart.
TEST(NumberField, ReturnsTheValueAndTheSpinKey) {
    const struct {
        int length;
        std::deque<int> keys;
        long value;
        bool spinKey;
    } cases[] = {
        {3, {'1', '2', '3', '4', 13}, 123, false},  // a fourth digit is ignored
        {3, {'1', '2', 8, '7', '9', 13}, 179, false},
        {3, {8, 8, '4', 8, 8, '2', 13}, 2, false},  // Backspace in an empty field: nothing
        {5, {'5', 's'}, 5, true},                   // s keeps what was typed
        {4, {'S', 'x', '4', 13}, 4, false},         // capital S is no spin key
        {4, {13}, 0, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.host.promptKeys = c.keys;
        const NumberField field = readNumberField(f.d, c.length);
        EXPECT_EQ(field.value, c.value) << c.length;
        EXPECT_EQ(field.spinKey, c.spinKey) << c.length;
        EXPECT_TRUE(f.host.promptKeys.empty());
    }

    Fixture f;
    f.game->pendingAction = PendingAction::SpinFromEntry;  // left by a refused field
    noteFieldEnd(*f.game, NumberField{12, false});
    EXPECT_FALSE(f.game->spinRequested);
    EXPECT_EQ(f.game->pendingAction, PendingAction::None);
    f.game->pendingAction = PendingAction::ClearAfterSpin;
    noteFieldEnd(*f.game, NumberField{12, false});
    EXPECT_EQ(f.game->pendingAction, PendingAction::ClearAfterSpin) << "other signals stay";
    noteFieldEnd(*f.game, NumberField{0, true});
    EXPECT_TRUE(f.game->spinRequested);
    EXPECT_EQ(f.game->pendingAction, PendingAction::SpinFromEntry);
}

// The game gives the tour its way of input in the hand-over alone: nothing
// of it goes into the environment that later children would inherit.
TEST(GuidedTour, TheInputModeGoesToTheTourAndNotIntoTheEnvironment) {
    // A variable inherited from the shell that runs the tests would otherwise look like one set by
    // the game.
    unsetenv("VANTOREL_INPUT_MODE");
    Fixture f;
    f.host.mouse = true;
    f.game->inputMode = InputMode::KeyboardEntry;
    // Starting from true makes the test fail if the child is never called.
    bool environmentSet = true;
    f.host.child = [&](const std::string&, platform::ScreenImage&) {
        // Checked while the child runs and again after the menu returns, so a variable set only
        // for the duration of the call would be noticed too.
        environmentSet = std::getenv("VANTOREL_INPUT_MODE") != nullptr;
        return 0;
    };
    f.host.promptKeys = {'g', 13};
    openMenu(*f.game);
    ASSERT_EQ(f.host.children.size(), 1u);
    // The whole set is compared, so handing over any further value fails as well.
    EXPECT_EQ(f.host.childGiven, (platform::ChildValues{{platform::kInputModeValue, "2"}}));
    EXPECT_FALSE(environmentSet);
    EXPECT_EQ(std::getenv("VANTOREL_INPUT_MODE"), nullptr);
}

}  // namespace
}  // namespace vnt
