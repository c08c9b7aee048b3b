// The colour of a display colour.
#include "platform/palette.h"

namespace vnt::platform {

uint32_t rgbOfDisplayColour(int displayColour) {
    // Bits 0..2 are the 2/3 parts of blue, green and red; bits 3..5 the 1/3 parts.
    auto channel = [displayColour](int strongBit, int weakBit) -> uint32_t {
        return ((displayColour >> strongBit) & 1) * 0xAAu +
               ((displayColour >> weakBit) & 1) * 0x55u;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

}  // namespace vnt::platform
