// The window host's scaling arithmetic, without a window: where the page
// lies, how its pixels fall on window pixels, which window pixels a part of
// the page reaches, where the marks go, and the pointer's way between
// window pixels and page pixels.
#include "platform/window/scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/palette.h"

namespace {

using namespace vnt::platform;
using namespace vnt::platform::window;

std::string text(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

TEST(PageRect, IsThePagesShapeAsLargeAsFitsAndCentred) {
    struct Case {
        int width, height;
        bool square;
        SDL_Rect want;
    };
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480}},  // as the window opens
        {1280, 960, false, {0, 0, 1280, 960}},
        {700, 500, false, {16, 0, 667, 500}},    // bars left and right
        {1000, 800, false, {0, 25, 1000, 750}},  // bars above and below
        {640, 480, true, {0, 65, 640, 350}},     // square pixels
        {1280, 700, true, {0, 0, 1280, 700}},
        {1, 1, false, {0, 0, 1, 1}},  // never empty
    };
    for (const Case& c : cases) {
        const SDL_Rect got = pageRect(c.width, c.height, c.square);
        EXPECT_EQ(text(got), text(c.want))
            << c.width << " x " << c.height << (c.square ? " square" : "");
    }
}

// A warp puts the system's pointer on the window pixel that the page pixel
// is read back from, at every size at least as large as the page, so a warp
// is never a motion.
TEST(PointerPixels, EveryPagePixelComesBackFromTheWindowPixelItIsWarpedTo) {
    struct Size {
        int width, height;
        bool square;
    };
    for (const Size& s : {Size{640, 480, false}, Size{700, 500, false}, Size{1000, 800, false},
                          Size{1920, 1080, true}}) {
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x) {
                const auto [wx, wy] = windowPixelOf(x, y, s.width, s.height, s.square);
                const auto [px, py] = pagePixelAt(wx, wy, s.width, s.height, s.square);
                if (px != x || py != y) {
                    ADD_FAILURE() << s.width << " x " << s.height << ": page pixel (" << x << ", "
                                  << y << ") comes back as (" << px << ", " << py << ")";
                    return;
                }
            }
    }
}

TEST(PointerPixels, OverTheBarsThePointerIsOffThePage) {
    // 700 x 500: the page is 667 wide from x = 16.
    EXPECT_LT(pagePixelAt(3, 250, 700, 500, false).first, 0);
    EXPECT_GE(pagePixelAt(690, 250, 700, 500, false).first, kPageWidth);
    EXPECT_EQ(pagePixelAt(16, 0, 700, 500, false), std::make_pair(0, 0));
    EXPECT_EQ(pagePixelAt(16 + 666, 499, 700, 500, false),
              std::make_pair(kPageWidth - 1, kPageHeight - 1));
}

TEST(AxisScale, NeighboursAndWeightsStayInOrder) {
    for (int window : {350, 480, 640, 667, 700, 750, 1000, 1280, 1920, 2000}) {
        for (int page : {kPageWidth, kPageHeight}) {
            const AxisScale s = axisScale(page, window);
            ASSERT_EQ(static_cast<int>(s.near.size()), window);
            for (int i = 0; i < window; ++i) {
                SCOPED_TRACE(std::to_string(page) + " to " + std::to_string(window) + " at " +
                             std::to_string(i));
                EXPECT_GE(s.near[i], 0);
                EXPECT_LT(s.far[i], page);
                EXPECT_TRUE(s.far[i] == s.near[i] || s.far[i] == s.near[i] + 1);
                EXPECT_LT(s.weight[i], 256u);
                EXPECT_EQ(s.weight[i] == 0, s.far[i] == s.near[i]);
                if (i > 0) {
                    EXPECT_GE(s.near[i], s.near[i - 1]);
                    EXPECT_GE(s.far[i], s.far[i - 1]);
                }
            }
            EXPECT_EQ(s.near.front(), 0);
            EXPECT_EQ(s.far.back(), page - 1);
        }
    }
}

TEST(AxisScale, AWholeMultipleGivesWholePixels) {
    for (int factor : {1, 2, 3}) {
        const AxisScale s = axisScale(kPageHeight, kPageHeight * factor);
        for (int i = 0; i < kPageHeight * factor; ++i) {
            EXPECT_EQ(s.near[i], i / factor);
            EXPECT_EQ(s.weight[i], 0u);
        }
    }
}

// The span of a part of the page is exactly the window pixels that show
// any of its pixels, blended or not.
TEST(WindowSpan, IsEveryWindowPixelThatShowsThePart) {
    for (int window : {480, 667, 750, 1000}) {
        const AxisScale s = axisScale(kPageHeight, window);
        for (const auto& [from, to] : {std::pair{0, 1}, std::pair{10, 11}, std::pair{100, 140},
                                       std::pair{349, 350}, std::pair{0, 350}}) {
            int first = -1, last = -1;
            for (int i = 0; i < window; ++i) {
                const bool shows = (s.near[i] >= from && s.near[i] < to) ||
                                   (s.weight[i] > 0 && s.far[i] >= from && s.far[i] < to);
                if (shows && first < 0) first = i;
                if (shows) last = i + 1;
            }
            EXPECT_EQ(windowSpan(s, from, to), std::make_pair(first, last))
                << window << ": page [" << from << ", " << to << ")";
        }
    }
}

TEST(Scaling, WindowAreaAndMarksFollowThePagesPlace) {
    Scaling scaling;
    rescale(scaling, SDL_Rect{0, 0, 1280, 700});
    const AxisScale before = scaling.x;
    rescale(scaling, SDL_Rect{20, 30, 1280, 700});  // moved, same size
    EXPECT_EQ(scaling.dst.x, 20);
    EXPECT_EQ(scaling.dst.y, 30);
    EXPECT_EQ(scaling.x.near, before.near);
    // Twice the page each way: page pixels map to whole pairs of window pixels.
    EXPECT_EQ(text(windowArea(scaling, PageArea{10, 5, 3, 2})), text(SDL_Rect{40, 40, 6, 4}));
    EXPECT_EQ(text(windowArea(scaling, PageArea{})), text(SDL_Rect{0, 0, 0, 0}));
    EXPECT_EQ(text(markArea(scaling.dst, 100, 50, 11, 17)), text(SDL_Rect{220, 130, 22, 34}));

    rescale(scaling, SDL_Rect{16, 0, 667, 500});
    EXPECT_EQ(static_cast<int>(scaling.x.near.size()), 667);
    // Plain proportion: 667 / 640 and 500 / 350 per page pixel, rounded down at both edges.
    EXPECT_EQ(text(markArea(scaling.dst, 320, 175, 11, 17)), text(SDL_Rect{16 + 333, 250, 11, 24}));
}

// The page scaler as it was first written, kept as the reference for the
// faster one: every window pixel blended on its own, every row worked out.
namespace reference {

uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    if (w == 0 || a == b) return a;
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8;
    const uint32_t g = ((a & 0x00FF00) * v + (b & 0x00FF00) * w + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

void scaleRow(const uint32_t* page, const AxisScale& xs, int x0, std::vector<uint32_t>& row) {
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = blend(page[xs.near[x0 + i]], page[xs.far[x0 + i]], xs.weight[x0 + i]);
}

void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch) {
    const size_t n = static_cast<size_t>(x1 - x0);
    std::vector<uint32_t> rowA(n), rowB(n);
    for (int y = y0; y < y1; ++y, out += pitch) {
        scaleRow(&rgb[static_cast<size_t>(ys.near[y]) * kPageWidth], xs, x0, rowA);
        scaleRow(&rgb[static_cast<size_t>(ys.far[y]) * kPageWidth], xs, x0, rowB);
        for (size_t i = 0; i < n; ++i) out[i] = blend(rowA[i], rowB[i], ys.weight[y]);
    }
}

}  // namespace reference

// A page of the 16 colours where neighbours mostly differ, with runs of
// one colour here and there (a blend of two alike pixels is that pixel).
std::vector<uint32_t> testPage(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> rgb(kPagePixels);
    for (int i = 0; i < kPagePixels; ++i) {
        const uint32_t colour = rgbOfDisplayColour(static_cast<int>(random() % 64));
        rgb[i] = (random() % 4 == 0 && i > 0) ? rgb[i - 1] : colour;
    }
    return rgb;
}

// Every window pixel comes out as the reference makes it, at many window
// sizes of both shapes, for the whole page and for parts of it, written at
// a pitch wider than the part.
TEST(ScalePage, GivesTheReferencesPixelsAtEverySize) {
    const std::vector<uint32_t> rgb = testPage(13);
    std::vector<std::pair<int, int>> sizes;
    for (bool square : {false, true})
        for (int width : {320, 640, 641, 667, 700, 853, 960, 1000, 1280, 1366, 1600, 1920, 2000,
                          2560, 2561, 3840})
            for (int height : {175, 350, 480, 500, 600, 700, 768, 900, 1080, 1200, 1440, 1920})
                if (static_cast<long>(width) * height <= 3840L * 1080) {
                    const SDL_Rect r = pageRect(width, height, square);
                    sizes.emplace_back(r.w, r.h);
                }
    sizes.emplace_back(2560, 1920);
    sizes.emplace_back(1, 1);
    std::vector<uint32_t> a, b, got, want;
    for (const auto& [w, h] : sizes) {
        const AxisScale xs = axisScale(kPageWidth, w), ys = axisScale(kPageHeight, h);
        const int parts[][4] = {{0, 0, w, h},
                                {w / 3, h / 4, w / 3 + (w + 1) / 2, h / 4 + (h + 2) / 3},
                                {w - 1, h - 1, w, h},
                                {0, h / 2, w, h / 2 + 1},
                                {w / 2, 0, w / 2 + 1, h}};
        for (const auto& part : parts) {
            const int x0 = part[0], y0 = part[1], x1 = part[2], y1 = part[3];
            const long pitch = (x1 - x0) + 3;
            got.assign(static_cast<size_t>(pitch) * (y1 - y0), 0x12345678);
            want = got;
            scalePage(rgb, xs, ys, x0, y0, x1, y1, got.data(), pitch, a, b);
            reference::scalePage(rgb, xs, ys, x0, y0, x1, y1, want.data(), pitch);
            if (got != want) {
                size_t at = 0;
                while (got[at] == want[at]) ++at;
                ADD_FAILURE() << w << " x " << h << ", part (" << x0 << ", " << y0 << ")-(" << x1
                              << ", " << y1 << "): first difference at column "
                              << at % static_cast<size_t>(pitch) << ", row "
                              << at / static_cast<size_t>(pitch);
                return;
            }
        }
    }
}

// The scratch rows of one call are of no account to the next: the same
// scratch used for another page and another part gives the reference's
// pixels too.
TEST(ScalePage, ScratchRowsCarryNothingOver) {
    const std::vector<uint32_t> first = testPage(1), second = testPage(2);
    const AxisScale xs = axisScale(kPageWidth, 1000), ys = axisScale(kPageHeight, 750);
    std::vector<uint32_t> a, b, got(1000 * 750), want(1000 * 750);
    scalePage(first, xs, ys, 0, 0, 1000, 750, got.data(), 1000, a, b);
    scalePage(second, xs, ys, 100, 100, 900, 700, got.data() + 100 * 1000 + 100, 1000, a, b);
    reference::scalePage(first, xs, ys, 0, 0, 1000, 750, want.data(), 1000);
    reference::scalePage(second, xs, ys, 100, 100, 900, 700, want.data() + 100 * 1000 + 100, 1000);
    EXPECT_TRUE(got == want);
}

TEST(IntegerScaling, WholeBlocksNearestTheShapeCentredInBlack) {
    struct Case {
        int width, height;
        bool square;
        int k, m;
        SDL_Rect want;
    };
    const Case cases[] = {
        {2560, 1920, false, 3, 4, {320, 260, 1920, 1400}},  // 3 x 4 is the nearest shape
        {3840, 2160, false, 3, 4, {960, 380, 1920, 1400}},
        {1920, 1080, false, 2, 3, {320, 15, 1280, 1050}},
        {1366, 768, false, 2, 2, {43, 34, 1280, 700}},
        {1920, 1080, true, 3, 3, {0, 15, 1920, 1050}},
        {3840, 2160, true, 6, 6, {0, 30, 3840, 2100}},
        {640, 350, false, 1, 1, {0, 0, 640, 350}},
        {640, 480, false, 1, 1, {0, 65, 640, 350}},
        {3200, 2450, false, 5, 7, {0, 0, 3200, 2450}},  // 5 x 7 is nearer than 3 x 4
        {600, 400, false, 0, 0, {0, 0, 0, 0}},          // no whole page fits: sharp
    };
    for (const Case& c : cases) {
        const auto [k, m] = integerFactors(c.width, c.height, c.square);
        EXPECT_EQ(k, c.k) << c.width << " x " << c.height << (c.square ? " square" : "");
        EXPECT_EQ(m, c.m) << c.width << " x " << c.height << (c.square ? " square" : "");
        const SDL_Rect got = pageRectFor(c.width, c.height, c.square, ScalingMode::Integer);
        const SDL_Rect want = c.k ? c.want : pageRect(c.width, c.height, c.square);
        EXPECT_EQ(text(got), text(want)) << c.width << " x " << c.height;
    }
    // The other modes keep the page's shape.
    EXPECT_EQ(text(pageRectFor(2560, 1920, false, ScalingMode::Scanlines)),
              text(pageRect(2560, 1920, false)));
    EXPECT_EQ(text(pageRectFor(2560, 1920, false, ScalingMode::Sharp)),
              text(pageRect(2560, 1920, false)));
}

TEST(IntegerScaling, EveryPagePixelIsAnExactBlock) {
    const std::vector<uint32_t> rgb = testPage(5);
    Scaling scaling;
    rescale(scaling, pageRectFor(1920, 1080, false, ScalingMode::Integer), ScalingMode::Integer);
    const int w = scaling.dst.w, h = scaling.dst.h;
    std::vector<uint32_t> a, b, out(static_cast<size_t>(w) * h);
    scalePage(rgb, scaling.x, scaling.y, 0, 0, w, h, out.data(), w, a, b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (out[static_cast<size_t>(y) * w + x] != rgb[(y / 3) * kPageWidth + x / 2]) {
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ")";
                return;
            }
}

TEST(ScanLines, EachLineEndsInADarkerGapWhereLinesAreTallEnough) {
    const std::vector<uint32_t> rgb = testPage(7);
    struct Case {
        int height;
        bool lines;
    };
    for (const Case& c : {Case{1050, true}, Case{1400, true}, Case{1920, true}, Case{1200, true},
                          Case{1049, false}, Case{700, false}}) {
        Scaling scaling;
        rescale(scaling, SDL_Rect{0, 0, 1000, c.height}, ScalingMode::Scanlines);
        EXPECT_EQ(scaling.lines, c.lines) << c.height;
        if (!c.lines) {
            EXPECT_TRUE(scaling.y.gap.empty());
            continue;
        }
        // Each page row takes at least 3 window rows, the last of them its gap.
        int rows = 0, gaps = 0;
        for (int y = 0; y < c.height; ++y) {
            ++rows;
            const bool last = y + 1 == c.height || scaling.y.near[y + 1] != scaling.y.near[y];
            EXPECT_EQ(scaling.y.gap[y] != 0, last) << c.height << " row " << y;
            if (last) {
                EXPECT_GE(rows, kScanlineLeast) << c.height << " row " << y;
                rows = 0;
                ++gaps;
            }
        }
        EXPECT_EQ(gaps, kPageHeight) << c.height;
        // A gap shows its line at half the brightness; the other rows as sharp
        // scaling across, with no blending down.
        const int w = 1000;
        std::vector<uint32_t> a, b, out(static_cast<size_t>(w) * c.height), plain(w);
        scalePage(rgb, scaling.x, scaling.y, 0, 0, w, c.height, out.data(), w, a, b);
        for (int y = 0; y < c.height; ++y) {
            reference::scalePage(rgb, scaling.x, scaling.y, 0, y, w, y + 1, plain.data(), w);
            for (int x = 0; x < w; ++x) {
                const uint32_t want = scaling.y.gap[y] ? gapPixel(plain[x]) : plain[x];
                if (out[static_cast<size_t>(y) * w + x] != want) {
                    ADD_FAILURE() << c.height << ": window pixel (" << x << ", " << y << ")";
                    return;
                }
            }
        }
        // A part of the window comes out as the whole does.
        std::vector<uint32_t> part(static_cast<size_t>(300) * 200);
        scalePage(rgb, scaling.x, scaling.y, 100, 301, 400, 501, part.data(), 300, a, b);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(part[static_cast<size_t>(y) * 300 + x],
                          out[static_cast<size_t>(y + 301) * w + x + 100]);
    }
}

TEST(PointerPixels, WithIntegerScalingThePointerFindsThePageInItsBlocks) {
    // 1920 x 1080 at 4:3: 2 x 3 blocks from (320, 15).
    EXPECT_EQ(pagePixelAt(320, 15, 1920, 1080, false, ScalingMode::Integer), std::make_pair(0, 0));
    EXPECT_EQ(pagePixelAt(321, 17, 1920, 1080, false, ScalingMode::Integer), std::make_pair(0, 0));
    EXPECT_EQ(pagePixelAt(322, 18, 1920, 1080, false, ScalingMode::Integer), std::make_pair(1, 1));
    EXPECT_LT(pagePixelAt(319, 500, 1920, 1080, false, ScalingMode::Integer).first, 0);
    for (int y = 0; y < kPageHeight; y += 7)
        for (int x = 0; x < kPageWidth; x += 5) {
            const auto [wx, wy] = windowPixelOf(x, y, 1920, 1080, false, ScalingMode::Integer);
            ASSERT_EQ(pagePixelAt(wx, wy, 1920, 1080, false, ScalingMode::Integer),
                      std::make_pair(x, y));
        }
}

TEST(Intersection, IsTheCommonPartOrEmpty) {
    EXPECT_EQ(text(intersection(SDL_Rect{0, 0, 10, 10}, SDL_Rect{5, 6, 10, 10})),
              text(SDL_Rect{5, 6, 5, 4}));
    EXPECT_EQ(text(intersection(SDL_Rect{0, 0, 10, 10}, SDL_Rect{10, 0, 5, 5})),
              text(SDL_Rect{0, 0, 0, 0}));
}

}  // namespace
