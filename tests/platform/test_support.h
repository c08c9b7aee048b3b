// Helpers of the host-layer tests: a clean environment and a screen to hand
// over. Scratch folders, file reading and PNG files come from the shared
// test support.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "tests/support/files.h"

namespace vnt::platform::testing {

using vnt::testing::PngFile;
using vnt::testing::readLines;
using vnt::testing::readPng;
using vnt::testing::readText;
using vnt::testing::ScratchDirectory;
using vnt::testing::writeText;

// Unsets every VANTOREL_ variable, so that each test starts from defaults.
void clearVantorelEnvironment();

// A screen in the graphics mode with the default palette, every pixel `attribute`.
ScreenImage graphicsScreen(uint8_t attribute);

}  // namespace vnt::platform::testing
