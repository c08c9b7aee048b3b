// The adapter's colours: the default palette of the graphics mode and the
// colour a display colour shows.
#pragma once

#include <array>
#include <cstdint>

namespace vnt::platform {

// The default palette of the graphics mode (attribute -> display colour).
constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// 0xRRGGBB of a display colour 0..63: 0xAA for the 2/3 bit, 0x55 for the 1/3 bit.
uint32_t rgbOfDisplayColour(int displayColour);

}  // namespace vnt::platform
