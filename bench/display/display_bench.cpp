// Speed of the drawing surface against the plainest code that moves the same
// bytes. Each benchmark prints, beside its own time, the ratio to that
// baseline (counter "x_baseline" and the label).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/surface.h"

namespace vnt {
namespace {

// Seconds per call of f, measured over at least 20 ms.
template <class F>
double secondsPerCall(F&& f) {
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
        for (int i = 0; i < 8; ++i) f();
        calls += 8;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(20));
    return std::chrono::duration<double>(elapsed).count() / double(calls);
}

template <class Ours, class Baseline>
void reportRatio(benchmark::State& state, const char* baselineName, Ours&& ours,
                 Baseline&& baseline) {
    const double ratio = secondsPerCall(ours) / secondsPerCall(baseline);
    state.counters["x_baseline"] = ratio;
    char label[96];
    std::snprintf(label, sizeof label, "%.2f x %s", ratio, baselineName);
    state.SetLabel(label);
}

std::unique_ptr<Display> graphicsDisplay() {
    auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Graphics);
    for (size_t i = 0; i < d->state.screen.page.size(); ++i) {
        d->state.screen.page[i] = uint8_t(i * 7 % 16);
    }
    return d;
}

void CopyPage(benchmark::State& state) {
    auto d = graphicsDisplay();
    auto ours = [&] {
        copyPage(*d, 0, 1);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) ours();
    std::vector<uint8_t> from(kPagePixels, 3), to(kPagePixels);
    reportRatio(state, "memcpy of a page", ours, [&] {
        std::memcpy(to.data(), from.data(), kPagePixels);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * kPagePixels);
}
BENCHMARK(CopyPage);

void FillBoxFullPage(benchmark::State& state) {
    auto d = graphicsDisplay();
    int colour = 0;
    auto ours = [&] {
        fillBox(*d, 0, 0, 639, 349, colour = (colour + 1) & 15);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) ours();
    std::vector<uint8_t> page(kPagePixels);
    reportRatio(state, "memset of a page", ours, [&] {
        std::memset(page.data(), colour = (colour + 1) & 15, kPagePixels);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * kPagePixels);
}
BENCHMARK(FillBoxFullPage);

// The whole page refilled each time: the fill alternates between two
// colours, each bounded by itself.
void FloodFillFullPage(benchmark::State& state) {
    auto d = graphicsDisplay();
    fillBox(*d, 0, 0, 639, 349, 1);
    int colour = 1;
    auto ours = [&] {
        colour = colour == 1 ? 2 : 1;
        floodFill(*d, 320, 175, colour);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) ours();
    std::vector<uint8_t> page(kPagePixels);
    reportRatio(state, "memset of a page", ours, [&] {
        std::memset(page.data(), colour = colour == 1 ? 2 : 1, kPagePixels);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * kPagePixels);
}
BENCHMARK(FloodFillFullPage);

// The page diagonal, 640 pixels, against writing the same pixels from a
// list of their offsets.
void DrawLongLine(benchmark::State& state) {
    auto d = graphicsDisplay();
    const int style = int(state.range(0));
    auto ours = [&] {
        drawLine(*d, 0, 0, 639, 349, 14, style);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) ours();
    std::vector<int> offsets;
    for (int x = 0; x < kPageWidth; ++x) offsets.push_back((x * 349 + 319) / 639 * kPageWidth + x);
    std::vector<uint8_t> page(kPagePixels);
    reportRatio(state, "writing the pixels from a list", ours, [&] {
        for (int at : offsets) page[size_t(at)] = 14;
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * kPageWidth);
}
BENCHMARK(DrawLongLine)->Arg(kSolid)->Arg(0x5555);

// 25 rows of 80 characters on the graphics screen, against a memset of the
// page the cells cover.
void PrintTextFullScreen(benchmark::State& state) {
    auto d = graphicsDisplay();
    std::string row;
    for (int c = 0; c < 80; ++c) row += char(32 + (c * 13) % 95);
    auto ours = [&] {
        setTextCursor(*d, 1, 1);
        for (int r = 1; r <= 25; ++r) {
            setTextCursor(*d, r, 1);
            printText(*d, row, false);
        }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) ours();
    std::vector<uint8_t> page(kPagePixels);
    reportRatio(state, "memset of a page", ours, [&] {
        std::memset(page.data(), 7, kPagePixels);
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * 80 * 25);
}
BENCHMARK(PrintTextFullScreen);

}  // namespace
}  // namespace vnt

BENCHMARK_MAIN();
