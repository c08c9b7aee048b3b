// The window host's scaling arithmetic; see platform/window/scale.h.
#include "platform/window/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vnt::platform::window {
namespace {

// Pixel a blended with pixel b, b's share being w / 256; a itself when w is 0
// or the two are alike (the sums then come back to a exactly, so no test
// is needed, and loops of it need no branches).
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8;
    const uint32_t g = ((a & 0x00FF00) * v + (b & 0x00FF00) * w + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// The window columns [x0, x1) in runs of columns that show the same blend
// of the same two page pixels: at a whole factor, every run is that factor
// wide; sharp scaling adds a blended column between some of them.
struct ColumnRuns {
    std::vector<int> near, far, length;
    std::vector<uint32_t> weight;
    int sameLength = 0;    // the length of every run when all are alike, else 0
    bool blended = false;  // some run blends two page pixels
};

void columnRuns(const AxisScale& xs, int x0, int x1, ColumnRuns& runs) {
    runs.near.clear();
    runs.far.clear();
    runs.length.clear();
    runs.weight.clear();
    for (int x = x0; x < x1; ++x) {
        if (!runs.length.empty() && xs.near[x] == runs.near.back() &&
            xs.far[x] == runs.far.back() && xs.weight[x] == runs.weight.back()) {
            ++runs.length.back();
            continue;
        }
        runs.near.push_back(xs.near[x]);
        runs.far.push_back(xs.far[x]);
        runs.weight.push_back(xs.weight[x]);
        runs.length.push_back(1);
    }
    runs.blended =
        std::any_of(runs.weight.begin(), runs.weight.end(), [](uint32_t w) { return w != 0; });
    runs.sameLength = runs.length.empty() ? 0 : runs.length.front();
    for (int length : runs.length)
        if (length != runs.sameLength) runs.sameLength = 0;
}

// One page row scaled across the runs: one value per run.
void scaleRuns(const uint32_t* page, const ColumnRuns& runs, std::vector<uint32_t>& values) {
    const size_t n = runs.length.size();
    values.resize(n);
    const int* near = runs.near.data();
    const int* far = runs.far.data();
    const uint32_t* weight = runs.weight.data();
    if (!runs.blended) {  // a whole factor across: each run shows one page pixel
        for (size_t i = 0; i < n; ++i) values[i] = page[near[i]];
        return;
    }
    for (size_t i = 0; i < n; ++i) values[i] = blend(page[near[i]], page[far[i]], weight[i]);
}

// n values, each written out over `length` columns.
template <int length>
void spreadEvenly(const uint32_t* values, size_t n, uint32_t* out) {
#if defined(__SSE2__)
    if constexpr (length == 4) {  // four columns: one store of four pixels
        for (size_t i = 0; i < n; ++i, out += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_set1_epi32(static_cast<int>(values[i])));
        return;
    }
#endif
    for (size_t i = 0; i < n; ++i, out += length)
        for (int j = 0; j < length; ++j) out[j] = values[i];
}

// blend() of n pairs with one share: out[i] = blend(a[i], b[i], w). Each
// channel is (x * (256 - w) + y * w + 128) / 256, which fits 16 bits.
void blendRows(const uint32_t* a, const uint32_t* b, uint32_t w, size_t n, uint32_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vs = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i ws = _mm_set1_epi16(static_cast<short>(w));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    auto mix = [&](__m128i x, __m128i y) {
        const __m128i sum =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, vs), _mm_mullo_epi16(y, ws)), half);
        return _mm_srli_epi16(sum, 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i low = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_and_si128(_mm_packus_epi16(low, high), colour));
    }
#endif
    for (; i < n; ++i) out[i] = blend(a[i], b[i], w);
}

// The values of the runs written out over their columns.
void spreadRuns(const ColumnRuns& runs, const uint32_t* values, uint32_t* out) {
    const size_t n = runs.length.size();
    switch (runs.sameLength) {  // a whole factor across: every run alike
        case 1:
            std::memcpy(out, values, n * sizeof(uint32_t));
            return;
        case 2:
            return spreadEvenly<2>(values, n, out);
        case 3:
            return spreadEvenly<3>(values, n, out);
        case 4:
            return spreadEvenly<4>(values, n, out);
        case 5:
            return spreadEvenly<5>(values, n, out);
        case 6:
            return spreadEvenly<6>(values, n, out);
        default:
            break;
    }
    const int* length = runs.length.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = values[i];
        switch (length[i]) {
            case 4:
                out[3] = v;
                [[fallthrough]];
            case 3:
                out[2] = v;
                [[fallthrough]];
            case 2:
                out[1] = v;
                [[fallthrough]];
            case 1:
                out[0] = v;
                break;
            default:
                std::fill_n(out, length[i], v);
                break;
        }
        out += length[i];
    }
}

}  // namespace

// Worked out here rather than by SDL_IntersectRect: this arithmetic runs
// before SDL is loaded, and without it on Windows.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return SDL_Rect{0, 0, 0, 0};
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const long right = std::min(static_cast<long>(a.x) + a.w, static_cast<long>(b.x) + b.w);
    const long bottom = std::min(static_cast<long>(a.y) + a.h, static_cast<long>(b.y) + b.h);
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

SDL_Rect pageRect(int width, int height, bool squarePixels) {
    const PictureBox r = pageBox(width, height, squarePixels);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

SDL_Rect pageRectFor(int width, int height, bool squarePixels, ScalingMode mode) {
    const PictureBox r = pageBoxFor(width, height, squarePixels, mode);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

std::pair<int, int> pagePixelAt(int windowX, int windowY, int width, int height, bool squarePixels,
                                ScalingMode mode) {
    const SDL_Rect r = pageRectFor(width, height, squarePixels, mode);
    return {static_cast<int>(std::floor((windowX - r.x + 0.5) * kPageWidth / r.w)),
            static_cast<int>(std::floor((windowY - r.y + 0.5) * kPageHeight / r.h))};
}

std::pair<int, int> windowPixelOf(int x, int y, int width, int height, bool squarePixels,
                                  ScalingMode mode) {
    const SDL_Rect r = pageRectFor(width, height, squarePixels, mode);
    return {r.x + static_cast<int>((x + 0.5) * r.w / kPageWidth),
            r.y + static_cast<int>((y + 0.5) * r.h / kPageHeight)};
}

AxisScale axisScale(int pagePixels, int windowPixels) {
    AxisScale s;
    const int factor = sharpFactor(pagePixels, windowPixels);
    const int sharp = pagePixels * factor;  // pixels after the whole-factor stage
    s.near.resize(windowPixels);
    s.far.resize(windowPixels);
    s.weight.resize(windowPixels);
    for (int i = 0; i < windowPixels; ++i) {
        // The centre of window pixel i among the blown-up pixels, and the
        // two whose centres lie either side of it.
        const double centre = (i + 0.5) * sharp / windowPixels - 0.5;
        int first = static_cast<int>(std::floor(centre));
        double share = centre - first;
        if (first < 0) first = 0, share = 0;
        if (first >= sharp - 1) first = sharp - 1, share = 0;
        int near = first / factor, far = std::min((first + 1) / factor, pagePixels - 1);
        uint32_t weight = static_cast<uint32_t>(std::lround(share * 256));
        if (weight >= 256) near = far, weight = 0;
        if (near == far || weight == 0) far = near, weight = 0;
        s.near[i] = near;
        s.far[i] = far;
        s.weight[i] = weight;
    }
    return s;
}

AxisScale scanlineAxis(int pagePixels, int windowPixels) {
    AxisScale s;
    s.near.resize(windowPixels);
    s.weight.assign(windowPixels, 0);
    s.gap.assign(windowPixels, 0);
    for (int i = 0; i < windowPixels; ++i) s.near[i] = scanlineRow(i, pagePixels, windowPixels);
    for (int i = 0; i < windowPixels; ++i)
        s.gap[i] = i + 1 == windowPixels || s.near[i + 1] != s.near[i];
    s.far = s.near;
    return s;
}

std::pair<int, int> windowSpan(const AxisScale& scale, int from, int to) {
    // near and far never go down, and far is near or the next page pixel.
    const auto first = std::lower_bound(scale.far.begin(), scale.far.end(), from);
    const auto last = std::lower_bound(scale.near.begin(), scale.near.end(), to);
    const int a = static_cast<int>(first - scale.far.begin());
    const int b = static_cast<int>(last - scale.near.begin());
    return {a, std::max(a, b)};
}

void scalePage(const std::vector<uint32_t>& rgb, const AxisScale& xs, const AxisScale& ys, int x0,
               int y0, int x1, int y1, uint32_t* out, long pitch, std::vector<uint32_t>& rowA,
               std::vector<uint32_t>& rowB) {
    if (x1 <= x0 || y1 <= y0) return;
    // Columns that show the same pixels are worked out once per row and
    // spread; a row that shows what the row above it shows is a copy of it.
    // rowA and rowB hold the runs' values of two scaled page rows, and
    // `mixed` those of a blend of them.
    thread_local ColumnRuns runs;
    thread_local std::vector<uint32_t> mixed;
    columnRuns(xs, x0, x1, runs);
    const size_t n = static_cast<size_t>(x1 - x0);
    const size_t m = runs.length.size();
    mixed.resize(m);
    int inA = -1, inB = -1;  // the page rows that rowA and rowB hold, scaled
    // rowA holds page row `row` scaled, from rowB or worked out.
    auto holdInA = [&](int row) {
        if (row == inA) return;
        if (row == inB) {
            std::swap(rowA, rowB);
            std::swap(inA, inB);
            return;
        }
        scaleRuns(&rgb[static_cast<size_t>(row) * kPageWidth], runs, rowA);
        inA = row;
    };
    for (int y = y0; y < y1; ++y, out += pitch) {
        const int near = ys.near[y], far = ys.far[y];
        const uint32_t w = ys.weight[y];
        if (!ys.gap.empty() && ys.gap[y]) {  // a scan line's gap: its row, darker
            holdInA(near);
            for (size_t i = 0; i < m; ++i) mixed[i] = gapPixel(rowA[i]);
            spreadRuns(runs, mixed.data(), out);
            continue;
        }
        if (y > y0 && near == ys.near[y - 1] && far == ys.far[y - 1] && w == ys.weight[y - 1] &&
            (ys.gap.empty() || !ys.gap[y - 1])) {
            std::memcpy(out, out - pitch, n * sizeof(uint32_t));
            continue;
        }
        holdInA(near);
        if (w == 0) {
            spreadRuns(runs, rowA.data(), out);
            continue;
        }
        if (far != inB) {
            scaleRuns(&rgb[static_cast<size_t>(far) * kPageWidth], runs, rowB);
            inB = far;
        }
        blendRows(rowA.data(), rowB.data(), w, m, mixed.data());
        spreadRuns(runs, mixed.data(), out);
    }
}

void rescale(Scaling& scaling, const SDL_Rect& dst, ScalingMode mode) {
    const bool lines = mode == ScalingMode::Scanlines && scanlinesDrawn(dst.h);
    if (scaling.dst.w == dst.w && scaling.dst.h == dst.h && scaling.lines == lines &&
        !scaling.x.near.empty()) {
        scaling.dst = dst;
        return;
    }
    scaling.dst = dst;
    scaling.lines = lines;
    scaling.x = axisScale(kPageWidth, dst.w);
    scaling.y = lines ? scanlineAxis(kPageHeight, dst.h) : axisScale(kPageHeight, dst.h);
}

SDL_Rect windowArea(const Scaling& scaling, const PageArea& area) {
    if (area.empty()) return SDL_Rect{0, 0, 0, 0};
    const auto [x0, x1] = windowSpan(scaling.x, area.x, area.x + area.w);
    const auto [y0, y1] = windowSpan(scaling.y, area.y, area.y + area.h);
    return SDL_Rect{scaling.dst.x + x0, scaling.dst.y + y0, x1 - x0, y1 - y0};
}

SDL_Rect markArea(const SDL_Rect& dst, int x, int y, int w, int h) {
    auto toX = [&](int px) { return static_cast<int>(static_cast<long>(px) * dst.w / kPageWidth); };
    auto toY = [&](int py) {
        return static_cast<int>(static_cast<long>(py) * dst.h / kPageHeight);
    };
    return SDL_Rect{dst.x + toX(x), dst.y + toY(y), toX(x + w) - toX(x), toY(y + h) - toY(y)};
}

}  // namespace vnt::platform::window
