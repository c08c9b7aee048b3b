// The tour run in the test process on the fake host: where the pointer
// goes and when it is shown, the pauses of the glides and what a key does to
// them, the pages it ends on, and the clean page it leaves for the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/surface.h"
#include "platform/program.h"
#include "table/table.h"
#include "tests/support/fake_host.h"
#include "tour/tour.h"

namespace vnt {
namespace {

using testing::FakeHost;
using What = FakeHost::What;

// The pause that follows a pointer position before the next one.
enum class Gap { Long, Glide, None, Last };

struct Step {
    int x, y;
    Gap gap;
};

// Page 3, 4 and 5: the start point, the step points (each followed by a
// pause of 10), and the end point.
std::vector<Step> expectedGlides() {
    std::vector<Step> s;
    s.push_back({400, 150, Gap::Long});  // pause of 70 before the glide
    for (int k = 0; k <= 5; ++k) s.push_back({400 - 12 * k, 150 - 10 * k, Gap::Glide});
    s.push_back({334, 100, Gap::Last});
    s.push_back({334, 100, Gap::Long});
    for (int k = 0; k <= 4; ++k) s.push_back({334 - 31 * k, 100 - 3 * k, Gap::Glide});
    s.push_back({210, 86, Gap::Last});
    s.push_back({210, 86, Gap::None});  // no pause before the spin-box glide
    for (int k = 0; k <= 16; ++k) s.push_back({210 + 23 * k, 86 + 4 * k, Gap::Glide});
    s.push_back({582, 150, Gap::Last});
    return s;
}

// The player has a mouse and presses Space at every prompt.
struct TourRun {
    std::unique_ptr<TourProgram> tour = std::make_unique<TourProgram>();
    FakeHost host;
    int status = -1;
    TourRun() {
        host.mouse = true;
        host.promptKey = ' ';
    }
};

void play(TourRun& run, int inputMode = 0) {
    run.tour->inputMode = inputMode;
    attachHost(run.tour->display, run.host);
    try {
        runTourProgram(*run.tour);
        run.status = 0;  // a normal end returns
    } catch (const platform::ProgramEnd& end) {
        run.status = end.status;
    }
}

// Checks the pointer positions against the glides and the time between
// them; `shortened` is the index of the one pause a key cut short, or -1.
void expectGlides(const TourRun& run, int shortened) {
    const std::vector<Step> expected = expectedGlides();
    const std::vector<FakeHost::Event> got = run.host.only(What::Position);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
        EXPECT_TRUE(got[i].pointerVisible) << "the pointer moved while hidden";
        if (expected[i].gap == Gap::Last) continue;
        const double gap = got[i + 1].time - got[i].time;
        if (static_cast<int>(i) == shortened || expected[i].gap == Gap::None) {
            EXPECT_LT(gap, 0.01);
        } else if (expected[i].gap == Gap::Glide) {
            // pauseTicks (10): a tenth of a second, that is two clock ticks
            // of 1/18.2 s.
            EXPECT_GT(gap, 0.09);
            EXPECT_LT(gap, 0.13);
        } else {
            // pauseTicks (70): thirteen ticks.
            EXPECT_GT(gap, 0.68);
            EXPECT_LT(gap, 0.75);
        }
    }
}

TEST(TourPointer, GlidesVisitEveryStepPointWithAPauseAfterEach) {
    TourRun run;
    play(run);
    EXPECT_EQ(run.status, 0);
    expectGlides(run, -1);
}

// The pointer shows during the glides and while the spin-box page's prompt
// waits; it is hidden at every other prompt and at the end.
TEST(TourPointer, ShownOnlyDuringGlidesAndThePromptOfTheSpinBoxPage) {
    TourRun run;
    play(run);
    const std::vector<FakeHost::Event> prompts = run.host.only(What::Prompt);
    ASSERT_EQ(prompts.size(), 8u);
    for (size_t i = 0; i < prompts.size(); ++i)
        EXPECT_EQ(prompts[i].pointerVisible, i == 4) << "prompt of page " << i + 1;
    EXPECT_EQ(run.host.count(What::Show), 3);
    EXPECT_EQ(run.host.count(What::Hide), 3);
    EXPECT_EQ(run.tour->display.ink.mouse.counter, -1);
}

// A key cuts short one pause only and is used up by it: the glide still
// visits every point and every page still waits for its own key.
TEST(TourPointer, AKeyEndsOnePauseOnly) {
    struct Case {
        const char* name;
        // Whether to press a key at this event; `seen` counts earlier calls.
        bool (*pressAt)(const FakeHost&, const FakeHost::Event&);
        int shortened;
    } cases[] = {
        {"during a glide of page 3",
         [](const FakeHost&, const FakeHost::Event& e) {
             return e.what == What::Position && e.x == 376 && e.y == 130;
         },
         3},
        {"during the last glide of page 5",
         [](const FakeHost&, const FakeHost::Event& e) {
             return e.what == What::Position && e.x == 210 + 23 * 9 && e.y == 86 + 4 * 9;
         },
         16 + 9},
        // The sleep before page 3's glide: the key stays queued and ends the
        // pause of 70 after the start point.
        {"during the sleep before a glide",
         [](const FakeHost& h, const FakeHost::Event& e) {
             return e.what == What::Pause && h.count(What::Prompt) == 2 && h.count(What::Show) == 0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TourRun run;
        bool pressed = false;
        run.host.onEvent = [&](FakeHost& h, const FakeHost::Event& e) {
            if (!pressed && c.pressAt(h, e)) {
                pressed = true;
                h.keyNow('x');
            }
        };
        play(run);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(run.status, 0);
        expectGlides(run, c.shortened);
        EXPECT_EQ(run.host.count(What::Prompt), 8) << "the key was left for a prompt";
    }
}

// After the last page: page 1 still holds the clean table screen (the chips
// box empty), page 0 shows the last caption and the prompt.
TEST(TourPages, LeavesTheCleanTableOnPage1AndTheLastPageShown) {
    TourRun run;
    play(run);
    ASSERT_EQ(run.status, 0);

    auto fresh = std::make_unique<Display>();
    drawTableScreen(*fresh);
    EXPECT_TRUE(run.tour->display.state.page1 == fresh->state.page1)
        << "page 1 is not the clean table screen";

    const auto& page0 = run.tour->display.state.screen.page;
    const auto& page1 = run.tour->display.state.page1;
    auto at = [](const auto& page, int x, int y) { return page[static_cast<size_t>(y) * 640 + x]; };
    for (int y = 194; y <= 227; ++y)
        for (int x = 535; x <= 629; ++x) {
            ASSERT_EQ(at(page1, x, y), 0) << "chips box at " << x << "," << y;
            ASSERT_EQ(at(page0, x, y), 0) << "chips box at " << x << "," << y;
        }
    // " * Press any key * ": blue inside, white frame.
    EXPECT_EQ(at(page0, 524, 3), 1);
    EXPECT_EQ(at(page0, 635, 14), 1);
    EXPECT_EQ(at(page0, 523, 2), 15);
    EXPECT_EQ(at(page0, 636, 15), 15);
    // "This ends the tour.  Enjoy playing!" in its green box.
    EXPECT_EQ(at(page0, 232, 160), 2);
    EXPECT_EQ(at(page0, 231, 159), 14);
    EXPECT_EQ(at(page0, 447, 173), 14);
    EXPECT_FALSE(run.tour->display.state.screen.textMode) << "the tour ends in the graphics mode";
}

// Played from the keyboard, the keyboard section replaces the pointer pages:
// six pages, and the pointer never shows or moves.
TEST(TourPages, KeyboardSectionRunsInInputMode2) {
    TourRun run;
    play(run, kKeyboardTour);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.host.count(What::Prompt), 6);
    EXPECT_EQ(run.host.count(What::Position), 0);
    EXPECT_EQ(run.host.count(What::Show), 0);
}

TEST(TourInputMode, ComesFromTheGamesVariable) {
    struct Case {
        const char* value;
        int mode;
    } cases[] = {{nullptr, 0}, {"", 0}, {"2", 2}, {"1", 1}, {"0", 0}, {"22", 0}, {"keys", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(tourInputModeFrom(c.value), c.mode) << (c.value ? c.value : "(absent)");
}

}  // namespace
}  // namespace vnt
