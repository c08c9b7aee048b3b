// Feeds arbitrary bytes to the PSF reader: it must refuse or accept, never crash.
#include <cstddef>
#include <cstdint>

#include "tools/psf/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    vnt::psf::Font font;
    std::string error;
    vnt::psf::parse(bytes, font, error);
    return 0;
}
