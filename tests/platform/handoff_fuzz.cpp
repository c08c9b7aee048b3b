// Feeds arbitrary bytes to the hand-over reader, either after a well-formed
// screen (to reach the values) or over the start of the file: it must
// refuse or accept, never crash.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/handoff.h"

namespace {
struct Scratch {
    std::string path = "/tmp/vantorel-handoff-fuzz-" + std::to_string(getpid());
    std::string screenPart;  // a whole file without its value count
    Scratch() {
        vnt::platform::writeHandoff(path, vnt::platform::Handoff{});
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        screenPart = bytes.substr(0, bytes.size() - 4);
    }
    ~Scratch() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const std::string fuzz(reinterpret_cast<const char*>(data), size);
    const std::string& screen = scratch.screenPart;
    const bool overTheStart = size > 0 && (data[0] & 1) != 0;
    const std::string bytes =
        overTheStart ? fuzz + screen.substr(std::min(size, screen.size())) : screen + fuzz;
    std::ofstream(scratch.path, std::ios::binary | std::ios::trunc) << bytes;
    vnt::platform::Handoff handoff;
    vnt::platform::readHandoff(scratch.path, handoff);
    return 0;
}
