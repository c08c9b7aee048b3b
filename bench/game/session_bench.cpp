// Scripted headless sessions of 100 spins of vntplay, timed from start to
// end, one played from the keyboard and one with the pointer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSpins = 100;

// Each spin places one bet on 42 from the keyboard, spins from the bet field
// and answers the play-again question; chips are bought first.
std::string keyboardScript() {
    std::string s = "idle\nkey c\nidle\nkey Y\nidle\ntype 9999\nkey Enter\n";
    for (int i = 0; i < kSpins; ++i)
        s += "idle\nkey b\nidle\ntype 42\nkey Enter\ntype 1\nkey Enter\nidle\nkey s\nidle\nkey Y\n";
    s += "idle\nkey Esc\nidle\nkey Y\n";
    return s;
}

// Each spin clicks number 12, answers " More chips " with N (a stake of one
// chip), clicks the spin box and answers the play-again question; 100 chips
// cover 100 stakes of one chip even if every spin loses.
std::string pointerScript() {
    std::string s;
    for (int i = 0; i < kSpins; ++i) {
        s += "idle\nclick 330 102\nidle\nkey N\nidle\nclick 582 150\nidle\n";
        s += i + 1 < kSpins ? "key Y\n" : "key N\nidle\nkey Y\n";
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

void runSession(benchmark::State& state, const std::string& name, const std::string& script,
                bool mouse, const std::string& betLine) {
    const fs::path dir = fs::path(VNT_BENCH_RUNS) / name;
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const fs::path trace = dir / "trace.txt";
    const std::string cmd = "cd '" + std::string(VNT_BUILD_DIR) +
                            "' && env VANTOREL_HOST=headless VANTOREL_MOUSE=" + (mouse ? "1" : "0") +
                            " VANTOREL_SCRIPT='" + (dir / "script.txt").string() +
                            "' VANTOREL_TRACE='" + trace.string() + "' '" + VNT_PROGRAM +
                            "' >/dev/null 2>&1; echo $? >'" + (dir / "status.txt").string() + "'";
    int status = -1;
    for (auto _ : state) {
        fs::remove(trace);
        std::system(cmd.c_str());
        std::ifstream(dir / "status.txt") >> status;
    }
    const int outcomes = countLines(trace, "outcome ");
    const int bets = countLines(trace, betLine);
    state.counters["exit_status"] = status;
    state.counters["spins"] = outcomes;
    state.counters["bets"] = bets;
    if (status != 0 || outcomes != kSpins || bets != kSpins)
        state.SkipWithError("the session did not run its 100 spins to a clean end");
}

void BM_HundredSpinSession(benchmark::State& state) {
    runSession(state, "keyboard", keyboardScript(), false, "bet 42 1");
}
BENCHMARK(BM_HundredSpinSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HundredSpinPointerSession(benchmark::State& state) {
    runSession(state, "pointer", pointerScript(), true, "bet 12 1");
}
BENCHMARK(BM_HundredSpinPointerSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
