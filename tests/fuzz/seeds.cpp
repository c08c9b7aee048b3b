// Writes the seed pictures for the picture fuzzer into the directory given:
// well-formed files of a few shapes, and a few broken ones.
#include <fstream>
#include <string>
#include <vector>

#include "display/picture.h"

namespace {

// The directory must exist already, since ofstream makes none. Binary mode keeps the bytes exactly
// as given.
void save(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// As 7 and 16 share no factor, the pattern runs through all 16 values before it repeats: 0, 7, 14,
// 5 and so on.
std::vector<uint8_t> picture(int w, int h) {
    std::vector<uint8_t> attrs(static_cast<size_t>(w * h));
    for (size_t i = 0; i < attrs.size(); ++i) attrs[i] = static_cast<uint8_t>((i * 7) % 16);
    return vnt::encodePictureFile(w, h, attrs.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    const std::string dir = argv[1];
    save(dir, "one.bax", {253, 0, 0xA0, 0, 0, 5, 0, 1, 0, 1, 0, 128, 0, 128, 128});
    save(dir, "w13.bax", picture(13, 3));
    save(dir, "w8.bax", picture(8, 4));
    save(dir, "w30.bax", picture(30, 12));
    std::vector<uint8_t> trailing = picture(5, 2);
    trailing.insert(trailing.end(), {1, 2, 3});
    // Byte 5 is set to the length less seven, so that it takes in the three extra bytes.
    trailing[5] = static_cast<uint8_t>(trailing.size() - 7);
    save(dir, "trailing.bax", trailing);
    std::vector<uint8_t> cut = picture(16, 8);
    // Half of a well-formed file: the header still announces the full picture.
    cut.resize(cut.size() / 2);
    save(dir, "short.bax", cut);
    save(dir, "header.bax", {253, 0, 0, 0, 0});
    return 0;
}
