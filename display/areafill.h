// The scan-line area fill behind floodFill and fillInkArea. It fills the
// 4-connected area of pixels around a start point inside a clip rectangle
// and costs in proportion to the area it fills: it reads each row of the
// area about once, sixteen pixels at a time, writes each run with one
// memset, and needs no page-sized scratch memory.
#pragma once

#include <cstdint>

namespace vnt {

// Inclusive clip rectangle in page pixels, inside the 640 x 350 page.
struct FillClip {
    int x1, y1, x2, y2;
};

// The rows a fill painted, from..to; none when from > to.
struct FillRows {
    int from = 0, to = -1;
};

// Fills with `colour` the pixels equal to `value` that are 4-connected to
// (x, y) through such pixels, inside the clip. Nothing happens when (x, y)
// lies outside the clip or its pixel is not `value`. `colour` may equal
// `value` (then no pixel changes). Returns the rows it painted.
FillRows fillAreaOfValue(uint8_t* page, FillClip clip, int x, int y, uint8_t value, uint8_t colour);

// Fills with `colour` the pixels other than `border` that are 4-connected
// to (x, y) through such pixels, inside the clip. Nothing happens when
// (x, y) lies outside the clip or its pixel is `border`. `colour` may equal
// `border` or not.
void fillAreaWithin(uint8_t* page, FillClip clip, int x, int y, uint8_t border, uint8_t colour);

}  // namespace vnt
