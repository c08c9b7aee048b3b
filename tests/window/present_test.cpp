// The pieces the window host presents a change with, without a window: the
// changed part of the screen, rendering only that part, and sharp scaling
// of only the window pixels it reaches. A partial repaint must leave the
// window exactly as a whole repaint of the new screen would.
#include "platform/window/present.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/render.h"

namespace {

using namespace vnt::platform;
using namespace vnt::platform::window;

// Both the page and the text cells are filled whatever the mode, so a test can switch textMode
// afterwards and still have content that the mode must ignore. Page values stay in 0..15, the
// indexes of a 16-colour palette, while text cells take any 16 bits. The generator's sequence is
// fixed by the standard, so a seed gives the same screen in every run and a failing pixel can be
// found again.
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
    constexpr uint32_t kUntouched = 0xFF123456;  // no colour of the adapter
    // The buffer has its full size before the call because a partial rendering writes into an
    // existing page image. The marker in every pixel shows any write outside the area, even one
    // that would have stored the right colour.
    std::vector<uint32_t> part(kPagePixels, kUntouched);
    renderPageArea(*screen, part, c.area);
    int wrong = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            // Areas are half-open: {552, 252, 8, 14} holds columns 552 to 559 and rows 252 to 265.
            const bool inside = x >= c.area.x && x < c.area.x + c.area.w && y >= c.area.y &&
                                y < c.area.y + c.area.h;
            const uint32_t want = inside ? whole[y * kPageWidth + x] : kUntouched;
            // The counter moves only on a mismatch, so all of them are counted but just the first
            // three are printed; a rendering that is wrong throughout would otherwise flood the
            // log with 224000 lines.
            if (part[y * kPageWidth + x] != want && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")"
                              << (inside ? " inside" : " outside");
        }
    EXPECT_EQ(wrong, 0);
}

// The areas are chosen for their edges. {632, 336, 8, 14} is the last text cell, column 79 of row
// 24. {5, 9, 20, 30} starts and ends inside cells: it cuts through text columns 0 to 3 and rows 0
// to 2, so glyphs must be clipped on all four sides.
INSTANTIATE_TEST_SUITE_P(Present, RenderPart,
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
    // One screen serves all cases. Each case sets its mode and changes only a copy, so no change
    // leaks into the next one.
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
             // Pixels (10, 20) and (30, 5): columns 10 to 30 make a width of 21 and rows 5 to 20 a
             // height of 16. The first in reading order is the one further right, so the left edge
             // cannot be taken from the first difference found.
             s.page[20 * kPageWidth + 10] ^= 1;
             s.page[5 * kPageWidth + 30] ^= 2;
         },
         PageArea{10, 5, 21, 16}},
        {"text cells, unseen in graphics mode", false, [](ScreenImage& s) { s.text[0] ^= 1; },
         PageArea{}},
        {"the last cell's character", true,
         [](ScreenImage& s) { s.text[kTextColumns * kTextRows - 1] ^= 1; },
         PageArea{632, 336, 8, 14}},
        {"a cell's colours", true, [](ScreenImage& s) { s.text[2 * kTextColumns + 5] ^= 0x1100; },
         PageArea{40, 28, 8, 14}},
        {"page pixels, unseen in text mode", true, [](ScreenImage& s) { s.page[0] ^= 1; },
         PageArea{}},
    };
    for (const Case& c : cases) {
        // The mode has to be set before the copy is made, so that both screens share it and the
        // case's own change is the sole difference.
        before->textMode = c.textMode;
        auto after = std::make_unique<ScreenImage>(*before);
        c.change(*after);
        const PageArea got = changedArea(*before, *after);
        EXPECT_EQ(got, c.want) << c.name << ": got " << describe(got);
    }
}

// ---------------------------------------------------------------------------
// The change in a few rectangles

// Every differing pixel (cell in text mode) lies in a part, and every part
// lies in the changed area.
void expectPartsHoldTheChange(const ScreenImage& before, const ScreenImage& after,
                              const std::vector<PageArea>& parts) {
    // The bounding box comes from changedArea, which the ChangedArea test checks by itself against
    // fixed rectangles.
    const PageArea box = changedArea(before, after);
    for (const PageArea& p : parts) {
        EXPECT_FALSE(p.empty()) << describe(p);
        EXPECT_TRUE(p.x >= box.x && p.y >= box.y && p.x + p.w <= box.x + box.w &&
                    p.y + p.h <= box.y + box.h)
            << describe(p) << " outside " << describe(box);
    }
    auto inParts = [&](int x, int y) {
        for (const PageArea& p : parts)
            if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) return true;
        return false;
    };
    int missed = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            // In text mode a pixel counts as changed when its cell did, even if the glyph looks
            // the same there, so the parts must cover all 8 x 14 pixels of the cell. Pixel (639,
            // 349) belongs to cell 24 * 80 + 79 = 1999, the last one. The mode is read from the
            // new screen, so both screens must be in the same mode.
            const bool differs =
                after.textMode ? before.text[(y / 14) * kTextColumns + x / 8] !=
                                     after.text[(y / 14) * kTextColumns + x / 8]
                               : before.page[y * kPageWidth + x] != after.page[y * kPageWidth + x];
            if (differs && !inParts(x, y) && missed++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed outside the parts";
        }
}

// Overlapping parts are counted twice, which is what repainting them would cost.
long areaOf(const std::vector<PageArea>& parts) {
    long sum = 0;
    for (const PageArea& p : parts) sum += static_cast<long>(p.w) * p.h;
    return sum;
}

// A frame growing out of the middle, as the launcher's caution notice
// draws it: each step a red box with a yellow border, six pixels wider on
// each side. Its change is the new ring, in a handful of rectangles much
// smaller than the box.
TEST(ChangedParts, AGrowingFrameIsItsSidesNotItsBox) {
    auto before = randomScreen(false, 2);
    before->page.fill(0);
    auto draw = [](ScreenImage& s, int b) {
        // The halved b makes the box grow 6 columns but only 3 rows on each side per step. With b
        // = 3 the border's outer edge spans columns 314 to 323 and rows 168 to 174; with b = 9 it
        // spans 308 to 329 and 165 to 177.
        const int x1 = 318 - b, x2 = 319 + b, y1 = 170 - b / 2, y2 = 172 + b / 2;
        for (int y = y1 - 1; y <= y2 + 1; ++y)
            for (int x = x1 - 1; x <= x2 + 1; ++x)
                s.page[y * kPageWidth + x] = (y < y1 || y > y2 || x < x1 || x > x2) ? 14 : 4;
    };
    // The old screen needs no clearing between steps, since each larger box covers the one before
    // it. The last step draws b = 261, whose border reaches columns 56 to 581 and rows 39 to 303,
    // still inside the page; a larger limit must keep it there, as draw does not clip.
    for (int b = 3; b <= 255; b += 6) {
        SCOPED_TRACE("b = " + std::to_string(b));
        draw(*before, b);
        auto after = std::make_unique<ScreenImage>(*before);
        draw(*after, b + 6);
        const std::vector<PageArea> parts = changedParts(*before, *after);
        expectPartsHoldTheChange(*before, *after, parts);
        ASSERT_FALSE(parts.empty());
        // Four rectangles are enough for a ring: top, bottom, left and right.
        EXPECT_LE(parts.size(), 4u);
        const PageArea box = changedArea(*before, *after);
        // A small box is mostly ring, so the saving is asked for only once the frame is large. At
        // b = 63, the first step checked, the box is 142 x 73 = 10366 pixels and the unchanged
        // inside 128 x 65 = 8320. That leaves a ring of 2046, and four times that is 8184, still
        // below the box.
        if (b > 60) {
            EXPECT_LT(areaOf(parts) * 4, static_cast<long>(box.w) * box.h);
        }
    }
}

TEST(ChangedParts, CoverEveryChangeAndNoneWhenAlike) {
    struct Case {
        const char* name;
        bool textMode;
        std::function<void(ScreenImage&)> change;
        // An upper limit, not an exact count; 0 alone is strict and demands an empty list.
        size_t mostParts;
    };
    const Case cases[] = {
        {"alike", false, [](ScreenImage&) {}, 0},
        {"one pixel", false, [](ScreenImage& s) { s.page[100 * kPageWidth + 200] ^= 1; }, 1},
        {"two far apart on one row", false,
         [](ScreenImage& s) {
             // Columns 10 and 600 of the same row: a single rectangle would repaint 591 pixels for
             // two changed ones.
             s.page[100 * kPageWidth + 10] ^= 1;
             s.page[100 * kPageWidth + 600] ^= 1;
         },
         2},
        {"corners", false,
         [](ScreenImage& s) {
             s.page[0] ^= 1;
             s.page[kPageWidth - 1] ^= 1;
             s.page[(kPageHeight - 1) * kPageWidth] ^= 1;
             s.page[kPagePixels - 1] ^= 1;
         },
         4},
        {"a diagonal line (many parts: the box)", false,
         [](ScreenImage& s) {
             // No two changed pixels share a row or a column, so exact parts would number 350. The
             // limit of 1 demands the 350 x 350 box instead.
             for (int y = 0; y < kPageHeight; ++y) s.page[y * kPageWidth + y] ^= 1;
         },
         1},
        {"every pixel", false,
         [](ScreenImage& s) {
             for (auto& p : s.page) p ^= 1;
         },
         1},
        {"two text cells", true,
         [](ScreenImage& s) {
             s.text[3 * kTextColumns + 4] ^= 0x100;
             s.text[20 * kTextColumns + 70] ^= 1;
         },
         2},
        {"the last cell", true, [](ScreenImage& s) { s.text[kTextColumns * kTextRows - 1] ^= 1; },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = randomScreen(c.textMode, 9);
        auto after = std::make_unique<ScreenImage>(*before);
        c.change(*after);
        const std::vector<PageArea> parts = changedParts(*before, *after);
        expectPartsHoldTheChange(*before, *after, parts);
        EXPECT_LE(parts.size(), c.mostParts);
        EXPECT_EQ(parts.empty(), c.mostParts == 0);
        // Together with the check that no part leaves the box, this makes the parts reach all four
        // of its sides. For the case without a change, an empty list must give the same empty area
        // as changedArea.
        EXPECT_EQ(boundingArea(parts), changedArea(*before, *after));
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
    // Each axis holds one entry per window pixel, so the window's size is read back from the
    // scales.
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
    // The whole and the partial repaint share these scales, so a difference between them can come
    // only from the part chosen or the way it is painted.
    const AxisScale xs = axisScale(kPageWidth, w.width), ys = axisScale(kPageHeight, w.height);
    auto before = randomScreen(false, 3);
    std::vector<uint32_t> rgbBefore;
    renderScreen(*before, rgbBefore);
    const std::vector<uint32_t> shownBefore = scaledWhole(rgbBefore, xs, ys);

    const PageArea changes[] = {
        {552, 263, 8, 2}, {0, 0, 1, 1}, {639, 349, 1, 1}, {101, 50, 3, 97}, {0, 175, 640, 1}};
    for (const PageArea& change : changes) {
        SCOPED_TRACE(describe(change));
        auto after = std::make_unique<ScreenImage>(*before);
        // XOR with 9 alters every value and keeps it within 0..15, for example 5 becomes 12. The
        // whole rectangle therefore really changes, which the assertion below confirms before
        // anything relies on it.
        for (int y = change.y; y < change.y + change.h; ++y)
            for (int x = change.x; x < change.x + change.w; ++x)
                after->page[y * kPageWidth + x] ^= 9;
        ASSERT_EQ(changedArea(*before, *after), change);
        // Starting from the old colours matters: only the changed area is rendered again, and the
        // scaler also reads the neighbouring pixels it blends with.
        std::vector<uint32_t> rgbAfter = rgbBefore;
        renderPageArea(*after, rgbAfter, change);
        const std::vector<uint32_t> shownAfter = scaledWhole(rgbAfter, xs, ys);

        // The spans are half-open window ranges, and must include the pixels where the change is
        // merely blended in from a neighbour.
        const auto [x0, x1] = windowSpan(xs, change.x, change.x + change.w);
        const auto [y0, y1] = windowSpan(ys, change.y, change.y + change.h);
        // Starting from the old window means that any pixel the spans miss keeps its old colour
        // and shows up in the comparison.
        std::vector<uint32_t> repainted = shownBefore, a, b;
        // The output pointer is the address of window pixel (x0, y0), while the row step stays the
        // full window width. Passing the buffer's start would paint the part into the top left
        // corner.
        scalePage(rgbAfter, xs, ys, x0, y0, x1, y1,
                  &repainted[static_cast<size_t>(y0) * w.width + x0], w.width, a, b);
        int wrong = 0;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x)
                if (repainted[static_cast<size_t>(y) * w.width + x] !=
                        shownAfter[static_cast<size_t>(y) * w.width + x] &&
                    wrong++ < 3)
                    ADD_FAILURE() << "window pixel (" << x << ", " << y
                                  << ") outside the repainted " << x0 << ".." << x1 - 1 << " x "
                                  << y0 << ".." << y1 - 1;
        EXPECT_EQ(wrong, 0);
        // And the repainted part is no larger than the filtering needs.
        EXPECT_LE(x1 - x0, (change.w + 2) * w.width / kPageWidth + 2);
        // The allowance is one page line on either side for blending and two window pixels for
        // rounding. Two changed lines in a window 960 tall may reach (2 + 2) * 960 / 350 + 2 = 12
        // rows.
        EXPECT_LE(y1 - y0, (change.h + 2) * w.height / kPageHeight + 2);
    }
}

// The sizes cover exact doubling on both axes (1280 x 700), doubled columns with blended rows
// (1280 x 960), shrinking (400 x 300), and a window barely larger than the page (653 x 357), where
// the steps between pixels are most uneven.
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
    // Both axes are exactly doubled, so window pixel (x, y) must equal page pixel (x / 2, y / 2);
    // each mismatch adds one.
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1280; ++x)
            wrong += twice[y * 1280 + x] != rgb[(y / 2) * kPageWidth + x / 2];
    EXPECT_EQ(wrong, 0);

    // The 4:3 shape blends neighbouring rows, but a flat colour stays exact
    // and a blend lies between the two colours it comes from.
    std::vector<uint32_t> flat(kPagePixels, 0xAA5500);
    // Both factors are fractional here, 1000 / 640 and 750 / 350. Blending weights that did not
    // add up to a whole, or a lost rounding step, would shift the colour by a little, so the
    // comparison is exact.
    for (uint32_t pixel :
         scaledWhole(flat, axisScale(kPageWidth, 1000), axisScale(kPageHeight, 750)))
        ASSERT_EQ(pixel, 0xAA5500u);
    std::vector<uint32_t> halves(kPagePixels, 0x0000AA);
    for (int i = kPagePixels / 2; i < kPagePixels; ++i) halves[i] = 0xFFFFFF;
    int blended = 0;
    for (uint32_t pixel :
         scaledWhole(halves, axisScale(kPageWidth, 640), axisScale(kPageHeight, 480))) {
        // Red and green are equal in both source colours, so every mixture must keep them equal.
        // Red is not masked, so stray bits above it would break the equality too.
        const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        ASSERT_EQ(r, g) << std::hex << pixel;
        ASSERT_GE(b, 0xAAu) << std::hex << pixel;
        // No red means no white was mixed in, so blue must not have moved either.
        if (r == 0) {
            ASSERT_EQ(b, 0xAAu) << std::hex << pixel;
        }
        blended += r > 0 && r < 0xFF;
    }
    // The columns are not scaled at 640 wide and the edge is horizontal, so all pixels of a window
    // row get the same mixture. The count is then a multiple of 640, and no blended row at all is
    // accepted as well.
    EXPECT_EQ(blended % 640, 0) << "whole rows blend";
    EXPECT_LE(blended, 640) << "one row of the window at most";
}

}  // namespace
