// Colours, rendering of the shown screen, PNG files, the trace, data-file
// lookup and the program entry, shared by both hosts.
#include "platform/services.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace vnt::platform {

namespace {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
}  // namespace

uint32_t rgbOfDisplayColour(int displayColour) {
    // Bits 0..2 are the 2/3 parts of blue, green and red; bits 3..5 the 1/3 parts.
    auto channel = [displayColour](int strongBit, int weakBit) -> uint32_t {
        return ((displayColour >> strongBit) & 1) * 0xAAu +
               ((displayColour >> weakBit) & 1) * 0x55u;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

void renderPageArea(const ScreenImage& screen, std::vector<uint32_t>& rgb, const PageArea& area) {
    rgb.resize(kPagePixels);
    std::array<uint32_t, 16> colours{};
    for (int a = 0; a < 16; ++a) colours[a] = rgbOfDisplayColour(screen.palette[a] & 63);
    const int x1 = std::min(area.x + area.w, kPageWidth), y1 = std::min(area.y + area.h, kPageHeight);
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = &rgb[static_cast<size_t>(y) * kPageWidth];
        if (!screen.textMode) {
            const uint8_t* in = &screen.page[static_cast<size_t>(y) * kPageWidth];
            for (int x = x0; x < x1; ++x) out[x] = colours[in[x] & 15];
            continue;
        }
        const uint16_t* cells = &screen.text[static_cast<size_t>(y / kCellHeight) * kTextColumns];
        for (int x = x0; x < x1; ++x) {
            const uint16_t cell = cells[x / kCellWidth];
            const bool ink = kGlyphs14[cell & 0xFF][y % kCellHeight] & (0x80 >> (x % kCellWidth));
            out[x] = colours[(cell >> (ink ? 8 : 12)) & 15];
        }
    }
}

void renderScreen(const ScreenImage& screen, std::vector<uint32_t>& rgb) {
    renderPageArea(screen, rgb, kWholePage);
}

bool writePng(const std::string& path, const std::vector<uint32_t>& rgb, std::string* fault) {
    if (rgb.size() != static_cast<size_t>(kPagePixels)) {
        if (fault) *fault = "cannot write " + path + ": the picture is not 640 x 350";
        return false;
    }
    std::vector<uint8_t> bytes(rgb.size() * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kPageWidth;
    image.height = kPageHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), kPageWidth * 3,
                                        nullptr) != 0;
    std::string encoded(ok ? size : 0, '\0');
    ok = ok && png_image_write_to_memory(&image, encoded.data(), &size, 0, bytes.data(),
                                         kPageWidth * 3, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        if (fault) *fault = "cannot write " + path + ": the picture cannot be encoded";
        return false;
    }
    encoded.resize(size);
    const std::string failure = writeFileSafely(path, encoded);
    if (fault) *fault = failure;
    return failure.empty();
}

namespace {
// The trace line that could not be written, for the report.
std::string traceFault(const char* path, int error) {
    return std::string("cannot write ") + path + ": " + std::strerror(error);
}

// Appends the line; "" or what went wrong.
std::string appendTraceLine(std::string_view line) {
    const char* path = std::getenv("VANTOREL_TRACE");
    if (path == nullptr || *path == '\0') return "";
    // Opened in append mode and closed per line, so that a parent and its
    // child program write their lines in the order the events happen.
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) return traceFault(path, errno);
    std::string text(line);
    text += '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written) return traceFault(path, written ? errno : error);
    return "";
}

// Control bytes of a message (a script line, a file name) are shown as
// \xNN, so that a report never sends raw control codes to the terminal.
std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void trace(std::string_view line) {
    const std::string failure = appendTraceLine(line);
    if (!failure.empty()) throw ProgramError{"trace", failure};
}

std::string printableText(std::string_view text) { return printable(text); }

std::string programDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return ".";
    return self.parent_path().string();
}

std::string findDataFile(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_regular_file(name, error)) return name;
    for (const fs::path& dir : {fs::path(VANTOREL_DATADIR), fs::path(programDirectory())}) {
        const fs::path candidate = dir / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return name;
}

int programMain(const std::string& name, const std::function<void(Host&)>& body) {
    int status = 0;
    auto report = [&name, &status](const std::string& operation, const std::string& detail) {
        std::cerr << name << ": " << printable(operation) << ": " << printable(detail) << std::endl;
        status = 2;
    };
    handleSignals();
    try {
        trace("start " + name);
        const std::unique_ptr<Host> host = makeHost(name);
        body(*host);
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const ProgramError& error) {
        report(error.operation, error.detail);
    } catch (const std::exception& error) {
        report("internal error", error.what());
    }
    const std::string failure = appendTraceLine("end " + name + " " + std::to_string(status));
    if (!failure.empty() && status != 2) report("trace", failure);
    return status;
}

// HH:MM:SS.hh (the hundredths may be left out) as seconds since midnight.
double parseTimeOfDay(const std::string& text) {
    auto twoDigits = [&text](size_t at) {
        const bool ok = std::isdigit(static_cast<unsigned char>(text[at])) &&
                        std::isdigit(static_cast<unsigned char>(text[at + 1]));
        return ok ? (text[at] - '0') * 10 + (text[at + 1] - '0') : -1;
    };
    const bool shapeOk = (text.size() == 8 || (text.size() == 11 && text[8] == '.')) &&
                         text[2] == ':' && text[5] == ':';
    const int h = shapeOk ? twoDigits(0) : -1;
    const int m = shapeOk ? twoDigits(3) : -1;
    const int s = shapeOk ? twoDigits(6) : -1;
    const int hundredths = shapeOk && text.size() == 11 ? twoDigits(9) : 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || hundredths < 0)
        throw ProgramError{"VANTOREL_CLOCK", "\"" + text + "\" is not a time of day HH:MM:SS.hh"};
    return h * 3600.0 + m * 60.0 + s + hundredths / 100.0;
}

}  // namespace vnt::platform
