// A game played in a real window with --record, then replayed on the
// headless host from the recording alone: the same trace lines, and shots
// taken with the screenshot key in the window that the replay takes again
// to the same pixels. The screenshot key's files: the page and the picture
// as shown, numbered, a second press new files, a link in the folder left
// alone.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../window/needs_x.h"
#include "gamewindow.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace wintest {
namespace {

namespace fs = std::filesystem;
constexpr int kWhite = 15, kGreen = 2, kLightRed = 12;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

const std::vector<std::pair<int, int>> kStakeQuestion = {
    {545, 57}, {627, 57}, {586, 41}, {586, 73}};
const std::vector<std::pair<int, int>> kPlayAgain = {{500, 5}, {500, 19}, {435, 12}, {565, 12}};
const std::vector<std::pair<int, int>> kExitBox = {{224, 150}, {401, 150}, {300, 99}, {300, 201}};
const std::vector<std::pair<int, int>> kMenuFrame = {{0, 30}, {0, 60}, {0, 90}};

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where the screenshot key's files go in these tests, and the variables
// that send them there.
struct PictureFolders {
    TemporaryFolder scratch;
    std::string home = scratch.path() + "/home";
    std::string pictures = scratch.path() + "/pictures";
    std::string folder = pictures + "/Vantorel";
    PictureFolders() {
        fs::create_directories(home);
        fs::create_directories(pictures);
    }
};

// The replay of a recording on the headless host, with the variables of
// the test's machine left out (runProgram).
vnt::testing::ProgramRun replay(const std::string& program, const std::string& recording,
                                const std::string& name) {
    return vnt::testing::runProgram(program, vnt::testing::readText(recording),
                                    vnt::testing::RunOptions().named(name));
}

bool samePage(const std::string& pngPath, const vnt::testing::Shot& shot, std::string& why) {
    vnt::testing::PngFile png;
    if (!vnt::testing::readPng(pngPath, png)) {
        why = "cannot read " + pngPath;
        return false;
    }
    if (!shot.ok) {
        why = "the replay took no such shot";
        return false;
    }
    if (png.width != 640 || png.height != 350) {
        why = pngPath + " is not 640 x 350";
        return false;
    }
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (png.at(x, y) != shot.at(x, y)) {
                why = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
    return true;
}

TEST(RecordedWindowGame, TheReplayGivesTheSameTraceAndTheSameShots) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    PictureFolders pictures;
    const std::string recording = pictures.scratch.path() + "/game.txt";
    const std::string trace = pictures.scratch.path() + "/trace.txt";
    // A link of a shot's name, to a file that is not ours: the shots take
    // the numbers after it.
    fs::create_directories(pictures.folder);
    const std::string outside = pictures.scratch.path() + "/outside.png";
    vnt::testing::writeText(outside, "not ours\n");
    ASSERT_EQ(symlink(outside.c_str(), (pictures.folder + "/vantorel-0001.png").c_str()), 0);

    Probe game({{"VANTOREL_TRACE", trace},
                {"VANTOREL_CLOCK", "21:15:30.00"},
                {"HOME", pictures.home},
                {"XDG_PICTURES_DIR", pictures.pictures}},
               PROBE_PROGRAM, {"--record", recording});
    ASSERT_GT(game.pid(), 0) << "vntplay did not start";
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60))
        << joined(traceLines(trace)) << game.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    focusWindow(window);
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());

    // Number 12 after a wander of the pointer; a stake of 5 typed.
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 400, 150); }, 30));
    for (const auto& point : std::vector<std::pair<int, int>>{{380, 140}, {350, 120}, {330, 102}}) {
        const int x = point.first, y = point.second;
        movePointerTo(window, x, y);
        ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, x, y); }, 30));
    }
    pressLeft();
    const bool asked = waitUntil([&] { return screen.allOf(window, kStakeQuestion, kWhite); }, 30);
    releaseLeft();
    ASSERT_TRUE(asked) << joined(traceLines(trace));
    typeKey("Y");
    pause(1000);  // "  How many ?" and its field
    typeKey("5");
    typeKey("Return");
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 95"); }, 30))
        << joined(traceLines(trace));

    // The menu, "Charts", the second chart, back to the table.
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 330, 102); }, 30));
    movePointerTo(window, 50, 27);
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 50, 27); }, 30));
    pressLeft();
    pause(100);
    releaseLeft();
    ASSERT_TRUE(waitUntil([&] { return screen.allOf(window, kMenuFrame, kLightRed); }, 30))
        << "no menu after the click";
    typeKey("c");
    typeKey("Return");
    pause(1500);
    typeKey("2");
    pause(1500);
    typeKey("5");

    // The spin box; the spin; no further game; the exit question.
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 50, 27); }, 30))
        << "no pointer back at the table";
    movePointerTo(window, 582, 150);
    ASSERT_TRUE(waitUntil([&] { return screen.arrowAt(window, 582, 150); }, 30));
    pressLeft();
    const bool spinning =
        waitUntil([&] { return screen.count(window, 561, 27, 609, 69, kGreen) > 0; }, 30, 20);
    releaseLeft();
    ASSERT_TRUE(spinning) << joined(traceLines(trace));
    ASSERT_TRUE(waitUntil([&] { return screen.allOf(window, kPlayAgain, kWhite); }, 60));
    typeKey("N");
    ASSERT_TRUE(waitUntil(
        [&] {
            return screen.allOf(window, kExitBox, kWhite) &&
                   screen.count(window, 226, 160, 399, 199, kWhite) > 0;
        },
        30));
    pause(500);
    // Two screenshots of the exit question; the link takes no part.
    typeKey("ctrl+F12");
    ASSERT_TRUE(
        waitUntil([&] { return fs::exists(pictures.folder + "/vantorel-0002-shown.png"); }, 10))
        << game.errors();
    typeKey("Print");
    ASSERT_TRUE(
        waitUntil([&] { return fs::exists(pictures.folder + "/vantorel-0003-shown.png"); }, 10))
        << game.errors();
    typeKey("Y");
    EXPECT_EQ(game.exitStatus(90), 0) << game.errors();
    EXPECT_NE(game.errors().find("screenshot saved: " + pictures.folder + "/vantorel-0002.png"),
              std::string::npos)
        << game.errors();
    EXPECT_EQ(vnt::testing::readText(outside), "not ours\n");
    const std::vector<std::string> played = traceLines(trace);
    ASSERT_EQ(played.back(), "end vntplay 0") << joined(played);
    EXPECT_NE(std::find(played.begin(), played.end(), "bet 12 5"), played.end());

    // The replay: every trace line, and both shots to the pixel.
    const std::string text = vnt::testing::readText(recording);
    const vnt::testing::ProgramRun again = replay(PROBE_PROGRAM, recording, "window-replay");
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(joined(again.trace), joined(played)) << text;
    for (const char* name : {"vantorel-0002", "vantorel-0003"}) {
        std::string why;
        EXPECT_TRUE(samePage(pictures.folder + "/" + name + ".png",
                             vnt::testing::readShot(again, name), why))
            << name << ": " << why;
    }
    // The picture as shown: the page at 4:3 in the window of scale 1.
    vnt::testing::PngFile shown;
    ASSERT_TRUE(vnt::testing::readPng(pictures.folder + "/vantorel-0002-shown.png", shown));
    EXPECT_EQ(shown.width, 640u);
    EXPECT_EQ(shown.height, 480u);
    const vnt::testing::Shot page = vnt::testing::readShot(again, "vantorel-0002");
    if (page.ok && shown.width == 640 && shown.height == 480) {
        // Each page row's middle lands on a window row that shows it alone.
        int same = 0;
        for (int y = 10; y < 350; y += 20)
            for (int x = 5; x < 640; x += 25)
                same += shown.at(x, (2 * y + 1) * 480 / 700) == page.at(x, y);
        EXPECT_GT(same, 0.9 * 17 * 26) << "the picture as shown is not the page at 4:3";
    }
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// A recording played back in the window (--replay) at its pace: the same
// trace lines as the recorded game; a key of the one watching ends it.
TEST(ReplayedWindowGame, TheWindowShowsTheRecordedGameAndAKeyEndsIt) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder scratch;
    const std::string recording = scratch.path() + "/game.txt";
    // The recorded game: a chip on GREEN, a spin, no further game, leave.
    const vnt::testing::ProgramRun recorded = vnt::testing::runProgram(
        PROBE_PROGRAM,
        "idle\nclick 402 44\nidle\nkey N\nidle\nclick 582 150\nidle\nkey N\nidle\nkey Y\n",
        vnt::testing::RunOptions()
            .named("replayed-recorded")
            .withArguments({"--record", recording}));
    ASSERT_EQ(recorded.status, 0) << recorded.errors;

    {
        const std::string trace = scratch.path() + "/whole.txt";
        Probe replay({{"VANTOREL_TRACE", trace}}, PROBE_PROGRAM, {"--replay", recording});
        ASSERT_GT(replay.pid(), 0);
        EXPECT_EQ(replay.exitStatus(120), 0) << replay.errors();
        EXPECT_EQ(joined(traceLines(trace)), joined(recorded.trace));
    }

    // Watched until the table is there; then a key.
    const std::string trace = scratch.path() + "/cut.txt";
    Probe replay({{"VANTOREL_TRACE", trace}}, PROBE_PROGRAM, {"--replay", recording});
    ASSERT_GT(replay.pid(), 0);
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60))
        << replay.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    focusWindow(window);
    typeKey("space");
    EXPECT_EQ(replay.exitStatus(30), 0) << replay.errors();
    const std::vector<std::string> cut = traceLines(trace);
    EXPECT_EQ(cut.back(), "end vntplay 0");
    EXPECT_TRUE(traceLinesOf(cut, "outcome").empty()) << "the replay ran on after the key";
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// A recording of the launcher's chain played back in the window: the
// launcher, then the game in its own window, as recorded, to the window
// closed in the game; the launcher's window hides while the game's shows.
TEST(ReplayedWindowGame, TheLaunchersChainReplaysInItsWindows) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder scratch;
    const std::string recording = scratch.path() + "/chain.txt";
    const std::string launcher = (fs::path(PROBE_PROGRAM).parent_path() / "vntstart").string();
    const vnt::testing::ProgramRun recorded = vnt::testing::runProgram(
        launcher, "idle\nclick 402 44\nidle\nkey N\nidle\nclose\n",
        vnt::testing::RunOptions().named("chain-recorded").withArguments({"--record", recording}));
    ASSERT_EQ(recorded.status, 0) << recorded.errors;

    const std::string trace = scratch.path() + "/trace.txt";
    Probe replay({{"VANTOREL_TRACE", trace}}, launcher, {"--replay", recording});
    ASSERT_GT(replay.pid(), 0);
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 90))
        << replay.errors();
    EXPECT_EQ(visibleGameWindows().size(), 1u) << "the launcher's window shows beside the game's";
    EXPECT_EQ(replay.exitStatus(60), 0) << replay.errors();
    EXPECT_EQ(joined(traceLines(trace)), joined(recorded.trace));
}

}  // namespace
}  // namespace wintest
