// Picture files: any bytes go through loadPicture into a fixed buffer and
// putPicture at (0, 0), then once more at a place and with a raster
// operation taken from the header fields the loader ignores.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "display/picture.h"
#include "display/surface.h"
#include "platform/program.h"
#include "tests/fuzz/temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vnt;
    const std::string& path = fuzz::scratchPath("vnt-fuzz-picture");
    fuzz::writeScratch(path, data, size);

    // One display for the whole run (a large record), reset to a fresh
    // graphics screen for each input.
    static const auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Text);
    setScreenMode(*d, ScreenMode::Graphics);
    std::vector<uint16_t> buffer(1024, 0);  // room for 2048 bytes; inputs may claim more
    try {
        loadPicture(*d, path, buffer);
    } catch (const platform::ProgramError&) {
        return 0;
    }
    try {
        putPicture(*d, 0, 0, buffer, PutCopy);
    } catch (const platform::ProgramError&) {
    }
    if (size >= 5) {
        const int action = data[0] % 6;  // 5 is refused
        const int x = static_cast<int16_t>(data[1] | (data[2] << 8)) % 700;
        const int y = static_cast<int16_t>(data[3] | (data[4] << 8)) % 400;
        try {
            if (data[0] & 0x80) setWindow(*d, 0, 0, 639, 349);
            putPicture(*d, x, y, buffer, action);
        } catch (const platform::ProgramError&) {
        }
    }
    return 0;
}
