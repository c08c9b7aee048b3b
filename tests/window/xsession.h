// A virtual X server for the window host tests, the probe program running
// on it, screenshots of the whole X screen and a few window actions.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

// The tools of an X session that are not installed ("" when all are):
// Xvfb, xdotool and the window manager evilwm.
std::string missingTools();

// True when the test run asks for every test (VANTOREL_REQUIRE_ALL=1, as
// ./check sets it): a missing tool is then a failure, not a reason to skip.
bool everyTestRequired();

// An Xvfb of its own (by default 1280 x 1024 x 24, a free display number
// picked by the server itself); DISPLAY points at it while it runs. Full
// screen needs a window manager (evilwm) on it; the other tests run without
// one, so that windows sit exactly where they are put.
class XServer {
public:
    explicit XServer(const std::string& screen = "1280x1024x24");
    bool startWindowManager();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string error_;
};

// The probe program with its standard output on a pipe. Its settings file
// is in a folder of its own (XDG_CONFIG_HOME), made for it and removed with
// it, unless the environment names one.
class Probe {
public:
    // The probe program of the test, or another program file, with
    // `arguments` on its command line.
    explicit Probe(const std::map<std::string, std::string>& environment = {},
                   const std::string& program = PROBE_PROGRAM,
                   const std::vector<std::string>& arguments = {});
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    pid_t pid() const { return pid_; }
    // The next line it prints; "" when none comes within `seconds` (a
    // guard against a hang, not a measure of speed) or it has ended.
    std::string nextLine(double seconds = 20);
    // Reads lines until one equals `line`; false when it never comes.
    bool waitFor(const std::string& line, double seconds = 20);
    // Its exit status; -1 when it has not ended within `seconds`.
    int exitStatus(double seconds = 20);
    // What it has written on standard error so far.
    std::string errors() const;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::string errorFile_;
    std::string configFolder_;  // made for this probe; removed with it
};

// A folder of its own under /tmp for a test, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    bool empty() const { return x1 < x0; }
};

// The whole X screen as 0xRRGGBB pixels.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Box boxOf(uint32_t rgb) const;  // where that exact colour lies
    Box boxOf(uint32_t rgb, const Box& within) const;
    int count(uint32_t rgb, const Box& within) const;
};
Shot screenshot();
// Takes screenshots until `ready` holds (the window system shows frames a
// little after they are presented), for 10 s at most; the last one.
template <typename Ready>
Shot shotWhen(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    Shot shot = screenshot();
    while (!ready(shot) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shot = screenshot();
    }
    return shot;
}

// Runs a command through the shell (xdotool and friends); its output.
std::string command(const std::string& line);
// The visible windows named "Vantorel", by X window id.
std::vector<unsigned long> visibleGameWindows();
// The window on the X screen (its inside, without a frame).
Box geometryOf(unsigned long id);
// Asks the window to close, as the close button of a window manager does.
void requestClose(unsigned long window);
// The key code that types the keysym in the present layout; 0 when none.
int keycodeOf(const std::string& keysym);
// The CPU time the process has used so far, in clock ticks.
long cpuTicks(pid_t pid);
// Whether the process holds the file open (its /proc/PID/fd).
bool holdsOpen(pid_t pid, const std::string& path);
// Sets the root window's _NET_WORKAREA, the usable area a desktop's panels
// leave, as a window manager does.
void setWorkArea(int x, int y, int width, int height);
// A window's WM_CLASS, "NAME.CLASS"; "" when it has none.
std::string windowClassOf(unsigned long window);
// The process that made a window (its _NET_WM_PID); -1 when it names none.
// X reuses a window id once the client that made it has gone, so an id
// alone does not tell whose window it is.
long windowPidOf(unsigned long window);
// A window's _NET_WM_ICON: width, height, then one 0xAARRGGBB per pixel.
std::vector<unsigned long> windowIconOf(unsigned long window);

}  // namespace wintest
