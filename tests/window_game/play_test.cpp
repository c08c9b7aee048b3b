// The game program in a real window on a virtual X server, played as a
// player plays it: a click on number 12, N to " More chips " (a stake of
// one chip), a click on the spin box, N to play again and Y to the exit
// question. The trace then tells what the game did.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../window/needs_x.h"
#include "gamewindow.h"

namespace wintest {
namespace {

constexpr int kWhite = 15, kGreen = 2, kLightRed = 12;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The question boxes, by their borders (drawn one pixel outside the box).
// " More chips " grows to (546, 42)-(626, 72).
const std::vector<std::pair<int, int>> kStakeQuestion = {
    {545, 57}, {627, 57}, {586, 41}, {586, 73}};
// "  Play again  [Y/N]  ?" grows to (436, 6)-(564, 18).
const std::vector<std::pair<int, int>> kPlayAgain = {{500, 5}, {500, 19}, {435, 12}, {565, 12}};
// The exit question grows to (225, 100)-(400, 200).
const std::vector<std::pair<int, int>> kExitBox = {{224, 150}, {401, 150}, {300, 99}, {300, 201}};

TEST(GameWindow, ABetAndASpinPlayedWithThePointerAndTheKeys) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/play-trace.txt";
    std::remove(trace.c_str());

    Probe game({{"VANTOREL_TRACE", trace}, {"VANTOREL_CLOCK", "21:15:30.00"}});
    ASSERT_GT(game.pid(), 0) << "vntplay did not start";

    // The opening banner comes and goes; the status panel then shows the
    // starting chips and the pointer waits for a click.
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60))
        << joined(traceLines(trace)) << game.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10))
        << "expected exactly one visible game window";
    focusWindow(window);
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());

    // Number 12. The pick puts the pointer at (400, 150) first; the button
    // stays down until the question shows, so the click is seen however
    // late the pick polls the buttons.
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 400, 150); }, 30))
        << "no pointer at (400, 150)";
    movePointerTo(window, 330, 102);
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 330, 102); }, 30))
        << "the pointer did not follow to (330, 102)";
    pressLeft();
    const bool asked = waitUntil([&] { return screen.allOf(window, kStakeQuestion, kWhite); }, 30);
    releaseLeft();
    ASSERT_TRUE(asked) << "no \" More chips \" question after the click on 12\n"
                       << joined(traceLines(trace));
    typeKey("N");
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 99"); }, 30))
        << joined(traceLines(trace));

    // The spin box. The next pick shows the pointer where the last click
    // was; the spinner then shows in the top right corner.
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 330, 102); }, 30))
        << "no pointer back at (330, 102)";
    movePointerTo(window, 582, 150);
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 582, 150); }, 30))
        << "the pointer did not follow to (582, 150)";
    pressLeft();
    const bool spinning =
        waitUntil([&] { return screen.count(window, 561, 27, 609, 69, kGreen) > 0; }, 30, 20);
    releaseLeft();
    ASSERT_TRUE(spinning) << "no spinner after the click on the spin box\n"
                          << joined(traceLines(trace));
    ASSERT_TRUE(waitUntil([&] { return !traceLinesOf(traceLines(trace), "outcome").empty(); }, 60))
        << joined(traceLines(trace));

    // Play again? N. Exit? Y, once its last line is up: a key pressed
    // during the pauses between its lines would only shorten a pause.
    ASSERT_TRUE(waitUntil([&] { return screen.allOf(window, kPlayAgain, kWhite); }, 30))
        << "no play-again question";
    typeKey("N");
    ASSERT_TRUE(waitUntil(
        [&] {
            return screen.allOf(window, kExitBox, kWhite) &&
                   screen.count(window, 226, 160, 399, 199, kWhite) > 0;
        },
        30))
        << "no exit question";
    typeKey("Y");

    // The closing notice runs its course and the program ends.
    EXPECT_EQ(game.exitStatus(90), 0) << game.errors();
    // Its rows stay on the terminal the game was started from, once.
    EXPECT_EQ(game.nextLine(5), "Vantorel is free software: copy it, share it, enjoy it.");
    EXPECT_EQ(game.nextLine(5), std::string(19, ' ') + "The Vantorel developers");
    EXPECT_EQ(game.nextLine(5), std::string(20, ' ') + "Source, news and bug reports:");
    EXPECT_EQ(game.nextLine(5), std::string(16, ' ') + "see the README of your copy.");
    EXPECT_EQ(game.nextLine(1), "") << "more on standard output than the notice";
    const std::vector<std::string> lines = traceLines(trace);
    SCOPED_TRACE(joined(lines));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "start vntplay");
    EXPECT_EQ(lines[lines.size() - 2], "mode text");
    EXPECT_EQ(lines.back(), "end vntplay 0");
    EXPECT_EQ(traceLinesOf(lines, "bet"), std::vector<std::string>{"bet 12 1"});

    const std::vector<std::string> outcomes = traceLinesOf(lines, "outcome");
    ASSERT_EQ(outcomes.size(), 1u);
    const int outcome = std::stoi(outcomes[0].substr(8));
    EXPECT_GE(outcome, 0);
    EXPECT_LE(outcome, 41);

    // 100 chips, one of them on 12; a 12 pays the stake back and 39 more.
    std::vector<std::string> balances = {"balance 100", "balance 99"};
    if (outcome == 12) balances.push_back("balance 139");
    EXPECT_EQ(traceLinesOf(lines, "balance"), balances);
    // The bet is placed before the spin, the win (if any) is shown after it.
    size_t bet = 0, spun = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "bet 12 1") bet = i;
        if (lines[i] == outcomes[0]) spun = i;
    }
    EXPECT_LT(bet, spun);
    EXPECT_EQ(lines[bet + 1], "balance 99");
    if (outcome == 12) {
        EXPECT_EQ(lines[spun + 1], "balance 139");
    }
}

// A click on the menu box, as a hand makes it (the button down for a tenth
// of a second), must leave the menu open: the pick returns while the button
// is still down, and a menu opened at once would take the same click as the
// choice of its first item ("Information").
TEST(GameWindow, AClickOnTheMenuBoxLeavesTheMenuOpen) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string trace = std::string(VNT_TEST_RUNS) + "/menu-trace.txt";
    std::remove(trace.c_str());
    Probe game({{"VANTOREL_TRACE", trace}});
    ASSERT_GT(game.pid(), 0) << "vntplay did not start";
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60))
        << joined(traceLines(trace)) << game.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    ScreenReader screen;
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 400, 150); }, 30));

    // The menu box lies in (13, 11)-(92, 43); its list's light red frame
    // runs down the left edge of the screen.
    movePointerTo(window, 50, 27);
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 50, 27); }, 30));
    pressLeft();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    releaseLeft();
    const std::vector<std::pair<int, int>> menuFrame = {{0, 30}, {0, 60}, {0, 90}};
    ASSERT_TRUE(waitUntil([&] { return screen.allOf(window, menuFrame, kLightRed); }, 30))
        << "no menu after the click";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(screen.allOf(window, menuFrame, kLightRed)) << "the menu closed by itself";

    requestClose(window.id);
    EXPECT_EQ(game.exitStatus(30), 0) << "closing the window is the player's way to quit";
}

// A data file that is missing stops the game with its reason in the window
// as well as on standard error, and a non-zero status.
TEST(GameWindow, AMissingDataFileIsReportedInTheWindow) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    // The program alone in a folder of its own, with the stroke font but
    // without the table's pictures.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VNT_TEST_RUNS) / "no-pictures" / "bin";
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder);
    fs::copy_file(PROBE_PROGRAM, folder / "vntplay");
    fs::copy_file(fs::path(PROBE_PROGRAM).parent_path() / "ASCII.VEC", folder / "ASCII.VEC");
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    Probe game({}, (folder / "vntplay").string());
    fs::current_path(here);
    ASSERT_GT(game.pid(), 0) << "vntplay did not start";

    // The window shows the report on a text screen under a red heading
    // (white on red across row 2), the report in white from row 4, and waits
    // for a key.
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 60))
        << "no window; stderr: " << game.errors();
    ScreenReader screen;
    ASSERT_TRUE(waitUntil([&] { return screen.count(window, 0, 14, 7, 27, 4) == 8 * 14; }, 30))
        << "no red heading in the window";
    EXPECT_GT(screen.count(window, 16, 42, 400, 55, 15), 40) << "no white text of the report";
    EXPECT_EQ(game.exitStatus(0.5), -1) << "the game ended before the report was read";
    focusWindow(window);
    typeKey("Return");
    EXPECT_EQ(game.exitStatus(30), 2);
    EXPECT_NE(game.errors().find("vntm.bax"), std::string::npos) << game.errors();
}

}  // namespace
}  // namespace wintest
