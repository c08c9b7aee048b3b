/*
 * Draws the game's pictures on an off-screen display canvas and cuts each one out as a block of
 * attributes. makePictures loads the stroke font, parses the glyph and lettering sources, then for
 * each group of pictures clears the canvas, draws the group at its page position and copies the
 * rectangles that the catalogue names. The drawing helpers share nothing but the Display passed to
 * them, so position and order of drawing carry the result: later strokes cover earlier ones. The
 * order of catalogue() matters too, because the title letters are found by index. A last pass
 * compares each picture's size with its buffer.
 */
#include "tools/pictures/pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "display/picture.h"
#include "display/surface.h"
#include "tools/font/glyphsource.h"
#include "tools/pictures/art.h"
#include "tools/pictures/layout.h"
#include "tools/pictures/signature.h"

namespace vnt {

namespace layout {

// Takes n from 0 to 41; numbers run four to a row, so column and row come from n - 1. For n = 40:
// column 4, row 9, y = 30 + 252 + 6 = 288 and x = 308, which puts the plaque on rows 297 to 308,
// between the grid lines at 288 and 315.
Mark markerOf(int n) {
    if (n == 0) return {153, 2};
    if (n == 41) return {278, -4 + 1 + 1 + 2 + 1 + 1};
    const int c = (n - 1) % 4 + 1;
    const int r = (n - 1) / 4;
    static constexpr int kMarkX[4] = {124, 184, 248, 308};
    // Rows are 28 apart, and the first column's marker stands one pixel higher than the others.
    int y = (c == 1 ? 29 : 30) + 28 * r;
    // The corrections add up as n grows, following the uneven spacing of the grid lines: 13 gets 1
    // extra row, 21 gets 4, 37 gets all 6.
    if (n > 12) y += 1;
    if (n > 16) y += 1;
    if (n > 20) y += 2;
    if (n > 32) y += 1;
    if (n > 36) y += 1;
    return {kMarkX[c - 1], y};
}

// False for 0 and 41 as well, so callers must test the zeros first or they would be coloured as
// yellow numbers.
bool isGreen(int n) {
    static constexpr int kGreen[] = {1,  3,  6,  8,  9,  11, 14, 16, 17, 19,
                                     21, 23, 26, 28, 29, 31, 34, 36, 37, 39};
    return std::find(std::begin(kGreen), std::end(kGreen), n) != std::end(kGreen);
}

}  // namespace layout

namespace pictures {

// Built once, on the first call, and kept for the whole run, so references into it stay valid.
const std::vector<PicturePlace>& catalogue() {
    // The catalogue's places, one for each file: its first place, with the
    // smallest buffer that any screen reserves for it.
    static const std::vector<PicturePlace> kFiles = [] {
        std::vector<PicturePlace> files;
        // Works on copies, leaving kCatalogue as it is. A repeated file keeps the position and
        // place of its first entry and only lowers the buffer size: entries with 500 and then 400
        // words end as one with 400.
        for (const PicturePlace& place : kCatalogue) {
            auto same = std::find_if(files.begin(), files.end(), [&](const PicturePlace& f) {
                return std::string_view(f.file) == place.file;
            });
            if (same == files.end())
                files.push_back(place);
            else
                same->bufferWords = std::min(same->bufferWords, place.bufferWords);
        }
        return files;
    }();
    return kFiles;
}

namespace {

using art::FPoint;
using art::Rect;

// ---------------------------------------------------------------------------
// The main layout: lines, the number boxes, 0 and 00, the column spots.

int numberColour(int n) {
    if (n == 0 || n == 41) return 3;
    return layout::isGreen(n) ? 10 : 14;
}

// The number's attribute is the plaque's plus 8 for 1 to 40 (10 on 2, 14 on 6), the bright shade
// on the dark one; the zeros use 3 on 1.
int plaqueColour(int n) {
    if (n == 0 || n == 41) return 1;
    return layout::isGreen(n) ? 2 : 6;
}

std::string numberText(int n) { return n == 41 ? "00" : std::to_string(n); }

// Draws in page coordinates across all four quarter pictures, which are cut from it afterwards, so
// lines meet at the seams.
void drawMainLayout(Display& d) {
    using namespace layout;
    const int left = kVerticals.front(), right = kVerticals.back();
    const int top = kHorizontals.front();

    // 0 and 00: one box over columns 1 and 2, one over columns 3 and 4.
    drawLine(d, left, kZeroTop, right, kZeroTop, kGridColour);
    // Only every other vertical goes up to the zeros, since each zero box is two columns wide.
    for (int x : {kVerticals[0], kVerticals[2], kVerticals[4]})
        drawLine(d, x, kZeroTop, x, top, kGridColour);

    for (int y : kHorizontals) drawLine(d, left, y, right, y, kGridColour);
    // These run on past the last horizontal at 315 down to 345, which divides the column spots as
    // well.
    for (int x : kVerticals) drawLine(d, x, top, x, kBottom, kGridColour);
    drawLine(d, left, kBottom, right, kBottom, kGridColour);

    // Every number in a small plaque of its colour: the box that the outcome
    // marker covers.
    for (int n = 0; n <= 41; ++n) {
        const Mark m = markerOf(n);
        drawBox(d, m.x + 13, m.y + 9, m.x + 42, m.y + 20, plaqueColour(n));
        // The plaque covers x + 13 to x + 42 and y + 9 to y + 20, so its exact middle lies at the
        // halves 27.5 and 14.5.
        art::bitmapTextCentred(d, numberText(n), m.x + 27.5, m.y + 14.5, 8, 1, 1, numberColour(n));
    }

    // The column spots below the grid: their labels stand under the chip
    // spots, clear of the labels that the charts write there.
    const char* kColumns[4] = {"1st", "2nd", "3rd", "4th"};
    // These centres are set by hand and are not the midpoints of the columns; moving kVerticals
    // does not move them.
    const int kColumnSpotX[4] = {148, 206, 270, 330};
    for (int c = 0; c < 4; ++c)
        art::bitmapTextCentred(d, kColumns[c], kColumnSpotX[c], 334, 8, 1, 1, 15);
    // The 0/00 spot in the bottom right corner: a small diamond in the zeros' colour.
    const std::vector<FPoint> diamond = {{366, 326}, {369, 330}, {366, 334}, {363, 330}};
    // The diamond's left corner is at x = 363, one pixel clear of the right edge line at 362.
    art::fillPolygon(d, diamond, 3);
}

// ---------------------------------------------------------------------------
// The special-bets layout: ten spots, 29 rows each, from page row 29.

void drawSpecialLayout(Display& d) {
    const int left = 385, right = 524, top = 29, spot = 29;
    static const char* kLabels[10] = {"GREEN", "YELLOW", "1-20",  "21-40", "ODD",
                                      "EVEN",  "1-10",   "11-20", "21-30", "31-40"};
    drawBox(d, left, top, right, top + 10 * spot, layout::kGridColour);
    for (int k = 1; k < 10; ++k)
        drawLine(d, left, top + k * spot, right, top + k * spot, layout::kGridColour);
    for (int k = 0; k < 10; ++k) {
        // Spot k covers rows 29 + 29k to 58 + 29k, with its middle at 43.5 + 29k. The circle takes
        // the whole row below, 44 for k = 0, and the text gets the half back through cy - 0.5.
        const int cy = 44 + spot * k;
        drawCircle(d, 402, static_cast<float>(cy), 7, 8);
        const int colour = k == 0 ? 10 : k == 1 ? 14 : 15;
        art::vectorTextCentred(d, kLabels[k], 457, cy - 0.5, 8, colour, true);
    }
}

// ---------------------------------------------------------------------------
// The menu box and the spin box: the screen frames them at (15, 12)-(92, 43)
// and (549, 135)-(615, 168).

void bevelPanel(Display& d, int x1, int y1, int x2, int y2) {
    // The fill comes first, then the light edges at top and left, then the dark ones. The dark
    // lines start one pixel in, so the bottom left and top right corners stay light.
    fillBox(d, x1, y1, x2, y2, 1);
    drawLine(d, x1, y1, x2, y1, 9);
    drawLine(d, x1, y1, x1, y2, 9);
    drawLine(d, x1 + 1, y2, x2, y2, 0);
    drawLine(d, x2, y1 + 1, x2, y2, 0);
}

void drawMenuBox(Display& d) {
    // One pixel inside the screen's frame on each side, so the two never overlap.
    bevelPanel(d, 16, 13, 91, 42);
    // The same word in black, one pixel right and down, is a shadow; it must come before the
    // coloured one, which is centred on the panel.
    art::bitmapTextCentred(d, "MENU", 54.5, 28.5, 14, 2, 1, 0);
    art::bitmapTextCentred(d, "MENU", 53.5, 27.5, 14, 2, 1, 14);
}

void drawSpinBox(Display& d) {
    bevelPanel(d, 550, 136, 614, 167);
    // A small wheel: white rim and spokes, pockets in the game's two colours.
    const int cx = 565, cy = 151;
    drawCircle(d, cx, cy, 10, 15);
    drawLine(d, cx - 10, cy, cx + 10, cy, 15);
    drawLine(d, cx, cy - 7, cx, cy + 7, 15);
    drawLine(d, cx - 6, cy - 4, cx + 6, cy + 4, 15);
    drawLine(d, cx - 6, cy + 4, cx + 6, cy - 4, 15);
    // One seed inside each pocket, going round the wheel in order, so that the alternating colours
    // below never put the same colour in neighbouring pockets.
    const int seeds[8][2] = {{3, -4}, {7, -2}, {7, 2},   {3, 4},
                             {-3, 4}, {-7, 2}, {-7, -2}, {-3, -4}};
    // Each fill stops at colour 15, so the rim and all spokes must already be drawn; a gap in them
    // would let the paint run into the next pocket or the panel.
    for (int i = 0; i < 8; ++i)
        floodFill(d, cx + seeds[i][0], cy + seeds[i][1], i % 2 ? 10 : 14, 15);
    fillBox(d, cx - 1, cy - 1, cx + 1, cy + 1, 15);
    art::bitmapTextCentred(d, "SPIN", 594.5, 152.5, 14, 1, 1, 0);
    art::bitmapTextCentred(d, "SPIN", 593.5, 151.5, 14, 1, 1, 14);
}

// ---------------------------------------------------------------------------
// The footer: the game's name in a pen hand.

void drawFooter(Display& d, const signature::Lettering& lettering, int x, int y) {
    const art::Nib nib = art::calligraphicNib(lettering.nib);
    // The whole shadow is laid before any coloured stroke. Doing both stroke by stroke would let a
    // later stroke's shadow cut across an earlier stroke.
    for (int pass = 0; pass < 2; ++pass) {
        const int colour = pass == 0 ? lettering.shadowColour : lettering.colour;
        const double shift = pass == 0 ? 1.0 : 0.0;  // the shadow falls one row down
        for (const std::vector<FPoint>& stroke : signature::trace(lettering)) {
            std::vector<FPoint> moved;
            for (const FPoint& p : stroke) moved.push_back({x + p.x, y + p.y + shift});
            art::strokePolyline(d, moved, nib, colour);
        }
    }
}

// ---------------------------------------------------------------------------
// The stop sign: a red octagon with a white rim and a white STOP.

void drawStopSign(Display& d, int x, int y) {
    // The field outside the octagon is the same red, so the white rim alone shows the sign's
    // shape.
    fillBox(d, x, y, x + 31, y + 27, 4);
    // Gives the corners clockwise from the top left for a 32 x 28 sign. The corner cuts shrink
    // with the inset, 9 to 8.18 and 8 to 7.18 at inset 2, as otherwise the rim would be clearly
    // thicker on the slanted sides.
    auto octagon = [&](double inset) {
        const double l = x + inset, r = x + 31 - inset, t = y + inset, b = y + 27 - inset;
        const double cx = 9 - inset * 0.41, cy = 8 - inset * 0.41;
        return std::vector<FPoint>{{l + cx, t}, {r - cx, t}, {r, t + cy}, {r, b - cy},
                                   {r - cx, b}, {l + cx, b}, {l, b - cy}, {l, t + cy}};
    };
    // White at full size, then red two pixels further in, leaves the rim.
    art::fillPolygon(d, octagon(0), 15);
    art::fillPolygon(d, octagon(2), 4);
    art::vectorTextCentred(d, "STOP", x + 15.5, y + 13.5, 4, 15, false);
}

// ---------------------------------------------------------------------------
// The title letters: the stroke font's capitals cut in thick strokes, with
// a gradient and a dark rim.

struct TitleStyle {
    // The size of the rectangular pen in pixels: the width makes the upright strokes, the height
    // the level ones.
    int stemWidth, barHeight;
    // Colours from the top of the letter body down, spread evenly over its rows; 8 colours on 24
    // rows get 3 rows each.
    std::vector<int> gradient;
    int rim;
};

// Colour 15 serves as a marker for the letter's pixels until the gradient replaces it. `picture`
// limits the rim and the recolouring to this letter, while `body` sets its size and the gradient's
// span.
void drawTitleLetter(Display& d, const fontsrc::Glyph& glyph, Rect picture, Rect body,
                     const TitleStyle& style) {
    art::Nib nib;
    for (int oy = 0; oy < style.barHeight; ++oy)
        for (int ox = 0; ox < style.stemWidth; ++ox) nib.emplace_back(ox, oy);
    // The pen hangs right and down from its point, so its size is taken off before scaling the
    // cell's 4 steps across and 6 down. A 24-row body with a 4-row pen gives 20 / 6 a step: the
    // lowest point, y = 7, lands 20 rows down and the pen fills rows 20 to 23, the body's last.
    const double sx = (body.width() - style.stemWidth) / 4.0;
    const double sy = (body.height() - style.barHeight) / 6.0;
    auto map = [&](const fontsrc::Point& p) {
        return FPoint{body.x1 + std::round(p.x * sx), body.y1 + std::round((p.y - 1) * sy)};
    };
    for (const fontsrc::Stroke& stroke : glyph.strokes) {
        std::vector<FPoint> points;
        for (const fontsrc::Point& p : stroke) points.push_back(map(p));
        art::strokePolyline(d, points, nib, 15);
    }
    // The rim has to come before the gradient, because it looks for pixels that touch colour 15
    // and the gradient turns most of those into other colours.
    art::outline(d, picture, 15, style.rim);
    art::verticalGradient(d, picture, 15, body, style.gradient);
}

// Null when the font has no such glyph. The pointer leads into `glyphs`, so it holds only while
// that vector is unchanged.
const fontsrc::Glyph* glyphOf(const std::vector<fontsrc::Glyph>& glyphs, char c) {
    for (const fontsrc::Glyph& g : glyphs)
        if (g.code == static_cast<unsigned char>(c)) return &g;
    return nullptr;
}

// ---------------------------------------------------------------------------

bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Copies the place's rectangle row by row from the top, one byte a pixel; the result keeps its own
// copy of the place.
Picture cut(const Display& d, const PicturePlace& place) {
    Picture p{place, {}};
    p.pixels.reserve(static_cast<size_t>(place.width) * place.height);
    for (int y = place.y; y < place.y + place.height; ++y)
        for (int x = place.x; x < place.x + place.width; ++x)
            p.pixels.push_back(static_cast<uint8_t>(art::pixel(d, x, y)));
    return p;
}

Rect rectOf(const PicturePlace& s) { return Rect{s.x, s.y, s.x + s.width - 1, s.y + s.height - 1}; }

}  // namespace

// When it fails, `out` may already hold some pictures, so callers must go by the return value.
bool makePictures(const Sources& sources, std::vector<Picture>& out, std::string& error) {
    out.clear();
    // A Display carries whole pages of pixels, too large to put on the stack.
    auto canvas = std::make_unique<Display>();
    art::beginCanvas(*canvas);
    if (!art::loadFont(*canvas, sources.fontFile, error)) return false;

    std::string text;
    std::vector<fontsrc::Glyph> glyphs;
    if (!readFile(sources.fontSource, text, error) ||
        !fontsrc::parseGlyphSource(text, sources.fontSource, glyphs, error))
        return false;
    signature::Lettering lettering;
    if (!readFile(sources.signatureFile, text, error) ||
        !signature::parse(text, sources.signatureFile, lettering, error))
        return false;

    const auto& places = catalogue();
    // The comparison is exact, letter case included, so names must be spelled as in the catalogue,
    // such as vntla.BAX. An unknown name yields the first place.
    auto placeOf = [&](const std::string& file) -> const PicturePlace& {
        for (const PicturePlace& s : places)
            if (file == s.file) return s;
        return places.front();
    };
    // Saves the font around the reset, so it is loaded from its file only once.
    auto fresh = [&]() {
        const VectorFont font = canvas->font;
        art::beginCanvas(*canvas);
        canvas->font = font;
    };

    fresh();
    drawMainLayout(*canvas);
    for (const char* f : {"vntnw.bax", "vntne.bax", "vntsw.bax", "vntse.bax"})
        out.push_back(cut(*canvas, placeOf(f)));

    fresh();
    drawSpecialLayout(*canvas);
    out.push_back(cut(*canvas, placeOf("vntla.BAX")));

    fresh();
    drawMenuBox(*canvas);
    out.push_back(cut(*canvas, placeOf("vntm.bax")));

    fresh();
    drawSpinBox(*canvas);
    out.push_back(cut(*canvas, placeOf("vnts.bax")));

    fresh();
    const PicturePlace& footer = placeOf("sigfoot2.bax");
    // The traced curve is tested and not the control points, since a Catmull-Rom curve can swing
    // beyond them. With a nib of 2, x may run from 0 to width - 2 and y from 1 to height - 2.
    for (const std::vector<FPoint>& stroke : signature::trace(lettering))
        for (const FPoint& p : stroke) {
            // The nib reaches nib - 1 pixels right and up, the shadow one row down.
            const long ix = std::lround(p.x), iy = std::lround(p.y);
            if (ix < 0 || iy - (lettering.nib - 1) < 0 ||
                ix + lettering.nib - 1 > footer.width - 1 || iy + 1 > footer.height - 1) {
                error = sources.signatureFile + ": the lettering reaches outside the " +
                        std::to_string(footer.width) + " x " + std::to_string(footer.height) +
                        " footer, at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
                return false;
            }
        }
    drawFooter(*canvas, lettering, footer.x, footer.y);
    out.push_back(cut(*canvas, footer));

    fresh();
    const PicturePlace& stop = placeOf("stopsign.bax");
    drawStopSign(*canvas, stop.x, stop.y);
    out.push_back(cut(*canvas, stop));

    // The title letters, each inside its own picture.
    const TitleStyle big{5, 4, {15, 14, 14, 14, 14, 12, 12, 12}, 4};
    const TitleStyle small{4, 3, {15, 11, 11, 11, 10, 10, 2}, 1};
    const char* kTitle = "VANTORELGAMES";
    fresh();
    for (int i = 0; i < 13; ++i) {
        // Nine pictures come before the title in the catalogue, which must list the 13 letters
        // next, in the order of kTitle. A and E occur twice and have a picture for each
        // occurrence.
        const PicturePlace& s = places[static_cast<size_t>(9 + i)];
        const fontsrc::Glyph* g = glyphOf(glyphs, kTitle[i]);
        if (g == nullptr) {
            error =
                sources.fontSource + ": no glyph for the title letter " + std::string(1, kTitle[i]);
            return false;
        }
        // drawTitleLetter scales exactly this cell onto the body, so a point beyond it would be
        // drawn outside the body.
        for (const fontsrc::Stroke& stroke : g->strokes)
            for (const fontsrc::Point& p : stroke)
                if (p.x > 4 || p.y < 1 || p.y > 7) {
                    error = sources.fontSource + ", line " + std::to_string(g->line) +
                            ": the title letter " + std::string(1, kTitle[i]) +
                            " must keep to the capitals' cell (x 0..4, y 1..7)";
                    return false;
                }
        // The first eight letters form the upper word on rows 56 to 79, the other five the lower
        // word on rows 89 to 108. The two columns left free at each side give the rim its room.
        const bool upper = i < 8;
        const Rect picture = rectOf(s);
        const Rect body = upper ? Rect{s.x + 2, 56, s.x + s.width - 3, 79}
                                : Rect{s.x + 2, 89, s.x + s.width - 3, 108};
        drawTitleLetter(*canvas, *g, picture, body, upper ? big : small);
    }
    for (int i = 0; i < 13; ++i) out.push_back(cut(*canvas, places[static_cast<size_t>(9 + i)]));

    // Every picture must fit the buffer that its screen reserves.
    for (const Picture& p : out) {
        // Buffers are counted in 16-bit words, so 100 words hold 200 bytes. The place carries the
        // smallest buffer of all the file's uses, so one test covers every screen.
        const int bytes = pictureImageBytes(p.place.width, p.place.height);
        if (bytes > 2 * p.place.bufferWords) {
            error = std::string(p.place.file) + ": a " + std::to_string(p.place.width) + " x " +
                    std::to_string(p.place.height) + " picture needs " + std::to_string(bytes) +
                    " bytes, its buffer holds " + std::to_string(2 * p.place.bufferWords);
            return false;
        }
    }
    return true;
}

}  // namespace pictures
}  // namespace vnt
