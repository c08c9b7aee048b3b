// The turtle language: the input is a command string run on a fresh
// graphics display; the substituted scale, colour and angle follow from its
// length, so they vary as the fuzzer grows and shrinks inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "display/surface.h"
#include "display/turtle.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vnt;
    // One display for the whole run (a large record), reset to a fresh
    // graphics screen for each input.
    static const auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Text);
    setScreenMode(*d, ScreenMode::Graphics);
    const int n = static_cast<int>(size);
    const TurtleValues values{n % 257, n % 19 - 1, n % 731 - 365};
    const std::string_view commands(reinterpret_cast<const char*>(data), size);
    try {
        runTurtle(*d, commands, &values);
    } catch (const platform::ProgramError&) {
    }
    return 0;
}
