// The page's place and scaling on a screen; see platform/scaling.h.
#include "platform/scaling.h"

#include <algorithm>
#include <cmath>

namespace vnt::platform {

// Cross-multiplying compares the two shapes without dividing, so a zero size does no harm. At 4:3,
// 1920 x 1080 is wider than the page: the height stays 1080, the width becomes 1440 and x is 240.
PictureBox pageBox(int width, int height, bool squarePixels) {
    const int unit = unitHeight(squarePixels);
    PictureBox r{0, 0, width, height};
    if (static_cast<long>(width) * unit > static_cast<long>(height) * kPageWidth) {
        r.w = static_cast<int>(std::lround(static_cast<double>(height) * kPageWidth / unit));
        r.x = (width - r.w) / 2;
    } else {
        r.h = static_cast<int>(std::lround(static_cast<double>(width) * unit / kPageWidth));
        r.y = (height - r.h) / 2;
    }
    // A tiny or zero size can round a side to 0.
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    return r;
}

std::pair<int, int> integerFactors(int width, int height, bool squarePixels) {
    const int mostAcross = width / kPageWidth, mostDown = height / kPageHeight;
    if (mostAcross < 1 || mostDown < 1) return {0, 0};
    if (squarePixels) {
        const int k = std::min(mostAcross, mostDown);
        return {k, k};
    }
    // The shape of a page pixel at 4:3: 480 / 350 as tall as it is wide.
    const double wanted = std::log(480.0 / kPageHeight);
    std::pair<int, int> best{0, 0};
    double bestMiss = 0;
    for (int k = 1; k <= mostAcross; ++k)
        for (int m = 1; m <= mostDown; ++m) {
            // Logarithms measure the miss as a ratio, so a block too tall by some factor counts
            // the same as one too flat by it.
            const double miss = std::fabs(std::log(static_cast<double>(m) / k) - wanted);
            const bool larger =
                static_cast<long>(k) * m > static_cast<long>(best.first) * best.second;
            // The first pair is taken whatever its miss, since bestMiss starts at 0. The tolerance
            // lets equal shapes such as 3 x 4 and 6 x 8 tie despite rounding, and the larger wins.
            if (best.first == 0 || miss < bestMiss - 1e-9 ||
                (std::fabs(miss - bestMiss) <= 1e-9 && larger)) {
                best = {k, m};
                bestMiss = miss;
            }
        }
    return best;
}

PictureBox pageBoxFor(int width, int height, bool squarePixels, ScalingMode mode) {
    if (mode == ScalingMode::Integer) {
        const auto [k, m] = integerFactors(width, height, squarePixels);
        // A factor of 0 means no whole page fits, and control falls through to pageBox.
        if (k > 0) {
            const int w = kPageWidth * k, h = kPageHeight * m;
            return PictureBox{(width - w) / 2, (height - h) / 2, w, h};
        }
    }
    return pageBox(width, height, squarePixels);
}

int sharpFactor(int pagePixels, int devicePixels) {
    // Division rounded up: 350 rows on 1080 give 4, on 700 exactly 2.
    return std::max(1, (devicePixels + pagePixels - 1) / pagePixels);
}

int scanlineRow(int row, int pagePixels, int devicePixels) {
    // With 350 rows on 1050, device rows 0 to 2 show page row 0. The cap keeps a row at or past
    // the end on the last page row; devicePixels must not be 0.
    return std::min(pagePixels - 1,
                    static_cast<int>(static_cast<long>(row) * pagePixels / devicePixels));
}

}  // namespace vnt::platform
