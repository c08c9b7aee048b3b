// Feeds arbitrary text to the icon drawing's reader, and paints what it
// accepts at a small size: a refusal or a picture, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/icon/svgicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vnt::icon::Drawing drawing;
    std::string error;
    if (vnt::icon::parseDrawing(std::string(reinterpret_cast<const char*>(data), size), drawing,
                                error))
        vnt::icon::paint(drawing, 4);
    return 0;
}
