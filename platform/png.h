// Writing the shown screen as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::platform {

// Writes 640 x 350 pixels (0xRRGGBB) as an 8-bit RGB PNG. Returns false on
// failure. The file is written safely (writeFileSafely); `fault` says why it
// failed.
bool writePng(const std::string& path, const std::vector<uint32_t>& rgb,
              std::string* fault = nullptr);

// Encodes width x height pixels (0xRRGGBB, row by row) as an 8-bit RGB PNG
// into `png`; false when they cannot be encoded.
bool encodePng(const std::vector<uint32_t>& rgb, int width, int height, std::string& png);

}  // namespace vnt::platform
