// Colours, rendering of the shown screen, PNG files, the trace, data-file
// lookup and the program entry, shared by both hosts.
#include "platform/services.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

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
        openPath.clear();
        fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return traceFault(path, errno);
        openPath = path;
    }
    std::string text(line);
    text += '\n';
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()))
        return traceFault(path, written < 0 ? errno : ENOSPC);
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
    int status = 0;
    std::unique_ptr<Host> host;
    // The report goes to standard error, and to the player too when the
    // host has a window to show it in.
    auto report = [&](const std::string& operation, const std::string& detail) {
        const std::string message = printable(operation) + ": " + printable(detail);
        std::cerr << name << ": " << message << std::endl;
        if (host) host->showError(name + ": " + message);
        status = 2;
    };
    handleSignals();
    try {
        trace("start " + name);
        host = makeHost(name);
        body(*host);
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const ProgramError& error) {
        report(error.operation, error.detail);
    } catch (const std::exception& error) {
        report("internal error", error.what());
    }
    host.reset();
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
