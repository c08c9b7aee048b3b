// The window host's scaling arithmetic, without a window: where the page
// lies, how its pixels fall on window pixels, which window pixels a part of
// the page reaches, where the marks go, and the pointer's way between
// window pixels and page pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/window_scale.h"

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

TEST(Intersection, IsTheCommonPartOrEmpty) {
    EXPECT_EQ(text(intersection(SDL_Rect{0, 0, 10, 10}, SDL_Rect{5, 6, 10, 10})),
              text(SDL_Rect{5, 6, 5, 4}));
    EXPECT_EQ(text(intersection(SDL_Rect{0, 0, 10, 10}, SDL_Rect{10, 0, 5, 5})),
              text(SDL_Rect{0, 0, 0, 0}));
}

}  // namespace
