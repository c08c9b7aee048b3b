// The scan-line area fill against a plain reference: a breadth-first walk
// over 4-connected pixels with a mark per pixel. On a table of shapes
// (holes, spirals, combs, mazes, stripes as long as the vector steps,
// areas that touch the page and clip edges) and many start points, the
// fast fill must leave exactly the page that the walk leaves, in all three
// kinds of fill: the area of one value (fillInkArea), the area within a
// border of the fill colour, and within a border of another colour.
//
// The same tests run on the engine as built for this processor, and again
// built for 16-pixel vectors only and pixel by pixel (see CMakeLists.txt),
// so every path of it is checked here.
#include "display/areafill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/display.h"

#if defined(VNT_FILL_TEST_DISPLAY)
#include "display/inklib.h"
#include "display/surface.h"
#endif

namespace vnt {
namespace {

using Page = std::vector<uint8_t>;
constexpr uint8_t kWall = 15;

enum class Kind { OfValue, WithinSameColour, WithinOtherColour };

// Calls `visit` with the offset of each of the four neighbours of the pixel
// at offset `at` (left, right, above, below) that lie inside the clip.
template <class Visit>
void forNeighbours(FillClip c, int at, Visit visit) {
    const int px = at % kPageWidth, py = at / kPageWidth;
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
        if (n[0] < c.x1 || n[0] > c.x2 || n[1] < c.y1 || n[1] > c.y2) continue;
        visit(n[1] * kPageWidth + n[0]);
    }
}

// The reference: the offsets of every pixel that passes `open` and is
// 4-connected to the start through such pixels inside the clip.
template <class Open>
std::vector<int> referenceArea(const Page& page, FillClip c, int x, int y, Open open) {
    std::vector<int> area;
    if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2 || !open(page[size_t(y * kPageWidth + x)]))
        return area;
    std::vector<bool> seen(page.size(), false);
    std::deque<int> queue{y * kPageWidth + x};
    seen[size_t(queue.front())] = true;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        area.push_back(at);
        forNeighbours(c, at, [&](int i) {
            if (seen[size_t(i)] || !open(page[size_t(i)])) return;
            seen[size_t(i)] = true;
            queue.push_back(i);
        });
    }
    return area;
}

std::vector<int> expectedArea(const Page& page, Kind kind, FillClip c, int x, int y,
                              uint8_t colour) {
    if (kind == Kind::OfValue)
        return referenceArea(page, c, x, y, [](uint8_t p) { return p == 0; });
    const uint8_t border = kind == Kind::WithinSameColour ? colour : kWall;
    return referenceArea(page, c, x, y, [border](uint8_t p) { return p != border; });
}

// The page that the reference leaves for one fill.
Page expectedAfter(Page page, Kind kind, FillClip c, int x, int y, uint8_t colour) {
    for (const int at : expectedArea(page, kind, c, x, y, colour)) page[size_t(at)] = colour;
    return page;
}

void fastFill(Page& page, Kind kind, FillClip c, int x, int y, uint8_t colour) {
    if (kind == Kind::OfValue) {
        fillAreaOfValue(page.data(), c, x, y, 0, colour);
    } else {
        const uint8_t border = kind == Kind::WithinSameColour ? colour : kWall;
        fillAreaWithin(page.data(), c, x, y, border, colour);
    }
}

// Where the two pages differ first, for the failure message.
std::string firstDifference(const Page& got, const Page& want) {
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return "first difference at (" + std::to_string(i % kPageWidth) + ", " +
                   std::to_string(i / kPageWidth) + "): " + std::to_string(got[i]) +
                   " instead of " + std::to_string(want[i]);
        }
    }
    return "no difference";
}

// The reference for many start points at once: the areas of the clip,
// each found by the same walk, and for each pixel the number of its area
// (1, 2, ...), 0 for pixels that do not pass `open` or lie outside.
struct Areas {
    std::vector<int> label;
    std::vector<std::vector<int>> pixels;  // pixels[n - 1]: area n
};

template <class Open>
Areas labelAreas(const Page& page, FillClip c, Open open) {
    Areas a;
    a.label.assign(page.size(), 0);
    std::vector<int> stack;
    for (int y = c.y1; y <= c.y2; ++y)
        for (int x = c.x1; x <= c.x2; ++x) {
            const int first = y * kPageWidth + x;
            if (a.label[size_t(first)] != 0 || !open(page[size_t(first)])) continue;
            a.pixels.emplace_back();
            const int number = int(a.pixels.size());
            std::vector<int>& area = a.pixels.back();
            a.label[size_t(first)] = number;
            stack.assign(1, first);
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                area.push_back(at);
                forNeighbours(c, at, [&](int i) {
                    if (a.label[size_t(i)] != 0 || !open(page[size_t(i)])) return;
                    a.label[size_t(i)] = number;
                    stack.push_back(i);
                });
            }
        }
    return a;
}

Areas areasFor(const Page& page, Kind kind, FillClip c, uint8_t colour) {
    if (kind == Kind::OfValue) return labelAreas(page, c, [](uint8_t p) { return p == 0; });
    const uint8_t border = kind == Kind::WithinSameColour ? colour : kWall;
    return labelAreas(page, c, [border](uint8_t p) { return p != border; });
}

// Shapes: walls in colour 15 on 0, with flecks of other colours (open for
// the fills within a border, closed for the fill of the 0 area), and of the
// fill colours themselves, which a fill within a border must cross.
struct Canvas {
    Page page = Page(kPagePixels, 0);
    void put(int x, int y, uint8_t c) {
        if (x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight)
            page[size_t(y * kPageWidth + x)] = c;
    }
    void box(int x1, int y1, int x2, int y2, uint8_t c) {
        for (int x = x1; x <= x2; ++x) put(x, y1, c), put(x, y2, c);
        for (int y = y1; y <= y2; ++y) put(x1, y, c), put(x2, y, c);
    }
    void block(int x1, int y1, int x2, int y2, uint8_t c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) put(x, y, c);
    }
};

// A box with islands inside it, islands with holes of their own, and a
// fleck of each fill colour on the way.
Page holes() {
    Canvas k;
    k.box(100, 50, 500, 300, kWall);
    k.block(150, 100, 250, 200, kWall);
    k.block(180, 130, 220, 170, 0);  // a hole in the island
    k.box(300, 100, 450, 250, kWall);
    k.put(375, 175, kWall);          // an island of one pixel
    k.block(320, 120, 330, 130, 4);  // the fill colour, crossed
    k.block(400, 200, 420, 260, 9);
    return k.page;
}

// A square spiral, one pixel wide walls, one pixel wide corridor, from the
// middle of the page out to near its edges.
Page spiral(int gap) {
    Canvas k;
    int x1 = 320, y1 = 175, x2 = 320, y2 = 175;
    const int step = gap + 1;
    for (int turn = 0; x1 > step && y1 > step && x2 < kPageWidth - step && y2 < kPageHeight - step;
         ++turn) {
        // Right, down, left, up, each leg one step longer than the last.
        for (int x = x1; x <= x2 + step; ++x) k.put(x, y1, kWall);
        x2 += step;
        for (int y = y1; y <= y2 + step; ++y) k.put(x2, y, kWall);
        y2 += step;
        for (int x = x1 - step; x <= x2; ++x) k.put(x, y2, kWall);
        x1 -= step;
        for (int y = y1 - step; y <= y2; ++y) k.put(x1, y, kWall);
        y1 -= step;
    }
    return k.page;
}

// Vertical walls joined alternately at the top and the bottom: one long
// corridor up and down the page, many runs on each row.
Page serpentine(int pitch) {
    Canvas k;
    for (int x = pitch, n = 0; x < kPageWidth; x += pitch, ++n) {
        const bool fromTop = n % 2 == 0;
        for (int y = fromTop ? 0 : 3; y < (fromTop ? kPageHeight - 3 : kPageHeight); ++y)
            k.put(x, y, kWall);
    }
    return k.page;
}

// One-pixel teeth of open pixels hanging from an open top row: 320 runs on
// every row (the pending stack leaves its fixed space).
Page comb() {
    Canvas k;
    for (int y = 2; y < kPageHeight; ++y)
        for (int x = 1; x < kPageWidth; x += 2) k.put(x, y, kWall);
    return k.page;
}

// Walls one pixel apart on the diagonal: 4-connected fills must not slip
// through the corners.
Page checkerboard() {
    Canvas k;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if ((x + y) % 2 == 0 && (x / 40 + y / 40) % 2 == 0) k.put(x, y, kWall);
    return k.page;
}

// Diagonal staircases of wall pixels, which touch only at corners.
Page staircases() {
    Canvas k;
    for (int i = 0; i < 350; ++i) {
        k.put(i, i, kWall);
        k.put(639 - i, i, kWall);
        k.put(200 + i / 2, i, kWall);
    }
    return k.page;
}

// Random walls of a given density, with flecks of the fill colours; near
// 0.4 the open area is one ragged maze.
Page maze(double density, unsigned seed) {
    Canvas k;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (auto& p : k.page) {
        const double r = u(random);
        p = r < density ? kWall : r < density + 0.05 ? uint8_t(2 + int(r * 1000) % 5) : 0;
    }
    return k.page;
}

// Open bands whose lengths sit at and beside the vector steps (15, 16,
// 17, 31, 32, 33, ...), starting at odd and even columns, some touching
// the left or right page edge; a wall column ends each band.
Page bands() {
    Canvas k;
    k.block(0, 0, kPageWidth - 1, kPageHeight - 1, kWall);
    const int lengths[] = {1,  2,  3,  4,   7,   8,   9,   15,  16,  17,  31,  32,  33, 63,
                           64, 65, 95, 127, 128, 129, 130, 191, 255, 256, 257, 639, 640};
    int y = 1;
    for (const int n : lengths) {
        for (const int start : {0, 1, 5, 17, kPageWidth - n}) {
            if (start < 0 || start + n > kPageWidth || y + 1 >= kPageHeight) continue;
            k.block(start, y, start + n - 1, y + 1, 0);
            k.put(start + n / 2, y + 1, 3);  // a fleck: closed for the 0 area only
            y += 3;
        }
    }
    return k.page;
}

// Open everywhere but a frame of walls one pixel inside the page edges and
// a cross: areas that touch every edge of the page and of the clip.
Page frameAndCross() {
    Canvas k;
    k.box(1, 1, kPageWidth - 2, kPageHeight - 2, kWall);
    for (int x = 0; x < kPageWidth; ++x) k.put(x, 175, kWall);
    for (int y = 0; y < kPageHeight; ++y) k.put(320, y, kWall);
    k.put(320, 100, 0);  // a door in the cross
    return k.page;
}

struct Shape {
    const char* name;
    Page (*make)();
};

const Shape kShapes[] = {
    {"empty page", [] { return Page(kPagePixels, 0); }},
    {"holes", holes},
    {"spiral, corridor 1", [] { return spiral(1); }},
    {"spiral, corridor 4", [] { return spiral(4); }},
    {"serpentine, pitch 2", [] { return serpentine(2); }},
    {"serpentine, pitch 37", [] { return serpentine(37); }},
    {"comb", comb},
    {"checkerboard", checkerboard},
    {"staircases", staircases},
    {"maze 0.25", [] { return maze(0.25, 1); }},
    {"maze 0.40", [] { return maze(0.40, 2); }},
    {"maze 0.55", [] { return maze(0.55, 3); }},
    {"bands", bands},
    {"frame and cross", frameAndCross},
};

const FillClip kClips[] = {
    {0, 0, kPageWidth - 1, kPageHeight - 1},  // the page (fillInkArea, a full viewport)
    {17, 13, 633, 335},                       // the game's viewport
    {0, 0, 16, 349},                          // narrow, on the left edge
    {623, 0, 639, 349},                       // narrow, on the right edge
    {300, 170, 345, 180},                     // small, around the middle
    {5, 349, 600, 349},                       // one row, the bottom one
    {320, 0, 320, 349},                       // one column
    {639, 349, 639, 349},                     // the last pixel alone
};

// Start points: corners and middle of the clip, points beside it, and a
// spread of points over the page (on walls, flecks and open pixels alike).
std::vector<std::pair<int, int>> startsFor(FillClip c) {
    std::vector<std::pair<int, int>> s = {{c.x1, c.y1},
                                          {c.x2, c.y1},
                                          {c.x1, c.y2},
                                          {c.x2, c.y2},
                                          {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2},
                                          {c.x1 - 1, c.y1},
                                          {c.x2 + 1, c.y2},
                                          {700, 10}};
    for (int i = 0; i < 4; ++i)
        s.push_back({(i * 251 + 3) % kPageWidth, (i * 113 + 7) % kPageHeight});
    return s;
}

struct KindCase {
    Kind kind;
    uint8_t colour;
    const char* name;
};

const KindCase kKinds[] = {
    {Kind::OfValue, 10, "area of 0 in 10"},
    {Kind::OfValue, 4, "area of 0 in 4 (a fleck colour)"},
    {Kind::WithinSameColour, 15, "within border 15, colour 15"},
    {Kind::WithinSameColour, 4, "within border 4, colour 4 (flecks bound it)"},
    {Kind::WithinOtherColour, 4, "within border 15, colour 4 (flecks of 4 crossed)"},
    {Kind::WithinOtherColour, 0, "within border 15, colour 0"},
};

TEST(AreaFill, MatchesTheReferenceOnEveryShapeClipAndStart) {
    Page got, want;  // one buffer each for all the cases
    for (const Shape& shape : kShapes) {
        const Page start = shape.make();
        for (const FillClip& clip : kClips) {
            for (const KindCase& k : kKinds) {
                const Areas areas = areasFor(start, k.kind, clip, k.colour);
                for (const auto& [x, y] : startsFor(clip)) {
                    got = start;
                    fastFill(got, k.kind, clip, x, y, k.colour);
                    want = start;
                    const bool inClip =
                        x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2;
                    const int label = inClip ? areas.label[size_t(y * kPageWidth + x)] : 0;
                    if (label != 0)
                        for (const int at : areas.pixels[size_t(label - 1)])
                            want[size_t(at)] = k.colour;
                    ASSERT_TRUE(got == want)
                        << shape.name << ", " << k.name << ", clip (" << clip.x1 << ", " << clip.y1
                        << ")-(" << clip.x2 << ", " << clip.y2 << "), start (" << x << ", " << y
                        << "): " << firstDifference(got, want);
                }
            }
        }
    }
}

// Fills one after another on the same page, each over what the last left,
// as the launcher and the spinner do.
TEST(AreaFill, MatchesTheReferenceFillAfterFill) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> px(0, kPageWidth - 1), py(0, kPageHeight - 1), colour(0, 15);
    Page got = maze(0.35, 5), want = got;
    const FillClip clip{0, 0, kPageWidth - 1, kPageHeight - 1};
    for (int i = 0; i < 100; ++i) {
        const Kind kind = Kind(i % 3);
        const int x = px(random), y = py(random);
        const uint8_t c = uint8_t(colour(random));
        fastFill(got, kind, clip, x, y, c);
        want = expectedAfter(want, kind, clip, x, y, c);
        ASSERT_TRUE(got == want) << "fill " << i << ": " << firstDifference(got, want);
    }
}

TEST(AreaFill, AStartOnTheBorderOrOutsideTheClipChangesNothing) {
    const Page start = holes();
    const FillClip clip{100, 50, 500, 300};
    const struct {
        int x, y;
    } starts[] = {{100, 50}, {500, 300}, {375, 175}, {99, 60}, {501, 60}, {200, 49}, {200, 301}};
    for (const auto& s : starts) {
        Page page = start;
        fillAreaWithin(page.data(), clip, s.x, s.y, kWall, 4);
        fillAreaWithin(page.data(), clip, s.x, s.y, kWall, kWall);
        fillAreaOfValue(page.data(), clip, s.x, s.y, 0, 4);
        if (s.x >= clip.x1 && s.x <= clip.x2 && s.y >= clip.y1 && s.y <= clip.y2) continue;
        EXPECT_TRUE(page == start) << s.x << ", " << s.y;
    }
    // On the wall itself: nothing, in all three kinds.
    Page page = start;
    fillAreaWithin(page.data(), clip, 100, 50, kWall, 4);
    fillAreaWithin(page.data(), clip, 375, 175, kWall, kWall);
    fillAreaOfValue(page.data(), clip, 150, 100, 0, 4);
    EXPECT_TRUE(page == start);
}

#if defined(VNT_FILL_TEST_DISPLAY)

// Through the library's own calls: floodFill in a viewport, with and
// without a window, and fillInkArea, on a few of the shapes.
TEST(AreaFill, FloodFillAndFillInkAreaMatchTheReference) {
    auto d = std::make_unique<Display>();
    for (const Shape& shape : kShapes) {
        const Page start = shape.make();
        for (const KindCase& k : kKinds) {
            setScreenMode(*d, ScreenMode::Text);
            setScreenMode(*d, ScreenMode::Graphics);
            std::copy(start.begin(), start.end(), d->state.screen.page.begin());
            Page want;
            if (k.kind == Kind::OfValue) {
                setInk(*d, k.colour);
                fillInkArea(*d, 321, 176);
                want = expectedAfter(start, k.kind, {0, 0, 639, 349}, 321, 176, k.colour);
            } else {
                setViewport(*d, 17, 13, 633, 335);
                setWindow(*d, 0, 0, 639, 349);
                // Logical (320, 175) lands on page pixel (17 + 308, 13 + 161).
                const int border = k.kind == Kind::WithinSameColour ? -1 : kWall;
                floodFill(*d, 320, 175, k.colour, border);
                want = expectedAfter(start, k.kind, {17, 13, 633, 335}, 325, 174, k.colour);
            }
            const Page got(d->state.screen.page.begin(), d->state.screen.page.end());
            ASSERT_TRUE(got == want)
                << shape.name << ", " << k.name << ": " << firstDifference(got, want);
        }
    }
}

#endif

}  // namespace
}  // namespace vnt
