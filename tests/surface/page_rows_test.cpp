// A page copy moves only the rows drawn on since the two pages were last
// alike: every way of drawing must say which rows it drew on, or a copy
// would leave a stale row behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/inklib.h"
#include "display/picture.h"
#include "display/surface.h"
#include "display/turtle.h"

namespace vnt {
namespace {

struct Drawing {
    const char* name;
    std::function<void(Display&)> draw;
};

// Each way of drawing, away from the top rows, where a copy of the whole
// page would still be right but a copy of the wrong rows would not.
const std::vector<Drawing>& drawings() {
    static const std::vector<Drawing> all = {
        {"fillBox", [](Display& d) { fillBox(d, 100, 200, 180, 240, 5); }},
        {"setPixel", [](Display& d) { setPixel(d, 300, 300, 9); }},
        {"drawLine", [](Display& d) { drawLine(d, 10, 330, 600, 150, 12, kSolid); }},
        {"drawLine, dashed", [](Display& d) { drawLine(d, 10, 150, 600, 330, 12, 0x5555); }},
        {"drawBox", [](Display& d) { drawBox(d, 50, 120, 400, 320, 11, kSolid); }},
        {"drawCircle", [](Display& d) { drawCircle(d, 320, 250, 60, 13); }},
        {"floodFill", [](Display& d) { floodFill(d, 320, 300, 2, 1); }},
        {"printText",
         [](Display& d) {
             setTextCursor(d, 20, 10);
             printText(d, "The rows of row 20", false);
         }},
        {"setViewport, filled and bordered",
         [](Display& d) { setViewport(d, 200, 160, 300, 220, 4, 14); }},
        {"clearScreen, a viewport",
         [](Display& d) {
             setViewport(d, 400, 260, 500, 300);
             clearScreen(d, ClearKind::ViewportOnly);
         }},
        {"turtle", [](Display& d) { runTurtle(d, "BM300,200 C7 R40 D30 L40 U30"); }},
        {"putPicture",
         [](Display& d) {
             // 4 x 2 pixels: width, height, then per row four planes of one byte.
             std::vector<uint16_t> picture = {4, 2, 0xF0F0, 0xF0F0, 0xA0A0, 0xA0A0};
             putPicture(d, 500, 300, picture, 3);
         }},
        {"drawInkLine", [](Display& d) { drawInkLine(d, 20, 340, 620, 180, kOpaque); }},
        {"drawInkBox", [](Display& d) { drawInkBox(d, 30, 200, 300, 330, kXor); }},
        {"drawInkCircle, a dot", [](Display& d) { drawInkCircle(d, 200, 300, 1, kOr); }},
        {"drawInkCircle, large", [](Display& d) { drawInkCircle(d, 320, 240, 80, kXor); }},
        {"drawInkCircle, a point", [](Display& d) { drawInkCircle(d, 100, 330, 0, kOpaque); }},
        {"drawBitmapText", [](Display& d) { drawBitmapText(d, "rows", 100, 280, kOpaque); }},
        {"drawBitmapText, upward",
         [](Display& d) {
             drawBitmapText(d, "up", 400, 330, kOpaque, TextLayout::UpwardDoubleWidthHeight);
         }},
        {"fillInkArea",
         [](Display& d) {
             setInk(d, 0);
             fillBox(d, 250, 250, 260, 260, 0);
             setInk(d, 6);
             fillInkArea(d, 255, 255);
         }},
    };
    return all;
}

// A graphics page of many colours, alike on both pages.
std::unique_ptr<Display> pagesAlike() {
    auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Graphics);
    for (int y = 0; y < kPageHeight; y += 7) fillBox(*d, 0, y, 639, y + 6, (y / 7) % 15 + 1);
    fillBox(*d, 240, 240, 400, 260, 1);
    copyPage(*d, 0, 1);
    return d;
}

TEST(PageRows, WhatIsDrawnIsCopiedToTheOtherPage) {
    for (const Drawing& drawing : drawings()) {
        SCOPED_TRACE(drawing.name);
        auto d = pagesAlike();
        drawing.draw(*d);
        EXPECT_NE(d->state.screen.page, d->state.page1) << "the drawing changed nothing";
        copyPage(*d, 0, 1);
        EXPECT_EQ(d->state.page1, d->state.screen.page);
    }
}

TEST(PageRows, WhatIsDrawnIsTakenAwayByACopyBack) {
    for (const Drawing& drawing : drawings()) {
        SCOPED_TRACE(drawing.name);
        auto d = pagesAlike();
        const auto before = d->state.screen.page;
        drawing.draw(*d);
        copyPage(*d, 1, 0);
        EXPECT_EQ(d->state.screen.page, before);
        // Drawn on page 1 instead, copied to page 0.
        setPages(*d, 1, 0);
        drawing.draw(*d);
        setPages(*d, 0, 0);
        copyPage(*d, 1, 0);
        EXPECT_EQ(d->state.screen.page, d->state.page1);
    }
}

// Two copies in a row: the second moves nothing, and the pages stay alike.
TEST(PageRows, PagesAlikeStayAlikeThroughCopies) {
    auto d = pagesAlike();
    fillBox(*d, 0, 300, 639, 349, 3);
    copyPage(*d, 0, 1);
    copyPage(*d, 1, 0);
    EXPECT_EQ(d->state.screen.page, d->state.page1);
    for (const uint64_t rows : d->state.rowsDiffer) EXPECT_EQ(rows, 0u);
}

}  // namespace
}  // namespace vnt
