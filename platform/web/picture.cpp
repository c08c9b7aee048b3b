// The picture's arithmetic for the page (page.js): where the 640 x 350 page
// lies on the canvas's device pixels and how it is scaled there, by the
// same rule as the window host's (platform/scaling.h). The page asks for
// it whenever the canvas's size or the scaling changes, also after the
// program chain has ended (the module stays loaded).
#include <emscripten.h>

#include "platform/options.h"
#include "platform/scaling.h"

using vnt::platform::PictureBox;
using vnt::platform::ScalingMode;

namespace {

ScalingMode modeOf(int mode) {
    return mode == 1   ? ScalingMode::Integer
           : mode == 2 ? ScalingMode::Scanlines
                       : ScalingMode::Sharp;
}

}  // namespace

extern "C" {

// One value of the picture on a canvas of width x height device pixels
// under `mode` (0 sharp, 1 integer, 2 scanlines): `what` 0..3 the page's
// place x, y, w, h; 4 and 5 the whole factors across and down (integer
// scaling's k and m, else sharp scaling's first step); 6 whether the rows
// are drawn (1 plain, 2 scan lines).
EMSCRIPTEN_KEEPALIVE int vnt_web_picture(int width, int height, int mode, int what) {
    const ScalingMode m = modeOf(mode);
    const PictureBox box =
        vnt::platform::pageBoxFor(width < 1 ? 1 : width, height < 1 ? 1 : height, false, m);
    const auto [k, l] = vnt::platform::integerFactors(width, height, false);
    const bool whole = m == ScalingMode::Integer && k > 0;
    switch (what) {
        case 0:
            return box.x;
        case 1:
            return box.y;
        case 2:
            return box.w;
        case 3:
            return box.h;
        case 4:
            return whole ? k : vnt::platform::sharpFactor(vnt::platform::kPageWidth, box.w);
        case 5:
            return whole ? l : vnt::platform::sharpFactor(vnt::platform::kPageHeight, box.h);
        case 6:
            return m == ScalingMode::Scanlines && vnt::platform::scanlinesDrawn(box.h) ? 2 : 1;
        default:
            return 0;
    }
}

// Scan lines: the page row that device row `row` of the page's place (of
// `height` device rows) shows.
EMSCRIPTEN_KEEPALIVE int vnt_web_scanline_row(int row, int height) {
    return vnt::platform::scanlineRow(row, vnt::platform::kPageHeight, height < 1 ? 1 : height);
}

}  // extern "C"
