// The built vnttour on the headless host: every page's caption boxes (green
// with a yellow frame one pixel outside) and its prompt, the chip symbols and
// labels, the empty chips-left box, and a key pressed before the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vnt {
namespace {

using testing::ProgramRun;
using testing::readShot;
using testing::rgbOf;
using testing::RunOptions;
using testing::runProgram;
using testing::Shot;

struct Box {
    int x1, y1, x2, y2;
};

constexpr uint32_t kBlack = 0x000000;

// A caption box: filled with `fill` except for its caption in `ink`, framed
// in `border` one pixel outside.
void expectBox(const Shot& shot, const Box& b, int fill, int ink, int border) {
    SCOPED_TRACE("box (" + std::to_string(b.x1) + ", " + std::to_string(b.y1) + ")-(" +
                 std::to_string(b.x2) + ", " + std::to_string(b.y2) + ")");
    int filled = 0, inked = 0, other = 0;
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) {
            const uint32_t c = shot.at(x, y);
            if (c == rgbOf(fill))
                ++filled;
            else if (c == rgbOf(ink))
                ++inked;
            else
                ++other;
        }
    const int area = (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1);
    EXPECT_EQ(other, 0) << "pixels of other colours inside";
    EXPECT_GT(filled, area / 2);
    EXPECT_GT(inked, 0) << "no caption";
    int wrong = 0;
    for (int x = b.x1 - 1; x <= b.x2 + 1; ++x)
        for (int y : {b.y1 - 1, b.y2 + 1})
            if (x >= 0 && x < 640 && y >= 0 && y < 350) wrong += shot.at(x, y) != rgbOf(border);
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x : {b.x1 - 1, b.x2 + 1})
            if (x >= 0 && x < 640) wrong += shot.at(x, y) != rgbOf(border);
    EXPECT_EQ(wrong, 0) << "frame pixels not in colour " << border;
}

void expectCaptionBox(const Shot& shot, const Box& b) { expectBox(shot, b, 2, 0, 14); }

void expectPrompt(const Shot& shot) { expectBox(shot, {524, 3, 635, 14}, 1, 15, 15); }

void expectEmptyChipsBox(const Shot& shot) {
    EXPECT_EQ(shot.count(kBlack, 535, 194, 629, 227), 95 * 34) << "something in the chips box";
}

struct Page {
    const char* name;
    std::vector<Box> boxes;
};

const std::vector<Box> kKindsOfBets = {
    {10, 8, 182, 19},     {314, 12, 434, 23},   {170, 67, 308, 79},   {467, 44, 567, 55},
    {338, 108, 509, 119}, {488, 243, 618, 254}, {318, 280, 440, 292}, {384, 182, 502, 193},
    {40, 257, 206, 268},  {102, 314, 202, 326}, {384, 322, 521, 332},
};

std::string pagesScript(int pages) {
    std::string s;
    for (int i = 1; i <= pages; ++i) s += "idle\nshot page" + std::to_string(i) + "\nkey Space\n";
    return s;
}

void expectPages(const ProgramRun& run, const std::vector<Page>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].name);
        const Shot shot = readShot(run, "page" + std::to_string(i + 1));
        ASSERT_TRUE(shot.ok);
        for (const Box& b : pages[i].boxes) expectCaptionBox(shot, b);
        expectPrompt(shot);
        expectEmptyChipsBox(shot);
    }
}

// The chip symbol: yellow rim and centre ring, green rings.
void expectChip(const Shot& shot, int x, int y) {
    SCOPED_TRACE("chip at " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_GT(shot.count(rgbOf(14), x - 9, y - 7, x + 9, y + 7), 10);
    EXPECT_GT(shot.count(rgbOf(2), x - 8, y - 6, x + 8, y + 6), 10);
}

TEST(TourScenario, EveryPageShowsItsCaptionBoxesAndThePrompt) {
    const ProgramRun run = runProgram("vnttour", pagesScript(8), RunOptions().named("tour-pages"));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<Page> pages = {
        {"page 1, the layout", {{40, 40, 184, 238}}},
        {"page 2, the purpose", {{110, 132, 360, 178}}},
        {"page 3, a single number", {{200, 180, 470, 240}, {352, 82, 630, 93}}},
        {"page 4, a pair", {{220, 30, 606, 54}, {76, 106, 352, 118}}},
        {"page 5, the spin box", {{88, 150, 550, 162}}},
        {"page 6, the announcement", {{114, 100, 387, 112}}},
        {"page 7, the kinds of bets", kKindsOfBets},
        {"page 8, the end", {{232, 160, 446, 172}}},
    };
    expectPages(run, pages);

    const Shot single = readShot(run, "page3");
    expectChip(single, 334, 101);
    EXPECT_GT(single.count(rgbOf(12), 342, 98, 357, 105), 5) << "no \"20\" at (342, 98)";

    // The area hint: a dashed light red box around the chip of the pair.
    const Shot pair = readShot(run, "page4");
    expectChip(pair, 210, 86);
    const int dashes = pair.count(rgbOf(12), 196, 79, 228, 79);
    EXPECT_GT(dashes, 5);
    EXPECT_LT(dashes, 33) << "the top of the hint is solid, not dashed";
    EXPECT_GT(pair.count(rgbOf(12), 196, 93, 228, 93), 5);

    const Shot kinds = readShot(run, "page7");
    for (auto [x, y] : {std::pair{304, 30},
                        {150, 73},
                        {452, 44},
                        {305, 114},
                        {458, 249},
                        {305, 303},
                        {366, 200},
                        {122, 245},
                        {212, 332},
                        {364, 332}})
        expectChip(kinds, x, y);
}

// A key pressed during the last sleep of page 1 ends that sleep and is taken
// as soon as the prompt is up: the next shot already shows page 2.
TEST(TourScenario, AKeyDuringTheLastSleepEndsThePageAtItsPrompt) {
    const ProgramRun run = runProgram("vnttour", "wait 1\nkey Space\n" + pagesScript(7),
                                      RunOptions().named("tour-early-key"));
    ASSERT_EQ(run.status, 0) << run.errors;
    const Shot shot = readShot(run, "page1");
    ASSERT_TRUE(shot.ok);
    expectCaptionBox(shot, {110, 132, 360, 178});
    EXPECT_LT(shot.count(rgbOf(2), 40, 40, 184, 238), 145 * 199 / 2) << "page 1's box is still up";
}

// Played from the keyboard (VANTOREL_INPUT_MODE says so, as the game does
// in the hand-over), the tour shows the bet and stake prompts and the chip
// of bet 142 instead of the pointer pages, and reminds of the key s on the
// kinds-of-bets page.
TEST(TourScenario, TheKeyboardTourShowsTheKeyboardPages) {
    const ProgramRun run = runProgram(
        "vnttour", pagesScript(6),
        RunOptions().named("tour-keyboard").withMouse(false).with("VANTOREL_INPUT_MODE", "2"));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<Box> kinds = kKindsOfBets;
    kinds.push_back({294, 144, 549, 156});
    std::vector<Page> pages = {
        {"page 1, the layout", {{40, 40, 184, 238}}},
        {"page 2, the purpose", {{110, 132, 360, 178}}},
        {"typing a bet", {{150, 236, 610, 248}, {224, 278, 521, 289}, {255, 182, 508, 222}}},
        {"the chip of the bet", {{2, 100, 396, 112}, {220, 34, 542, 56}, {274, 79, 630, 91}}},
        {"page 7, the kinds of bets", kinds},
        {"page 8, the end", {{232, 160, 446, 172}}},
    };
    expectPages(run, pages);

    const Shot typing = readShot(run, "page3");
    EXPECT_GT(typing.count(rgbOf(12), 552, 255, 583, 262), 5) << "\"bet:\"";
    EXPECT_GT(typing.count(rgbOf(2), 590, 255, 613, 262), 5) << "\"142\"";
    EXPECT_GT(typing.count(rgbOf(12), 536, 283, 583, 290), 5) << "\"chips:\"";
    EXPECT_GT(typing.count(rgbOf(2), 590, 283, 605, 290), 5) << "\"20\"";

    const Shot chip = readShot(run, "page4");
    expectChip(chip, 244, 85);
    EXPECT_GT(chip.count(rgbOf(12), 251, 83, 266, 90), 5) << "\"20\" beside the chip";
}

}  // namespace
}  // namespace vnt
