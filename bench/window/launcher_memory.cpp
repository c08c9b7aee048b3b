// The memory of the game played through the launcher, beside the game
// alone, full screen on virtual X servers of 1920 x 1080 and 3840 x 2160.
//
//   launcher_memory_bench [ROUNDS]     (3 by default)
//
// Each round, at each size, runs vntplay alone until its table is drawn
// (the trace's first "balance" line) and then vntstart, whose pauses are
// ended with the space bar until it has started vntplay and that game's
// table is drawn. One second later the resident memory of each program is
// read (VmRSS of /proc/PID/status), its proportional share (Pss of
// /proc/PID/smaps_rollup: a page that several processes map counts a share
// for each, so the pair's sum counts a page they share once, but the share
// moves with whatever else maps the libraries) and its private memory
// (Private_Clean + Private_Dirty: the pages no other process maps). The
// table shows the medians.
//
// The goal: the pair holds at most 5 MB more than the game alone. It is
// judged on PSS, the memory of the pair with every page they share (the
// libraries' code above all) counted once between them. Their RSS counts a
// shared page in full in each, so its sum counts the libraries twice and
// says more than the pair holds; it is printed beside, as is the private
// memory of the launcher and what the game holds more as a child.
//
// While the game runs, the launcher has let SDL go (SDL_Quit, dlclose).
// The libraries that stay mapped are listed with their RSS and PSS: the
// sound server's library marks itself never to be unloaded (NODELETE), and
// keeps what it needs loaded with it. Prints every figure; asserts none.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/window/xsession.h"
#include "../stats.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kGoalMb = 5;

// The values in kB of a /proc file's "Key:   N kB" lines, read at once
// (the kernel works smaps_rollup out again at every read).
std::map<std::string, long> procKbs(const std::string& file) {
    std::map<std::string, long> values;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const size_t colon = line.find(':'); colon != std::string::npos)
            values[line.substr(0, colon)] = std::atol(line.c_str() + colon + 1);
    return values;
}

// A value of those; -1 when absent.
long kbOf(const std::map<std::string, long>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? -1 : found->second;
}

struct Memory {
    double rssMb = -1, pssMb = -1, privateMb = -1;
};

Memory memoryOf(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::map<std::string, long> rollup = procKbs(proc + "/smaps_rollup");
    return {kbOf(procKbs(proc + "/status"), "VmRSS") / 1024.0, kbOf(rollup, "Pss") / 1024.0,
            (kbOf(rollup, "Private_Clean") + kbOf(rollup, "Private_Dirty")) / 1024.0};
}

// The shared objects a process maps beyond those a headless run needs, and
// their RSS and PSS (/proc/PID/smaps).
struct Libraries {
    int count = 0;
    double rssMb = 0, pssMb = 0;
    std::string names;
};

bool headlessNeeds(const std::string& name) {
    for (const char* needed : {"ld-linux", "libc.so", "libm.so", "libstdc++.so", "libgcc_s.so",
                               "libpng16.so", "libz.so"})
        if (name.rfind(needed, 0) == 0) return true;
    return false;
}

Libraries librariesOf(pid_t pid) {
    Libraries out;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::vector<std::string> seen;
    bool counting = false;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(':');
        const bool field = colon != std::string::npos && colon < line.find(' ');
        if (!field) {  // a mapping's first line: address, rights, offset, device, inode, path
            const size_t slash = line.find('/');
            const std::string path = slash == std::string::npos ? "" : line.substr(slash);
            const std::string name = fs::path(path).filename().string();
            counting = name.find(".so") != std::string::npos && !headlessNeeds(name);
            if (counting && std::find(seen.begin(), seen.end(), name) == seen.end()) {
                seen.push_back(name);
                out.names += (out.names.empty() ? "" : " ") + name.substr(0, name.find(".so"));
            }
        } else if (counting && line.rfind("Rss:", 0) == 0) {
            out.rssMb += std::atol(line.c_str() + 4) / 1024.0;
        } else if (counting && line.rfind("Pss:", 0) == 0) {
            out.pssMb += std::atol(line.c_str() + 4) / 1024.0;
        }
    }
    out.count = static_cast<int>(seen.size());
    return out;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hasLine(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// The child of `parent` running `name`, or -1.
pid_t childNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string stat = readText(entry.path() / "stat");
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 1, close - open - 1) != name) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) return static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
    }
    return -1;
}

pid_t spawn(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void end(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

struct Round {
    Memory game, launcher, child;
    Libraries launcherLibraries;
};

// Waits until `done` holds, at most 120 s; `meanwhile` runs between looks.
template <class Done, class Meanwhile>
bool waitFor(Done done, Meanwhile meanwhile) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(120)) {
        if (done()) return true;
        meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

bool measure(const fs::path& trace, Round& round) {
    // The game alone.
    fs::remove(trace);
    const pid_t game = spawn(GAME_PROGRAM);
    const bool drawn = waitFor([&] { return hasLine(readText(trace), "balance "); }, [] {});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (drawn) round.game = memoryOf(game);
    end(game);

    // The launcher and the game it started.
    fs::remove(trace);
    const pid_t launcher = spawn(LAUNCHER_PROGRAM);
    const bool through = waitFor(
        [&] {
            const std::string t = readText(trace);
            return hasLine(t, "start vntplay") && hasLine(t, "balance ");
        },
        [&] {
            if (!hasLine(readText(trace), "start vntplay"))
                static_cast<void>(std::system("xdotool key space >/dev/null 2>&1"));
        });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t child = childNamed(launcher, "vntplay");
    if (through && child > 0) {
        round.launcher = memoryOf(launcher);
        round.child = memoryOf(child);
        round.launcherLibraries = librariesOf(launcher);
    }
    end(launcher);
    return drawn && through && child > 0;
}

using benchstats::medianOf;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string missing = wintest::missingTools();
    if (!missing.empty()) {
        std::printf("launcher_memory_bench: missing %s\n", missing.c_str());
        return 1;
    }
    // The settings file in a folder of our own; nothing else is written.
    char scratch[] = "/tmp/vnt-launcher-memory-XXXXXX";
    if (mkdtemp(scratch) == nullptr) return 1;
    const fs::path dir = scratch;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const fs::path trace = dir / "trace.txt";
    setenv("VANTOREL_TRACE", trace.c_str(), 1);
    setenv("VANTOREL_FULLSCREEN", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* name : {"VANTOREL_HOST", "VANTOREL_HANDOFF", "VANTOREL_SCALE",
                             "VANTOREL_ASPECT", "VANTOREL_SCRIPT", "SDL_VIDEODRIVER"})
        unsetenv(name);
    if (chdir(DATA_DIRECTORY) != 0) std::printf("cannot enter %s\n", DATA_DIRECTORY);

    std::printf(
        "launcher_memory_bench: %d rounds, full screen; medians in MB (RSS: resident; "
        "PSS: the proportional share; private: mapped by no other process)\n"
        "The goal (the pair at most %.0f MB beyond the game alone) is judged on PSS: the sum of "
        "the two PSS counts each page they share once, as the machine holds it, while the sum "
        "of their RSS counts every shared library page twice.\n\n",
        rounds, kGoalMb);
    std::printf("%-11s %-26s %10s %10s %10s\n", "screen", "", "RSS", "PSS", "private");
    bool clean = true;
    for (const char* screen : {"1920x1080x24", "3840x2160x24"}) {
        wintest::XServer server(screen);
        if (!server.running() || !server.startWindowManager()) {
            std::printf("%-11s no X server: %s\n", screen, server.error().c_str());
            clean = false;
            continue;
        }
        std::vector<Round> runs;
        for (int i = 0; i < rounds; ++i) {
            Round round;
            if (measure(trace, round))
                runs.push_back(round);
            else
                clean = false;
        }
        if (runs.empty()) {
            std::printf("%-11s NOT MEASURED (the game did not reach its table)\n", screen);
            continue;
        }
        auto median = [&](auto field) {
            std::vector<double> v;
            for (const Round& r : runs) v.push_back(field(r));
            return medianOf(v);
        };
        const double gameRss = median([](const Round& r) { return r.game.rssMb; });
        const double gamePss = median([](const Round& r) { return r.game.pssMb; });
        const double gamePrivate = median([](const Round& r) { return r.game.privateMb; });
        const double launcherRss = median([](const Round& r) { return r.launcher.rssMb; });
        const double launcherPss = median([](const Round& r) { return r.launcher.pssMb; });
        const double launcherPrivate = median([](const Round& r) { return r.launcher.privateMb; });
        const double childRss = median([](const Round& r) { return r.child.rssMb; });
        const double childPss = median([](const Round& r) { return r.child.pssMb; });
        const double childPrivate = median([](const Round& r) { return r.child.privateMb; });
        // Beyond the game alone: the launcher, and the game's own growth as a child.
        const double beyond = median([](const Round& r) {
            return r.launcher.privateMb + (r.child.privateMb - r.game.privateMb);
        });
        const std::string size = std::string(screen).substr(0, std::string(screen).rfind('x'));
        std::printf("%-11s %-26s %7.1f MB %7.1f MB %7.1f MB\n", size.c_str(), "vntplay alone",
                    gameRss, gamePss, gamePrivate);
        std::printf("%-11s %-26s %7.1f MB %7.1f MB %7.1f MB\n", "", "vntstart while it plays",
                    launcherRss, launcherPss, launcherPrivate);
        std::printf("%-11s %-26s %7.1f MB %7.1f MB %7.1f MB\n", "", "vntplay started by it",
                    childRss, childPss, childPrivate);
        const double beyondRss = launcherRss + childRss - gameRss;
        const double beyondPss = launcherPss + childPss - gamePss;
        std::printf("%-11s %-26s %7.1f MB %7.1f MB %7.1f MB\n", "", "the pair beyond the game",
                    beyondRss, beyondPss, beyond);
        std::printf("%-11s %-26s goal at most %.0f MB, judged on PSS (shared pages once): %s\n", "",
                    "", kGoalMb, beyondPss <= kGoalMb ? "met" : "MISSED");
        std::printf(
            "%-11s %-26s RSS sum beyond the game: %.1f MB, %s the goal (each RSS counts "
            "the pages the two share in full)\n",
            "", "", beyondRss, beyondRss <= kGoalMb ? "within" : "over");
        const Libraries& kept = runs.back().launcherLibraries;
        std::printf(
            "%-11s %-26s vntstart still maps %d shared objects beyond a headless run's, "
            "%.1f MB RSS, %.1f MB PSS (SDL let go; the sound server's library is "
            "NODELETE and keeps what it needs): %s\n",
            "", "", kept.count, kept.rssMb, kept.pssMb, kept.names.c_str());
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return clean ? 0 : 1;
}
