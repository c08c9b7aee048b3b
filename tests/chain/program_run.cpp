/*
 * Builds a shell command that runs one program headless in the build folder, with its script,
 * trace, shots, standard error and exit status kept as files in a folder per run. Those files are
 * the only channel back: the status, errors and trace are loaded once the command returns, while a
 * PNG is decoded only when a test asks for it. The colour helpers give the exact values to compare
 * its pixels with.
 */
#include "program_run.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vnt::runs {

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Closes the quotes around each single quote and escapes it outside them, so a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::string& name,
                      const std::string& script,
                      const std::map<std::string, std::string>& environment) {
    const fs::path dir = fs::path(VNT_TEST_RUNS) / name;
    // Clears the previous run of this name, so an old trace or shot can't pass for a new one.
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "script.txt") << script;

    ProgramRun run;
    run.shots = (dir / "shots").string();
    std::string cmd =
        "cd " + shellQuoted(VNT_BUILD_DIR) + " && env -u VANTOREL_INPUT_MODE" +
        " VANTOREL_HOST=headless VANTOREL_SCRIPT=" + shellQuoted((dir / "script.txt").string()) +
        " VANTOREL_TRACE=" + shellQuoted((dir / "trace.txt").string()) +
        " VANTOREL_SHOTS=" + shellQuoted(run.shots);
    // Added after the fixed settings, so a repeated key wins; keys go in unquoted and must be
    // plain variable names.
    for (const auto& [key, value] : environment) cmd += " " + key + "=" + shellQuoted(value);
    cmd += " ./" + program + " >/dev/null 2>" + shellQuoted((dir / "stderr.txt").string()) +
           "; echo $? >" + shellQuoted((dir / "status.txt").string());
    // This tests the shell's final echo, not the program, whose own status is read from
    // status.txt.
    if (std::system(cmd.c_str()) != 0) return run;

    run.status = std::atoi(readText(dir / "status.txt").c_str());
    run.errors = readText(dir / "stderr.txt");
    std::istringstream lines(readText(dir / "trace.txt"));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
    return run;
}

void removeRun(const std::string& name) {
    std::error_code error;
    fs::remove_all(fs::path(VNT_TEST_RUNS) / name, error);
}

std::vector<std::string> linesOf(const ProgramRun& run, const std::string& word) {
    std::vector<std::string> out;
    for (const std::string& l : run.trace)
        if (l == word || l.rfind(word + " ", 0) == 0) out.push_back(l);
    return out;
}

// Coordinates aren't checked: the shot must be ok and the rectangle inside the page.
int Shot::count(uint32_t colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
}

Shot readShot(const ProgramRun& run, const std::string& name) {
    Shot shot;
    const std::string path = (fs::path(run.shots) / (name + ".png")).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
    image.format = PNG_FORMAT_RGB;
    if (image.width != 640 || image.height != 350) {
        // Only a finished read releases libpng's state by itself, so leaving early must free it.
        png_image_free(&image);
        return shot;
    }
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return shot;
    shot.rgb.resize(640 * 350);
    for (size_t i = 0; i < shot.rgb.size(); ++i)
        shot.rgb[i] =
            (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    shot.ok = true;
    return shot;
}

uint32_t rgbOfDisplayColour(int d) {
    // Bits 0..2: blue, green, red at two thirds; bits 3..5 the same at one third.
    auto channel = [d](int twoThirdsBit, int oneThirdBit) {
        // For 20, bits 2 and 4 are set: red 0xAA, green 0x55, blue 0, so 0xAA5500.
        return uint32_t(((d >> twoThirdsBit) & 1) * 0xAA + ((d >> oneThirdBit) & 1) * 0x55);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

uint32_t rgbOf(int attribute) {
    static const int kDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    return rgbOfDisplayColour(kDefault[attribute & 15]);
}

// Waits add up: from 2, step 0.5 and count 3 give shots at about 2, 2.5 and 3 seconds.
std::string shotSeries(const std::string& prefix, double from, double step, int count) {
    std::ostringstream s;
    s << "wait " << from << "\n";
    for (int i = 0; i < count; ++i) {
        if (i > 0) s << "wait " << step << "\n";
        s << "shot " << prefix << i << "\n";
    }
    return s.str();
}

}  // namespace vnt::runs
