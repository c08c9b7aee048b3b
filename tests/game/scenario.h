// Runs the built vntplay on the headless host with a script, and reads back
// what it left: the exit status, the trace lines and the PNG shots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::scenario {

struct Options {
    bool mouse = false;
    std::string clock;  // HH:MM:SS.hh; empty: the host's default
};

struct GameRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string errors;   // what the program wrote on standard error
    std::string shots;    // the folder of its shots
};

// `name` names the run's folder; `script` is the input script's text.
GameRun runGame(const std::string& name, const std::string& script, const Options& options = {});

// The trace lines that start with `word` followed by a blank, in order.
std::vector<std::string> linesOf(const GameRun& run, const std::string& word);
// The numbers of the trace lines "word N ...", one vector per line.
std::vector<std::vector<long>> valuesOf(const GameRun& run, const std::string& word);

struct Shot {
    bool ok = false;
    std::vector<uint32_t> rgb;  // 640 x 350, 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * 640 + x]; }
};
Shot readShot(const GameRun& run, const std::string& name);

// 0xRRGGBB of an attribute of the default palette.
uint32_t rgbOf(int attribute);

}  // namespace vnt::scenario
