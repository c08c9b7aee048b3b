// Speed of the drawing surface and the ink fills against the plainest code
// that writes the same bytes, measured side by side in one run.
//
//   display_bench [ROUNDS]     (9 by default)
//
// Every figure and its peer are sampled in turn, round after round (the
// order swaps each round), so a slow spell of the machine hits both. Each
// sample is the mean time per call over a batch of calls; the table shows
// the min and the median sample of each, the ratio of the medians and of
// the mins, and the goal where there is one. Prints every figure; asserts
// none (the exit status is 0 either way).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../stats.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "platform/glyphs.h"

namespace vnt {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the compiler from dropping writes to memory that nothing reads.
inline void clobberMemory() { asm volatile("" : : : "memory"); }

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds per call: `calls` calls of f timed together.
template <class F>
double batch(int calls, F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        f();
        clobberMemory();
    }
    return secondsSince(start) / calls;
}

// Seconds per call: `calls` calls of f, each after an untimed reset.
template <class R, class F>
double eachAfter(int calls, R&& reset, F&& f) {
    double total = 0;
    for (int i = 0; i < calls; ++i) {
        reset();
        clobberMemory();
        const auto start = Clock::now();
        f();
        clobberMemory();
        total += secondsSince(start);
    }
    return total / calls;
}

struct Measure {
    std::string name;
    std::function<double()> sample;  // seconds per call, one sample
    std::vector<double> samples;
};

struct Pairing {
    Measure ours, peer;
    double goal;  // largest ratio ours / peer allowed; 0: no goal
};

using benchstats::medianOf;
using benchstats::minOf;

std::string timeText(double seconds) {
    char out[32];
    if (seconds < 1e-6) {
        std::snprintf(out, sizeof out, "%.1f ns", seconds * 1e9);
    } else if (seconds < 1e-3) {
        std::snprintf(out, sizeof out, "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(out, sizeof out, "%.2f ms", seconds * 1e3);
    }
    return out;
}

std::unique_ptr<Display> graphicsDisplay() {
    auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Graphics);
    for (size_t i = 0; i < d->state.screen.page.size(); ++i) {
        d->state.screen.page[i] = uint8_t(i * 7 % 16);
    }
    return d;
}

uint8_t* pageOf(Display& d) { return d.state.screen.page.data(); }

// The figures, each with the display and buffers it works on.
struct Bench {
    std::unique_ptr<Display> d = graphicsDisplay();
    std::vector<uint8_t> from = std::vector<uint8_t>(kPagePixels, 3);
    std::vector<uint8_t> to = std::vector<uint8_t>(kPagePixels);
    std::vector<uint8_t> saved;
    std::vector<int> lineOffsets, spotOffsets, spotOrigins;
    std::vector<Pairing> pairings;
    int colour = 1;

    int nextColour() { return colour = colour == 1 ? 2 : 1; }
};

// A page of 12 x 12 spots of colour 0, each walled in by lines of colour 15
// 13 pixels apart: the spinner's spot, 49 x 26 times.
constexpr int kSpotGrid = 13;
constexpr int kSpotSide = 12;

void drawSpotPage(Display& d, std::vector<int>& origins) {
    uint8_t* page = pageOf(d);
    origins.clear();
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const bool wall = x % kSpotGrid == 0 || y % kSpotGrid == 0 ||
                              x / kSpotGrid >= kPageWidth / kSpotGrid ||
                              y / kSpotGrid >= kPageHeight / kSpotGrid;
            page[y * kPageWidth + x] = wall ? 15 : 0;
        }
    for (int gy = 0; gy < kPageHeight / kSpotGrid; ++gy)
        for (int gx = 0; gx < kPageWidth / kSpotGrid; ++gx)
            origins.push_back((gy * kSpotGrid + 1) * kPageWidth + gx * kSpotGrid + 1);
}

void addPairings(Bench& b) {
    // Every lambda captures only the bench, which outlives them.
    // A page copy moves the rows drawn on since the pages were last alike:
    // all of them after a whole page was drawn, beside a memcpy of a page;
    // one text row's 14 after a line of text, beside a memcpy of 14 rows.
    b.pairings.push_back(
        {{"copyPage, every row drawn",
          [&b] {
              return batch(200, [&b] {
                  noteRowsDrawn(b.d->state, 0, kPageHeight - 1);
                  copyPage(*b.d, 0, 1);
              });
          },
          {}},
         {"memcpy of a page",
          [&b] {
              return batch(200, [&b] { std::memcpy(b.to.data(), b.from.data(), kPagePixels); });
          },
          {}},
         0});
    b.pairings.push_back({{"copyPage, 14 rows drawn",
                           [&b] {
                               return batch(2000, [&b] {
                                   noteRowsDrawn(b.d->state, 28, 41);
                                   copyPage(*b.d, 0, 1);
                               });
                           },
                           {}},
                          {"memcpy of 14 rows",
                           [&b] {
                               return batch(2000, [&b] {
                                   std::memcpy(b.to.data() + 28 * kPageWidth,
                                               b.from.data() + 28 * kPageWidth, 14 * kPageWidth);
                               });
                           },
                           {}},
                          0});

    b.pairings.push_back(
        {{"fillBox, whole page",
          [&b] { return batch(200, [&b] { fillBox(*b.d, 0, 0, 639, 349, b.nextColour()); }); },
          {}},
         {"memset of a page",
          [&b] {
              return batch(200, [&b] { std::memset(pageOf(*b.d), b.nextColour(), kPagePixels); });
          },
          {}},
         0});

    // The spinner's spot: fillInkArea on each of the 1274 spots of a page,
    // beside writing the same area as 12 rows of 12 with memset (the bytes
    // a fill must write at the least), and beside storing its 144 pixels
    // one by one from a list of their offsets.
    for (int y = 0; y < kSpotSide; ++y)
        for (int x = 0; x < kSpotSide; ++x) b.spotOffsets.push_back(y * kPageWidth + x);
    auto spotReset = [&b] {
        if (b.saved.empty()) {
            drawSpotPage(*b.d, b.spotOrigins);
            b.saved.assign(pageOf(*b.d), pageOf(*b.d) + kPagePixels);
        }
        std::memcpy(pageOf(*b.d), b.saved.data(), kPagePixels);
    };
    auto perSpot = [&b, spotReset](auto&& drawAll) {
        double total = 0;
        for (int i = 0; i < 20; ++i) total += eachAfter(1, spotReset, drawAll);
        return total / 20 / double(b.spotOrigins.size());
    };
    // Our side of both spot pairings: each spot filled from a point inside it.
    auto fillSpots = [&b, perSpot] {
        return perSpot([&b] {
            setInk(*b.d, 2);
            for (const int at : b.spotOrigins)
                fillInkArea(*b.d, at % kPageWidth + 5, at / kPageWidth + 6);
        });
    };
    b.pairings.push_back({{"fillInkArea, 12x12 spot", fillSpots, {}},
                          {"its 12 rows of 12 by memset",
                           [&b, perSpot] {
                               return perSpot([&b] {
                                   uint8_t* page = pageOf(*b.d);
                                   for (const int at : b.spotOrigins)
                                       for (int y = 0; y < kSpotSide; ++y)
                                           std::memset(page + at + y * kPageWidth, 2, kSpotSide);
                               });
                           },
                           {}},
                          0});

    b.pairings.push_back({{"fillInkArea, 12x12 spot", fillSpots, {}},
                          {"its 144 pixels stored one by one",
                           [&b, perSpot] {
                               return perSpot([&b] {
                                   uint8_t* page = pageOf(*b.d);
                                   for (const int at : b.spotOrigins)
                                       for (const int offset : b.spotOffsets) page[at + offset] = 2;
                               });
                           },
                           {}},
                          3});
    // The whole page of colour 0 filled, each call after an untimed clear;
    // the peer is a memset of the page after the same clear.
    auto clearPage = [&b] { std::memset(pageOf(*b.d), 0, kPagePixels); };
    b.pairings.push_back({{"fillInkArea, whole page",
                           [&b, clearPage] {
                               return eachAfter(100, clearPage, [&b] {
                                   setInk(*b.d, 14);
                                   fillInkArea(*b.d, 320, 175);
                               });
                           },
                           {}},
                          {"memset of a page",
                           [&b, clearPage] {
                               return eachAfter(100, clearPage, [&b] {
                                   std::memset(pageOf(*b.d), 14, kPagePixels);
                               });
                           },
                           {}},
                          5});

    // The whole page refilled each time, alternating between two colours:
    // each bounded by itself, or both bounded by a colour not on the page.
    b.pairings.push_back(
        {{"floodFill, whole page, fill = border",
          [&b] { return batch(100, [&b] { floodFill(*b.d, 320, 175, b.nextColour()); }); },
          {}},
         {"memset of a page",
          [&b] {
              return batch(100, [&b] { std::memset(pageOf(*b.d), b.nextColour(), kPagePixels); });
          },
          {}},
         5});
    b.pairings.push_back(
        {{"floodFill, whole page, other colour",
          [&b] { return batch(100, [&b] { floodFill(*b.d, 320, 175, b.nextColour(), 5); }); },
          {}},
         {"memset of a page",
          [&b] {
              return batch(100, [&b] { std::memset(pageOf(*b.d), b.nextColour(), kPagePixels); });
          },
          {}},
         5});

    // The page diagonal, 640 pixels, against writing the same pixels from a
    // list of their offsets.
    for (int x = 0; x < kPageWidth; ++x)
        b.lineOffsets.push_back((x * 349 + 319) / 639 * kPageWidth + x);
    auto writeLine = [&b] {
        return batch(2000, [&b] {
            for (const int at : b.lineOffsets) pageOf(*b.d)[at] = 14;
        });
    };
    b.pairings.push_back(
        {{"drawLine, diagonal, solid",
          [&b] { return batch(2000, [&b] { drawLine(*b.d, 0, 0, 639, 349, 14, kSolid); }); },
          {}},
         {"writing its pixels from a list", writeLine, {}},
         0});
    b.pairings.push_back(
        {{"drawLine, diagonal, dashed",
          [&b] { return batch(2000, [&b] { drawLine(*b.d, 0, 0, 639, 349, 14, 0x5555); }); },
          {}},
         {"writing its pixels from a list", writeLine, {}},
         0});

    // 25 rows of 80 characters on the graphics screen, beside copying the
    // same glyph rows: the 14 rows of 8 pixels of each cell, made ready
    // beforehand in the text's colour, stored into the page.
    static std::string row;
    if (row.empty())
        for (int c = 0; c < 80; ++c) row += char(32 + (c * 13) % 95);
    b.pairings.push_back({{"printText, 25 rows of 80",
                           [&b] {
                               return batch(50, [&b] {
                                   for (int r = 1; r <= 25; ++r) {
                                       setTextCursor(*b.d, r, 1);
                                       printText(*b.d, row, false);
                                   }
                               });
                           },
                           {}},
                          {"copying its cells' glyph rows",
                           [&b] {
                               static std::vector<uint64_t> cells;
                               if (cells.empty()) {
                                   for (int c = 0; c < 80; ++c) {
                                       const uint8_t* glyph =
                                           platform::kGlyphs14[uint8_t(row[size_t(c)])];
                                       for (int y = 0; y < 14; ++y) {
                                           uint64_t pixels = 0;
                                           for (int x = 0; x < 8; ++x)
                                               if (glyph[y] & (0x80 >> x))
                                                   pixels |= uint64_t(7) << (8 * x);
                                           cells.push_back(pixels);
                                       }
                                   }
                               }
                               return batch(50, [&b] {
                                   uint8_t* page = pageOf(*b.d);
                                   for (int r = 0; r < 25; ++r)
                                       for (int c = 0; c < 80; ++c) {
                                           uint8_t* out = page + (r * 14) * kPageWidth + c * 8;
                                           const uint64_t* rows = &cells[size_t(c) * 14];
                                           for (int y = 0; y < 14; ++y, out += kPageWidth)
                                               std::memcpy(out, &rows[y], 8);
                                       }
                               });
                           },
                           {}},
                          0});
}

// Puts the page into the state a figure starts from: the floodFill and
// fillBox figures need a page without colour 0 and 5 spots, the others
// reset the page themselves.
void prepare(Bench& b, const Pairing& p) {
    if (p.ours.name.rfind("floodFill", 0) == 0) {
        std::memset(pageOf(*b.d), 1, kPagePixels);
        b.colour = 1;
    }
}

}  // namespace
}  // namespace vnt

int main(int argc, char** argv) {
    using namespace vnt;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    Bench b;
    addPairings(b);

    // One round to warm up, then the counted rounds.
    for (int round = 0; round <= rounds; ++round) {
        for (Pairing& p : b.pairings) {
            prepare(b, p);
            const bool oursFirst = round % 2 == 0;
            const double first = oursFirst ? p.ours.sample() : p.peer.sample();
            prepare(b, p);
            const double second = oursFirst ? p.peer.sample() : p.ours.sample();
            if (round == 0) continue;
            p.ours.samples.push_back(oursFirst ? first : second);
            p.peer.samples.push_back(oursFirst ? second : first);
        }
    }

    std::printf("display_bench: %d rounds, ours and peer interleaved; time per call\n\n", rounds);
    std::printf("%-38s %10s %10s   %-36s %10s %10s %8s %8s %6s\n", "figure", "min", "median",
                "peer", "min", "median", "ratio", "min/min", "goal");
    for (const Pairing& p : b.pairings) {
        const double oursMin = minOf(p.ours.samples), oursMedian = medianOf(p.ours.samples);
        const double peerMin = minOf(p.peer.samples), peerMedian = medianOf(p.peer.samples);
        const double ratio = oursMedian / peerMedian;
        char goal[32] = "-";
        if (p.goal > 0)
            std::snprintf(goal, sizeof goal, "%.0fx %s", p.goal,
                          ratio <= p.goal ? "met" : "MISSED");
        std::printf("%-38s %10s %10s   %-36s %10s %10s %7.2fx %7.2fx %s\n", p.ours.name.c_str(),
                    timeText(oursMin).c_str(), timeText(oursMedian).c_str(), p.peer.name.c_str(),
                    timeText(peerMin).c_str(), timeText(peerMedian).c_str(), ratio,
                    oursMin / peerMin, goal);
    }
    return 0;
}
