// The adapter's character shapes, code page 437, converted at build time
// from the console fonts (tools/psf writes their table).
#pragma once

#include <cstdint>

namespace vnt::platform {

// 8 x 14 and 8 x 8, one byte per row, bit 7 leftmost.
extern const uint8_t kGlyphs14[256][14];
extern const uint8_t kGlyphs8[256][8];

}  // namespace vnt::platform
