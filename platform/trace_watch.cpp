// The trace file's watch: an inotify descriptor whose events raise SIGIO,
// whose handler only notes that the file must be looked at again.
#include "platform/trace_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace vnt::platform {

namespace {
std::atomic<bool> touched{true};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void noteTouched(int) { touched.store(true, std::memory_order_relaxed); }

// Installs the handler once; false when SIGIO has another one already.
bool handlerInstalled() {
    static const bool installed = [] {
        struct sigaction now {};
        if (::sigaction(SIGIO, nullptr, &now) != 0) return false;
        if (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) return false;
        struct sigaction note {};
        note.sa_handler = noteTouched;
        sigemptyset(&note.sa_mask);
        note.sa_flags = SA_RESTART;
        return ::sigaction(SIGIO, &note, nullptr) == 0;
    }();
    return installed;
}
}  // namespace

void TraceWatch::start(int fd, const char* path) {
    stop();
    if (!handlerInstalled()) return;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return;
    // Removing or renaming a name of the file changes its link count,
    // which inotify reports as a change of its attributes.
    const bool watching =
        ::inotify_add_watch(watch, path, IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF) >= 0 &&
        ::fcntl(watch, F_SETOWN, ::getpid()) == 0 &&
        ::fcntl(watch, F_SETFL, O_ASYNC | O_NONBLOCK) == 0;
    // The watch is on the file the name gives now: it must be the open one.
    struct stat open {
    }, named{};
    if (!watching || ::fstat(fd, &open) != 0 || ::stat(path, &named) != 0 ||
        open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
        ::close(watch);
        return;
    }
    watchFd_ = watch;
    touched.store(false, std::memory_order_relaxed);
}

void TraceWatch::stop() {
    if (watchFd_ >= 0) ::close(watchFd_);
    watchFd_ = -1;
    touched.store(true, std::memory_order_relaxed);
}

bool TraceWatch::mayHaveChanged() {
    if (watchFd_ < 0) return true;
    if (!touched.exchange(false, std::memory_order_relaxed)) return false;
    // Takes the events that raised the signal, so that the next ones raise
    // it again.
    char events[4096];
    while (::read(watchFd_, events, sizeof events) > 0) {
    }
    return true;
}

}  // namespace vnt::platform

#else

namespace vnt::platform {

void TraceWatch::start(int, const char*) {}
void TraceWatch::stop() {}
bool TraceWatch::mayHaveChanged() { return true; }

}  // namespace vnt::platform

#endif
