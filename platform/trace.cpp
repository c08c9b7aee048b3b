// The trace lines and the file they go to.
#include "platform/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/program.h"
#include "platform/trace_watch.h"

namespace vnt::platform {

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
        fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return traceFault(path, errno);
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
