// The vector font "ASCII.VEC" and the caption helpers: the missing-file
// check that (re)loads the font, vector text, the styled launcher variant,
// the press-any-key box and the timed pause.
#include "display/vectorfont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "display/announce.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/turtle.h"
#include "platform/datafiles.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vnt {
namespace {

constexpr size_t kMaxFontLines = 257;
// 257 turtle strings need nothing like this much.
constexpr size_t kLongestFont = 1024 * 1024;

// The missing-file screen, then the end of the program. The player saw the
// message; the caller of the program learns it from the exit status and the
// line on standard error.
[[noreturn]] void showMissingFile(Display& d, const std::string& name, const std::string& fault) {
    beep(d);
    printText(d, "", true);
    const MissingFileWording& wording = d.missingFileWording;
    printText(d, wording.before + name + wording.after, true);
    printText(d, wording.prompt, false);
    say(d, spokenText({wording.before + name + wording.after, wording.prompt}));
    waitKey(d);
    if (d.host) d.host->frameStep();  // the parent takes this screen back
    stopWithError("checkFilePresent", "the font file " + fault);
}

// Whether `path` names a file of the working directory.
bool inWorkingDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path dir = path.parent_path();
    return dir.empty() || std::filesystem::equivalent(dir, ".", ec);
}

// The lines of a text file, ended by CR LF or by LF alone.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool lastLine = (end == std::string::npos);
        if (lastLine) end = bytes.size();
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes, start, stop - start);
        start = lastLine ? bytes.size() : end + 1;
    }
    return lines;
}

// Program time of the clock's next tick after now, a hair beyond it so the
// tick has surely happened. The ticks are counted both from the time of day
// and from the last midnight, so a wait cannot sleep over either.
double nextTickDeadline(platform::Host& host) {
    const double start = host.startTimeOfDay();
    const double tod = start + host.now();
    const double continuous = (std::floor(tod / kSecondsPerTick) + 1.0) * kSecondsPerTick;
    const double midnight = std::floor(tod / kSecondsPerDay) * kSecondsPerDay;
    const double sinceMidnight =
        midnight + (std::floor((tod - midnight) / kSecondsPerTick) + 1.0) * kSecondsPerTick;
    return std::min(continuous, sinceMidnight) - start + 1e-6;
}

}  // namespace

void checkFilePresent(Display& d, const std::string& name) {
    // The file is looked at before every caption: unchanged, it is not read
    // again. One read from the working directory is looked at there alone,
    // as the search for the file starts there and ends there when it is
    // there. The stamp is taken before the bytes are read, so that a change
    // in between leaves a stamp that the next look finds changed.
    platform::FileStamp stamp;
    if (d.font.stampSettled && d.font.readFromPath == name &&
        platform::stampRegularFile(name, stamp) && stamp == d.font.readFromStamp)
        return;
    const std::string path = platform::findDataFile(name);
    const bool stamped = platform::stampRegularFile(path, stamp);
    if (stamped && d.font.stampSettled && path == d.font.readFromPath &&
        stamp == d.font.readFromStamp)
        return;
    const platform::FileContents file = platform::readRegularFile(path, kLongestFont);
    if (file.fault == platform::FileFault::Missing)
        showMissingFile(d, name, "\"" + name + "\" is missing");
    if (file.fault != platform::FileFault::None)
        stopWithError("checkFilePresent", "the font file " + file.message);
    if (file.bytes.empty()) {
        // An empty file counts as missing and is not left behind, but only
        // the working directory's own: an installed one is not ours to
        // delete. It is removed only while its name still leads, without a
        // link, to the very empty file that was read.
        std::string left;
        if (inWorkingDirectory(path)) left = platform::removeOwnFile(path, file.identity, true);
        showMissingFile(d, name, path + " is empty" + (left.empty() ? "" : "; " + left));
    }

    auto rememberStamp = [&] {
        d.font.readFromPath = path;
        d.font.readFromStamp = stamp;
        d.font.stampSettled = stamped && platform::stampIsSettled(stamp);
    };
    if (file.bytes == d.font.readFrom) {
        rememberStamp();
        return;
    }
    const std::vector<std::string> lines = splitLines(file.bytes);
    if (lines.size() > kMaxFontLines)
        stopWithError("checkFilePresent", "the font file \"" + name + "\" has " +
                                              std::to_string(lines.size()) +
                                              " lines, more than the 257 character codes 0..256");
    for (size_t i = 0; i < lines.size(); ++i) d.font.glyphs[i] = lines[i];
    d.font.readFrom = file.bytes;
    rememberStamp();
}

void drawVectorText(Display& d, std::string_view text, int& x, int& y, int& size, int& colour,
                    int& angle) {
    if (x == -1) x = roundHalfEven(graphicsCursor(d, 0));
    if (y == -1) y = roundHalfEven(graphicsCursor(d, 1));

    // The pen starts on the mapped point, halfway into its pixel.
    const PagePoint p = mapPoint(d, x, y);
    d.state.cursorX = p.x;
    d.state.cursorY = p.y;
    d.state.fracX = 128;
    d.state.fracY = 128;

    if (size == 0) size = 4;
    const TurtleValues values{size, colour, angle};
    runTurtle(d, "s=s c=c ta=a", &values);
    for (const char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        try {
            runTurtle(d, d.font.glyphs[code], &values);
        } catch (const platform::ProgramError& e) {
            stopWithError("drawVectorText",
                          "glyph of character code " + std::to_string(code) + ": " + e.detail);
        }
    }
}

void drawCaption(Display& d, std::string_view text, int x, int y, int size, int colour, int angle) {
    drawVectorText(d, text, x, y, size, colour, angle);
}

void drawStyledVectorText(Display& d, std::string_view text, int& x, int& y, int& size, int& colour,
                          int& angle, int& style) {
    if (x == -1) x = roundHalfEven(graphicsCursor(d, 0));
    if (y == -1) y = roundHalfEven(graphicsCursor(d, 1));
    const float r = (size <= 12) ? 1.5f : 2.5f;

    auto drawAt = [&](int atX, int atY) { drawVectorText(d, text, atX, atY, size, colour, angle); };
    // The ring of copies around (x, y) of the outline styles.
    auto ringPoint = [&](int step, int& atX, int& atY) {
        const float dstep = static_cast<float>(step);
        atX = roundHalfEven(static_cast<float>(x) + std::sin(dstep) * r);
        atY = roundHalfEven(static_cast<float>(y) + std::cos(dstep) * r);
        if (atX == -1) atX = 0;
        if (atY == -1) atY = 0;
    };

    switch (style) {
        case 1:
            drawAt(x, y);
            drawAt(x + 1, y);
            break;
        case 2:
            drawAt(x, y);
            colour -= 8;
            if (colour < 0) colour += 16;
            x += 2;
            y += 2;
            drawAt(x, y);
            break;
        case 3:
            for (int step = 0; step <= 8; ++step) {
                int atX = 0, atY = 0;
                ringPoint(step, atX, atY);
                drawAt(atX, atY);
            }
            break;
        case 4:
            for (int step = 0; step <= 9; ++step) {
                colour = roundHalfEven(randomUnit(d) * 14.0f);
                int atX = 0, atY = 0;
                ringPoint(step, atX, atY);
                drawAt(atX, atY);
            }
            break;
        default:
            drawAt(x, y);
            break;
    }
}

void waitAnyKey(Display& d) {
    setViewport(d, 524, 3, 635, 14, 1, 15);
    checkFilePresent(d, kFontFile);
    drawCaption(d, " * Press any key * ", 5, 22, 4, 15, 0);
}

void pauseTicks(Display& d, int n) {
    if (n == 0 || d.host == nullptr) return;
    const float duration = static_cast<float>(std::abs(n)) / 100.0f;
    const float start = timerSeconds(d);
    const float end = start + duration;
    for (;;) {
        float now = timerSeconds(d);
        if (now < start) now += static_cast<float>(kSecondsPerDay);  // past midnight
        if (now >= end) return;
        if (n >= 1 && !readKey(d).empty()) return;
        // The clock only changes on a tick: sleep until the next one.
        d.host->wait(nextTickDeadline(*d.host), platform::WaitKind::Pause);
    }
}

}  // namespace vnt
