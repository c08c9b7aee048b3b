// Files for the tests: a scratch folder, whole-file reads and writes, and
// PNG files read back as 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::testing {

// A fresh folder under the temporary folder, removed with its contents.
struct ScratchDirectory {
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

std::string readText(const std::string& path);  // "" when it cannot be read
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

}  // namespace vnt::testing
