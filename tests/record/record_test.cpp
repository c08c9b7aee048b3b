// Whole runs recorded with --record on the headless host and replayed from
// the recording alone: the launcher, the game and the tour write one file,
// whose replay gives the same trace lines and the same last screen; the
// mouse setting and a closed window are kept; a recording never replaces a
// file; a damaged recording is refused with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace vnt {
namespace {

using testing::ProgramRun;
using testing::RunOptions;

// The chain test's game: two bets by the pointer, the tour from the menu,
// back at the table a spin, no further game; it stops at the exit question.
std::string chainScript() {
    std::string script =
        "idle\nclick 402 44\nidle\nkey N\n"
        "idle\nclick 402 73\nidle\nkey Y\nidle\ntype 7\nkey Enter\n"
        "idle\nclick 50 25\nidle\nkey G\nkey Enter\n"
        "idle\nkey Space\n";
    for (int page = 2; page <= 8; ++page) script += "idle\nkey Space\n";
    script += "idle\nclick 582 150\nidle\nkey N\nidle\n";
    return script;
}

// Runs `program` with --record, then the recording as a script with no
// variable but the host's; both runs' results.
struct RoundTrip {
    ProgramRun recorded, replayed;
    std::string recording;
};
RoundTrip recordAndReplay(const std::string& program, const std::string& script, RunOptions options,
                          const std::string& name) {
    RoundTrip trip;
    testing::ScratchDirectory scratch;
    const std::string file = scratch.file("recording.txt");
    options.arguments = {"--record", file};
    trip.recorded = testing::runProgram(program, script, options.named(name + "-recorded"));
    trip.recording = testing::readText(file);
    trip.replayed =
        testing::runProgram(program, trip.recording, RunOptions().named(name + "-replayed"));
    return trip;
}

bool samePixels(const testing::Shot& a, const testing::Shot& b) {
    return a.ok && b.ok && a.rgb == b.rgb;
}

TEST(Recording, TheChainReplaysToTheSameTraceAndTheSameLastScreen) {
    const RoundTrip trip =
        recordAndReplay("vntstart", chainScript(), RunOptions().atClock("10:11:12.13"), "chain");
    ASSERT_EQ(trip.recorded.status, 3) << trip.recorded.errors;
    EXPECT_EQ(trip.replayed.status, 3) << trip.replayed.errors;
    SCOPED_TRACE(trip.recording);
    // The three programs wrote one file; it starts with how the run began.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < trip.recording.size()) {
            const size_t end = trip.recording.find('\n', at);
            out.push_back(trip.recording.substr(at, end - at));
            at = end == std::string::npos ? trip.recording.size() : end + 1;
        }
        return out;
    }();
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0].rfind("# Vantorel: vntstart recorded", 0), 0u) << lines[0];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "clock 10:11:12.13"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "mouse 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# vntplay starts"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# vnttour starts"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "key 7"), lines.end());

    // The same game: every trace line, the bets, the outcome, the balances.
    EXPECT_EQ(testing::traceCount(trip.recorded, "bet 41 1"), 1);
    EXPECT_EQ(testing::traceCount(trip.recorded, "bet 42 7"), 1);
    EXPECT_EQ(testing::tracePrefixCount(trip.recorded, "outcome "), 1);
    EXPECT_EQ(testing::traceCount(trip.recorded, "start vnttour"), 1);
    EXPECT_EQ(trip.replayed.trace, trip.recorded.trace);
    EXPECT_TRUE(samePixels(testing::readShot(trip.replayed, "last"),
                           testing::readShot(trip.recorded, "last")))
        << "the replay's last screen differs from the recorded game's";
}

// Another time of day draws another outcome sequence; the replay follows
// the recording's clock, not the one of the machine it runs on.
TEST(Recording, TheRecordingsClockBeatsTheVariable) {
    const RoundTrip trip = recordAndReplay("vntplay", "idle\nclick 582 150\nidle\nkey N\nidle\n",
                                           RunOptions().atClock("03:04:05.06"), "clock");
    ASSERT_EQ(trip.recorded.status, 3) << trip.recorded.errors;
    const ProgramRun other = testing::runProgram(
        "vntplay", trip.recording, RunOptions().named("clock-other").atClock("17:00:00.00"));
    EXPECT_EQ(other.trace, trip.recorded.trace);
    EXPECT_EQ(trip.replayed.trace, trip.recorded.trace);
}

// The launcher started with --no-intro: the recording says so, and its
// replay, given no option, goes straight to the game as the recorded run did.
TEST(Recording, TheIntroSkippedIsSkippedInTheReplay) {
    testing::ScratchDirectory scratch;
    const std::string file = scratch.file("recording.txt");
    const std::string script = "idle\nclick 582 150\nidle\nkey N\nidle\n";
    const ProgramRun recorded = testing::runProgram(
        "vntstart", script,
        RunOptions().named("no-intro-recorded").withArguments({"--no-intro", "--record", file}));
    ASSERT_EQ(recorded.status, 3) << recorded.errors;
    const std::string recording = testing::readText(file);
    EXPECT_NE(recording.find("\nintro 0\n"), std::string::npos) << recording;
    EXPECT_EQ(testing::tracePrefixCount(recorded, "outcome "), 1);
    const ProgramRun replayed =
        testing::runProgram("vntstart", recording, RunOptions().named("no-intro-replayed"));
    EXPECT_EQ(replayed.status, 3) << replayed.errors;
    EXPECT_EQ(replayed.trace, recorded.trace);
}

// Played from the keyboard without a mouse: the recording says so, and
// its replay has no mouse either, whatever the environment says.
TEST(Recording, TheMouseSettingIsKept) {
    const std::string script =
        "idle\nkey b\nidle\ntype 12\nkey Enter\nidle\ntype 3\nkey Enter\nidle\n"
        "type 30\nkey s\nidle\nkey Y\nidle\nkey Esc\nidle\nkey Y\n";
    const RoundTrip trip =
        recordAndReplay("vntplay", script, RunOptions().withMouse(false), "keyboard");
    ASSERT_EQ(trip.recorded.status, 0) << trip.recorded.errors;
    EXPECT_NE(trip.recording.find("\nmouse 0\n"), std::string::npos) << trip.recording;
    EXPECT_EQ(testing::traceCount(trip.recorded, "bet 12 3"), 1);
    EXPECT_EQ(trip.replayed.status, 0) << trip.replayed.errors;
    EXPECT_EQ(trip.replayed.trace, trip.recorded.trace);
}

// A window closed in the game that the launcher started ends both, the
// launcher with 0; the recording keeps the close, and its replay ends the
// same way.
TEST(Recording, AClosedWindowEndsTheReplayAsItEndedTheGame) {
    const RoundTrip trip =
        recordAndReplay("vntstart", "idle\nclick 402 44\nidle\nclose\n", RunOptions(), "close");
    ASSERT_EQ(trip.recorded.status, 0) << trip.recorded.errors;
    EXPECT_NE(trip.recording.find("\nclose\n"), std::string::npos) << trip.recording;
    EXPECT_EQ(testing::traceCount(trip.recorded, "end vntplay 4"), 1);
    EXPECT_EQ(trip.recorded.trace.back(), "end vntstart 0");
    EXPECT_EQ(trip.replayed.status, 0) << trip.replayed.errors;
    EXPECT_EQ(trip.replayed.trace, trip.recorded.trace);
}

// The file's name goes into the recording's opening comment; a line break
// in the name must not make a line of the script.
TEST(Recording, AFileNameWithALineBreakKeepsTheScriptWhole) {
    testing::ScratchDirectory scratch;
    const std::string file = scratch.file("bug\nkey Esc.txt");
    const ProgramRun recorded =
        testing::runProgram("vntplay", "idle\nclick 402 44\nidle\n",
                            RunOptions().named("line-break").withArguments({"--record", file}));
    ASSERT_EQ(recorded.status, 3) << recorded.errors;
    const std::string recording = testing::readText(file);
    EXPECT_EQ(recording.find("\nkey Esc"), std::string::npos) << recording;
    const ProgramRun replayed =
        testing::runProgram("vntplay", recording, RunOptions().named("line-break-replayed"));
    EXPECT_EQ(replayed.status, 3) << replayed.errors;
    EXPECT_EQ(replayed.trace, recorded.trace);
}

// A recording is a new file: one that is there, or a link, is left as it
// was, and the program stops before it plays.
TEST(Recording, ARecordingNeverReplacesAFile) {
    testing::ScratchDirectory scratch;
    const std::string there = scratch.file("there.txt");
    const std::string target = scratch.file("target.txt");
    const std::string link = scratch.file("link.txt");
    testing::writeText(there, "keep me\n");
    testing::writeText(target, "keep me too\n");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string dangling = scratch.file("dangling.txt");
    ASSERT_EQ(symlink(scratch.file("nowhere.txt").c_str(), dangling.c_str()), 0);
    for (const std::string& path : {there, link, dangling}) {
        SCOPED_TRACE(path);
        const ProgramRun run = testing::runProgram(
            "vntplay", "idle\n", RunOptions().named("refused").withArguments({"--record", path}));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("cannot create " + path), std::string::npos) << run.errors;
        EXPECT_EQ(testing::linesOf(run, "balance").size(), 0u) << "the game played";
    }
    EXPECT_EQ(testing::readText(there), "keep me\n");
    EXPECT_EQ(testing::readText(target), "keep me too\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.file("nowhere.txt")));
}

// A damaged recording is refused as any bad script is: the file, the line
// and what is wrong, before the game plays.
TEST(Recording, ADamagedRecordingIsRefusedWithItsFileAndLine) {
    const RoundTrip trip = recordAndReplay("vntplay", "idle\nclick 402 44\nidle\nkey N\nidle\n",
                                           RunOptions(), "damaged");
    ASSERT_EQ(trip.recorded.status, 3) << trip.recorded.errors;
    std::vector<std::string> lines;
    for (size_t at = 0; at < trip.recording.size();) {
        const size_t end = trip.recording.find('\n', at);
        lines.push_back(trip.recording.substr(at, end - at));
        at = end + 1;
    }
    // The line of the first wait, which every damage below replaces.
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("wait ", 0) != 0) ++first;
    ASSERT_LT(first, lines.size()) << trip.recording;
    const struct {
        std::string line;
        std::string says;
    } cases[] = {
        {"wait soon", "wait needs seconds as a decimal number"},
        {"wait 1e-3", "wait needs seconds as a decimal number"},
        {"move 700 10", "x 700 is outside 0..639"},
        {"code 0", "key code 0 is outside 1..511"},
        {"click 402", "expected \"click X Y [BUTTONS]\""},
        {"shot ../escape", "a shot name is a plain file name"},
        {"\x01garbage", "unknown command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string damaged;
        for (size_t i = 0; i < lines.size(); ++i)
            damaged += (i == first ? c.line : lines[i]) + "\n";
        const ProgramRun run =
            testing::runProgram("vntplay", damaged, RunOptions().named("damaged-replay"));
        EXPECT_EQ(run.status, 2);
        const std::string where = run.script + " line " + std::to_string(first + 1) + ": ";
        EXPECT_NE(run.errors.find(where + c.says), std::string::npos) << run.errors;
        EXPECT_EQ(testing::linesOf(run, "balance").size(), 0u) << "the damaged recording played";
    }
}

}  // namespace
}  // namespace vnt
