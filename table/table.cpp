// The table screen: the main layout in four quarters, the special bets, the
// menu and spin boxes, the chips-left box, the titles and the credit line.
#include "table/table.h"

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pictures/catalogue.h"
#include "display/colours.h"
#include "display/inklib.h"
#include "display/picture.h"
#include "display/surface.h"

namespace vnt {

namespace {

// Builds the full table screen on page 0 and, separately, stamps single chips on it. The screen is
// layered: pictures first, then ruled frames, the footer, and text with the chips-left box, and
// the finished page is copied last. Both functions draw through the Display's current ink and
// font, so the order of the ink and font calls decides how later text looks.
constexpr int kDotted = 0x5555;

using pictures::picture;
using pictures::PicturePlace;

// In the order they are put on the screen; the footer comes after the frames.
constexpr const PicturePlace* kLayoutPictures[] = {
    &picture("table: menu box"),
    &picture("table: spin box"),
    &picture("table: special bets"),
    &picture("table: lower-left quarter"),
    &picture("table: lower-right quarter"),
    &picture("table: upper-left quarter"),
    &picture("table: upper-right quarter"),
};
constexpr const PicturePlace& kFooter = picture("table: footer");

}  // namespace

void drawTableScreen(Display& d) {
    // All eight buffers live for the whole drawing and go at its end.
    std::vector<std::vector<uint16_t>> buffers;
    for (const PicturePlace* p : kLayoutPictures) buffers.emplace_back(p->bufferWords);
    std::vector<uint16_t> footer(kFooter.bufferWords);

    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    setViewport(d, 0, 0, 639, 349, kBlack, kBlack);
    setWindow(d, 0, 0, 639, 349);

    // The index ties each picture to its own buffer, so both lists must keep the same order and
    // length.
    for (size_t i = 0; i < std::size(kLayoutPictures); ++i) {
        const PicturePlace& p = *kLayoutPictures[i];
        loadPicture(d, p.file, buffers[i]);
        putPicture(d, p.x, p.y, buffers[i], PutCopy);
    }

    // Frames follow the pictures because PutCopy overwrites what is already there.
    drawBox(d, 16, 80, 80, 270, kYellow, kSolid);
    drawBox(d, 14, 78, 82, 272, kGreen, kSolid);
    drawBox(d, 0, 0, 638, 347, kGreen, kDotted);
    drawLine(d, 118, 1, 118, 346, 2, kSolid);
    drawLine(d, 370, 1, 370, 346, 2, kSolid);
    drawBox(d, 382, 26, 528, 321, kGreen, kSolid);
    drawBox(d, 15, 12, 92, 43, kGreen, kSolid);
    drawBox(d, 549, 135, 615, 168, kGreen, kSolid);
    drawLine(d, 371, 331, 638, 331, 2, kDotted);

    loadPicture(d, kFooter.file, footer);
    putPicture(d, kFooter.x, kFooter.y, footer, PutCopy);
    drawLine(d, 0, 347, 120, 347, 2, kDotted);

    setInk(d, kGreen);
    // Drawn before the 8-pixel font is selected, so moving it below that call could change its
    // lettering.
    drawBitmapText(d, "ROULETTE", 30, 232, kOpaque, TextLayout::UpwardDoubleWidthHeight);
    selectBitmapFont(d, 8);
    setInk(d, kYellow);
    drawBitmapText(d, "The 40-number version", 52, 260, kOpaque, TextLayout::UpwardDoubleWidth);
    setInk(d, kLightRed);
    drawBitmapText(d, "Vantorel 1.0 - free software", 400, 336, kOpaque, TextLayout::Rightward);

    // The chips-left box around its anchor; the balance goes below the divider.
    const int ax = 541, ay = 200;
    // Three nested frames, each one pixel further in: (532, 180)-(632, 230), then (533, 181)-(631,
    // 229), then (534, 182)-(630, 228).
    drawBox(d, ax - 9, ay - 20, ax + 91, ay + 30, kGreen, kSolid);
    drawBox(d, ax - 8, ay - 19, ax + 90, ay + 29, kYellow, kSolid);
    drawBox(d, ax - 7, ay - 18, ax + 89, ay + 28, kLightGreen, kSolid);
    drawLine(d, ax - 7, ay - 7, ax + 89, ay - 7, 14, kDotted);
    setInk(d, kLightRed);
    drawBitmapText(d, "chips left:", ax, ay - 16, kOpaque, TextLayout::Rightward);

    // Must stay last, since anything drawn later would be absent from page 1.
    setPages(d, 0, 0);
    copyPage(d, 0, 1);
}

// Changes the ink and does not restore it, and the stake uses whichever font is selected.
void drawChipMarker(Display& d, int x, int y, int bet, int stake, StakeLabel suppressStakeLabel) {
    setInk(d, kYellow);
    drawInkCircle(d, x, y, 8, kTransparent);
    drawInkLine(d, x - 5, y - 4, x + 5, y + 4, kOpaque);
    drawInkLine(d, x - 5, y + 4, x + 5, y - 4, kOpaque);
    setInk(d, kGreen);
    // Rings 7 to 5 paint over the tips of the cross, which reach about 6.4 pixels from the centre.
    for (int radius = 7; radius >= 5; --radius) drawInkCircle(d, x, y, radius, kTransparent);
    setInk(d, kYellow);
    drawInkCircle(d, x, y, 4, kTransparent);

    if (suppressStakeLabel == StakeLabel::Suppressed) return;
    if (stake > 1) {
        setInk(d, (bet == 45 || bet == 46) ? 2 : 12);
        // The leading space clears the chip: with 8-pixel-wide characters the digits start at x +
        // 9, just past the radius of 8.
        drawBitmapText(d, " " + std::to_string(stake), x + 1, y, kTransparent,
                       TextLayout::Rightward);
    }
}

}  // namespace vnt
