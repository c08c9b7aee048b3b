// Scripted headless sessions of vntplay: the CPU time (user + system) of
// the game program itself, taken from the kernel's account of the child
// when it ends (wait4), and its wall time.
//
//   game_session_bench [ROUNDS]     (5 by default)
//
// Sessions of 100 and 1,000 spins from the keyboard, and 100 spins with
// the pointer, run in turn round after round; the table shows the min and
// the median of each. The two keyboard sessions give the cost per spin
// ((1,000 - 100) / 900 of the difference) and the fixed cost of a session;
// the 1,000-spin session is set beside its limit of 150 ms. Prints every
// figure; asserts none, but exits with 1 when a session does not play its
// spins to a clean end.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../stats.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kLimitThousandSpinsMs = 150;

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
    env.push_back("VANTOREL_TRACE=" + trace.string());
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
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    countLines(trace, "outcome ") == s.spins &&
                    countLines(trace, s.betLine) == s.spins;
    if (!ok) {
        std::fprintf(
            stderr, "game_session_bench: the %s session did not play its %d spins to a clean end\n",
            s.name.c_str(), s.spins);
    }
    return ok;
}

using benchstats::medianOf;
using benchstats::minOf;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Session> sessions = {
        {"keyboard, 100 spins", 100, false, "bet 42 1", {}, {}, {}},
        {"keyboard, 1000 spins", 1000, false, "bet 42 1", {}, {}, {}},
        {"pointer, 100 spins", 100, true, "bet 12 1", {}, {}, {}},
    };
    for (Session& s : sessions) {
        s.dir = fs::path(VNT_BENCH_RUNS) /
                (std::string(s.mouse ? "pointer-" : "keyboard-") + std::to_string(s.spins));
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
    const double hundred = medianOf(sessions[0].cpuMs), thousand = medianOf(sessions[1].cpuMs);
    const double perSpin = (thousand - hundred) / 900;
    std::printf("\ncost per spin (keyboard, medians): %.3f ms; fixed cost of a session: %.1f ms\n",
                perSpin, hundred - 100 * perSpin);
    std::printf("1000 spins: %.1f ms of CPU (median), limit %.0f ms: %.2fx the limit, %s\n",
                thousand, kLimitThousandSpinsMs, thousand / kLimitThousandSpinsMs,
                !clean                             ? "NOT MEASURED (a session failed)"
                : thousand < kLimitThousandSpinsMs ? "met"
                                                   : "MISSED");
    return clean ? 0 : 1;
}
