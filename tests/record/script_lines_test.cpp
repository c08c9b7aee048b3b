// The script lines a recording writes beside the old ones (clock, mouse,
// code, close), their faults, and the waits that add up exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/headless/script.h"
#include "platform/options.h"
#include "platform/program.h"
#include "platform/recorder.h"

namespace vnt::platform {
namespace {

TEST(RecordingLines, TheNewLinesParse) {
    const std::vector<ScriptLine> script =
        parseScript("clock 21:15:30.25\nmouse 0\n# a note\ncode 1\ncode 388\nclose\n", "rec.txt");
    // A wrong count ends the test here, because the checks below index the vector up to 4.
    ASSERT_EQ(script.size(), 5u);
    EXPECT_EQ(script[0].step, ScriptStep::Clock);
    EXPECT_DOUBLE_EQ(script[0].seconds, 21 * 3600 + 15 * 60 + 30.25);
    EXPECT_EQ(script[1].step, ScriptStep::Mouse);
    EXPECT_EQ(script[1].buttons, 0);
    EXPECT_EQ(script[2].step, ScriptStep::Keys);
    EXPECT_EQ(script[2].keys, std::vector<int>{1});
    // 388 is 256 + 132, so the number in a code line already includes the kExtended offset.
    EXPECT_EQ(script[3].keys, std::vector<int>{kExtended + 132});
    EXPECT_EQ(script[4].step, ScriptStep::Close);
    EXPECT_EQ(script[4].lineNumber, 6);
}

TEST(RecordingLines, ABadLineNamesTheFileAndTheLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"clock 25:00:00.00\n", "rec.txt line 1: \"25:00:00.00\" is not a time of day"},
        {"clock\n", "rec.txt line 1: expected \"clock HH:MM:SS.hh\""},
        {"mouse 2\n", "rec.txt line 1: mouse 2 is outside 0..1"},
        {"code 0\n", "rec.txt line 1: key code 0 is outside 1..511"},
        {"code 512\n", "rec.txt line 1: key code 512 is outside 1..511"},
        {"code x\n", "rec.txt line 1: key code \"x\" is not a whole number"},
        {"close now\n", "rec.txt line 1: expected \"close\""},
        {"intro 2\n", "rec.txt line 1: intro 2 is outside 0..1"},
        {"intro\n", "rec.txt line 1: expected \"intro 0|1\""},
        {"key a\nclock 10:00:00.00\n", "rec.txt line 2: clock, mouse and intro lines come before"},
        {"wait 1\nmouse 1\n", "rec.txt line 2: clock, mouse and intro lines come before"},
        {"idle\nintro 0\n", "rec.txt line 2: clock, mouse and intro lines come before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseScript(c.text, "rec.txt");
            // Reached only when nothing was thrown; without it an accepted bad line would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const ProgramError& error) {
            // A substring search, so a row may give just the start of a message, as the three
            // order faults do.
            EXPECT_NE(error.detail.find(c.says), std::string::npos) << error.detail;
        }
    }
}

TEST(RecordingLines, KeysAreWrittenByTheirNamesOrTheirCodes) {
    // An empty name stands for a code that has none.
    const struct {
        int code;
        const char* name;
    } cases[] = {{'a', "a"},
                 {'Y', "Y"},
                 {13, "Enter"},
                 {32, "Space"},
                 {3, "Ctrl+C"},
                 {kExtended + 72, "Up"},
                 {kExtended + 134, "F12"},
                 {1, ""},
                 {130, ""},
                 {kExtended + 15, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(keyNameOfCode(c.code), c.name) << c.code;
        // The way back from name to code is checked only where there is a name to look up.
        if (*c.name) {
            EXPECT_EQ(keyCodeOfName(c.name), c.code) << c.name;
        }
    }
}

TEST(RecordingLines, TheClockLineKeepsTheHundredths) {
    EXPECT_EQ(timeOfDayText(0), "00:00:00.00");
    // The time is cut to hundredths, not rounded: 30.259 gives 30.25.
    EXPECT_EQ(timeOfDayText(21 * 3600 + 15 * 60 + 30.259), "21:15:30.25");
    // Rounding up here would give 24:00:00.00, which is no time of day.
    EXPECT_EQ(timeOfDayText(86399.999), "23:59:59.99");
    // 0.29 * 100 is slightly below 29 in a double, so plain truncation would write .28.
    EXPECT_EQ(timeOfDayText(0.29), "00:00:00.29");
}

// A wait's text, added to the time it counts from as the headless host adds
// it, lands on the time the game saw: no drift over a long game.
TEST(RecordingLines, WaitsAddUpToTheTimesTheGameSaw) {
    // Each pair is the time counted from and the time to reach. For 0.1 to 0.3 the short text 0.2
    // would not do, since 0.1 + 0.2 is not the double 0.3. The last pair is a wait of nothing.
    const double cases[][2] = {
        {0, 0.001},           {0.001, 0.002}, {23.978, 23.979}, {1e-9, 3600.5},
        {12.345678901, 12.5}, {0.1, 0.3},     {1000.1, 1000.2}, {3.0, 3.0}};
    for (const auto& c : cases) {
        const std::string text = waitSeconds(c[0], c[1]);
        EXPECT_EQ(text.find('e'), std::string::npos) << text;  // the script takes no exponent
        // If the text does not parse, seconds stays at -1 and the sum below misses its target.
        double seconds = -1;
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
        // Compared bit for bit, not within a tolerance, as small errors would add up from wait to
        // wait.
        EXPECT_EQ(c[0] + seconds, c[1]) << c[0] << " + " << text;
    }
}

}  // namespace
}  // namespace vnt::platform

namespace vnt::platform {
namespace {

TEST(RecordingOptions, RecordAndReplayTakeAFile) {
    // A long option may be shortened while it stays unique: --rec can only be --record, but --re
    // also begins --replay. In the rows with an error both file names stay empty.
    const struct {
        std::vector<const char*> words;
        std::string record, replay, error;
    } cases[] = {
        {{"--record", "bug.txt"}, "bug.txt", "", ""},
        {{"--record=bug.txt"}, "bug.txt", "", ""},
        {{"--rec", "bug.txt"}, "bug.txt", "", ""},
        {{"--replay", "bug.txt", "--mute"}, "", "bug.txt", ""},
        {{"--record"}, "", "", "option '--record' requires an argument"},
        {{"--record="}, "", "", "option '--record' requires a file name"},
        {{"--re", "x"}, "", "", "ambiguous option '--re'"},
    };
    for (const auto& c : cases) {
        // The first word is the program's own name, so the options start at index 1.
        std::vector<const char*> argv = {"vntplay"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const Options o = parseOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(o.record, c.record) << c.words[0];
        EXPECT_EQ(o.replay, c.replay) << c.words[0];
        EXPECT_EQ(o.error, c.error) << c.words[0];
    }
}

}  // namespace
}  // namespace vnt::platform
