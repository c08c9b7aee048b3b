/*
 * Starts a test program through the shell, with its input in files and environment variables, then
 * turns the files it leaves into values a test can check. runGame comes first and fills a GameRun;
 * linesOf and valuesOf work on the trace already held in it. readShot opens its PNG only when
 * asked, so a second run under the same name, which clears the folder, takes the earlier run's
 * shots away.
 */
#include "scenario.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vnt::scenario {

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Within single quotes the shell takes characters as they are, except the quote itself, which ends
// the string: it's becomes 'it'\''s', that is, close, an escaped quote, open again.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

}  // namespace

GameRun runGame(const std::string& name, const std::string& script, const Options& options) {
    const fs::path dir = fs::path(VNT_TEST_RUNS) / name;
    // Files of an earlier run under this name must go first, or a program that wrote no trace
    // would be judged by the old one.
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    {
        std::ofstream(dir / "script.txt") << script;
    }
    GameRun run;
    run.shots = (dir / "shots").string();

    // The program reads its data files from the current directory: the
    // build directory, where they are made.
    std::string cmd = "cd " + shellQuoted(VNT_BUILD_DIR) + " && env VANTOREL_HOST=headless" +
                      " VANTOREL_SCRIPT=" + shellQuoted((dir / "script.txt").string()) +
                      " VANTOREL_TRACE=" + shellQuoted((dir / "trace.txt").string()) +
                      " VANTOREL_SHOTS=" + shellQuoted(run.shots) +
                      " VANTOREL_MOUSE=" + (options.mouse ? "1" : "0");
    if (!options.clock.empty()) cmd += " VANTOREL_CLOCK=" + options.clock;
    // The status is that of the whole && list, so a failed cd gives a nonzero one too; the
    // semicolon has it written after a failure as well.
    cmd += " " + shellQuoted(VNT_PROGRAM) + " >/dev/null 2>" + shellQuoted((dir / "stderr.txt").string()) +
           "; echo $? >" + shellQuoted((dir / "status.txt").string());
    std::system(cmd.c_str());

    run.status = std::atoi(readText(dir / "status.txt").c_str());
    run.errors = readText(dir / "stderr.txt");
    std::istringstream lines(readText(dir / "trace.txt"));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
    return run;
}

std::vector<std::string> linesOf(const GameRun& run, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : run.trace)
        if (l.rfind(word + " ", 0) == 0 || l == word) out.push_back(l);
    return out;
}

std::vector<std::vector<long>> valuesOf(const GameRun& run, const std::string& word) {
    std::vector<std::vector<long>> out;
    for (const std::string& l : linesOf(run, word)) {
        std::istringstream in(l.substr(word.size()));
        std::vector<long> v;
        // "bet 41 5" gives {41, 5}. Reading stops at the first field that is no number, and a bare
        // word still adds an empty vector.
        for (long n; in >> n;) v.push_back(n);
        out.push_back(v);
    }
    return out;
}

Shot readShot(const GameRun& run, const std::string& name) {
    Shot shot;
    const std::string path = (fs::path(run.shots) / (name + ".png")).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
    // Set before PNG_IMAGE_SIZE, which depends on the format: three bytes a pixel, 640 x 350 x 3 =
    // 672000.
    image.format = PNG_FORMAT_RGB;
    if (image.width != 640 || image.height != 350) {
        png_image_free(&image);
        return shot;
    }
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return shot;
    shot.rgb.resize(640 * 350);
    for (size_t i = 0; i < shot.rgb.size(); ++i)
        shot.rgb[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) |
                      bytes[3 * i + 2];
    shot.ok = true;
    return shot;
}

uint32_t rgbOf(int attribute) {
    static const uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                          0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kColours[attribute & 15];
}

}  // namespace vnt::scenario
