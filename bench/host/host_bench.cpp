// What one frame costs: rendering the shown screen into RGB pixels, and the
// window host presenting it (change check, render, texture upload, scaling
// and present). Without an X display the window host runs on SDL's
// offscreen video driver.
//
//   host_bench [--rounds=N] [--table-only] [benchmark options]
//
// First a table of the figures that have a goal, each beside its goal or
// its peer, sampled in turn over N rounds (7 by default) with min and
// median: the whole-window present on the CPU path at scale 4 (2560 x 1920
// where the screen holds it; the row names the size the window truly has)
// in CPU time of this process per present, and beside it the X server's
// (from its /proc schedstat, when the server runs on this machine), against
// a goal of 3 ms; the text mode's renderPageArea against the graphics
// mode's (1.5x at most), and the CPU that the launcher's expanding caution
// frame costs at that size, paced to the refresh, in per cent of a core,
// beside frame steps that change one pixel (the floor of a paced
// animation).
// Then each scaling mode's whole-window present at that size against 3 ms,
// and its CPU at an idle prompt against 0.00 %. Then the single figures of
// the benchmark library, unless --table-only. Prints every figure; asserts
// none.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../stats.h"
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
    if (aspect)
        setenv("VANTOREL_ASPECT", aspect, 1);
    else
        unsetenv("VANTOREL_ASPECT");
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
    state.SetLabel(std::string(change ? "changed frame" : "unchanged frame") + ", " +
                   videoDriver());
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
    constexpr int kCellX = 69 * 8, kCellY = 18 * 14;  // where the bet field's cursor sits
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

// ---------------------------------------------------------------------------
// The side-by-side table

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using benchstats::medianOf;
using benchstats::minOf;

// The X server of DISPLAY when it runs on this machine (a process whose
// command line holds the display's name and whose program is X, Xorg or
// Xvfb); -1 when it is not found.
pid_t xServerPid() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display != ':') return -1;
    std::string name(display);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
        if (args.empty()) continue;
        const std::string program = std::filesystem::path(args[0]).filename().string();
        if (program != "X" && program != "Xorg" && program != "Xvfb") continue;
        if (std::find(args.begin() + 1, args.end(), name) != args.end())
            return static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
    }
    return -1;
}

// The CPU time of every thread of `pid` so far, in seconds (schedstat).
double processCpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns * 1e-9;
    }
    return total;
}

// The size of the window the host opened (its only window), "WxH".
std::string windowSize() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return std::to_string(w) + "x" + std::to_string(h);
        }
    return "of unknown size";
}

struct Row {
    std::string name;
    std::string unit;                // "ms" or "us" (of time) or "%" (of a core)
    std::function<double()> sample;  // one sample, in the unit
    std::vector<double> samples;
};

// What the expanding caution frame of the launcher draws: 43 frames growing
// out of the middle on a dark green dotted page, each filled red and
// bordered yellow, one frame step each.
void drawCautionStep(ScreenImage& s, int b) {
    const int x1 = 318 - b, x2 = 319 + b;
    const int y1 = static_cast<int>(std::rint(170.0 - b / 2.0)),
              y2 = static_cast<int>(std::rint(172.0 + b / 2.0));
    for (int y = y1; y <= y2; ++y) std::memset(&s.page[y * kPageWidth + x1], 4, x2 - x1 + 1);
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < kPageWidth && y < kPageHeight) s.page[y * kPageWidth + x] = 14;
    };
    for (int x = x1 - 1; x <= x2 + 1; ++x) put(x, y1 - 1), put(x, y2 + 1);
    for (int y = y1 - 1; y <= y2 + 1; ++y) put(x1 - 1, y), put(x2 + 1, y);
}

void cautionPage(ScreenImage& s) {
    s = ScreenImage{};
    s.textMode = false;
    s.palette = kDefaultPalette;
    s.palette[0] = 16;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            s.page[y * kPageWidth + x] =
                (y == 0 || y == kPageHeight - 1 || x == 0 || x == kPageWidth - 1) && (x + y) % 2
                    ? 2
                    : 0;
}

int sideBySide(int rounds) {
    setenv("VANTOREL_SCALE", "4", 1);
    unsetenv("VANTOREL_ASPECT");
    std::unique_ptr<Host> host;
    try {
        host = makeWindowHost("host_bench");
    } catch (const ProgramError& error) {
        std::printf("no window: %s: %s\n", error.operation.c_str(), error.detail.c_str());
        return 1;
    }
    auto screen = std::make_unique<ScreenImage>(graphicsScreen());
    host->attachScreen(screen.get());
    host->wait(0, WaitKind::Pause);

    auto graphics = std::make_unique<ScreenImage>(graphicsScreen());
    auto text = std::make_unique<ScreenImage>(textScreen());
    std::vector<uint32_t> rgb(kPagePixels);
    auto perCall = [](int calls, const std::function<void()>& f) {
        const double start = wallSeconds();
        for (int i = 0; i < calls; ++i) f();
        return (wallSeconds() - start) / calls;
    };

    const std::string size = windowSize();
    const pid_t server = xServerPid();
    std::vector<Row> rows;
    rows.push_back({"present, whole window " + size + ", CPU",
                    "ms",
                    [&] {
                        const double start = cpuSeconds();
                        constexpr int kCalls = 20;
                        for (int i = 0; i < kCalls; ++i) {
                            screen->palette[1] ^= 8;
                            host->wait(0, WaitKind::Pause);
                        }
                        return (cpuSeconds() - start) / kCalls * 1e3;
                    },
                    {}});
    // The same presents, the X server's CPU for them (it puts the pixels on
    // its screen after the process has sent them).
    if (server > 0)
        rows.push_back({"  the same, X server's CPU",
                        "ms",
                        [&] {
                            host->wait(0, WaitKind::Pause);
                            const double start = processCpuSeconds(server);
                            constexpr int kCalls = 20;
                            for (int i = 0; i < kCalls; ++i) {
                                screen->palette[1] ^= 8;
                                host->wait(0, WaitKind::Pause);
                            }
                            // What the server still has to do for the last.
                            SDL_Delay(20);
                            return (processCpuSeconds(server) - start) / kCalls * 1e3;
                        },
                        {}});
    rows.push_back({"renderPageArea, graphics page",
                    "us",
                    [&] {
                        return perCall(200,
                                       [&] {
                                           renderPageArea(*graphics, rgb, kWholePage);
                                           benchmark::DoNotOptimize(rgb.data());
                                       }) *
                               1e6;
                    },
                    {}});
    rows.push_back({"renderPageArea, text page",
                    "us",
                    [&] {
                        return perCall(200,
                                       [&] {
                                           renderPageArea(*text, rgb, kWholePage);
                                           benchmark::DoNotOptimize(rgb.data());
                                       }) *
                               1e6;
                    },
                    {}});
    rows.push_back({"caution frame at " + size + ", paced",
                    "%",
                    [&] {
                        cautionPage(*screen);
                        host->wait(0, WaitKind::Pause);
                        const double cpu = cpuSeconds(), wall = wallSeconds();
                        for (int b = 3; b <= 258; b += 6) {
                            drawCautionStep(*screen, b);
                            host->frameStep();
                        }
                        const double used = cpuSeconds() - cpu, spent = wallSeconds() - wall;
                        *screen = graphicsScreen();
                        return used / spent * 100;
                    },
                    {}});
    rows.push_back({"frame steps, one pixel each, paced",
                    "%",
                    [&] {
                        host->wait(0, WaitKind::Pause);
                        const double cpu = cpuSeconds(), wall = wallSeconds();
                        for (int b = 3; b <= 258; b += 6) {
                            screen->page[b * kPageWidth + b] ^= 1;
                            host->frameStep();
                        }
                        return (cpuSeconds() - cpu) / (wallSeconds() - wall) * 100;
                    },
                    {}});
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0)
            for (Row& r : rows) r.samples.push_back(r.sample());
        else
            for (auto r = rows.rbegin(); r != rows.rend(); ++r) r->samples.push_back(r->sample());
    }

    std::printf("%d rounds, %s, window %s, X server %s\n", rounds, videoDriver().c_str(),
                size.c_str(),
                server > 0 ? ("pid " + std::to_string(server)).c_str() : "not on this machine");
    std::printf("%-40s %10s %10s\n", "figure", "min", "median");
    for (const Row& r : rows)
        std::printf("%-40s %7.3f %-2s %7.3f %-2s\n", r.name.c_str(), minOf(r.samples),
                    r.unit.c_str(), medianOf(r.samples), r.unit.c_str());
    const size_t x = server > 0 ? 1 : 0;  // the X server's row, when there is one
    const double present = medianOf(rows[0].samples);
    const double serverPresent = x ? medianOf(rows[1].samples) : 0;
    const double textRatio = medianOf(rows[2 + x].samples) / medianOf(rows[1 + x].samples);
    const double caution = medianOf(rows[3 + x].samples), floor = medianOf(rows[4 + x].samples);
    std::printf("\n%-40s %10s %10s %8s\n", "goal", "median", "goal", "ratio");
    std::printf("%-40s %7.3f ms %7.3f ms %7.2fx %s\n",
                ("whole-window present " + size + ", CPU").c_str(), present, 3.0, present / 3.0,
                present <= 3.0 ? "met" : "MISSED");
    if (x)
        std::printf("%-40s %7.3f ms %7.3f ms %7.2fx %s\n", "  with the X server's CPU",
                    present + serverPresent, 3.0, (present + serverPresent) / 3.0,
                    present + serverPresent <= 3.0 ? "met" : "MISSED");
    std::printf("%-40s %9.2fx %9.2fx %7.2fx %s\n", "text / graphics renderPageArea", textRatio, 1.5,
                textRatio / 1.5, textRatio <= 1.5 ? "met" : "MISSED");
    // The caution frame has no fixed limit: it is shown beside what frame
    // steps cost that change one pixel (waking, comparing, presenting).
    std::printf("%-40s %8.2f %% %8.2f %% %7.2fx (of the floor)\n", "caution frame, CPU of a core",
                caution, floor, caution / floor);
    std::fflush(stdout);
    return 0;
}

// Each scaling mode at 2560 x 1920 (a display at least that large: run it
// under an X server of 2600 x 2000, say): the whole-window present (CPU
// time per present, against 3 ms) and the CPU of a program that sits at a
// prompt for 3 s with nothing changing (against 0.00 % of a core).
void scalingModes(int rounds) {
    std::printf("\n%-40s %10s %10s %10s\n", "scaling at 2560x1920", "min", "median", "limit");
    for (const char* mode : {"sharp", "integer", "scanlines"}) {
        setenv("VANTOREL_SCALE", "4", 1);
        setenv("VANTOREL_SCALING", mode, 1);
        unsetenv("VANTOREL_ASPECT");
        std::unique_ptr<Host> host;
        try {
            host = makeWindowHost("host_bench");
        } catch (const ProgramError& error) {
            std::printf("no window: %s: %s\n", error.operation.c_str(), error.detail.c_str());
            unsetenv("VANTOREL_SCALING");
            return;
        }
        auto screen = std::make_unique<ScreenImage>(graphicsScreen());
        host->attachScreen(screen.get());
        host->wait(0, WaitKind::Pause);
        std::vector<double> present, idle;
        for (int round = 0; round < rounds; ++round) {
            const double start = cpuSeconds();
            constexpr int kCalls = 20;
            for (int i = 0; i < kCalls; ++i) {
                screen->palette[1] ^= 8;
                host->wait(0, WaitKind::Pause);
            }
            present.push_back((cpuSeconds() - start) / kCalls * 1e3);
        }
        // Idle: a long wait at a prompt, nothing changing, twice.
        for (int round = 0; round < 2; ++round) {
            const double cpu = cpuSeconds(), wall = wallSeconds();
            host->wait(host->now() + 3.0, WaitKind::Prompt);
            idle.push_back((cpuSeconds() - cpu) / (wallSeconds() - wall) * 100);
        }
        const double p = medianOf(present), i = medianOf(idle);
        std::printf("%-40s %7.3f ms %7.3f ms %7.3f ms %s\n",
                    (std::string("present, whole window, ") + mode).c_str(), minOf(present), p, 3.0,
                    p <= 3.0 ? "ok" : "OVER");
        std::printf("%-40s %8.2f %% %8.2f %% %8.2f %% %s\n",
                    (std::string("idle at a prompt, ") + mode).c_str(), minOf(idle), i, 0.0,
                    i < 0.005 ? "ok" : "OVER");
        host.reset();
    }
    unsetenv("VANTOREL_SCALING");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    unsetenv("VANTOREL_HANDOFF");
    unsetenv("VANTOREL_FULLSCREEN");
    int rounds = 7;
    bool tableOnly = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strcmp(argv[i], "--table-only") == 0) {
            tableOnly = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    sideBySide(rounds);
    scalingModes(rounds);
    if (tableOnly) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
