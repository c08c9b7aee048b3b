// Starting a sibling program file as a child and waiting for it, and what
// becomes of both when a signal comes.
//
// SIGINT, SIGTERM and SIGHUP reaching a program while its child runs go on
// to the child; once the child has ended, the program removes its hand-over
// file and ends by the same signal. Reaching a program without a child, they
// end it at once, and a child removes the hand-over file it was given (a
// parent takes nothing back from a killed child). A child also gets SIGTERM
// when its parent dies, however it died, so that it never runs on alone.
//
// A hand-over file is removed only while its name still leads to the very
// file (device and inode) that this program made, or read and found to be
// a hand-over of ours: whatever was put in its place is left alone.
#include "platform/child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/datafiles.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handoff.h"
#include "platform/host.h"

extern char** environ;

namespace vnt::platform {

namespace {

constexpr int kForwardedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::string_view kHandoffVariable = "VANTOREL_HANDOFF=";
constexpr std::string_view kParentVariable = "VANTOREL_PARENT_PID=";

// What the signal handler needs, set up before any signal can use it.
volatile sig_atomic_t runningChild = 0;  // its process id; 0 when none runs
volatile sig_atomic_t pendingSignal = 0;
// A hand-over file this program may remove, and the file it must still be.
struct OwnHandoff {
    char path[4096];
    FileIdentity identity;
};
OwnHandoff givenHandoff;  // the one this program was given and read
OwnHandoff madeHandoff;   // the one it made for its child

void keep(OwnHandoff& own, const std::string& path, const FileIdentity& identity) {
    const size_t n = path.size() < sizeof own.path - 1 ? path.size() : 0;  // too long: not kept
    own.path[0] = '\0';
    own.identity = identity;
    std::memcpy(own.path, path.data(), n);
    own.path[n] = '\0';
}

// Removes the file when its name still leads to it. Only calls that are
// safe in a signal handler.
void removeIfStillOurs(const OwnHandoff& own) {
    if (own.path[0] == '\0') return;
    struct stat there {};
    if (lstat(own.path, &there) == 0 && S_ISREG(there.st_mode) && own.identity.known() &&
        identityOf(there) == own.identity)
        unlink(own.path);
}

// Removes the hand-over files that are still ours and ends the program by
// `signal`. Only calls that are safe in a signal handler.
[[noreturn]] void endBySignal(int signal) {
    removeIfStillOurs(madeHandoff);
    removeIfStillOurs(givenHandoff);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void onSignal(int signal) {
    const pid_t child = runningChild;
    if (child > 0) {
        pendingSignal = signal;
        kill(child, signal);
        return;
    }
    endBySignal(signal);
}

// Blocks the forwarded signals while it lives.
struct SignalsHeld {
    sigset_t previous;
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kForwardedSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
};

}  // namespace

void handleSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kForwardedSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (int s : kForwardedSignals) sigaction(s, &action, nullptr);

    // A child of ours knows its parent's process id. The parent may die in
    // any way, even by SIGKILL: we hear of it. (One that died before we
    // could hear of it is found by parentIsGone.)
    const char* given = std::getenv("VANTOREL_HANDOFF");
    const char* parent = std::getenv("VANTOREL_PARENT_PID");
    if (given == nullptr || *given == '\0' || parent == nullptr) return;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

std::string parentIsGone() {
    const char* parent = std::getenv("VANTOREL_PARENT_PID");
    if (parent == nullptr) return "";
    const std::string text = parent;
    const pid_t ours = getppid();
    char* end = nullptr;
    errno = 0;
    const long named = std::strtol(parent, &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || named != static_cast<long>(ours))
        return "VANTOREL_PARENT_PID is '" + text + "', but the parent of this program is process " +
               std::to_string(ours) + ": the program that made it is gone";
    return "";
}

void ownGivenHandoff(const std::string& path, const FileIdentity& identity) {
    const SignalsHeld held;
    keep(givenHandoff, path, identity);
}

void ownMadeHandoff(const std::string& path, const FileIdentity& identity) {
    const SignalsHeld held;
    if (path == madeHandoff.path) keep(madeHandoff, path, identity);
}

std::string makeHandoffFile(const std::string& bytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantorel-handoff-XXXXXX";
    const SignalsHeld held;
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw ProgramError{"runProgram", "cannot create a hand-over file in " +
                                             path.substr(0, path.rfind('/')) + ": " +
                                             std::strerror(errno)};
    keep(madeHandoff, path, FileIdentity{});
    // Written through the descriptor mkstemp gave: the very file it made.
    const char* p = bytes.data();
    size_t left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t put = write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            error = put < 0 ? errno : ENOSPC;
        } else {
            p += put;
            left -= static_cast<size_t>(put);
        }
    }
    // The file as written is the one to find at the name later.
    struct stat made {};
    if (fstat(fd, &made) == 0) madeHandoff.identity = identityOf(made);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        removeIfStillOurs(madeHandoff);
        madeHandoff.path[0] = '\0';
        throw ProgramError{"runProgram",
                           "cannot write the hand-over file " + path + ": " + std::strerror(error)};
    }
    return path;
}

std::string removeHandoffFile(const std::string& path) {
    const SignalsHeld held;
    if (path != madeHandoff.path) return path + " is left alone: this program did not make it";
    const std::string fault = removeOwnFile(path, madeHandoff.identity);
    madeHandoff.path[0] = '\0';
    return fault;
}

int spawnSibling(const std::string& program, const std::string& handoffPath) {
    if (program.empty() || program.find('/') != std::string::npos) return -1;
    const std::string path = programDirectory() + "/" + program;
    // Our environment, with the hand-over file of this start and our process
    // id in place of any that we were given ourselves.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!std::string_view(*entry).starts_with(kHandoffVariable) &&
            !std::string_view(*entry).starts_with(kParentVariable))
            environment.emplace_back(*entry);
    if (!handoffPath.empty()) environment.push_back(std::string(kHandoffVariable) + handoffPath);
    environment.push_back(std::string(kParentVariable) + std::to_string(getpid()));
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};

    std::fflush(nullptr);
    pid_t pid;
    {
        // The child starts with no signal blocked; between its start and
        // the note of its id, a signal waits.
        const SignalsHeld held;
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        const int failed = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, envp.data());
        posix_spawnattr_destroy(&attributes);
        if (failed != 0) return -1;
        runningChild = pid;
    }
    int status = 0;
    int result;
    while ((result = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    runningChild = 0;
    // A signal that came while the child ran ends us too, now that it is
    // gone; what the child wrote back is ours to remove once it is proved so.
    if (pendingSignal != 0) {
        takeBackHandoff(handoffPath);
        endBySignal(pendingSignal);
    }
    if (result < 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return kEndedBySignal + WTERMSIG(status);
    return -1;
}

}  // namespace vnt::platform
