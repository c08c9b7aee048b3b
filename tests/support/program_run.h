// Runs a built program of ours on the headless host with an input script
// and reads back what it left: its exit status, standard error, the trace
// lines and the PNG shots.
//
// Each run has a folder of its own under the build folder's test-runs/<test
// program>/: script.txt, trace.txt, stdout.txt, stderr.txt and shots/. The
// folders are removed when the test process ends with every test passed,
// and kept for a look otherwise, or always with VNT_KEEP_RUNS=1 set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vnt::testing {

// What a run adds to the program's environment; for example
// RunOptions().named("chain").withMouse(false).
struct RunOptions {
    // The run's folder; empty: named after the running test.
    std::string name;
    // VANTOREL_MOUSE=1 or 0; unset: the host's default (a mouse).
    std::optional<bool> mouse;
    // VANTOREL_CLOCK, HH:MM:SS.hh; empty: the host's default.
    std::string clock;
    // Further variables, such as VANTOREL_INPUT_MODE for a tour started
    // on its own.
    std::map<std::string, std::string> environment;
    // The program's command line after its name, such as --no-intro.
    std::vector<std::string> arguments;

    RunOptions& named(const std::string& folder) {
        name = folder;
        return *this;
    }
    RunOptions& withMouse(bool present) {
        mouse = present;
        return *this;
    }
    RunOptions& atClock(const std::string& timeOfDay) {
        clock = timeOfDay;
        return *this;
    }
    RunOptions& withArguments(std::vector<std::string> words) {
        arguments = std::move(words);
        return *this;
    }
    RunOptions& withArgument(const std::string& argument) {
        arguments.push_back(argument);
        return *this;
    }
    RunOptions& with(const std::string& variable, const std::string& value) {
        environment[variable] = value;
        return *this;
    }
};

struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal that ended it; -1: not started
    std::vector<std::string> trace;
    std::string errors;  // what the program wrote on standard error
    std::string folder;  // the run's folder
    std::string script;  // the script file, as the program was given it
    std::string shots;   // the folder of the shots
};

// Runs `program` (a program file of the build folder, such as vntplay) in
// the build folder, where the data files are, with no VANTOREL_ variable
// of the test's own environment: VANTOREL_HOST=headless, the script, the
// trace and the shots, then what `options` add.
ProgramRun runProgram(const std::string& program, const std::string& script,
                      const RunOptions& options = {});

// The trace lines that are `word` or start with `word` and a blank, in order.
std::vector<std::string> linesOf(const ProgramRun& run, const std::string& word);
// The numbers of the trace lines "word N ...", one vector per line.
std::vector<std::vector<long>> valuesOf(const ProgramRun& run, const std::string& word);
// How many trace lines are `line`; how many start with `prefix`.
int traceCount(const ProgramRun& run, const std::string& line);
int tracePrefixCount(const ProgramRun& run, const std::string& prefix);

struct Shot {
    bool ok = false;            // false: no such shot, or not a 640 x 350 picture
    std::vector<uint32_t> rgb;  // 640 x 350, 0xRRGGBB; all 0xFF00FF when not ok
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * 640 + x]; }
    // How many pixels of the rectangle (inclusive) have that colour, or not.
    int count(uint32_t colour, int x1, int y1, int x2, int y2) const;
    int countNot(uint32_t colour, int x1, int y1, int x2, int y2) const;
};
Shot readShot(const ProgramRun& run, const std::string& name);
bool hasShot(const ProgramRun& run, const std::string& name);

// Script lines that take a shot named prefix + index every `step` seconds
// from `from` seconds of program time on, `count` times.
std::string shotSeries(const std::string& prefix, double from, double step, int count);

// 0xRRGGBB of a display colour 0..63 and of an attribute of the default
// palette, as the player sees them.
uint32_t rgbOfDisplayColour(int displayColour);
uint32_t rgbOf(int attribute);

}  // namespace vnt::testing
