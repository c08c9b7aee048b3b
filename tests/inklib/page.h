// The pixels of a display's page 0, for the ink library's tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display.h"

namespace vnt::testing {

inline uint8_t& pixel(Display& d, int x, int y) {
    return d.state.screen.page[static_cast<size_t>(y) * kPageWidth + x];
}

inline void fillPage(Display& d, uint8_t v) { d.state.screen.page.fill(v); }

}  // namespace vnt::testing
