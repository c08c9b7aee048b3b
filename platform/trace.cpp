// The trace lines and the file they go to.
#include "platform/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/trace_watch.h"
#ifdef _WIN32
#include "platform/windows/files.h"
#endif

namespace vnt::platform {

namespace {
// The trace line that could not be written, for the report.
std::string traceFault(const char* path, int error) {
    return std::string("cannot write ") + path + ": " + std::strerror(error);
}

// Whether the open file `fd` is our own standard output or error (a pipe
// named /dev/stdout, for example), which is open already and never waits.
bool isStandardStream(const struct stat& opened) {
#ifdef _WIN32
    // Windows: stat gives no file index to tell them by, and no name of
    // ours leads to our own standard streams.
    (void)opened;
    return false;
#endif
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info {};
        if (::fstat(stream, &info) == 0 && info.st_dev == opened.st_dev &&
            info.st_ino == opened.st_ino)
            return true;
    }
    return false;
}

// Opens the trace file for appending without ever waiting: a regular file
// of that name (made when missing), a character device such as /dev/null
// or a terminal, or our own standard output or error (/dev/stdout, even
// when it is a pipe or a file). A link leads only to the last two: a link
// to some other file is not followed, so that a file that is not ours is
// never written through a name that only points at it. Anything else (a
// FIFO, a directory, a socket) is refused; -1 with `fault` naming the path
// and the reason.
int openTraceFile(const char* path, std::string& fault) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
#ifdef _WIN32
    // Windows opens through a link (a reparse point) whatever the flags
    // say: such a name is refused before it is opened.
    if (isLinkOnWindows(path)) {
        fault = std::string("cannot write ") + path +
                ": it is a symbolic link, which is not followed on Windows";
        return -1;
    }
#endif
    int fd = ::open(path, kFlags | O_CREAT | O_NOFOLLOW, 0666);
    bool throughLink = false;
    if (fd < 0 && errno == ELOOP) {
        // A link: followed, but never to make a file where it points.
        throughLink = true;
        fd = ::open(path, kFlags);
    }
    if (fd < 0) {
        const int error = errno;
        // A FIFO with nobody reading it cannot be opened without waiting.
        struct stat info {};
        if (error == ENXIO && ::stat(path, &info) == 0 && S_ISFIFO(info.st_mode))
            fault = std::string("cannot write ") + path +
                    ": it is a FIFO, not a regular file or a character device";
        else
            fault = traceFault(path, error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fault = traceFault(path, errno);
        ::close(fd);
        return -1;
    }
    const bool standard = isStandardStream(info);
    if (throughLink && !S_ISCHR(info.st_mode) && !standard) {
        fault = std::string("cannot write ") + path + ": it is a symbolic link to " +
                kindOfFile(info.st_mode) +
                " (a link is followed only to a character device or to our own standard "
                "output or error)";
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) && !standard) {
        fault = std::string("cannot write ") + path + ": it is " + kindOfFile(info.st_mode) +
                ", not a regular file or a character device";
        ::close(fd);
        return -1;
    }
    // The lines are written as a user expects of a terminal or a pipe:
    // each in full, waiting for room if need be.
#ifndef _WIN32  // Windows never opened it without blocking
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
    return fd;
}

// Appends the line; "" or what went wrong.
std::string appendTraceLine(std::string_view line) {
    const char* path = std::getenv("VANTOREL_TRACE");
    if (path == nullptr || *path == '\0') return "";
    // The file stays open in append mode while it is the file of that name
    // (it still has a name: not removed, nor replaced by another), and each
    // line goes out in one write at its end, so that a parent and its child
    // program write their lines in the order the events happen. Whether it
    // still has its name is asked of the file only when the watch says that
    // its links may have changed (see trace_watch.h).
    static int fd = -1;
    static std::string openPath;
    static TraceWatch watch;
    auto stillNamed = [&] {
        if (!watch.mayHaveChanged()) return true;
        struct stat opened {};
        return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0;
    };
    const bool same = fd >= 0 && openPath == path && stillNamed();
    if (!same) {
        watch.stop();
        if (fd >= 0) ::close(fd);
        openPath.clear();
        std::string refused;
        fd = openTraceFile(path, refused);
        if (fd < 0) return refused;
        openPath = path;
        watch.start(fd, path);
    }
    std::string text(line);
    text += '\n';
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()))
        return traceFault(path, written < 0 ? errno : ENOSPC);
    return "";
}

// A word and its values, separated by single spaces.
template <typename... Values>
std::string line(std::string_view word, const Values&... values) {
    std::string text(word);
    ((text += ' ', text += values), ...);
    return text;
}

std::string decimal(long long value) { return std::to_string(value); }
}  // namespace

void trace(std::string_view text) {
    const std::string failure = appendTraceLine(text);
    if (!failure.empty()) throw ProgramError{"trace", failure};
}

void traceStart(std::string_view program) { trace(line("start", program)); }

std::string traceEnd(std::string_view program, int status) {
    return appendTraceLine(line("end", program, decimal(status)));
}

void traceMode(bool graphics) { trace(line("mode", graphics ? "graphics" : "text")); }

void traceBeep() { trace("beep"); }

void traceRun(std::string_view file) { trace(line("run", file)); }

void traceBet(int number, long long stake) { trace(line("bet", decimal(number), decimal(stake))); }

void traceOutcome(int number) { trace(line("outcome", decimal(number))); }

void traceBalance(long long chips) { trace(line("balance", decimal(chips))); }

}  // namespace vnt::platform
