// The speech log of the headless host.
#include "platform/speech_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program.h"

namespace vnt::platform {

namespace {

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why) {
    throw ProgramError{"speech log", "cannot write " + path + ": " + why};
}

}  // namespace

void appendSpeechLine(const std::string& path, std::string_view utterance) {
    // The file stays open while it is the file of that name (not removed).
    static int fd = -1;
    static std::string openPath;
    struct stat opened {};
    const bool same =
        fd >= 0 && openPath == path && ::fstat(fd, &opened) == 0 && opened.st_nlink > 0;
    if (!same) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        openPath.clear();
        // A link in the log's place is not followed: whatever it points to
        // is not ours to write into. Nor is anything but a plain file or a
        // character device, and opening never waits (a pipe with no reader).
        const int opening = ::open(
            path.c_str(),
            O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (opening < 0)
            cannotWrite(path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        struct stat st {};
        if (::fstat(opening, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
            ::close(opening);
            cannotWrite(path, "not a plain file");
        }
        fd = opening;
        openPath = path;
    }
    std::string line(utterance);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size()))
        cannotWrite(path, std::strerror(written < 0 ? errno : ENOSPC));
}

}  // namespace vnt::platform
