#include "layout_model.h"

#include <cstddef>
#include <vector>

namespace vnt::testing {

namespace {

constexpr int kZero = 0, kDoubleZero = 41;

// A box of the layout in half-cell units: the number in column c (1..4) and
// row r (1..10) spans x 2c-1 .. 2c+1 and y 2r-1 .. 2r+1; the 0 box lies over
// columns 1 and 2 (x 1..5) and the 00 box over columns 3 and 4 (x 5..9),
// both at y -1..1. Edges touch, so a spot on a line lies in both boxes.
struct Box {
    int outcome, x0, x1, y0, y1;
};

std::vector<Box> boxes() {
    std::vector<Box> b;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 4; ++c)
            b.push_back({4 * (r - 1) + c, 2 * c - 1, 2 * c + 1, 2 * r - 1, 2 * r + 1});
    b.push_back({kZero, 1, 5, -1, 1});
    b.push_back({kDoubleZero, 5, 9, -1, 1});
    return b;
}

// Chips on a point cover every box the point touches.
std::set<int> atPoint(int x, int y) {
    std::set<int> s;
    for (const Box& b : boxes())
        if (b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1) s.insert(b.outcome);
    return s;
}

// A chip on the left or right edge stands for the whole line y across the
// layout.
std::set<int> across(int y) {
    std::set<int> s;
    for (const Box& b : boxes())
        if (b.y0 <= y && y <= b.y1) s.insert(b.outcome);
    return s;
}

// A chip below the bottom row stands for the line x running up through the
// ten number rows (centres y 2 .. 20); it does not reach the zero boxes.
std::set<int> down(int x) {
    std::set<int> s;
    for (const Box& b : boxes())
        if (b.x0 <= x && x <= b.x1 && b.y1 >= 2 && b.y0 <= 20) s.insert(b.outcome);
    return s;
}

// The usual price of a spot by how many outcomes it holds.
int oddsForCount(std::size_t n) {
    switch (n) {
        case 1:
            return 39;
        case 2:
            return 19;
        case 3:
            return 12;
        case 4:
            return 9;
        case 8:
            return 4;
        case 10:
            return 3;
        case 20:
        case 22:
            return 1;
        default:
            return -1;
    }
}

}  // namespace

LayoutModel buildLayoutModel() {
    LayoutModel m;
    auto put = [&m](int bet, std::set<int> covered) {
        m.bets[bet].odds = oddsForCount(covered.size());
        m.bets[bet].covered = std::move(covered);
        ++m.timesFilled[bet];
    };

    // Main layout, by the bands of the pointer table: number rows N1..N10,
    // lines H1..H9 between them, columns C1..C4 and lines G1..G3 between
    // them, the edges L and R, the top line T, the zero row Z and the bottom
    // spots B.
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 4; ++c) put(4 * (r - 1) + c, atPoint(2 * c, 2 * r));
        for (int g = 1; g <= 3; ++g) put(57 + 3 * (r - 1) + (g - 1), atPoint(2 * g + 1, 2 * r));
        put(126 + r, across(2 * r));
    }
    for (int h = 1; h <= 9; ++h) {
        for (int c = 1; c <= 4; ++c) put(87 + 9 * (c - 1) + (h - 1), atPoint(2 * c, 2 * h + 1));
        for (int g = 1; g <= 3; ++g)
            put(138 + 3 * (h - 1) + (g - 1), atPoint(2 * g + 1, 2 * h + 1));
        put(167 + h, across(2 * h + 1));
    }
    for (int c = 1; c <= 4; ++c) put(122 + c, atPoint(2 * c, 1));
    put(165, atPoint(3, 1));
    put(137, atPoint(5, 1));
    put(166, atPoint(7, 1));
    put(55, atPoint(2, 0));
    put(167, atPoint(5, 0));
    put(56, atPoint(6, 0));
    for (int c = 1; c <= 4; ++c) put(50 + c, down(2 * c));
    for (int g = 1; g <= 3; ++g) put(176 + g, down(2 * g + 1));
    // The bottom right spot holds both zeros at the price of one number.
    put(180, {kZero, kDoubleZero});
    m.bets[180].odds = 39;

    // The special-bets layout, spot by spot as labelled.
    const std::set<int> green = {1,  3,  6,  8,  9,  11, 14, 16, 17, 19,
                                 21, 23, 26, 28, 29, 31, 34, 36, 37, 39};
    std::set<int> yellow, low, high, odd, even;
    for (int w = 0; w <= 41; ++w) {
        if (!green.count(w)) yellow.insert(w);
        if (w >= 1 && w <= 20) low.insert(w);
        if (w >= 21 && w <= 40) high.insert(w);
        if (w >= 1 && w <= 40) (w % 2 ? odd : even).insert(w);
    }
    put(41, green);
    put(42, yellow);
    put(43, low);
    put(44, high);
    put(45, odd);
    put(46, even);
    for (int j = 0; j < 4; ++j) {
        std::set<int> d;
        for (int w = 1; w <= 40; ++w)
            if ((w - 1) / 10 == j) d.insert(w);
        put(47 + j, d);
    }
    return m;
}

}  // namespace vnt::testing
