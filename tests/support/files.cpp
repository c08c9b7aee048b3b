/*
 * Gives tests a temporary folder tied to an object's lifetime, and reads text and PNG files whole.
 * Line and PNG reads go through the same binary read, so an unreadable file reaches them as an
 * empty string: no lines, or a failed PNG.
 */
#include "tests/support/files.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vnt::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vantorel-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, which holds the real
    // path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // With an error_code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code error;
    fs::remove_all(path, error);
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool readPng(const std::string& path, PngFile& png) {
    // The header fields straight from the IHDR chunk, which follows the
    // 8-byte signature and the chunk's length and type.
    const std::string bytes = readText(path);
    // Signature 8, length 4, type 4, data 13 and checksum 4 make 33 bytes, so the fixed offsets
    // below stay in range.
    if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto u32 = [&bytes](size_t at) {
        uint32_t v = 0;
        // Big-endian: the bytes 0, 0, 2, 128 give 640.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    png.width = u32(16);
    png.height = u32(20);
    png.bitDepth = static_cast<uint8_t>(bytes[24]);
    png.colourType = static_cast<uint8_t>(bytes[25]);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Set before the buffer is sized, as PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    png.rgb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < png.rgb.size(); ++i)
        png.rgb[i] = pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
    return true;
}

}  // namespace vnt::testing
