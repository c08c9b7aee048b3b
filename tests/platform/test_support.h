// Helpers of the host-layer tests: a scratch directory, a clean environment,
// PNG reading and running our own test programs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace vnt::platform::testing {

// A fresh directory under the temporary directory, removed with its contents.
struct ScratchDirectory {
    ScratchDirectory();
    ~ScratchDirectory();
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Unsets every VANTOREL_ variable, so that each test starts from defaults.
void clearVantorelEnvironment();

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
std::vector<std::string> readLines(const std::string& path);

struct PngFile {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;  // from the header
    std::vector<uint32_t> rgb;         // 0xRRGGBB per pixel
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
// Reads a PNG as 8-bit RGB; false when it cannot be read.
bool readPng(const std::string& path, PngFile& png);

// A screen in the graphics mode with the default palette, every pixel `attribute`.
ScreenImage graphicsScreen(uint8_t attribute);

struct RunResult {
    int status = -1;
    std::string standardError;
};
// Runs a program built beside the test binary with `variables` added to
// the environment, from directory `workingDirectory`.
RunResult runTestProgram(const std::string& program,
                         const std::vector<std::pair<std::string, std::string>>& variables,
                         const std::string& workingDirectory);

}  // namespace vnt::platform::testing
