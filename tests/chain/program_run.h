// Runs a built program of ours on the headless host with an input script
// and reads back what it left: its exit status, the trace and the shots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vnt::runs {

struct ProgramRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string errors;  // what the programs wrote on standard error
    std::string shots;   // the folder of the shots
};

// Runs `program` (vntstart, vntplay or vnttour from the build folder) in
// the build folder, where the data files are. `name` names the run's own
// folder; `environment` adds variables (VANTOREL_MOUSE, VANTOREL_INPUT_MODE).
ProgramRun runProgram(const std::string& program, const std::string& name,
                      const std::string& script,
                      const std::map<std::string, std::string>& environment = {});

// Removes the folder of the run named `name`.
void removeRun(const std::string& name);

// The trace lines that start with `word`, in order.
std::vector<std::string> linesOf(const ProgramRun& run, const std::string& word);

struct Shot {
    bool ok = false;
    std::vector<uint32_t> rgb;  // 640 x 350, 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * 640 + x]; }
    // How many pixels of the rectangle (inclusive) have that colour.
    int count(uint32_t colour, int x1, int y1, int x2, int y2) const;
};
Shot readShot(const ProgramRun& run, const std::string& name);

// 0xRRGGBB of a display colour 0..63 and of an attribute of the default
// palette, as the player sees them.
uint32_t rgbOfDisplayColour(int displayColour);
uint32_t rgbOf(int attribute);

// Script lines that take a shot named prefix + index every `step` seconds
// from `from` seconds of program time on, `count` times.
std::string shotSeries(const std::string& prefix, double from, double step, int count);

}  // namespace vnt::runs
