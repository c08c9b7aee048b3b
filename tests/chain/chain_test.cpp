// The three programs together on the headless host: the launcher starts the
// game, two bets are placed, the tour runs from the menu, the game goes on
// with the same chips and bets, a spin settles them, and leaving the game
// shows the closing notice and ends the launcher too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vnt {
namespace {

using testing::readShot;
using testing::rgbOf;
using testing::Shot;

// Index of the first trace line equal to `line` at or after `from`; -1 when
// there is none.
int find(const std::vector<std::string>& trace, const std::string& line, int from = 0) {
    for (int i = from; i < static_cast<int>(trace.size()); ++i)
        if (trace[static_cast<size_t>(i)] == line) return i;
    return -1;
}

TEST(Chain, TheLauncherTheGameAndTheTourHandOverToEachOther) {
    std::string script =
        // At the table: one chip each on GREEN (bet 41) and YELLOW (bet 42).
        "idle\nclick 402 44\nidle\nkey N\n"
        "idle\nclick 402 73\nidle\nkey N\n"
        // The menu, "Guided Tour".
        "idle\nclick 50 25\nidle\nkey G\nkey Enter\n"
        "idle\nshot tour\nkey Space\n";
    for (int page = 2; page <= 8; ++page) script += "idle\nkey Space\n";
    script +=
        "idle\nshot back\n"
        // Spin, no further game, leave.
        "click 582 150\nidle\nkey N\nidle\nkey Y\n";
    script += testing::shotSeries("closing", 0.5, 0.5, 24);

    const testing::ProgramRun run =
        testing::runProgram("vntstart", script, testing::RunOptions().named("chain"));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string>& t = run.trace;

    // The programs, in order.
    const int launcher = find(t, "start vntstart");
    const int runGame = find(t, "run vntplay.exe", launcher);
    const int game = find(t, "start vntplay", runGame);
    const int bet41 = find(t, "bet 41 1", game);
    const int bet42 = find(t, "bet 42 1", bet41);
    const int runTour = find(t, "run vnttour.exe", bet42);
    const int tour = find(t, "start vnttour", runTour);
    const int tourEnd = find(t, "end vnttour 0", tour);
    const int gameEnd = find(t, "end vntplay 0", tourEnd);
    const int launcherEnd = find(t, "end vntstart 0", gameEnd);
    for (int i : {launcher, runGame, game, bet41, bet42, runTour, tour, tourEnd, gameEnd})
        ASSERT_GE(i, 0) << "a program or a bet is missing from the trace";
    EXPECT_EQ(launcher, 0);
    EXPECT_EQ(launcherEnd, static_cast<int>(t.size()) - 1);

    // The tour counts no chips; the game shows the same balance after it.
    for (int i = tour; i < tourEnd; ++i)
        EXPECT_EQ(t[static_cast<size_t>(i)].rfind("balance", 0), std::string::npos);
    EXPECT_EQ(find(t, "balance 98", tourEnd), tourEnd + 1) << "the balance after the tour";

    // The two bets are still placed: the spin pays the one of the colour
    // that came up (2 chips for 1), unless 0 or 00 came.
    const std::vector<std::string> outcomes = testing::linesOf(run, "outcome");
    ASSERT_EQ(outcomes.size(), 1u);
    const int outcome = std::stoi(outcomes[0].substr(8));
    const int spin = find(t, outcomes[0], tourEnd);
    if (outcome != 0 && outcome != 41)
        EXPECT_GT(find(t, "balance 100", spin), spin) << "no bet was paid";
    else
        EXPECT_EQ(find(t, "balance 100", spin), -1);

    // The tour drew its own table with an empty chips box; the game's table
    // came back without the tour's captions and with its chips count.
    const Shot inTour = readShot(run, "tour");
    ASSERT_TRUE(inTour.ok);
    EXPECT_GT(inTour.count(rgbOf(2), 40, 40, 184, 238), 145 * 199 / 2) << "the tour's first page";
    EXPECT_EQ(inTour.count(0x000000, 535, 194, 629, 227), 95 * 34) << "a count in the tour";
    const Shot back = readShot(run, "back");
    ASSERT_TRUE(back.ok);
    EXPECT_LT(back.count(rgbOf(2), 40, 40, 184, 238), 145 * 199 / 4) << "the tour's caption stayed";
    EXPECT_LT(back.count(0x000000, 535, 194, 629, 227), 95 * 34) << "no chips count";
    EXPECT_EQ(back.count(rgbOf(1), 524, 3, 635, 14), 0) << "the tour's prompt stayed";

    // The closing notice ends in the text mode with its lines in light green.
    bool noticeSeen = false;
    for (int i = 0; i < 24 && !noticeSeen; ++i) {
        const Shot s = readShot(run, "closing" + std::to_string(i));
        noticeSeen = s.ok && s.count(rgbOf(10), 152, 42, 400, 55) > 20;
    }
    EXPECT_TRUE(noticeSeen) << "no shot shows the closing notice";
}

// Played from the keyboard (no mouse), the game tells the tour so in the
// hand-over, and the tour shows its keyboard pages: the bet typed at the
// "bet:" prompt on its third page, and six pages in all.
TEST(Chain, TheGameTellsTheTourThatItIsPlayedFromTheKeyboard) {
    std::string script = "idle\nkey m\nidle\nkey G\nkey Enter\n";
    for (int page = 1; page <= 6; ++page)
        script += "idle\nshot page" + std::to_string(page) + "\nkey Space\n";
    script += "idle\nkey Esc\nidle\nkey Y\n";
    const testing::ProgramRun run = testing::runProgram(
        "vntplay", script, testing::RunOptions().named("keyboard-tour").withMouse(false));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string>& t = run.trace;
    const int tour = find(t, "start vnttour");
    ASSERT_GE(tour, 0);
    EXPECT_GT(find(t, "end vnttour 0", tour), tour);

    const Shot typing = readShot(run, "page3");
    ASSERT_TRUE(typing.ok);
    EXPECT_GT(typing.count(rgbOf(12), 552, 255, 583, 262), 5) << "no \"bet:\" on the tour's page 3";
    EXPECT_GT(typing.count(rgbOf(2), 590, 255, 613, 262), 5) << "no \"142\" typed";
}

// vntstart --no-intro goes straight to the game: the launcher draws
// nothing before it starts it (the title and the caution notice are
// drawn in graphics mode), the game's table is the first thing seen, and
// from the start of the game on the run is the one the intro leads to,
// the closing notice and the launcher's end included.
TEST(Chain, WithoutTheIntroTheLauncherGoesStraightToTheGame) {
    std::string script = "idle\nshot table\nkey Esc\nidle\nkey Y\n";
    script += testing::shotSeries("closing", 0.5, 0.5, 24);
    const testing::ProgramRun quick = testing::runProgram(
        "vntstart", script,
        testing::RunOptions().named("no-intro").withMouse(false).withArgument("--no-intro"));
    ASSERT_EQ(quick.status, 0) << quick.errors;
    const std::vector<std::string>& t = quick.trace;
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "start vntstart");
    const int runGame = find(t, "run vntplay.exe");
    ASSERT_GT(runGame, 0);
    for (int i = 0; i < runGame; ++i)
        EXPECT_NE(t[static_cast<size_t>(i)], "mode graphics") << "the launcher drew its intro";
    EXPECT_EQ(t.back(), "end vntstart 0");

    // The first shot is the table: its green and yellow numbers.
    const Shot table = readShot(quick, "table");
    ASSERT_TRUE(table.ok);
    EXPECT_GT(table.count(rgbOf(2), 0, 0, 639, 349), 1000) << "not the table";
    EXPECT_GT(table.count(rgbOf(14), 0, 0, 639, 349), 200) << "not the table";
    bool noticeSeen = false;
    for (int i = 0; i < 24 && !noticeSeen; ++i) {
        const Shot s = readShot(quick, "closing" + std::to_string(i));
        noticeSeen = s.ok && s.count(rgbOf(10), 152, 42, 400, 55) > 20;
    }
    EXPECT_TRUE(noticeSeen) << "no shot shows the closing notice";

    // With the intro, the same game follows it.
    const testing::ProgramRun full = testing::runProgram(
        "vntstart", script, testing::RunOptions().named("with-intro").withMouse(false));
    ASSERT_EQ(full.status, 0) << full.errors;
    const int fullRun = find(full.trace, "run vntplay.exe");
    ASSERT_GT(fullRun, 0);
    EXPECT_NE(find(full.trace, "mode graphics"), -1);
    EXPECT_LT(find(full.trace, "mode graphics"), fullRun);
    EXPECT_EQ(std::vector<std::string>(t.begin() + runGame, t.end()),
              std::vector<std::string>(full.trace.begin() + fullRun, full.trace.end()));
}

}  // namespace
}  // namespace vnt
