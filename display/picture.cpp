// Picture files: loading them into the caller's word buffer, drawing them
// with a raster operation, and writing them (for the data-file generators).
#include "display/picture.h"

#include <algorithm>
#include <string>

#include "display/surface.h"
#include "platform/datafiles.h"
#include "platform/files.h"

namespace vnt {
namespace {

// Moves four-plane pictures between files, word buffers and the drawing page. Loading strips the
// file header, packs the image bytes into the caller's words and remembers the file name under the
// buffer's address; drawing takes the size from the first two words and uses that name in its
// messages. Encoding builds the same layout from one attribute byte per pixel. Bad input goes to
// stopWithError, and the code after each check relies on that call not returning.
constexpr int kHeaderBytes = 7;
constexpr uint8_t kMarker = 253;
// The load address written into our files; readers ignore it.
constexpr uint16_t kLoadSegment = 0xA000;
constexpr uint16_t kLoadOffset = 0x0000;

// Rounds up to whole bytes: a row 10 pixels wide takes 2 bytes per plane, the last 6 bits being
// padding.
int bytesPerPlaneRow(int width) { return (width + 7) / 8; }

// Byte i of the image held in the word buffer (low byte first).
uint8_t imageByte(std::span<const uint16_t> buffer, size_t i) {
    // Shifting rather than casting the pointer keeps the order independent of the machine: 0x1234
    // yields 0x34 for byte 0 and 0x12 for byte 1.
    const uint16_t word = buffer[i / 2];
    return static_cast<uint8_t>((i % 2 == 0) ? (word & 0xFF) : (word >> 8));
}

void putWord(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

uint8_t* drawingPage(Display& d) {
    return d.state.drawingPage == 1 ? d.state.page1.data() : d.state.screen.page.data();
}

}  // namespace

void loadPicture(Display& d, const std::string& file, std::span<uint16_t> buffer) {
    const std::string path = platform::findDataFile(file);
    // A picture is its header and at most 65535 bytes; anything after them
    // is not read.
    const platform::FileContents contents =
        platform::readRegularFile(path, kHeaderBytes + 0xFFFF, false);
    if (contents.fault == platform::FileFault::Missing)
        stopWithError("loadPicture", "picture file \"" + file + "\" is missing");
    if (contents.fault != platform::FileFault::None)
        stopWithError("loadPicture", "picture file " + contents.message);
    const std::string& bytes = contents.bytes;

    const auto headerRead = bytes.size() < kHeaderBytes ? bytes.size() : kHeaderBytes;
    // This check has to precede the subtraction of kHeaderBytes below, which is unsigned and would
    // wrap for a shorter file.
    if (headerRead < kHeaderBytes)
        stopWithError("loadPicture", "picture file \"" + file + "\" is shorter than its " +
                                         std::to_string(kHeaderBytes) + "-byte header (" +
                                         std::to_string(headerRead) + " bytes)");
    uint8_t header[kHeaderBytes];
    for (int i = 0; i < kHeaderBytes; ++i) header[i] = static_cast<uint8_t>(bytes[i]);

    // Only bytes 5 and 6 of the header are used, low byte first: 0x04, 0x01 means 260 bytes. The
    // first five are not checked.
    const size_t length = static_cast<size_t>(header[5]) | (static_cast<size_t>(header[6]) << 8);
    const size_t capacity = buffer.size() * 2;
    if (length > capacity)
        stopWithError("loadPicture", "picture file \"" + file + "\" announces " +
                                         std::to_string(length) + " bytes but the buffer holds " +
                                         std::to_string(capacity));

    // Bytes beyond the announced length are ignored, so 100 bytes after the header with a length
    // of 80 load as 80. All checks end before the first write, so a refused file leaves the buffer
    // as it was.
    const size_t got = std::min(bytes.size() - kHeaderBytes, length);
    if (length > 0 && got < length)
        stopWithError("loadPicture",
                      "picture file \"" + file + "\" is shorter than its header says: " +
                          std::to_string(got) + " of " + std::to_string(length) + " bytes");
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + kHeaderBytes;

    // putPicture finds the name only when its span starts at this same word. Loading again into
    // the buffer replaces the entry.
    if (!buffer.empty()) d.pictureFiles[buffer.data()] = file;
    // Each byte is merged into its half of the word. With a length of 5, the third word gets a new
    // low byte and keeps its old high byte; later words are untouched.
    for (size_t i = 0; i < length; ++i) {
        uint16_t& word = buffer[i / 2];
        if (i % 2 == 0)
            word = static_cast<uint16_t>((word & 0xFF00) | data[i]);
        else
            word = static_cast<uint16_t>((word & 0x00FF) | (data[i] << 8));
    }
}

// All checks come before the first pixel is written, so a refused picture changes neither the page
// nor the cursor. The picture is not clipped: it must lie wholly inside the viewport.
void putPicture(Display& d, double x, double y, std::span<const uint16_t> buffer, int action) {
    DisplayState& s = d.state;
    if (s.mode != ScreenMode::Graphics) stopWithError("putPicture", "called in text mode");
    if (action < PutOr || action > PutXor)
        stopWithError("putPicture",
                      "raster operation " + std::to_string(action) +
                          " is not one of 0 OR, 1 AND, 2 inverted copy, 3 copy, 4 XOR");
    if (buffer.size() < 2) stopWithError("putPicture", "the buffer holds no picture header");

    const int width = buffer[0];
    const int height = buffer[1];
    // The file the picture came from, for the messages.
    const auto loaded = d.pictureFiles.find(buffer.data());
    const std::string from =
        loaded != d.pictureFiles.end() ? "picture file \"" + loaded->second + "\": " : "";
    if (width == 0 || height == 0)
        stopWithError("putPicture", from + "the picture is " + std::to_string(width) + " x " +
                                        std::to_string(height) + " pixels");
    // A 10 x 2 picture needs 4 + 2 * 4 * 2 = 20 bytes, or 10 words. Even 65535 x 65535, the
    // largest size two words can state, gives a result that fits in a 32-bit int.
    const size_t needed = static_cast<size_t>(pictureImageBytes(width, height));
    if (needed > buffer.size() * 2)
        stopWithError("putPicture", from + "a " + std::to_string(width) + " x " +
                                        std::to_string(height) + " picture needs " +
                                        std::to_string(needed) + " bytes but the buffer holds " +
                                        std::to_string(buffer.size() * 2));

    // Only the corner is mapped through the viewport and window; the picture's own pixels are
    // never scaled.
    const PagePoint p = mapPoint(d, x, y);
    // The far edges are inclusive, hence the -1: at x 600 a picture 40 wide ends at 639.
    const long farX = static_cast<long>(p.x) + width - 1;
    const long farY = static_cast<long>(p.y) + height - 1;
    if (p.x < s.vx1 || p.y < s.vy1 || farX > s.vx2 || farY > s.vy2)
        stopWithError("putPicture", "a " + std::to_string(width) + " x " + std::to_string(height) +
                                        " picture at page (" + std::to_string(p.x) + ", " +
                                        std::to_string(p.y) + ") does not fit the viewport (" +
                                        std::to_string(s.vx1) + ", " + std::to_string(s.vy1) +
                                        ")-(" + std::to_string(s.vx2) + ", " +
                                        std::to_string(s.vy2) + ")");

    uint8_t* page = drawingPage(d);
    // copyPage skips rows not marked as differing, so rows drawn here have to be noted or a later
    // copy could miss them.
    noteRowsDrawn(s, p.y, p.y + height - 1);
    const int rowBytes = bytesPerPlaneRow(width);
    // Skips the width and height words; from here on the offset marks the start of the current
    // plane's row.
    size_t offset = 4;
    for (int row = 0; row < height; ++row) {
        uint8_t* line = page + static_cast<size_t>(p.y + row) * kPageWidth + p.x;
        for (int plane = 0; plane < 4; ++plane) {
            const uint8_t mask = static_cast<uint8_t>(1 << plane);
            for (int i = 0; i < width; ++i) {
                // Pixel 10 is found in byte 1 of the plane row, at bit 5, since the leftmost pixel
                // is in the top bit.
                const uint8_t byte = imageByte(buffer, offset + static_cast<size_t>(i / 8));
                const bool bit = (byte >> (7 - i % 8)) & 1;
                const bool old = (line[i] & mask) != 0;
                bool result = old;
                // Working bit by bit combines whole attributes: page 12 with picture 10 gives 14
                // for OR, 8 for AND, 5 for inverted copy, 10 for copy and 6 for XOR.
                switch (action) {
                    case PutOr:
                        result = old || bit;
                        break;
                    case PutAnd:
                        result = old && bit;
                        break;
                    case PutInvertedCopy:
                        result = !bit;
                        break;
                    case PutCopy:
                        result = bit;
                        break;
                    case PutXor:
                        result = old != bit;
                        break;
                }
                // Changes only this plane's bit, so the later planes still see the page's old
                // bits.
                line[i] = static_cast<uint8_t>(result ? (line[i] | mask) : (line[i] & ~mask));
            }
            offset += static_cast<size_t>(rowBytes);
        }
    }

    // The cursor ends at the picture's top-left corner, not at its far corner.
    s.cursorX = p.x;
    s.cursorY = p.y;
    s.fracX = 128;
    s.fracY = 128;
}

int pictureImageBytes(int width, int height) { return 4 + height * 4 * bytesPerPlaneRow(width); }

// The caller must supply width * height attribute bytes without gaps between rows; only the low
// four bits of each are written.
std::vector<uint8_t> encodePictureFile(int width, int height, const uint8_t* attributes) {
    if (width < 1 || height < 1 || width > kPageWidth || height > kPageHeight)
        stopWithError("encodePictureFile", "a picture of " + std::to_string(width) + " x " +
                                               std::to_string(height) +
                                               " pixels cannot be written");
    const int imageBytes = pictureImageBytes(width, height);
    // The page limits alone do not ensure this: 640 x 350 needs 112004 bytes. At full width, 204
    // rows (65284 bytes) is the most that fits.
    if (imageBytes > 0xFFFF)
        stopWithError("encodePictureFile", "a " + std::to_string(width) + " x " +
                                               std::to_string(height) + " picture needs " +
                                               std::to_string(imageBytes) +
                                               " bytes, more than a length field can hold");

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kHeaderBytes + imageBytes));
    out.push_back(kMarker);
    putWord(out, kLoadSegment);
    putWord(out, kLoadOffset);
    // The length includes the four bytes of width and height but not the header, which is how
    // loadPicture counts it.
    putWord(out, imageBytes);
    putWord(out, width);
    putWord(out, height);

    const int rowBytes = bytesPerPlaneRow(width);
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = attributes + static_cast<size_t>(row) * width;
        for (int plane = 0; plane < 4; ++plane) {
            for (int b = 0; b < rowBytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int i = b * 8 + bit;
                    // The width test keeps the padding bits 0 and stops the read from running into
                    // the next row, or past the array on the last one. An attribute of 5 sets its
                    // bit in planes 0 and 2.
                    if (i < width && ((src[i] >> plane) & 1))
                        byte |= static_cast<uint8_t>(0x80 >> bit);
                }
                out.push_back(byte);
            }
        }
    }
    return out;
}

}  // namespace vnt
