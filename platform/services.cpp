// Colours, rendering of the shown screen, PNG files, the trace, data-file
// lookup and the program entry, shared by both hosts.
#include "platform/services.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace vnt::platform {

namespace {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

// For each row of a glyph, its eight pixels as masks: all ones where the
// ink shows, leftmost pixel first.
struct InkMasks {
    uint32_t masks[256][kCellWidth];
};
constexpr InkMasks makeInkMasks() {
    InkMasks m{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (int i = 0; i < kCellWidth; ++i)
            m.masks[bits][i] = (bits & (0x80u >> i)) ? 0xFFFFFFFFu : 0u;
    return m;
}
constexpr InkMasks kInkMasks = makeInkMasks();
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
    if (!screen.textMode) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = &rgb[static_cast<size_t>(y) * kPageWidth];
            const uint8_t* in = &screen.page[static_cast<size_t>(y) * kPageWidth];
            for (int x = x0; x < x1; ++x) out[x] = colours[in[x] & 15];
        }
        return;
    }
    // Text: one cell at a time, its colours once, then each of its glyph's
    // rows in the area as eight pixels of the ink or the background colour
    // through that row's masks (a cell cut by the area's edge only in part).
    for (int row = y0 / kCellHeight; row * kCellHeight < y1; ++row) {
        const uint16_t* cells = &screen.text[static_cast<size_t>(row) * kTextColumns];
        const int top = std::max(y0, row * kCellHeight);
        const int bottom = std::min(y1, (row + 1) * kCellHeight);
        uint32_t* rowOut = &rgb[static_cast<size_t>(top) * kPageWidth];
        for (int x = x0; x < x1;) {
            const int column = x / kCellWidth, start = column * kCellWidth;
            const int end = std::min(x1, start + kCellWidth);
            const uint16_t cell = cells[column];
            const uint8_t* glyph = kGlyphs14[cell & 0xFF];
            const uint32_t paper = colours[(cell >> 12) & 15];
            const uint32_t change = colours[(cell >> 8) & 15] ^ paper;
            uint32_t* to = rowOut + start;
            if (x == start && end == start + kCellWidth) {
                for (int y = top; y < bottom; ++y, to += kPageWidth) {
                    const uint32_t* mask = kInkMasks.masks[glyph[y - row * kCellHeight]];
                    for (int i = 0; i < kCellWidth; ++i) to[i] = paper ^ (change & mask[i]);
                }
            } else {
                for (int y = top; y < bottom; ++y, to += kPageWidth) {
                    const uint32_t* mask = kInkMasks.masks[glyph[y - row * kCellHeight]];
                    for (int i = x - start; i < end - start; ++i)
                        to[i] = paper ^ (change & mask[i]);
                }
            }
            x = end;
        }
    }
}

void renderScreen(const ScreenImage& screen, std::vector<uint32_t>& rgb) {
    renderPageArea(screen, rgb, kWholePage);
}

bool writePng(const std::string& path, const std::vector<uint32_t>& rgb) {
    if (rgb.size() != static_cast<size_t>(kPagePixels)) return false;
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
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), kPageWidth * 3,
                                            nullptr) != 0;
    png_image_free(&image);
    return ok;
}

void trace(std::string_view line) {
    const char* path = std::getenv("VANTOREL_TRACE");
    if (path == nullptr || *path == '\0') return;
    // The file stays open in append mode while it is the file of that name
    // (it still has a name: not removed, nor replaced by another), and each
    // line goes out in one write at its end, so that a parent and its child
    // program write their lines in the order the events happen.
    static int fd = -1;
    static std::string openPath;
    struct stat opened{};
    const bool same = fd >= 0 && openPath == path && ::fstat(fd, &opened) == 0 && opened.st_nlink > 0;
    if (!same) {
        if (fd >= 0) ::close(fd);
        fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return;
        openPath = path;
    }
    std::string text(line);
    text += '\n';
    if (::write(fd, text.data(), text.size()) < 0) return;   // a lost line is not a fault
}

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
    // The data directory of the prefix the game was configured for, then the
    // one of the prefix it was moved to, then the program's own directory
    // (the build tree).
    const fs::path programs(programDirectory());
    for (const fs::path& dir :
         {fs::path(VANTOREL_DATADIR), programs / VANTOREL_DATADIR_FROM_BINDIR, programs}) {
        const fs::path candidate = dir / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return name;
}

int programMain(const std::string& name, const std::function<void(Host&)>& body) {
    trace("start " + name);
    int status = 0;
    std::unique_ptr<Host> host;
    // The report goes to standard error, and to the player too when the
    // host has a window to show it in.
    auto report = [&](const std::string& message) {
        std::cerr << name << ": " << message << std::endl;
        if (host) host->showError(name + ": " + message);
        status = 2;
    };
    try {
        host = makeHost(name);
        body(*host);
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const ProgramError& error) {
        report(error.operation + ": " + error.detail);
    } catch (const std::exception& error) {
        report(std::string("internal error: ") + error.what());
    }
    host.reset();
    trace("end " + name + " " + std::to_string(status));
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
