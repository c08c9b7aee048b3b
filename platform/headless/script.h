// The input script of the headless host (VANTOREL_SCRIPT): one command a
// line; blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/timeofday.h"

namespace vnt::platform {

// A script is at most this long, and one wait at most a day: bounds that
// keep a runaway script from eating memory or the clock.
constexpr size_t kLongestScript = 4 * 1024 * 1024;
constexpr double kLongestWait = kSecondsPerDay;

// Clock and Mouse are settings of the run, read before it starts (only
// before the first event); Close ends the program as a closed window does.
enum class ScriptStep {
    Wait,
    Idle,
    Keys,
    Move,
    Press,
    Release,
    Click,
    Shot,
    Clock,
    Mouse,
    Intro,
    Close
};

struct ScriptLine {
    ScriptStep step = ScriptStep::Idle;
    int lineNumber = 0;     // in the script file, for messages
    double seconds = 0;     // Wait; Clock: the time of day, seconds since midnight
    std::vector<int> keys;  // Keys: one code per press (key, type)
    int x = 0, y = 0;       // Move, Click
    int buttons = 0;   // Press, Release, Click: 1 left, 2 right, 4 middle; Mouse, Intro: 0 or 1
    std::string name;  // Shot
};

// The key code of a key name of the script (Enter, F5, Ctrl+C, ...), or of a
// single character; kNoKey when it is neither.
int keyCodeOfName(std::string_view name);

// The script's name of a key code (the name `key` takes, or the character
// itself); "" for a code that only `code N` can give.
std::string keyNameOfCode(int code);

// Parses a whole script. A bad line throws ProgramError naming `fileName`,
// the line number and what is wrong.
std::vector<ScriptLine> parseScript(std::string_view text, const std::string& fileName);

// The time of day in the script's own clock lines' form (HH:MM:SS.hh, the
// hundredths truncated), as VANTOREL_CLOCK takes it.
std::string timeOfDayText(double secondsSinceMidnight);

// The longest key code a script line `code N` takes: the extended keys'.
constexpr int kLargestKeyCode = 2 * kExtended - 1;

// Reads and parses the script file; a file that cannot be read throws
// ProgramError too.
std::vector<ScriptLine> readScript(const std::string& path);

}  // namespace vnt::platform
