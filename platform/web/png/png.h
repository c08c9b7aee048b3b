// The web build has no libpng. The shots of the headless host in the page
// need only the simplified writing call to memory, so this header supplies
// exactly that: an 8-bit RGB or RGBA PNG with its image data in stored (uncompressed)
// deflate blocks. The pixels are the same as libpng writes; the files are
// larger, which does not matter for shots.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#define PNG_IMAGE_VERSION 1
#define PNG_FORMAT_RGB 2u
#define PNG_FORMAT_RGBA 3u

struct png_image {
    uint32_t version = 0;
    uint32_t width = 0, height = 0;
    uint32_t format = 0;
};
using png_imagep = png_image*;
using png_alloc_size_t = size_t;

namespace vnt_png_detail {

inline uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBig32(out, crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// The whole PNG file of the image in `file`; false for an image it cannot
// write.
inline bool encode(const png_image* image, const void* buffer, int32_t row_stride,
                   std::string& file) {
    if (image == nullptr || buffer == nullptr || image->width == 0 || image->height == 0 ||
        (image->format != PNG_FORMAT_RGB && image->format != PNG_FORMAT_RGBA))
        return false;
    const uint32_t channels = image->format == PNG_FORMAT_RGBA ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(image->width) * channels;
    const size_t stride = row_stride > 0 ? static_cast<size_t>(row_stride) : rowBytes;
    const auto* pixels = static_cast<const uint8_t*>(buffer);

    std::string raw;  // filter byte 0, then the row
    raw.reserve((rowBytes + 1) * image->height);
    for (uint32_t y = 0; y < image->height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(pixels + y * stride), rowBytes);
    }

    std::string z("\x78\x01", 2);
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, b << 16 | a);

    std::string header;
    putBig32(header, image->width);
    putBig32(header, image->height);
    header += static_cast<char>(8);
    header += static_cast<char>(channels == 4 ? 6 : 2);
    header += std::string(3, '\0');

    file.assign("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", std::string());
    return true;
}

}  // namespace vnt_png_detail

// As libpng's: without `memory`, the size the file needs goes to
// *memory_bytes; with it, the file is written there when *memory_bytes
// leaves room for it, and *memory_bytes says how long it is.
inline int png_image_write_to_memory(png_image* image, void* memory, png_alloc_size_t* memory_bytes,
                                     int /*convert_to_8bit*/, const void* buffer,
                                     int32_t row_stride, const void* /*colormap*/) {
    std::string file;
    if (memory_bytes == nullptr || !vnt_png_detail::encode(image, buffer, row_stride, file))
        return 0;
    const size_t room = *memory_bytes;
    *memory_bytes = file.size();
    if (memory == nullptr) return 1;
    if (room < file.size()) return 0;
    std::memcpy(memory, file.data(), file.size());
    return 1;
}

inline void png_image_free(png_image* /*image*/) {}
