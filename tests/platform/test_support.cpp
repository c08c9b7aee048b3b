#include "tests/platform/test_support.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/services.h"

extern char** environ;

namespace vnt::platform::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vantorel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code error;
    fs::remove_all(path, error);
}

void clearVantorelEnvironment() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("VANTOREL_")) names.push_back(text.substr(0, text.find('=')));
    }
    for (const std::string& name : names) unsetenv(name.c_str());
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool readPng(const std::string& path, PngFile& png) {
    // The header fields straight from the IHDR chunk, which follows the
    // 8-byte signature and the chunk's length and type.
    const std::string bytes = readText(path);
    if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto u32 = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    png.width = u32(16);
    png.height = u32(20);
    png.bitDepth = static_cast<uint8_t>(bytes[24]);
    png.colourType = static_cast<uint8_t>(bytes[25]);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    png.rgb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < png.rgb.size(); ++i)
        png.rgb[i] = pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
    return true;
}

ScreenImage graphicsScreen(uint8_t attribute) {
    ScreenImage screen;
    screen.textMode = false;
    screen.palette = kDefaultPalette;
    screen.page.fill(attribute);
    return screen;
}

RunResult runTestProgram(const std::string& program,
                         const std::vector<std::pair<std::string, std::string>>& variables,
                         const std::string& workingDirectory) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string path = programDirectory() + "/" + program;
    const std::string errors = workingDirectory + "/stderr.txt";
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};

    // posix_spawn has no portable way to set the child's directory, so the
    // test changes its own around the start and restores it.
    const fs::path before = fs::current_path();
    fs::current_path(workingDirectory);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    RunResult result;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    fs::current_path(before);
    if (rc != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.standardError = readText(errors);
    return result;
}

}  // namespace vnt::platform::testing
