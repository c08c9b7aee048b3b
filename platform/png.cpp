// PNG files of the shown screen.
#include "platform/png.h"

#include <png.h>

#include "platform/files.h"
#include "platform/host.h"

namespace vnt::platform {

// Turns 0xRRGGBB pixels into PNG data in memory and, for a full page, into a file. writePng()
// checks the pixel count, has encodePng() build the whole PNG, and only then hands it to
// writeFileSafely(), so a failed encoding writes no file.
bool encodePng(const std::vector<uint32_t>& rgb, int width, int height, std::string& png) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height)
        return false;
    std::vector<uint8_t> bytes(rgb.size() * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // PNG_FORMAT_RGB wants the bytes in the order red, green, blue: 0x123456 becomes 12, 34,
        // 56.
        bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only reports the size needed; the second call then encodes into
    // a string of that size.
    bool ok =
        png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), width * 3, nullptr) != 0;
    png.assign(ok ? size : 0, '\0');
    ok = ok && png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), width * 3,
                                         nullptr) != 0;
    png_image_free(&image);
    if (ok) png.resize(size);
    return ok;
}

bool writePng(const std::string& path, const std::vector<uint32_t>& rgb, std::string* fault) {
    if (rgb.size() != static_cast<size_t>(kPagePixels)) {
        if (fault) *fault = "cannot write " + path + ": the picture is not 640 x 350";
        return false;
    }
    std::string encoded;
    if (!encodePng(rgb, kPageWidth, kPageHeight, encoded)) {
        if (fault) *fault = "cannot write " + path + ": the picture cannot be encoded";
        return false;
    }
    const std::string failure = writeFileSafely(path, encoded);
    // On success this clears the caller's text, since an empty failure means the file was written.
    if (fault) *fault = failure;
    return failure.empty();
}

}  // namespace vnt::platform
