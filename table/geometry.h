// The main layout's geometry in page pixels, which the table's pictures are
// drawn to (tools/pictures/layout.h) and the pointer's hit test reads
// (game/pointer.cpp): the column and row bands of the hit regions. A band
// is open: a point lies in it when low < x < high.
#pragma once

namespace vnt::layout {

struct Band {
    int low, high;
    constexpr bool holds(int v) const { return low < v && v < high; }
};

// Column bands: L (the left side), C1, G1, C2, G2, C3, G3, C4, R (the right
// side); the C bands hold the number columns, the G bands the lines between.
constexpr Band kL{110, 135}, kR{348, 375};
constexpr Band kC[4] = {{135, 165}, {197, 228}, {260, 288}, {320, 348}};
constexpr Band kG[3] = {{165, 197}, {228, 260}, {288, 320}};
// Row bands: Z (0 and 00), T (the top line), N1..N10 (the number rows),
// H1..H9 (the lines between them), B (the column spots at the bottom).
constexpr Band kZ{4, 23}, kT{23, 37}, kB{315, 345};
constexpr Band kN[10] = {{37, 50},   {64, 79},   {93, 108},  {122, 136}, {150, 166},
                         {180, 194}, {208, 222}, {236, 251}, {265, 280}, {294, 314}};
constexpr Band kH[9] = {{50, 64},   {79, 93},   {108, 122}, {136, 150}, {166, 180},
                        {194, 208}, {222, 236}, {251, 265}, {280, 294}};

}  // namespace vnt::layout
