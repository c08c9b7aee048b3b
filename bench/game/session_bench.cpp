// A scripted headless session of 100 spins of vntplay, timed from start to
// end: each spin places one bet from the keyboard, spins from the bet field
// and answers the play-again question.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSpins = 100;

std::string sessionScript() {
    std::string s = "idle\nkey c\nidle\nkey Y\nidle\ntype 9999\nkey Enter\n";  // chips for every spin
    for (int i = 0; i < kSpins; ++i)
        s += "idle\nkey b\nidle\ntype 42\nkey Enter\ntype 1\nkey Enter\nidle\nkey s\nidle\nkey Y\n";
    s += "idle\nkey Esc\nidle\nkey Y\n";
    return s;
}

int countLines(const fs::path& trace, const std::string& prefix) {
    std::ifstream in(trace);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

void BM_HundredSpinSession(benchmark::State& state) {
    const fs::path dir = fs::path(VNT_BENCH_RUNS);
    fs::create_directories(dir);
    {
        std::ofstream(dir / "session.txt") << sessionScript();
    }
    const std::string cmd = "cd '" + std::string(VNT_BUILD_DIR) +
                            "' && env VANTOREL_HOST=headless VANTOREL_MOUSE=0 VANTOREL_SCRIPT='" +
                            (dir / "session.txt").string() + "' VANTOREL_TRACE='" +
                            (dir / "trace.txt").string() + "' '" + VNT_PROGRAM +
                            "' >/dev/null 2>&1; echo $? >'" + (dir / "status.txt").string() + "'";
    int status = -1;
    for (auto _ : state) {
        fs::remove(dir / "trace.txt");
        std::system(cmd.c_str());
        std::ifstream(dir / "status.txt") >> status;
    }
    const int outcomes = countLines(dir / "trace.txt", "outcome ");
    state.counters["exit_status"] = status;
    state.counters["spins"] = outcomes;
    if (status != 0 || outcomes != kSpins)
        state.SkipWithError("the session did not run its 100 spins to a clean end");
}
BENCHMARK(BM_HundredSpinSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
