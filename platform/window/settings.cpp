// The settings file: its path, reading, writing and the atomic update.
#include "platform/window/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#ifdef _WIN32
#include <filesystem>
#endif

#include "platform/files.h"

namespace vnt::platform {

namespace {

// Only blanks and tabs are cut, and only at the ends: " a b " gives "a b". Text of nothing but
// blanks gives "", which parseSettings takes as a blank line, an empty key or an empty value.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A whole number low..high in plain decimal digits (at most 9 of them).
bool numberIn(const std::string& text, int low, int high, int& out) {
    // Nine digits make at most 999999999, which fits even a 32-bit long, so the sum below cannot
    // overflow before the range is checked.
    if (text.empty() || text.size() > 9) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // `out` is written only after every check has passed, so a refused number leaves the caller's
    // value as it was.
    if (n < low || n > high) return false;
    out = static_cast<int>(n);
    return true;
}

// On text that is no flag `out` keeps its value and the result is false, which parseSettings turns
// into a fault.
bool flag(const std::string& text, bool& out) {
    const std::optional<bool> value = flagFromText(text);
    if (value) out = *value;
    return value.has_value();
}

// 0 (as large as fits) or a scale as the option takes it.
bool scale(const std::string& text, int& out) {
    if (text == "0") {
        out = 0;
        return true;
    }
    const std::optional<int> value = scaleFromText(text);
    if (value) out = *value;
    return value.has_value();
}

// `error` is an errno value taken by the caller, since later calls may overwrite errno itself.
std::string systemError(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Makes each missing directory of `dir` with mode 0700.
bool makeDirectories(const std::string& dir, std::string& error) {
    // Stops at each '/' and at the end, so parents are made before their children: "/a/b" tries
    // "/a" at 2 and "/a/b" at 4. Starting at 1 keeps a leading '/' from giving an empty first
    // part.
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = part + " is not a directory";
                return false;
            }
            continue;
        }
        // EEXIST is no failure: another process may have made the directory between the stat and
        // this call.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemError("cannot make " + part, errno);
            return false;
        }
    }
    return true;
}

// write may take fewer bytes than it is given, so the rest is offered again from `done` until all
// is out. A call broken off by a signal is repeated; a write of 0 bytes counts as failure, or the
// loop might never end.
[[maybe_unused]] bool writeAll(int fd, const std::string& text) {  // not on Windows
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string settingsPath() {
#ifdef _WIN32
    // Windows keeps a program's settings in the roaming application data.
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') return "";
    std::string folder = appData;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder + "/Vantorel/settings";
#endif
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        // A relative XDG_CONFIG_HOME is not valid and is passed over.
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return "";
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/vantorel/settings";
}

// Reads line by line into `s`. Each fault returns a fresh Settings{} and not `s`, so values from
// the lines before the bad one never get out. A key given twice takes its last value, as each line
// simply overwrites the field.
Settings parseSettings(const std::string& text, std::string& fault) {
    fault.clear();
    Settings s;
    if (text.size() > kMaxSettingsBytes) {
        fault = "longer than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return Settings{};
    }
    bool haveWidth = false, haveHeight = false;
    size_t start = 0;
    for (int lineNumber = 1; start < text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; `start` then becomes text.size() + 1, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The '\r' of a CR LF line end must go before the check below, which would refuse it as a
        // control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Unsigned, because bytes from 0x80 up (UTF-8 text) would be negative in a signed char and
        // look like control characters. Comment lines are checked too, as they are skipped only
        // afterwards.
        for (unsigned char c : line) {
            if (c < 0x20 && c != '\t') {
                fault = where + "a control character";
                return Settings{};
            }
        }
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        // The first '=' divides the line, so a value may hold further ones: "a=b=c" is key "a"
        // with value "b=c".
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            fault = where + "no '=' in \"" + content + "\"";
            return Settings{};
        }
        const std::string key = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        bool ok = true;
        if (key == "fullscreen") {
            ok = flag(value, s.fullScreen);
        } else if (key == "mute") {
            ok = flag(value, s.mute);
        } else if (key == "speech") {
            ok = flag(value, s.speech);
        } else if (key == "scale") {
            ok = scale(value, s.scale);
        } else if (key == "aspect") {
            const std::optional<Aspect> aspect = aspectFromText(value);
            ok = aspect.has_value();
            if (ok) s.aspect = *aspect;
        } else if (key == "scaling") {
            const std::optional<ScalingMode> mode = scalingFromText(value);
            ok = mode.has_value();
            if (ok) s.scaling = *mode;
        } else if (key == "intro") {
            ok = flag(value, s.intro);
        } else if (key == "window-width") {
            ok = numberIn(value, 0, kMaxWindowSide, s.windowWidth);
            haveWidth = ok;
        } else if (key == "window-height") {
            ok = numberIn(value, 0, kMaxWindowSide, s.windowHeight);
            haveHeight = ok;
        }
        // Any other key belongs to a newer game and is passed over.
        if (!ok) {
            fault = where + "bad value '" + value + "' for " + key;
            return Settings{};
        }
    }
    // A size is the pair or nothing.
    if (haveWidth != haveHeight || (s.windowWidth == 0) != (s.windowHeight == 0)) {
        s.windowWidth = 0;
        s.windowHeight = 0;
    }
    return s;
}

// The keys here must match those in parseSettings. A key spelt differently would be passed over
// there as unknown, and its setting lost without a warning.
std::string settingsText(const Settings& s) {
    return "# Vantorel's settings, written by the game when they change.\n"
           "fullscreen=" +
           std::string(s.fullScreen ? "1" : "0") +
           "\n"
           "scale=" +
           std::to_string(s.scale) +
           "\n"
           "aspect=" +
           aspectText(s.aspect) +
           "\n"
           "mute=" +
           std::string(s.mute ? "1" : "0") +
           "\n"
           "speech=" +
           std::string(s.speech ? "1" : "0") +
           "\n"
           "scaling=" +
           scalingText(s.scaling) +
           "\n"
           "intro=" +
           std::string(s.intro ? "1" : "0") +
           "\n"
           "window-width=" +
           std::to_string(s.windowWidth) +
           "\n"
           "window-height=" +
           std::to_string(s.windowHeight) + "\n";
}

Settings loadSettings(const std::string& path, std::string& warning) {
    warning.clear();
    if (path.empty()) return Settings{};
    // Not blocking: a pipe where the file should be would wait for a
    // writer for ever. Only a plain file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is a plain file, so no settings file can exist
        // there; that is as quiet as a missing one.
        if (errno == ENOENT || errno == ENOTDIR) return Settings{};
        warning = "settings file " + path + ": " + std::strerror(errno) + "; using the defaults";
        return Settings{};
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the file checked is the very one read
    // below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        warning = "settings file " + path + ": not a plain file; using the defaults";
        return Settings{};
    }
    // One byte more than the limit is read, to tell a long file.
    std::string text;
    std::vector<char> buffer(kMaxSettingsBytes + 1);
    std::string fault;
    for (;;) {
        // `room` shrinks as `text` grows, so `text` stops at 4097 bytes at most. A file that long
        // still reaches parseSettings, whose length check then gives the fault.
        const size_t room = buffer.size() - text.size();
        if (room == 0) break;
        const ssize_t n = ::read(fd, buffer.data(), room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fault = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    // Faults of reading and of parsing share `fault`, and either one ends in the same warning and
    // the defaults.
    if (fault.empty()) {
        const Settings settings = parseSettings(text, fault);
        if (fault.empty()) return settings;
    }
    warning = "settings file " + path + ": " + fault + "; using the defaults";
    return Settings{};
}

bool saveSettings(const std::string& path, const Settings& settings, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "no settings file (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    // No directory is made for a bare name, whose directory is ".", nor for a file directly under
    // "/", where `dir` is empty.
    if (slash != std::string::npos && slash > 0 && !makeDirectories(dir, error)) return false;
#ifdef _WIN32
    // Windows: the same checks and the same one-step replacement, in the
    // Win32 way (platform/windows/files.cpp).
    error = writeFileSafely(path, settingsText(settings));
    return error.empty();
#else
    // A FIFO, a device or a directory of that name is not ours to replace.
    struct stat there {};
    // lstat looks at the name itself and does not follow a link. A symbolic link is let through,
    // and the rename below then replaces the link, not the file it points to.
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) {
        error = "cannot replace " + path + ": it is " + kindOfFile(there.st_mode) +
                ", which is left alone";
        return false;
    }

    std::string temporary = path + ".XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer with a closing
    // NUL; the result is copied back to `temporary` for the rename and the clean-up.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = systemError("cannot write in " + dir, errno);
        return false;
    }
    temporary = name.data();
    const std::string text = settingsText(settings);
    int writeError = 0;
    // The fsync comes before the rename, so that the contents are on disk before the name leads to
    // them; otherwise a crash could leave an empty or partial settings file. The errno is kept at
    // once because close and unlink may change it, and EIO stands in for a zero so the failure
    // still counts.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) writeError = errno ? errno : EIO;
    // close can report a late write error, but the first error is the one kept.
    if (::close(fd) != 0 && writeError == 0) writeError = errno;
    if (writeError != 0) {
        error = systemError("cannot write " + temporary, writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is made before the unlink, which could change errno.
        error = systemError("cannot replace " + path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
#endif
}

bool saveSettingsIfChanged(const std::string& path, Settings& saved, const Settings& current,
                           std::string& error) {
    error.clear();
    if (current == saved) return true;
    if (!saveSettings(path, current, error)) return false;
    // Reached only after a successful write. After a failure `saved` still differs from `current`,
    // so the next call tries again.
    saved = current;
    return true;
}

// Each test asks whether the option was given, not what it says: a full-screen option of false
// still overrides a file that says true.
Settings withOptions(Settings settings, const Options& options) {
    if (options.fullScreen) settings.fullScreen = *options.fullScreen;
    if (options.scale) {
        // A scale asked for now decides the size, not the last window's.
        settings.scale = *options.scale;
        // With 0 here startSize finds no remembered size to use and works from the scale.
        settings.windowWidth = 0;
        settings.windowHeight = 0;
    }
    if (options.aspect) settings.aspect = *options.aspect;
    if (options.mute) settings.mute = *options.mute;
    if (options.speech) settings.speech = *options.speech;
    if (options.scaling) settings.scaling = *options.scaling;
    if (options.intro) settings.intro = *options.intro;
    return settings;
}

}  // namespace vnt::platform
