// A scripted headless session of 100 spins of vntplay played with the
// pointer, timed from start to end: each spin clicks number 12, answers
// " More chips " with N (a stake of one chip), clicks the spin box and
// answers the play-again question. The keyboard session of the same length
// is timed by bench/game.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSpins = 100;

// 100 chips cover 100 stakes of one chip even if every spin loses.
std::string sessionScript() {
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

void BM_HundredSpinPointerSession(benchmark::State& state) {
    const fs::path dir = fs::path(VNT_BENCH_RUNS);
    fs::create_directories(dir);
    {
        std::ofstream(dir / "pointer-session.txt") << sessionScript();
    }
    const fs::path trace = dir / "pointer-trace.txt";
    const std::string cmd = "cd '" + std::string(VNT_BUILD_DIR) +
                            "' && env VANTOREL_HOST=headless VANTOREL_MOUSE=1 VANTOREL_SCRIPT='" +
                            (dir / "pointer-session.txt").string() + "' VANTOREL_TRACE='" +
                            trace.string() + "' '" + VNT_PROGRAM + "' >/dev/null 2>&1; echo $? >'" +
                            (dir / "pointer-status.txt").string() + "'";
    int status = -1;
    for (auto _ : state) {
        fs::remove(trace);
        std::system(cmd.c_str());
        std::ifstream(dir / "pointer-status.txt") >> status;
    }
    const int outcomes = countLines(trace, "outcome ");
    const int bets = countLines(trace, "bet 12 1");
    state.counters["exit_status"] = status;
    state.counters["spins"] = outcomes;
    state.counters["bets"] = bets;
    if (status != 0 || outcomes != kSpins || bets != kSpins)
        state.SkipWithError("the session did not run its 100 spins to a clean end");
}
BENCHMARK(BM_HundredSpinPointerSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
