// Scan-line area fill (see areafill.h).
//
// The fill works on runs: a run is a stretch of open pixels on one row, as
// long as it goes. Each run found is painted at once, which closes its
// pixels, so no pixel is taken for open twice and no marks are needed. A
// run remembers the row it was reached from: the next row on is searched
// under the whole run, the row it came from only where the run reaches
// past its parent (the rest of that row is the parent itself).
//
// "Open" is one comparison with one value: equal to it (fillAreaOfValue)
// or different from it (fillAreaWithin). A fill within a border of another
// colour would leave its pixels open, so it paints its runs in the border
// colour and, at the end, paints them again in its own colour from the
// list of the stretches of memory it covered.
//
// Rows are searched and painted sixteen pixels at a time (SSE2), or 32 at
// a time along long runs on a processor with AVX2; other processors go
// pixel by pixel.
#include "display/areafill.h"

#include <cstring>
#include <vector>

#include "display/display.h"

// VNT_FILL_PLAIN (pixel by pixel) and VNT_FILL_NARROW (no AVX2) build the
// other paths on this processor too, for their tests.
#if defined(__SSE2__) && !defined(VNT_FILL_PLAIN)
#define VNT_FILL_SSE2 1
#include <emmintrin.h>
#if (defined(__x86_64__) || defined(__i386__)) && !defined(VNT_FILL_NARROW)
#define VNT_FILL_WIDE 1
#include <immintrin.h>
#endif
#endif

#define VNT_INLINE inline __attribute__((always_inline))

namespace vnt {
namespace {

// A row of the page to be searched over columns l..r, reached from the run
// on row y - dir.
struct Pending {
    int16_t y, l, r, dir;
};

// A stretch of page memory that the fill painted, begin..end - 1.
struct Stretch {
    int begin, end;
};

// A stack that keeps its first entries in place and only goes to the heap
// for large or ragged areas.
template <class T, int N>
class SmallStack {
public:
    bool empty() const { return size_ == 0 && heap_.empty(); }
    VNT_INLINE void push(const T& v) {
        if (size_ < N) {
            local_[size_++] = v;
        } else {
            heap_.push_back(v);
        }
    }
    VNT_INLINE T pop() {
        if (!heap_.empty()) {
            const T v = heap_.back();
            heap_.pop_back();
            return v;
        }
        return local_[--size_];
    }

private:
    T local_[N];
    int size_ = 0;
    std::vector<T> heap_;
};

// The painted stretches of a fill, with each run that continues the last
// stretch in memory (the next or the previous row, from edge to edge)
// joined to it.
class Stretches {
public:
    VNT_INLINE void add(int begin, int end) {
        if (begin == last_.end && last_.end != last_.begin) {
            last_.end = end;
        } else if (end == last_.begin && last_.end != last_.begin) {
            last_.begin = begin;
        } else {
            if (last_.end != last_.begin) done_.push(last_);
            last_ = {begin, end};
        }
    }
    void paint(uint8_t* page, uint8_t colour) {
        if (last_.end != last_.begin) done_.push(last_);
        last_ = {};
        while (!done_.empty()) {
            const Stretch s = done_.pop();
            std::memset(page + s.begin, colour, size_t(s.end - s.begin));
        }
    }

private:
    Stretch last_{0, 0};
    SmallStack<Stretch, 256> done_;
};

// Writes n >= 1 pixels of one colour; short runs (the spinner's spots)
// without a call.
VNT_INLINE void paintSpan(uint8_t* p, int n, uint8_t colour) {
    if (n >= 32) {
        std::memset(p, colour, size_t(n));
    } else if (n >= 16) {
        const uint64_t c = colour * 0x0101010101010101ull;
        std::memcpy(p, &c, 8);
        std::memcpy(p + 8, &c, 8);
        std::memcpy(p + n - 16, &c, 8);
        std::memcpy(p + n - 8, &c, 8);
    } else if (n >= 8) {
        const uint64_t c = colour * 0x0101010101010101ull;
        std::memcpy(p, &c, 8);
        std::memcpy(p + n - 8, &c, 8);
    } else if (n >= 4) {
        const uint32_t c = colour * 0x01010101u;
        std::memcpy(p, &c, 4);
        std::memcpy(p + n - 4, &c, 4);
    } else {
        p[0] = colour;
        p[n / 2] = colour;
        p[n - 1] = colour;
    }
}

// A search looks either for pixels equal to the value (FindEqual) or for
// pixels different from it. Open pixels compare to the value as `Equal`
// says; a search for open pixels or for closed ones picks FindEqual so.
template <bool Equal, bool FindOpen>
constexpr bool kFindEqual = Equal == FindOpen;

#if defined(VNT_FILL_SSE2)

#if defined(VNT_FILL_WIDE)

// Whether the processor has 32-byte vectors (AVX2), asked once.
bool hasWideVectors() {
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
}

struct WideResult {
    int at;  // the column found, or where the search stopped
    bool found;
};

// The long stretch of a search from x rightwards, 128 pixels a step, with
// AVX2; with `Paint`, every pixel passed is painted. Stops at the first
// pixel looked for, or with fewer than 32 columns to go.
template <bool FindEqual, bool Paint>
__attribute__((target("avx2"))) WideResult wideRight(uint8_t* row, int x, int hi, uint8_t value,
                                                     uint8_t paint) {
    const __m256i v = _mm256_set1_epi8(char(value));
    const __m256i c = _mm256_set1_epi8(char(paint));
    while (hi - x + 1 >= 128) {
        __m256i* q = reinterpret_cast<__m256i*>(row + x);
        const __m256i e0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(q), v);
        const __m256i e1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 1), v);
        const __m256i e2 = _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 2), v);
        const __m256i e3 = _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 3), v);
        const bool any = FindEqual ? _mm256_movemask_epi8(_mm256_or_si256(
                                         _mm256_or_si256(e0, e1), _mm256_or_si256(e2, e3))) != 0
                                   : _mm256_movemask_epi8(_mm256_and_si256(
                                         _mm256_and_si256(e0, e1), _mm256_and_si256(e2, e3))) != -1;
        if (any) break;
        if (Paint) {
            _mm256_storeu_si256(q, c);
            _mm256_storeu_si256(q + 1, c);
            _mm256_storeu_si256(q + 2, c);
            _mm256_storeu_si256(q + 3, c);
        }
        x += 128;
    }
    while (hi - x + 1 >= 32) {
        __m256i* q = reinterpret_cast<__m256i*>(row + x);
        unsigned m = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(q), v)));
        if (!FindEqual) m = ~m;
        if (m != 0) {
            const int end = x + __builtin_ctz(m);
            if (Paint && end > x) std::memset(row + x, paint, size_t(end - x));
            return {end, true};
        }
        if (Paint) _mm256_storeu_si256(q, c);
        x += 32;
    }
    return {x, false};
}

#endif

struct Value {
    __m128i value, paint;
    uint8_t scalar, paintScalar;
    bool wide;
};

Value valueOf(uint8_t v, uint8_t paint) {
#if defined(VNT_FILL_WIDE)
    const bool wide = hasWideVectors();
#else
    const bool wide = false;
#endif
    return {_mm_set1_epi8(char(v)), _mm_set1_epi8(char(paint)), v, paint, wide};
}

// Bits 0..15: the pixels p[0..15] that the search looks for.
template <bool FindEqual>
VNT_INLINE unsigned targets16(const uint8_t* p, const Value& v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned equal = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, v.value)));
    return FindEqual ? equal : ~equal & 0xFFFFu;
}

// Bits x - w .. hi - w of a 16-pixel window that starts at column w.
VNT_INLINE unsigned windowBits(int w, int x, int hi) {
    return (0xFFFFu << (x - w)) & (0xFFFFu >> (15 - (hi - w)));
}

// The window of 16 columns that ends at hi, or starts the row when hi is
// smaller than 15; it holds every column from hi - 15 (or 0) to hi and
// lies inside the row, which is 640 pixels long.
VNT_INLINE int windowEndingAt(int hi) { return hi >= 15 ? hi - 15 : 0; }

// The window of 16 columns that starts at lo, or ends the row.
VNT_INLINE int windowStartingAt(int lo) { return lo <= kPageWidth - 16 ? lo : kPageWidth - 16; }

// The first column in x..hi that the search looks for, or hi + 1.
template <bool FindEqual>
VNT_INLINE int searchRight(const uint8_t* row, int x, int hi, const Value& v) {
#if defined(VNT_FILL_WIDE)
    if (v.wide && hi - x + 1 >= 128) {
        const WideResult wide =
            wideRight<FindEqual, false>(const_cast<uint8_t*>(row), x, hi, v.scalar, 0);
        if (wide.found) return wide.at;
        x = wide.at;
    }
#endif
    while (hi - x + 1 >= 16) {
        const unsigned m = targets16<FindEqual>(row + x, v);
        if (m != 0) return x + __builtin_ctz(m);
        x += 16;
    }
    if (x > hi) return hi + 1;
    const int w = windowEndingAt(hi);
    const unsigned m = targets16<FindEqual>(row + w, v) & windowBits(w, x, hi);
    return m != 0 ? w + __builtin_ctz(m) : hi + 1;
}

// The last column in lo..x that the search looks for, or lo - 1.
template <bool FindEqual>
VNT_INLINE int searchLeft(const uint8_t* row, int x, int lo, const Value& v) {
    while (x - lo + 1 >= 16) {
        const unsigned m = targets16<FindEqual>(row + x - 15, v);
        if (m != 0) return x - 15 + (31 - __builtin_clz(m));
        x -= 16;
    }
    if (x < lo) return lo - 1;
    const int w = windowStartingAt(lo);
    const unsigned m = targets16<FindEqual>(row + w, v) & windowBits(w, lo, x);
    return m != 0 ? w + (31 - __builtin_clz(m)) : lo - 1;
}

// Paints from x rightwards up to the first column in x..hi that the search
// looks for (a closed pixel) and returns that column, or hi + 1. Painted
// pixels are closed, so the last window may look back over them.
template <bool FindEqual>
VNT_INLINE int paintRight(uint8_t* row, int x, int hi, const Value& v) {
#if defined(VNT_FILL_WIDE)
    if (v.wide && hi - x + 1 >= 128) {
        const WideResult wide = wideRight<FindEqual, true>(row, x, hi, v.scalar, v.paintScalar);
        if (wide.found) return wide.at;
        x = wide.at;
    }
#endif
    while (hi - x + 1 >= 16) {
        const unsigned m = targets16<FindEqual>(row + x, v);
        if (m != 0) {
            const int end = x + __builtin_ctz(m);
            if (end > x) paintSpan(row + x, end - x, v.paintScalar);
            return end;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v.paint);
        x += 16;
    }
    if (x > hi) return hi + 1;
    const int w = windowEndingAt(hi);
    const unsigned m = targets16<FindEqual>(row + w, v) & windowBits(w, x, hi);
    const int end = m != 0 ? w + __builtin_ctz(m) : hi + 1;
    if (end > x) paintSpan(row + x, end - x, v.paintScalar);
    return end;
}

#else

struct Value {
    uint8_t scalar, paintScalar;
};

Value valueOf(uint8_t v, uint8_t paint) { return {v, paint}; }

template <bool FindEqual>
int searchRight(const uint8_t* row, int x, int hi, const Value& v) {
    while (x <= hi && (row[x] == v.scalar) != FindEqual) ++x;
    return x;
}

template <bool FindEqual>
int searchLeft(const uint8_t* row, int x, int lo, const Value& v) {
    while (x >= lo && (row[x] == v.scalar) != FindEqual) --x;
    return x;
}

template <bool FindEqual>
int paintRight(uint8_t* row, int x, int hi, const Value& v) {
    const int end = searchRight<FindEqual>(row, x, hi, v);
    if (end > x) std::memset(row + x, v.paintScalar, size_t(end - x));
    return end;
}

#endif

// Fills the open area around (x, y), whose pixel is open, painting in
// `paint`, which must leave a pixel closed. The painted stretches go to
// `painted` when it is given.
template <bool Equal>
FillRows fillRuns(uint8_t* page, FillClip clip, int x, int y, uint8_t value, uint8_t paint,
                  Stretches* painted) {
    FillRows rows{y, y};
    const Value v = valueOf(value, paint);
    constexpr bool kClosed = kFindEqual<Equal, false>;
    constexpr bool kOpen = kFindEqual<Equal, true>;

    // Paints the run through the open pixel `at` of row ry; it reaches left
    // of `at` only when `leftward`. Returns its ends in l and r.
    auto paintRun = [&](uint8_t * row, int ry, int at, bool leftward, int& l, int& r)
        __attribute__((always_inline)) {
        l = at;
        if (leftward && at > clip.x1 && (row[at - 1] == value) == Equal) {
            l = searchLeft<kClosed>(row, at - 1, clip.x1, v) + 1;
            paintSpan(row + l, at - l, paint);
        }
        r = paintRight<kClosed>(row, at, clip.x2, v) - 1;
        if (painted) painted->add(ry * kPageWidth + l, ry * kPageWidth + r + 1);
        rows.from = std::min(rows.from, ry);
        rows.to = std::max(rows.to, ry);
    };

    SmallStack<Pending, 256> pending;
    auto push = [&](int py, int l, int r, int dir) __attribute__((always_inline)) {
        if (py >= clip.y1 && py <= clip.y2)
            pending.push({int16_t(py), int16_t(l), int16_t(r), int16_t(dir)});
    };

    // The start row goes both ways; below it comes first.
    Pending p;
    {
        int l, r;
        paintRun(page + y * kPageWidth, y, x, true, l, r);
        push(y - 1, l, r, -1);
        if (y + 1 > clip.y2) {
            if (pending.empty()) return rows;
            p = pending.pop();
        } else {
            p = {int16_t(y + 1), int16_t(l), int16_t(r), 1};
        }
    }
    for (;;) {
        uint8_t* row = page + p.y * kPageWidth;
        int at = (row[p.l] == value) == Equal ? p.l : searchRight<kOpen>(row, p.l + 1, p.r, v);
        bool next = false;  // whether p now holds the row after the last run
        while (at <= p.r) {
            // A run found at the parent's left end may reach further left;
            // one found later starts right after a closed pixel.
            int l, r;
            paintRun(row, p.y, at, at == p.l, l, r);
            // Where the run reaches past its parent, the row it came from is
            // searched too; the columns just beside the parent are closed
            // there, or painted.
            if (l < p.l - 1) push(p.y - p.dir, l, p.l - 2, -p.dir);
            if (r > p.r + 1) push(p.y - p.dir, p.r + 2, r, -p.dir);
            at = r + 2 <= p.r ? searchRight<kOpen>(row, r + 2, p.r, v) : p.r + 1;
            const int ahead = p.y + p.dir;
            if (ahead < clip.y1 || ahead > clip.y2) continue;
            if (at <= p.r) {
                push(ahead, l, r, p.dir);
            } else {
                // The last run's row ahead is searched next, without the stack.
                p = {int16_t(ahead), int16_t(l), int16_t(r), p.dir};
                next = true;
                break;
            }
        }
        if (!next) {
            if (pending.empty()) return rows;
            p = pending.pop();
        }
    }
}

bool inClip(FillClip clip, int x, int y) {
    return x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2;
}

}  // namespace

FillRows fillAreaOfValue(uint8_t* page, FillClip clip, int x, int y, uint8_t value,
                         uint8_t colour) {
    if (!inClip(clip, x, y) || page[y * kPageWidth + x] != value) return {};
    if (colour == value) return {};  // the area keeps its colour
    return fillRuns<true>(page, clip, x, y, value, colour, nullptr);
}

void fillAreaWithin(uint8_t* page, FillClip clip, int x, int y, uint8_t border, uint8_t colour) {
    if (!inClip(clip, x, y) || page[y * kPageWidth + x] == border) return;
    if (colour == border) {
        fillRuns<false>(page, clip, x, y, border, border, nullptr);
        return;
    }
    Stretches painted;
    fillRuns<false>(page, clip, x, y, border, border, &painted);
    painted.paint(page, colour);
}

}  // namespace vnt
