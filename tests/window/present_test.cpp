// The pieces the window host presents a change with, without a window: the
// changed part of the screen, rendering only that part, and sharp scaling
// of only the window pixels it reaches. A partial repaint must leave the
// window exactly as a whole repaint of the new screen would.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/render.h"
#include "platform/window_host_parts.h"

namespace {

using namespace vnt::platform;
using namespace vnt::platform::window;

std::unique_ptr<ScreenImage> randomScreen(bool textMode, unsigned seed) {
    auto s = std::make_unique<ScreenImage>();
    std::mt19937 random(seed);
    s->textMode = textMode;
    s->palette = kDefaultPalette;
    for (auto& p : s->page) p = static_cast<uint8_t>(random() % 16);
    for (auto& c : s->text) c = static_cast<uint16_t>(random() & 0xFFFF);
    return s;
}

std::string describe(const PageArea& a) {
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") " + std::to_string(a.w) +
           " x " + std::to_string(a.h);
}

// ---------------------------------------------------------------------------
// Rendering a part of the page

struct AreaCase {
    const char* name;
    bool textMode;
    PageArea area;
};

class RenderPart : public ::testing::TestWithParam<AreaCase> {};

TEST_P(RenderPart, GivesTheWholeRenderingsPixelsInsideAndLeavesTheRest) {
    const AreaCase& c = GetParam();
    auto screen = randomScreen(c.textMode, 7);
    std::vector<uint32_t> whole;
    renderScreen(*screen, whole);
    constexpr uint32_t kUntouched = 0xFF123456;   // no colour of the adapter
    std::vector<uint32_t> part(kPagePixels, kUntouched);
    renderPageArea(*screen, part, c.area);
    int wrong = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const bool inside = x >= c.area.x && x < c.area.x + c.area.w && y >= c.area.y &&
                                y < c.area.y + c.area.h;
            const uint32_t want = inside ? whole[y * kPageWidth + x] : kUntouched;
            if (part[y * kPageWidth + x] != want && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")" << (inside ? " inside" : " outside");
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Present, RenderPart,
    ::testing::Values(AreaCase{"GraphicsCell", false, {552, 252, 8, 14}},
                      AreaCase{"GraphicsOddRectangle", false, {3, 101, 77, 9}},
                      AreaCase{"GraphicsLastPixel", false, {639, 349, 1, 1}},
                      AreaCase{"GraphicsWholePage", false, kWholePage},
                      AreaCase{"TextCell", true, {632, 336, 8, 14}},
                      AreaCase{"TextPartOfCells", true, {5, 9, 20, 30}},
                      AreaCase{"TextWholePage", true, kWholePage}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What changed

TEST(ChangedArea, IsTheSmallestRectangleHoldingEveryVisibleDifference) {
    auto before = randomScreen(false, 1);
    struct Case {
        const char* name;
        bool textMode;
        void (*change)(ScreenImage&);
        PageArea want;
    };
    const Case cases[] = {
        {"nothing", false, [](ScreenImage&) {}, PageArea{}},
        {"the last pixel", false, [](ScreenImage& s) { s.page[kPagePixels - 1] ^= 1; },
         PageArea{639, 349, 1, 1}},
        {"two pixels", false,
         [](ScreenImage& s) {
             s.page[20 * kPageWidth + 10] ^= 1;
             s.page[5 * kPageWidth + 30] ^= 2;
         },
         PageArea{10, 5, 21, 16}},
        {"text cells, unseen in graphics mode", false, [](ScreenImage& s) { s.text[0] ^= 1; },
         PageArea{}},
        {"the last cell's character", true, [](ScreenImage& s) { s.text[kTextColumns * kTextRows - 1] ^= 1; },
         PageArea{632, 336, 8, 14}},
        {"a cell's colours", true, [](ScreenImage& s) { s.text[2 * kTextColumns + 5] ^= 0x1100; },
         PageArea{40, 28, 8, 14}},
        {"page pixels, unseen in text mode", true, [](ScreenImage& s) { s.page[0] ^= 1; },
         PageArea{}},
    };
    for (const Case& c : cases) {
        before->textMode = c.textMode;
        auto after = std::make_unique<ScreenImage>(*before);
        c.change(*after);
        const PageArea got = changedArea(*before, *after);
        EXPECT_EQ(got, c.want) << c.name << ": got " << describe(got);
    }
}

// ---------------------------------------------------------------------------
// Sharp scaling of a part

struct Window {
    int width, height;
};

// The page scaled whole into a window-sized buffer.
std::vector<uint32_t> scaledWhole(const std::vector<uint32_t>& rgb, const AxisScale& xs,
                                  const AxisScale& ys) {
    const int w = static_cast<int>(xs.near.size()), h = static_cast<int>(ys.near.size());
    std::vector<uint32_t> out(static_cast<size_t>(w) * h), a, b;
    scalePage(rgb, xs, ys, 0, 0, w, h, out.data(), w, a, b);
    return out;
}

class ScalePart : public ::testing::TestWithParam<Window> {};

// A change in one place, repainted in just the window pixels that the
// change reaches, leaves the window exactly as a whole repaint does.
TEST_P(ScalePart, RepaintingWhatAChangeReachesEqualsAWholeRepaint) {
    const Window w = GetParam();
    const AxisScale xs = axisScale(kPageWidth, w.width), ys = axisScale(kPageHeight, w.height);
    auto before = randomScreen(false, 3);
    std::vector<uint32_t> rgbBefore;
    renderScreen(*before, rgbBefore);
    const std::vector<uint32_t> shownBefore = scaledWhole(rgbBefore, xs, ys);

    const PageArea changes[] = {{552, 263, 8, 2}, {0, 0, 1, 1}, {639, 349, 1, 1},
                                {101, 50, 3, 97}, {0, 175, 640, 1}};
    for (const PageArea& change : changes) {
        SCOPED_TRACE(describe(change));
        auto after = std::make_unique<ScreenImage>(*before);
        for (int y = change.y; y < change.y + change.h; ++y)
            for (int x = change.x; x < change.x + change.w; ++x) after->page[y * kPageWidth + x] ^= 9;
        ASSERT_EQ(changedArea(*before, *after), change);
        std::vector<uint32_t> rgbAfter = rgbBefore;
        renderPageArea(*after, rgbAfter, change);
        const std::vector<uint32_t> shownAfter = scaledWhole(rgbAfter, xs, ys);

        const auto [x0, x1] = windowSpan(xs, change.x, change.x + change.w);
        const auto [y0, y1] = windowSpan(ys, change.y, change.y + change.h);
        std::vector<uint32_t> repainted = shownBefore, a, b;
        scalePage(rgbAfter, xs, ys, x0, y0, x1, y1, &repainted[static_cast<size_t>(y0) * w.width + x0],
                  w.width, a, b);
        int wrong = 0;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x)
                if (repainted[static_cast<size_t>(y) * w.width + x] !=
                        shownAfter[static_cast<size_t>(y) * w.width + x] &&
                    wrong++ < 3)
                    ADD_FAILURE() << "window pixel (" << x << ", " << y << ") outside the repainted "
                                  << x0 << ".." << x1 - 1 << " x " << y0 << ".." << y1 - 1;
        EXPECT_EQ(wrong, 0);
        // And the repainted part is no larger than the filtering needs.
        EXPECT_LE(x1 - x0, (change.w + 2) * w.width / kPageWidth + 2);
        EXPECT_LE(y1 - y0, (change.h + 2) * w.height / kPageHeight + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Present, ScalePart,
                         ::testing::Values(Window{640, 480}, Window{1280, 960}, Window{1000, 750},
                                           Window{400, 300}, Window{1280, 700}, Window{1707, 1280},
                                           Window{653, 357}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(SharpScaling, WholeMultiplesGiveWholePixelsAndOtherSizesKeepFlatColoursExact) {
    auto screen = randomScreen(false, 5);
    std::vector<uint32_t> rgb;
    renderScreen(*screen, rgb);
    // Twice the page: every window pixel is one page pixel, nothing blended.
    const AxisScale xs = axisScale(kPageWidth, 1280), ys = axisScale(kPageHeight, 700);
    const std::vector<uint32_t> twice = scaledWhole(rgb, xs, ys);
    int wrong = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1280; ++x)
            wrong += twice[y * 1280 + x] != rgb[(y / 2) * kPageWidth + x / 2];
    EXPECT_EQ(wrong, 0);

    // The 4:3 shape blends neighbouring rows, but a flat colour stays exact
    // and a blend lies between the two colours it comes from.
    std::vector<uint32_t> flat(kPagePixels, 0xAA5500);
    for (uint32_t pixel : scaledWhole(flat, axisScale(kPageWidth, 1000), axisScale(kPageHeight, 750)))
        ASSERT_EQ(pixel, 0xAA5500u);
    std::vector<uint32_t> halves(kPagePixels, 0x0000AA);
    for (int i = kPagePixels / 2; i < kPagePixels; ++i) halves[i] = 0xFFFFFF;
    int blended = 0;
    for (uint32_t pixel : scaledWhole(halves, axisScale(kPageWidth, 640), axisScale(kPageHeight, 480))) {
        const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        ASSERT_EQ(r, g) << std::hex << pixel;
        ASSERT_GE(b, 0xAAu) << std::hex << pixel;
        if (r == 0) {
            ASSERT_EQ(b, 0xAAu) << std::hex << pixel;
        }
        blended += r > 0 && r < 0xFF;
    }
    EXPECT_EQ(blended % 640, 0) << "whole rows blend";
    EXPECT_LE(blended, 640) << "one row of the window at most";
}

}  // namespace
