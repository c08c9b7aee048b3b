/*
 * Runs programs on a private X server and looks at the result from outside, through Xlib, xdotool
 * and /proc. XServer puts its display number into DISPLAY, and the probe, the window manager,
 * xdotool and the Xlib helpers find the server through that variable, so an XServer must be
 * running before they are used. A Probe sends its output lines back through a pipe, while the free
 * functions read pixels, window properties and process data. The Xlib helpers open and close a
 * connection of their own on each call, so they share no state but DISPLAY. Waits on child
 * processes and on the probe's output have time limits, so a hung program fails a test rather than
 * blocking it.
 */
#include "xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace wintest {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits for a child process without hanging; its raw wait status or -1.
int reap(pid_t pid, double seconds) {
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // waitpid fails when the child was already collected or is not ours; that gives -1 just as
        // a timeout does.
        if (done < 0 || secondsSince(start) > seconds) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Asks politely first and kills after 5 s, then reaps again so that no zombie stays. The guard
// matters: kill() with 0 or -1 would signal the whole process group or every process the user may
// signal.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (reap(pid, 5) == -1) {
        kill(pid, SIGKILL);
        reap(pid, 5);
    }
}

bool windowManagerRuns() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    // The call also returns Success when the property does not exist, with no items, so only the
    // count tells whether a window manager has set it.
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                    &type, &format, &count, &after, &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    XCloseDisplay(d);
    return found;
}

}  // namespace

// `command -v` prints something only for a tool the shell can find, so empty output means missing.
// With only xdotool installed the result is "Xvfb, evilwm".
std::string missingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "evilwm"})
        if (command(std::string("command -v ") + tool + " 2>/dev/null").empty())
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

bool everyTestRequired() {
    const char* all = std::getenv("VANTOREL_REQUIRE_ALL");
    return all != nullptr && std::string(all) == "1";
}

XServer::XServer(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // pipe() sets no close-on-exec flag, so the server inherits the write end under the same
    // number: with fds {3, 4} it is told "-displayfd 4".
    const std::string fd = std::to_string(fds[1]);
    // Only the server's built-in fonts: the tests need no font package.
    const char* argv[] = {"Xvfb",     "-displayfd",   fd.c_str(),  "-screen",
                          "0",        screen.c_str(), "-nolisten", "tcp",
                          "-noreset", "-fp",          "built-ins", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, read() returns 0 as soon as a failing server exits;
    // otherwise the loop below would sit out its timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error_ = "cannot start Xvfb (is the xvfb package installed?)";
        return;
    }
    pid_ = pid;
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline, so "99\n" becomes display ":99". The 20 s limit
    // applies to each byte, not to the whole number.
    while (poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report its display";
        stop(pid_);
        // Keeps running() false and stops the destructor from signalling a process id that may by
        // then belong to another process.
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    // Changes the environment of the whole test process, which is how XOpenDisplay(nullptr) and
    // later child processes reach this server.
    setenv("DISPLAY", display_.c_str(), 1);
}

// Needs a server that has started, since evilwm finds it through DISPLAY. After a timeout it
// returns false but keeps the process id, so the destructor still stops the window manager.
bool XServer::startWindowManager() {
    // "fixed" is one of the X server's built-in fonts; the window manager's
    // default font comes only with the optional font packages.
    const char* argv[] = {"evilwm", "--fn", "fixed", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&windowManager_, "evilwm", &actions, nullptr, const_cast<char**>(argv),
                          environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // A failed spawn leaves the id unspecified; -1 makes stop() skip it.
        windowManager_ = -1;
        return false;
    }
    // It has taken over once the root window reports a window manager.
    const auto start = Clock::now();
    while (secondsSince(start) < 10) {
        if (windowManagerRuns()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The window manager goes first because it is a client of the server. DISPLAY is removed, not set
// back to an earlier value.
XServer::~XServer() {
    stop(windowManager_);
    stop(pid_);
    unsetenv("DISPLAY");
}

// Builds the probe's environment from nothing: a few inherited variables, then fixed settings,
// then `extra`, which wins over both.
Probe::Probe(const std::map<std::string, std::string>& extra, const std::string& programFile,
             const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::map<std::string, std::string> env;
    for (const char* name : {"PATH", "HOME", "DISPLAY", "TMPDIR", "LANG"})
        if (const char* v = std::getenv(name)) env[name] = v;
    env["VANTOREL_SCALE"] = "1";
    env["SDL_AUDIODRIVER"] = "no-such-driver";
    // Never the settings of the one who runs the tests.
    if (extra.count("XDG_CONFIG_HOME") == 0) {
        char folder[] = "/tmp/vntwinprobe-config-XXXXXX";
        if (mkdtemp(folder) != nullptr) {
            configFolder_ = folder;
            env["XDG_CONFIG_HOME"] = configFolder_;
        }
    }
    for (const auto& [k, v] : extra) env[k] = v;
    // An empty value removes a variable: `extra` with {"LANG", ""} starts the probe without LANG.
    std::vector<std::string> entries;
    for (const auto& [k, v] : env)
        if (!v.empty()) entries.push_back(k + "=" + v);
    std::vector<char*> envp;
    // These pointers lead into the strings of `entries`, which must not change or grow before the
    // spawn.
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added, so the duplicates onto 1 and 2 must come
    // before the originals are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    char errorName[] = "/tmp/vntwinprobe-stderr-XXXXXX";
    int errorFd = mkstemp(errorName);
    // Without the temporary file the probe shares the tests' standard error, and errors() returns
    // "".
    if (errorFd >= 0) {
        errorFile_ = errorName;
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
        posix_spawn_file_actions_addclose(&actions, errorFd);
    }
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // argv wants writable char pointers, hence the copies of the program name and the arguments.
    std::string program = programFile;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // No search through PATH here, so programFile has to be a path. If the spawn fails, out_ is
    // still set, but the pipe has no writer left and nextLine() returns "" at once.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (errorFd >= 0) close(errorFd);
    out_ = fds[0];
}

// Reads the file from its start on each call, so it works while the probe runs and repeats earlier
// text.
std::string Probe::errors() const {
    std::ifstream file(errorFile_);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Stops the probe before its files are removed, so that it cannot write into them afterwards. The
// error_code overload keeps remove_all from throwing in a destructor.
Probe::~Probe() {
    if (pid_ > 0) stop(pid_);
    if (out_ >= 0) close(out_);
    if (!errorFile_.empty()) std::remove(errorFile_.c_str());
    if (!configFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(configFolder_, ignored);
    }
}

TemporaryFolder::TemporaryFolder() {
    char folder[] = "/tmp/vntwintest-XXXXXX";
    // If the folder cannot be made, path() stays empty and the destructor removes nothing.
    if (mkdtemp(folder) != nullptr) path_ = folder;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// One read may hold several lines or part of one, so the rest waits in pending_: after
// "ready\nfra" the call returns "ready" and keeps "fra". An empty line also comes back as "", like
// a timeout, and a last line without a newline is not returned.
std::string Probe::nextLine(double seconds) {
    const auto start = Clock::now();
    for (;;) {
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        double left = seconds - secondsSince(start);
        if (out_ < 0 || left <= 0) return "";
        pollfd p{out_, POLLIN, 0};
        // The added millisecond rounds up: with 0.4 ms left, a plain cast would give 0 and poll
        // would not wait at all.
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) return "";
        char buffer[256];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return "";
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

// All lines share one time limit, and the lines before the match are used up. An empty line ends
// the wait with false, because nextLine() gives "" for that too.
bool Probe::waitFor(const std::string& line, double seconds) {
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        std::string got = nextLine(seconds - secondsSince(start));
        if (got == line) return true;
        if (got.empty()) return false;
    }
    return false;
}

// A normal exit gives its own code; death by a signal gives 128 plus its number, so SIGTERM (15)
// gives 143.
int Probe::exitStatus(double seconds) {
    if (pid_ <= 0) return -1;
    int status = reap(pid_, seconds);
    // pid_ stays set after a timeout, so the caller can ask again and the destructor can still
    // stop the probe.
    if (status == -1) return -1;
    // Once reaped, the id may be reused, so it is forgotten; a second call returns -1.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Box Shot::boxOf(uint32_t rgb) const { return boxOf(rgb, Box{0, 0, width - 1, height - 1}); }

Box Shot::boxOf(uint32_t rgb, const Box& within) const {
    // Starts inside out so that the first match sets all four sides. Matches at (3, 4) and (5, 2)
    // give {3, 2, 5, 4}; with none, x1 stays -1 and the default empty Box is returned.
    Box b{width, height, -1, -1};
    // Clipping to the picture keeps at() in range, which does no check itself; a `within` wholly
    // outside it, or a 0 x 0 shot, finds nothing.
    for (int y = std::max(0, within.y0); y <= std::min(height - 1, within.y1); ++y)
        for (int x = std::max(0, within.x0); x <= std::min(width - 1, within.x1); ++x)
            if (at(x, y) == rgb) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    if (b.x1 < 0) return Box{};
    return b;
}

int Shot::count(uint32_t rgb, const Box& within) const {
    int n = 0;
    for (int y = std::max(0, within.y0); y <= std::min(height - 1, within.y1); ++y)
        for (int x = std::max(0, within.x0); x <= std::min(width - 1, within.x1); ++x)
            n += at(x, y) == rgb;
    return n;
}

// Without a display or an image the shot stays 0 x 0 with no pixels, which boxOf() and count()
// accept but at() does not.
Shot screenshot() {
    Shot shot;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return shot;
    Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    XGetWindowAttributes(d, root, &attributes);
    XImage* image =
        XGetImage(d, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image) {
        shot.width = attributes.width;
        shot.height = attributes.height;
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        // Stored row by row, as Shot::at() expects; the mask drops everything above the low 24
        // bits of a pixel.
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                shot.pixels[static_cast<size_t>(y) * shot.width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return shot;
}

// xdotool prints KEY=value lines. X=100 and WIDTH=640 give x1 = 739, as the sides are inclusive;
// no output at all gives an empty Box.
Box geometryOf(unsigned long id) {
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream lines(command("xdotool getwindowgeometry --shell " + std::to_string(id)));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") w = value;
        if (key == "HEIGHT") h = value;
    }
    return Box{x, y, x + w - 1, y + h - 1};
}

// Captures standard output only and drops the exit status, so a failed command and a silent one
// look alike. It returns after the command has ended.
std::string command(const std::string& line) {
    std::string out;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The anchors in the pattern keep out windows whose title merely contains the name.
std::vector<unsigned long> visibleGameWindows() {
    std::vector<unsigned long> ids;
    std::istringstream lines(
        command("xdotool search --onlyvisible --name '^Vantorel$' 2>/dev/null"));
    unsigned long id;
    while (lines >> id) ids.push_back(id);
    return ids;
}

void requestClose(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window; that client decides whether to close.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
    XCloseDisplay(d);
}

int keycodeOf(const std::string& keysym) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    int code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    XCloseDisplay(d);
    return code;
}

long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it are plain.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    // The text now begins at field 3, the process state; fields 14 and 15 are user and system
    // time.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// The links under /proc name resolved paths, so the wanted path is resolved as well before
// comparing. A process whose folder cannot be read gives false.
bool holdsOpen(pid_t pid, const std::string& path) {
    std::error_code error;
    const std::filesystem::path want = std::filesystem::weakly_canonical(path, error);
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor can be closed between listing and reading it; such an entry is skipped.
        std::error_code unreadable;
        const std::filesystem::path target =
            std::filesystem::read_symlink(entry.path(), unreadable);
        if (!unreadable && target == want) return true;
    }
    return false;
}

void setWorkArea(int x, int y, int width, int height) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int array
    // would be misread.
    const long area[4] = {x, y, width, height};
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
    // Waits until the server has handled the change, so that whoever asks after this call sees the
    // new area.
    XSync(d, False);
    XCloseDisplay(d);
}

std::string windowClassOf(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return "";
    std::string out;
    XClassHint hint{};
    if (XGetClassHint(d, window, &hint) != 0) {
        out = std::string(hint.res_name ? hint.res_name : "") + "." +
              (hint.res_class ? hint.res_class : "");
        // XGetClassHint allocates both strings for the caller, who must free each one.
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    XCloseDisplay(d);
    return out;
}

long windowPidOf(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return -1;
    long pid = -1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asking for XA_CARDINAL means a property of another type comes back with no items, and the
    // result stays -1.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && format == 32 && items == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data != nullptr) XFree(data);
    XCloseDisplay(d);
    return pid;
}

std::vector<unsigned long> windowIconOf(unsigned long window) {
    std::vector<unsigned long> out;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return out;
    Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 1048576 items are read.
    if (XGetWindowProperty(d, window, icon, 0, 1L << 20, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* items = reinterpret_cast<const long*>(data);
        // Where long has 64 bits, an item with its top bit set may arrive sign-extended:
        // 0xFF000000 as 0xFFFFFFFFFF000000. The mask restores the 32-bit value.
        for (unsigned long i = 0; i < count; ++i)
            out.push_back(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    return out;
}

}  // namespace wintest
