/*
 * Starts the game program through a shell with its script, clock and output paths in the
 * environment, then collects what it left in a temporary directory of its own. runGame fills a
 * GameRun with the exit status, the trace lines and the error output, while the shots stay on disk
 * until GameRun::shot decodes one. The region, menu, box and text checks then work on decoded
 * shots alone. The directories must therefore outlive the runs that read from them, which the
 * static list of guards takes care of.
 */
#include "scenario.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "platform/services.h"

namespace vnt::screens_testing {

namespace fs = std::filesystem;

namespace {

// Makes a path one literal word for the shell. A single quote cannot be escaped inside single
// quotes, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool readPng(const fs::path& path, std::vector<uint32_t>& rgb) {
    png_image image{};
    // libpng's simplified reader refuses an image whose version field is not set.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    // Shot::at assumes rows of 640 pixels, so a shot of another size is refused. libpng releases
    // the image itself when a read fails or finishes; leaving between the two calls needs the
    // explicit free.
    if (image.width != 640 || image.height != 350) {
        png_image_free(&image);
        return false;
    }
    // The size macro depends on the format, so the format has to be set first. RGB at 640 x 350
    // takes 3 bytes a pixel, 672000 in all, and the row stride of 0 below means rows without
    // padding.
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return false;
    rgb.resize(640 * 350);
    // Packs three bytes into the 0xRRGGBB form of the colour constants: 55, FF, 55 in hex becomes
    // 0x55FF55, which is kLightGreen.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return true;
}

// Removes a run's directory when the last copy of its run goes, unless the
// developer asked to keep it.
struct DirectoryGuard {
    fs::path path;
    ~DirectoryGuard() {
        if (std::getenv("VNT_KEEP_SCENARIOS") != nullptr) return;
        // With an error code, remove_all reports a failed removal without throwing, and an
        // exception must not leave a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
// The list holds a reference to every guard, so the directories stay until static objects are
// destroyed at exit, and shots can be read at any time during the tests.
std::vector<std::shared_ptr<DirectoryGuard>>& guards() {
    static std::vector<std::shared_ptr<DirectoryGuard>> all;
    return all;
}

}  // namespace

int Shot::count(int x1, int y1, int x2, int y2, uint32_t colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

// Area less matches, both corners included. One menu item, 104 by 14 pixels, has 1456 pixels to
// share between count and countNot.
int Shot::countNot(int x1, int y1, int x2, int y2, uint32_t colour) const {
    return (x2 - x1 + 1) * (y2 - y1 + 1) - count(x1, y1, x2, y2, colour);
}

bool sameRegion(const Shot& a, const Shot& b, Rect r) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

Shot GameRun::shot(const std::string& name) const {
    Shot s;
    s.loaded = readPng(fs::path(directory) / (name + ".png"), s.rgb);
    // The full size also keeps at() inside the vector when the file is missing or unreadable.
    if (!s.loaded) s.rgb.assign(640 * 350, 0xFF00FF);  // fails every colour check
    return s;
}

bool GameRun::hasShot(const std::string& name) const {
    return fs::exists(fs::path(directory) / (name + ".png"));
}

int GameRun::traceCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : trace)
        if (l == line) ++n;
    return n;
}

int GameRun::tracePrefixCount(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : trace)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

GameRun runGame(const std::string& script, Pointing pointing) {
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() /
                         ("vnt-screens-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    auto guard = std::make_shared<DirectoryGuard>();
    guard->path = dir;
    // The guard is registered before anything runs, so the directory is also removed after the
    // early return below.
    guards().push_back(guard);

    {
        // The inner block closes the stream, which flushes the script to disk before the program
        // opens it.
        std::ofstream out(dir / "script");
        out << script;
    }
    // The program starts in the data directory, and a hand-over variable inherited from the caller
    // is dropped so that it cannot reach the game.
    std::string command = "cd " + quoted(VNT_DATA_DIRECTORY) + " && env -u VANTOREL_HANDOFF";
    command += " VANTOREL_HOST=headless";
    command += " VANTOREL_SCRIPT=" + quoted((dir / "script").string());
    command += " VANTOREL_TRACE=" + quoted((dir / "trace").string());
    command += " VANTOREL_SHOTS=" + quoted(dir.string());
    command += " VANTOREL_CLOCK=12:00:00.00";
    command += pointing == Pointing::KeyboardOnly ? " VANTOREL_MOUSE=0" : " VANTOREL_MOUSE=1";
    // The game's exit code goes to the file rc, because the shell's own status is that of the
    // final echo. If the cd fails, the game is skipped and rc holds the failure of cd.
    command += " " + quoted(VNT_PLAY_PROGRAM) + " >" + quoted((dir / "out").string()) + " 2>" +
               quoted((dir / "err").string()) + "; echo $? >" + quoted((dir / "rc").string());
    GameRun run;
    run.directory = dir.string();
    // A failure here means that the shell or its last command failed, not the game. The run then
    // keeps status -1 and an empty trace.
    if (std::system(command.c_str()) != 0) return run;
    run.status = std::atoi(readAll(dir / "rc").c_str());
    run.standardError = readAll(dir / "err");
    std::istringstream lines(readAll(dir / "trace"));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
    return run;
}

int highlightedMenuItem(const Shot& s) {
    // Items stand at (4, 4 + 14 i), 13 cells wide; the bar is black on grey.
    int found = -1;
    for (int i = 0; i < 8; ++i) {
        const int y = 4 + 14 * i;
        // The search goes on after the first hit, since only a full pass can tell one bar from
        // two.
        if (s.count(4, y, 4 + 13 * 8 - 1, y + 13, kGrey) > 0) {
            if (found >= 0) return -2;
            found = i;
        }
    }
    return found;
}

bool boxAt(const Shot& s, Rect r, uint32_t fill) {
    const int mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
    return s.at(r.x1, r.y1) == fill && s.at(r.x2, r.y1) == fill && s.at(r.x1, r.y2) == fill &&
           s.at(r.x2, r.y2) == fill && s.at(r.x1 - 1, my) == kWhite &&
           s.at(r.x2 + 1, my) == kWhite && s.at(mx, r.y1 - 1) == kWhite &&
           s.at(mx, r.y2 + 1) == kWhite;
}

std::string checkBitmapLabel(const Shot& s, const std::string& text, int x, int y, uint32_t ink,
                             bool opaque, int dashColumn) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int px = x + 8 * static_cast<int>(i) + c, py = y + r;
                const bool on = (platform::kGlyphs8[code][r] & (0x80 >> c)) != 0;
                const uint32_t got = s.at(px, py);
                if (on && got != ink)
                    return "\"" + text + "\": pixel (" + std::to_string(px) + ", " +
                           std::to_string(py) + ") of a digit is not the label's ink";
                // In an opaque label a clear pixel must be black; in dashColumn the ink colour
                // passes as well. The default of -1 matches no column of a label that starts at x
                // = 0 or beyond.
                if (!on && opaque && got != kBlack && !(px == dashColumn && got == ink))
                    return "\"" + text + "\": pixel (" + std::to_string(px) + ", " +
                           std::to_string(py) + ") behind the digits is not black";
            }
    }
    return "";
}

std::string checkTextCells(const Shot& s, const std::string& text, int row, int column,
                           uint32_t ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        const int x0 = (column - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * 14;
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool on = (platform::kGlyphs14[code][r] & (0x80 >> c)) != 0;
                // Unlike a bitmap label, a text cell has both kinds of pixel checked every time,
                // so a space must be entirely black.
                if (s.at(x0 + c, y0 + r) != (on ? ink : kBlack))
                    return "\"" + text + "\": character " + std::to_string(i) + " at row " +
                           std::to_string(row) + " differs at pixel (" + std::to_string(x0 + c) +
                           ", " + std::to_string(y0 + r) + ")";
            }
    }
    return "";
}

std::string endAtCommands() { return "idle\nkey Esc\nidle\nkey Y\n"; }

}  // namespace vnt::screens_testing
