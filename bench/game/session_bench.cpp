// Scripted headless sessions of vntplay: the CPU time (user + system) of
// the game program itself, taken from the kernel's account of the child
// when it ends (wait4), and its wall time.
//
//   game_session_bench [ROUNDS]     (5 by default)
//
// Sessions of 100 and 1,000 spins from the keyboard, with the trace and
// without it, and 100 spins with the pointer, run in turn round after
// round; the table shows the min and the median of each. Each pair of
// keyboard sessions gives the cost per spin ((1,000 - 100) / 900 of the
// difference) and the fixed cost of a session; the 1,000-spin session with
// the trace is set beside its goal of 50 ms.
//
// Beside them, what a spin must do at the least: the game is played for
// ten spins in this process on the headless host, every present compared
// with the one before, and the pixels that changed are written again
// (copied into a page from where they were kept) to time the writing of
// exactly the changed pixels of one spin. Last, the shared objects that a
// headless run loads (LD_DEBUG=files) beside their goal, and the loader's
// own account of its start (LD_DEBUG=statistics).
//
// Prints every figure; asserts none, but exits with 1 when a session does
// not play its spins to a clean end.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../stats.h"
#include "display/surface.h"
#include "game/betting.h"
#include "game/game.h"
#include "game/screens.h"
#include "game/tablepage.h"
#include "platform/host.h"
#include "platform/program.h"
#include "table/table.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kGoalThousandSpinsMs = 50;
constexpr int kPixelSpins = 10;
// What the headless host needs: the loader, the C and C++ runtimes (libc,
// libm, libstdc++, libgcc_s) and libpng with libz, and room for one more.
constexpr int kGoalSharedObjects = 8;

// Each spin places one bet on 42 from the keyboard, spins from the bet field
// and answers the play-again question; chips are bought first.
std::string keyboardScript(int spins) {
    std::string s = "idle\nkey c\nidle\nkey Y\nidle\ntype 9999\nkey Enter\n";
    for (int i = 0; i < spins; ++i)
        s += "idle\nkey b\nidle\ntype 42\nkey Enter\ntype 1\nkey Enter\nidle\nkey s\nidle\nkey Y\n";
    s += "idle\nkey Esc\nidle\nkey Y\n";
    return s;
}

// Each spin clicks number 12, answers " More chips " with N (a stake of one
// chip), clicks the spin box and answers the play-again question; 100 chips
// cover 100 stakes of one chip even if every spin loses.
std::string pointerScript(int spins) {
    std::string s;
    for (int i = 0; i < spins; ++i) {
        s += "idle\nclick 330 102\nidle\nkey N\nidle\nclick 582 150\nidle\n";
        s += i + 1 < spins ? "key Y\n" : "key N\nidle\nkey Y\n";
    }
    return s;
}

int countLines(const fs::path& trace, const std::string& prefix) {
    std::ifstream in(trace);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

struct Session {
    std::string name;
    int spins;
    bool mouse;
    bool traced;
    std::string betLine;
    fs::path dir;
    std::vector<double> cpuMs, wallMs;
    bool clean = true;
};

// Runs the game program once on its script; false when it did not end
// cleanly with all its spins and bets in the trace.
bool runOnce(Session& s) {
    const fs::path trace = s.dir / "trace.txt";
    fs::remove(trace);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("VANTOREL_", 0) != 0) env.push_back(v);
    }
    env.push_back("VANTOREL_HOST=headless");
    env.push_back(std::string("VANTOREL_MOUSE=") + (s.mouse ? "1" : "0"));
    env.push_back("VANTOREL_SCRIPT=" + (s.dir / "script.txt").string());
    if (s.traced) env.push_back("VANTOREL_TRACE=" + trace.string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = VNT_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        if (chdir(VNT_BUILD_DIR) != 0) _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    s.cpuMs.push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
    s.wallMs.push_back(wall);
    // Without the trace only the clean end tells the session played.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    (!s.traced || (countLines(trace, "outcome ") == s.spins &&
                                   countLines(trace, s.betLine) == s.spins));
    if (!ok) {
        std::fprintf(
            stderr, "game_session_bench: the %s session did not play its %d spins to a clean end\n",
            s.name.c_str(), s.spins);
    }
    return ok;
}

using benchstats::medianOf;
using benchstats::minOf;

// A host that passes everything on to the headless host and, at every
// present (a wait or a frame step), keeps the runs of pixels that changed
// since the present before.
class RecordingHost final : public vnt::platform::Host {
public:
    struct Run {
        size_t at;
        std::vector<uint8_t> bytes;
    };
    explicit RecordingHost(std::unique_ptr<vnt::platform::Host> inner) : inner_(std::move(inner)) {}

    std::vector<Run> runs;
    int presents = 0, changedPresents = 0;
    size_t changedBytes = 0;

    void attachScreen(const vnt::platform::ScreenImage* screen) override {
        screen_ = screen;
        inner_->attachScreen(screen);
    }
    bool inheritedScreen(vnt::platform::ScreenImage& s) override {
        return inner_->inheritedScreen(s);
    }
    bool keyAvailable() override { return inner_->keyAvailable(); }
    int peekKey() override { return inner_->peekKey(); }
    int takeKey() override { return inner_->takeKey(); }
    bool mousePresent() override { return inner_->mousePresent(); }
    vnt::platform::PointerReport readPointer() override { return inner_->readPointer(); }
    void warpPointer(int x, int y) override { inner_->warpPointer(x, y); }
    void forgetPresses() override { inner_->forgetPresses(); }
    void showPointer(bool shown) override { inner_->showPointer(shown); }
    double now() override { return inner_->now(); }
    double startTimeOfDay() override { return inner_->startTimeOfDay(); }
    void wait(double deadline, vnt::platform::WaitKind kind) override {
        record();
        inner_->wait(deadline, kind);
    }
    void frameStep() override {
        record();
        inner_->frameStep();
    }
    void beep() override { inner_->beep(); }
    int runChild(const std::string& program, vnt::platform::ScreenImage& screen,
                 const vnt::platform::ChildValues& given) override {
        return inner_->runChild(program, screen, given);
    }

private:
    // Keeps, row by row, the stretch from the first to the last pixel that
    // changed: what a present must write at the least.
    void record() {
        if (screen_ == nullptr) return;
        ++presents;
        const auto& page = screen_->page;
        bool changed = false;
        for (size_t row = 0; row < size_t(vnt::platform::kPageHeight); ++row) {
            const size_t start = row * vnt::platform::kPageWidth;
            const size_t end = start + vnt::platform::kPageWidth;
            size_t first = start;
            while (first < end && page[first] == shown_[first]) ++first;
            if (first == end) continue;
            size_t last = end - 1;
            while (page[last] == shown_[last]) --last;
            runs.push_back({first, std::vector<uint8_t>(page.begin() + long(first),
                                                        page.begin() + long(last) + 1)});
            for (size_t i = first; i <= last; ++i) changedBytes += page[i] != shown_[i];
            changed = true;
        }
        if (changed) ++changedPresents;
        shown_ = page;
    }

    std::unique_ptr<vnt::platform::Host> inner_;
    const vnt::platform::ScreenImage* screen_ = nullptr;
    std::array<uint8_t, vnt::platform::kPagePixels> shown_{};
};

struct ChangedPixels {
    bool played = false;
    int presents = 0, changedPresents = 0;
    double bytesPerSpin = 0, runsPerSpin = 0;  // changed pixels; row stretches holding them
    double writeMicrosecondsPerSpin = 0;       // the least of the rounds
    double bulkMicrosecondsPerSpin = 0;        // as many bytes in one memcpy
};

// Plays kPixelSpins keyboard spins in this process and times the writing
// of the pixels that changed. The bytes of the table's first drawing are
// left out: they come before the first spin.
ChangedPixels changedPixels(const fs::path& dir) {
    ChangedPixels out;
    std::ofstream(dir / "script.txt") << keyboardScript(kPixelSpins);
    setenv("VANTOREL_SCRIPT", (dir / "script.txt").c_str(), 1);
    setenv("VANTOREL_MOUSE", "0", 1);
    unsetenv("VANTOREL_TRACE");
    unsetenv("VANTOREL_SHOTS");
    if (chdir(VNT_BUILD_DIR) != 0) return out;
    RecordingHost host(vnt::platform::makeHeadlessHost("vntplay"));
    size_t firstRuns = 0, firstBytes = 0;
    int firstPresents = 0, firstChanged = 0;
    try {
        auto game = std::make_unique<vnt::GameProgram>();
        vnt::GameProgram& g = *game;
        vnt::attachHost(g.display, host);
        vnt::openTable(g);
        host.frameStep();  // the table as first drawn
        firstRuns = host.runs.size();
        firstBytes = host.changedBytes;
        firstPresents = host.presents;
        firstChanged = host.changedPresents;
        vnt::runBettingLoop(g);
        out.played = true;
    } catch (const vnt::platform::ProgramEnd&) {
    } catch (const vnt::platform::ProgramError& e) {
        std::fprintf(stderr, "game_session_bench: %s: %s\n", e.operation.c_str(), e.detail.c_str());
    }
    out.presents = host.presents - firstPresents;
    out.changedPresents = host.changedPresents - firstChanged;
    const std::vector<RecordingHost::Run> runs(host.runs.begin() + long(firstRuns),
                                               host.runs.end());
    out.bytesPerSpin = double(host.changedBytes - firstBytes) / kPixelSpins;
    out.runsPerSpin = double(runs.size()) / kPixelSpins;
    std::vector<uint8_t> page(vnt::platform::kPagePixels);
    std::vector<double> samples;
    for (int round = 0; round < 31; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const RecordingHost::Run& run : runs)
            std::memcpy(page.data() + run.at, run.bytes.data(), run.bytes.size());
        const auto stop = std::chrono::steady_clock::now();
        asm volatile("" : : "r"(page.data()) : "memory");
        samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count() /
                          kPixelSpins);
    }
    out.writeMicrosecondsPerSpin = minOf(samples);
    const size_t bulk = std::min(page.size(), size_t(out.bytesPerSpin));
    std::vector<uint8_t> from(bulk, 1);
    samples.clear();
    for (int round = 0; round < 31; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(page.data(), from.data(), bulk);
        const auto stop = std::chrono::steady_clock::now();
        asm volatile("" : : "r"(page.data()) : "memory");
        samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    out.bulkMicrosecondsPerSpin = minOf(samples);
    return out;
}

// What the dynamic loader does for a headless run of the game: the shared
// objects it loads (LD_DEBUG=files: one "generating link map" each, at the
// start and by dlopen; the program and the loader itself are not among
// them), and its own account (LD_DEBUG=statistics) of its start.
struct LoaderAccount {
    int objects = -1;
    std::vector<std::string> names;
    bool windowLibraries = false;  // SDL, X11, Wayland, ALSA, PulseAudio, D-Bus
    long startupCycles = -1, relocations = -1;
};

std::vector<std::string> loaderLines(const fs::path& dir, const std::string& what) {
    std::ofstream(dir / "script.txt") << "idle\nkey Esc\nidle\nkey Y\n";
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("loader.", 0) == 0) fs::remove(entry.path());
    const std::string command =
        "cd '" VNT_BUILD_DIR "' && env VANTOREL_HOST=headless VANTOREL_MOUSE=0 VANTOREL_SCRIPT='" +
        (dir / "script.txt").string() + "' LD_DEBUG=" + what + " LD_DEBUG_OUTPUT='" +
        (dir / "loader").string() + "' '" VNT_PROGRAM "' >/dev/null 2>&1";
    std::vector<std::string> lines;
    if (std::system(command.c_str()) != 0) return lines;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
}

// The number after `label` on the first line that holds it, or -1.
long numberAfter(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines)
        if (const size_t at = line.find(label); at != std::string::npos)
            return std::atol(line.c_str() + at + label.size());
    return -1;
}

LoaderAccount loaderAccount(const fs::path& dir) {
    LoaderAccount account;
    const std::vector<std::string> files = loaderLines(dir, "files");
    if (files.empty()) return account;
    account.objects = 0;
    for (const std::string& line : files) {
        const size_t at = line.find("file=");
        if (at == std::string::npos || line.find("generating link map") == std::string::npos)
            continue;
        ++account.objects;
        const std::string name =
            fs::path(line.substr(at + 5, line.find_first_of(" \t[", at) - at - 5))
                .filename()
                .string();
        account.names.push_back(name);
        for (const char* window :
             {"libSDL2", "libX11", "libxcb", "libwayland", "libasound", "libpulse", "libdbus"})
            if (name.rfind(window, 0) == 0) account.windowLibraries = true;
    }
    // A run of its own: the lines of LD_DEBUG=files would count in its time.
    const std::vector<std::string> statistics = loaderLines(dir, "statistics");
    account.startupCycles = numberAfter(statistics, "total startup time in dynamic loader:");
    account.relocations = numberAfter(statistics, "number of relocations:");
    return account;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Session> sessions = {
        {"keyboard, 100 spins", 100, false, true, "bet 42 1", {}, {}, {}},
        {"keyboard, 1000 spins", 1000, false, true, "bet 42 1", {}, {}, {}},
        {"  no trace, 100", 100, false, false, "bet 42 1", {}, {}, {}},
        {"  no trace, 1000", 1000, false, false, "bet 42 1", {}, {}, {}},
        {"pointer, 100 spins", 100, true, true, "bet 12 1", {}, {}, {}},
    };
    for (Session& s : sessions) {
        s.dir =
            fs::path(VNT_BENCH_RUNS) / (std::string(s.mouse ? "pointer-" : "keyboard-") +
                                        std::to_string(s.spins) + (s.traced ? "" : "-untraced"));
        fs::create_directories(s.dir);
        std::ofstream(s.dir / "script.txt")
            << (s.mouse ? pointerScript(s.spins) : keyboardScript(s.spins));
    }

    bool clean = true;
    for (int round = 0; round < rounds; ++round)
        for (Session& s : sessions) clean = runOnce(s) && clean;

    std::printf(
        "game_session_bench: %d rounds of headless vntplay sessions; CPU of the game program "
        "(user + system, from wait4)\n\n",
        rounds);
    std::printf("%-24s %12s %12s %12s %12s\n", "session", "CPU min", "CPU median", "wall min",
                "wall median");
    for (const Session& s : sessions) {
        std::printf("%-24s %9.1f ms %9.1f ms %9.1f ms %9.1f ms\n", s.name.c_str(), minOf(s.cpuMs),
                    medianOf(s.cpuMs), minOf(s.wallMs), medianOf(s.wallMs));
    }
    // Per spin and fixed cost, from the medians of a pair of sessions.
    auto perSpin = [&](int hundred, int thousand) {
        return (medianOf(sessions[thousand].cpuMs) - medianOf(sessions[hundred].cpuMs)) / 900;
    };
    const double traced = perSpin(0, 1), untraced = perSpin(2, 3);
    std::printf(
        "\ncost per spin (keyboard, medians): %.1f us with the trace, %.1f us without "
        "(the trace: %.1f us)\n",
        traced * 1e3, untraced * 1e3, (traced - untraced) * 1e3);
    std::printf("fixed cost of a session: %.1f ms with the trace, %.1f ms without\n",
                medianOf(sessions[0].cpuMs) - 100 * traced,
                medianOf(sessions[2].cpuMs) - 100 * untraced);

    const fs::path pixelsDir = fs::path(VNT_BENCH_RUNS) / "pixels";
    fs::create_directories(pixelsDir);
    const ChangedPixels pixels = changedPixels(pixelsDir);
    if (pixels.played && pixels.writeMicrosecondsPerSpin > 0) {
        std::printf(
            "\nwhat a spin changes (%d keyboard spins in this process): %.0f pixels a spin, in "
            "%.0f row stretches, over %d of its %d presents\n",
            kPixelSpins, pixels.bytesPerSpin, pixels.runsPerSpin,
            pixels.changedPresents / kPixelSpins, pixels.presents / kPixelSpins);
        std::printf(
            "writing those stretches: %.2f us a spin (least of 31; as many bytes in one memcpy: "
            "%.2f us); a headless spin costs %.0fx the stretches with the trace, %.0fx "
            "without\n",
            pixels.writeMicrosecondsPerSpin, pixels.bulkMicrosecondsPerSpin,
            traced * 1e3 / pixels.writeMicrosecondsPerSpin,
            untraced * 1e3 / pixels.writeMicrosecondsPerSpin);
    } else {
        std::printf("\nwhat a spin changes: NOT MEASURED (the in-process game did not play)\n");
        clean = false;
    }

    const fs::path loaderDir = fs::path(VNT_BENCH_RUNS) / "loader";
    fs::create_directories(loaderDir);
    const LoaderAccount loader = loaderAccount(loaderDir);
    std::string names;
    for (const std::string& name : loader.names) names += (names.empty() ? "" : " ") + name;
    const int mapped = loader.objects < 0 ? -1 : loader.objects + 1;  // and the loader
    std::printf(
        "\nshared objects a headless run maps (the loader and those it loads, LD_DEBUG=files; "
        "the program aside): %d, goal at most %d: %s\n  ld-linux %s\n  the window's libraries "
        "(SDL, X11, Wayland, ALSA, PulseAudio, D-Bus) among them: %s\n",
        mapped, kGoalSharedObjects,
        loader.objects < 0             ? "NOT MEASURED"
        : mapped <= kGoalSharedObjects ? "met"
                                       : "MISSED",
        names.c_str(), loader.windowLibraries ? "YES" : "none");
    std::printf(
        "the loader's own account (LD_DEBUG=statistics): %ld cycles of start-up, %ld "
        "relocations\n",
        loader.startupCycles, loader.relocations);
    if (loader.objects < 0) clean = false;

    const double thousand = medianOf(sessions[1].cpuMs);
    std::printf(
        "\n1000 spins with the trace: %.1f ms of CPU (median), goal %.0f ms: %.2fx the "
        "goal, %s\n",
        thousand, kGoalThousandSpinsMs, thousand / kGoalThousandSpinsMs,
        !clean                            ? "NOT MEASURED (a session failed)"
        : thousand < kGoalThousandSpinsMs ? "met"
                                          : "MISSED");
    return clean ? 0 : 1;
}
