// What one frame costs: rendering the shown screen into RGB pixels, and the
// window host presenting it (change check, render, texture upload, scaling
// and present). Without an X display the window host runs on SDL's
// offscreen video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/palette.h"
#include "platform/program.h"
#include "platform/render.h"

using namespace vnt::platform;

namespace {

ScreenImage graphicsScreen() {
    ScreenImage s;
    s.textMode = false;
    s.palette = kDefaultPalette;
    for (int i = 0; i < kPagePixels; ++i) s.page[i] = static_cast<uint8_t>((i / 7 + i / 640) & 15);
    return s;
}

ScreenImage textScreen() {
    ScreenImage s;
    s.textMode = true;
    s.palette = kDefaultPalette;
    for (int i = 0; i < kTextColumns * kTextRows; ++i)
        s.text[i] = static_cast<uint16_t>((32 + i % 95) | ((i % 15) + 1) << 8);
    return s;
}

void renderGraphics(benchmark::State& state) {
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    std::vector<uint32_t> rgb;
    for (auto _ : state) {
        renderScreen(*screen, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("full graphics page");
}
BENCHMARK(renderGraphics);

void renderText(benchmark::State& state) {
    auto screen = std::make_unique<ScreenImage>(textScreen());
    std::vector<uint32_t> rgb;
    for (auto _ : state) {
        renderScreen(*screen, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("80 x 25 text cells");
}
BENCHMARK(renderText);

std::unique_ptr<Host> windowHost(benchmark::State& state, const char* scale, const char* aspect) {
    setenv("VANTOREL_SCALE", scale, 1);
    if (aspect) setenv("VANTOREL_ASPECT", aspect, 1);
    else unsetenv("VANTOREL_ASPECT");
    try {
        return makeWindowHost("host_bench");
    } catch (const ProgramError& error) {
        state.SkipWithError((error.operation + ": " + error.detail).c_str());
        return nullptr;
    }
}

std::string videoDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::string("video ") + (driver ? driver : "default");
}

// One present of a screen with one pixel changed (or none): a wait whose
// deadline has passed presents the attached screen and returns at once.
void present(benchmark::State& state, const char* scale, const char* aspect, bool change) {
    std::unique_ptr<Host> host = windowHost(state, scale, aspect);
    if (!host) return;
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    host->attachScreen(screen.get());
    int i = 0;
    for (auto _ : state) {
        if (change) screen->page[(i++ * 4099) % kPagePixels] ^= 1;
        host->wait(0, WaitKind::Pause);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(change ? "changed frame" : "unchanged frame") + ", " + videoDriver());
}
BENCHMARK_CAPTURE(present, fourByThreeScale1, "1", nullptr, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(present, fourByThreeScale2, "2", nullptr, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(present, squareScale2, "2", "square", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(present, unchanged, "2", nullptr, false)->Unit(benchmark::kMicrosecond);

// One present after a one-cell change, as a field's blinking cursor makes
// it: the "_" of an 8 x 14 cell printed and taken away again in turn.
void presentOneCell(benchmark::State& state, const char* scale, const char* aspect) {
    std::unique_ptr<Host> host = windowHost(state, scale, aspect);
    if (!host) return;
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    host->attachScreen(screen.get());
    host->wait(0, WaitKind::Pause);
    constexpr int kCellX = 69 * 8, kCellY = 18 * 14;   // where the bet field's cursor sits
    bool on = false;
    for (auto _ : state) {
        on = !on;
        for (int y = 11; y <= 12; ++y)
            for (int x = 0; x < 8; ++x)
                screen->page[(kCellY + y) * kPageWidth + kCellX + x] = on ? 15 : 0;
        host->wait(0, WaitKind::Pause);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("one-cell change, " + videoDriver());
}
BENCHMARK_CAPTURE(presentOneCell, fourByThreeScale1, "1", nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentOneCell, fourByThreeScale2, "2", nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentOneCell, squareScale2, "2", "square")->Unit(benchmark::kMicrosecond);

// One present of a new palette, which repaints the whole window.
void presentWhole(benchmark::State& state, const char* scale, const char* aspect) {
    std::unique_ptr<Host> host = windowHost(state, scale, aspect);
    if (!host) return;
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    host->attachScreen(screen.get());
    for (auto _ : state) {
        screen->palette[1] ^= 8;
        host->wait(0, WaitKind::Pause);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("whole window, " + videoDriver());
}
BENCHMARK_CAPTURE(presentWhole, fourByThreeScale1, "1", nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentWhole, fourByThreeScale2, "2", nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentWhole, squareScale2, "2", "square")->Unit(benchmark::kMicrosecond);

// The frame steps of an animation, paced to the display refresh: the rate
// printed should be close to 70 per second, each step showing a new frame.
void frameSteps(benchmark::State& state) {
    std::unique_ptr<Host> host = windowHost(state, "1", nullptr);
    if (!host) return;
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    host->attachScreen(screen.get());
    int i = 0;
    for (auto _ : state) {
        screen->page[(i++ * 4099) % kPagePixels] ^= 1;
        host->frameStep();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("steps per second (about 70 wanted), " + videoDriver());
}
BENCHMARK(frameSteps)->UseRealTime()->Iterations(140)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    unsetenv("VANTOREL_HANDOFF");
    unsetenv("VANTOREL_FULLSCREEN");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
