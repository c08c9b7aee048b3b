// The screenshot key's files.
#include "platform/screenshots.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/png.h"
#ifdef _WIN32
#include "platform/windows/files.h"
#endif

namespace vnt::platform {

namespace {

// Chooses where screenshots go and writes each one as a pair of PNG files sharing a number.
// screenshotFolder only works out a path; saveScreenshot encodes both pictures, makes the folder,
// reads the highest number in use and tries upward from there until both names are free. The
// listener is one process-wide slot, and saving does not call it: tellScreenshotTaken is a
// separate step.
constexpr const char* kPrefix = "vantorel-";
constexpr int kTries = 100;  // names taken under our feet before we give up

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// XDG_PICTURES_DIR of the user folders file, as the desktop's own tool
// reads it: "$HOME/..." or an absolute path; "" when it is not set there
// or is the home folder itself (which means "none").
std::string picturesOfUserDirs(const std::string& home) {
    std::string config = variable("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home + "/.config";
    // A file that cannot be read, or is over 64 KiB, counts as one that sets nothing.
    const FileContents file = readRegularFile(config + "/user-dirs.dirs", 64 * 1024);
    if (file.fault != FileFault::None) return "";
    size_t start = 0;
    std::string found;
    while (start < file.bytes.size()) {
        size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) end = file.bytes.size();
        std::string line = file.bytes.substr(start, end - start);
        // Moved on before the tests below, since a `continue` would otherwise read the same line
        // for ever.
        start = end + 1;
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The size test makes the closing quote a second character: the key alone, 18 bytes,
        // already ends in a quote.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        // The search goes on, so the last usable line wins.
        found = value;
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found == home ? "" : found;
}

// The number of a file name of ours ("vantorel-0012.png",
// "vantorel-0012-shown.png"); 0 for any other name.
long numberOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) return 0;
    const char* p = name.data() + std::strlen(kPrefix);
    const char* end = name.data() + name.size();
    long n = 0;
    const auto result = std::from_chars(p, end, n);
    // No digits, or a number too big for a long, sets `ec`; a minus sign is parsed, so the sign is
    // tested too. For "vantorel-0012-shown.png" n is 12 and the rest "-shown.png".
    if (result.ec != std::errc() || n <= 0) return 0;
    const std::string rest(result.ptr, end);
    return rest == ".png" || rest == "-shown.png" ? n : 0;
}

// The highest number in the folder, links and all.
long highestNumber(const std::string& folder) {
    long highest = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (const dirent* entry = ::readdir(dir))
        highest = std::max(highest, numberOf(entry->d_name));
    ::closedir(dir);
    return highest;
}

// Makes `folder` and the folders above it that are missing.
std::string makeFolders(const std::string& folder) {
    // Starts at 1 so that a leading '/' gives no empty part: "/a/b" makes "/a" at 2, then "/a/b"
    // at 4.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        // EEXIST also comes back for a file or a link of that name, so the last part is looked at
        // again below.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return "cannot make " + part + ": " + std::strerror(errno);
    }
    struct stat info {};
#ifdef _WIN32  // no lstat: the link is told by its attributes
    if (isLinkOnWindows(folder)) return folder + " is a link, which is not followed";
    if (::stat(folder.c_str(), &info) != 0)
        return "cannot make " + folder + ": " + std::strerror(errno);
#else
    // lstat, because stat would follow a link and report the folder behind it.
    if (::lstat(folder.c_str(), &info) != 0)
        return "cannot make " + folder + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return folder + " is a link, which is not followed";
#endif
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    return "";
}

ScreenshotListener gListener;

}  // namespace

std::string screenshotFolder() {
    const std::string home = variable("HOME");
    std::string pictures = variable("XDG_PICTURES_DIR");
    if (pictures.empty() || pictures[0] != '/')
        pictures = home.empty() ? "" : picturesOfUserDirs(home);
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    // The pictures folder has to exist already; it is not made for a screenshot. A configured one
    // that is missing leads straight to the data folder, without a try at ~/Pictures.
    if (isDirectory(pictures)) return pictures + "/Vantorel";
    std::string data = variable("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/') {
        if (home.empty()) return "";
        data = home + "/.local/share";
    }
    return data + "/vantorel/screenshots";
}

SavedScreenshot saveScreenshot(const std::string& folder, const std::vector<uint32_t>& page,
                               const std::vector<uint32_t>& shown, int width, int height) {
    SavedScreenshot saved;
    if (folder.empty()) {
        saved.error = "no folder for screenshots (HOME is not set)";
        return saved;
    }
    std::string pagePng, shownPng;
    // Both are encoded before the disk is touched, so a picture that fails here leaves no folder
    // or file behind.
    if (!encodePng(page, kPageWidth, kPageHeight, pagePng) ||
        !encodePng(shown, width, height, shownPng)) {
        saved.error = "the screen cannot be encoded";
        return saved;
    }
    saved.error = makeFolders(folder);
    if (!saved.error.empty()) return saved;
    long number = highestNumber(folder) + 1;
    for (int attempt = 0; attempt < kTries; ++attempt, ++number) {
        char name[32];
        // Four digits are the least, not the most: 12 gives "0012", 12345 stays whole. Prefix, 19
        // digits and the final zero take 29 of the 32 bytes.
        std::snprintf(name, sizeof name, "%s%04ld", kPrefix, number);
        saved.name = name;
        saved.pagePath = folder + "/" + saved.name + ".png";
        saved.shownPath = folder + "/" + saved.name + "-shown.png";
        bool taken = false;
        saved.error = writeNewFileSafely(saved.pagePath, pagePng, &taken);
        // Tested before the error, so that a taken name leads to the next number instead of ending
        // the save.
        if (taken) continue;
        if (!saved.error.empty()) return saved;
        saved.error = writeNewFileSafely(saved.shownPath, shownPng, &taken);
        if (taken) continue;  // the page keeps its number; the pair takes the next one
        return saved;
    }
    // The name and paths still hold the last number tried, so a caller has to look at `error`
    // first.
    saved.error = "no free name for a screenshot in " + folder;
    return saved;
}

ScreenshotListener setScreenshotListener(ScreenshotListener listener) {
    ScreenshotListener previous = std::move(gListener);
    gListener = std::move(listener);
    return previous;
}

void tellScreenshotTaken(const std::string& name) {
    if (gListener) gListener(name);
}

}  // namespace vnt::platform
