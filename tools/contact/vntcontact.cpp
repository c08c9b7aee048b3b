// vntcontact: one PNG that shows the game's data files at work: the table
// screen as the game draws it (also in play, with chips, a marked outcome
// and a chart), the launcher's title and caution screens, the stroke font
// at scales 4, 8 and 28, and the small pictures magnified.
//
//   vntcontact [--table PATH] [COPY]
//
// Writes contact-sheet.png beside the program and, when given, a copy at
// COPY; --table PATH also writes the bare table screen as a 640 x 350 PNG.
// The data files are looked up as the programs look them up.
#include <png.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "display/inklib.h"
#include "display/picture.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "platform/datafiles.h"
#include "platform/png.h"
#include "platform/program.h"
#include "platform/render.h"
#include "table/table.h"

namespace {

using vnt::Display;

// Each tile is a row-major buffer of kW x kH pixels. Sheet::put and magnify index by these two
// values, so a buffer of any other size does not fit them.
constexpr int kW = vnt::kPageWidth, kH = vnt::kPageHeight;

// The sheet: tiles of 640 x 350, two across.
struct Sheet {
    // The initialiser of rgb repeats these counts as the literals 2 and 4, so a change here has to
    // be made there as well or put indexes outside the buffer.
    int columns = 2, rows = 4;
    int width() const { return columns * kW; }
    int height() const { return rows * kH; }
    // One 0xRRGGBB value per pixel, 1280 x 1400 in all. The dark grey start value shows wherever
    // no tile has been put.
    std::vector<uint32_t> rgb =
        std::vector<uint32_t>(static_cast<size_t>(2 * kW) * 4 * kH, 0x202020);

    // Copies a whole tile to its cell, with column and row counted from 0 and not range-checked.
    // For column 1, row 2, the tile's pixel (5, 3) lands at (2 * 350 + 3) * 1280 + 640 + 5 =
    // 900485.
    void put(int column, int row, const std::vector<uint32_t>& tile) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                rgb[static_cast<size_t>(row * kH + y) * width() + column * kW + x] =
                    tile[static_cast<size_t>(y) * kW + x];
    }
};

// Returns a copy of the screen as colours, so it has to be called after the last drawing call for
// a tile. Later drawing on the display does not reach the returned pixels.
std::vector<uint32_t> render(const Display& d) {
    std::vector<uint32_t> rgb;
    vnt::platform::renderScreen(d.state.screen, rgb);
    return rgb;
}

// Unpacks each pixel into the red, green, blue byte order of PNG_FORMAT_RGB: 0x123456 becomes
// 0x12, 0x34, 0x56. Returns false when libpng cannot write the file, and the caller reports it.
bool writeSheet(const std::string& path, const Sheet& sheet) {
    std::vector<uint8_t> bytes(sheet.rgb.size() * 3);
    for (size_t i = 0; i < sheet.rgb.size(); ++i) {
        bytes[i * 3] = static_cast<uint8_t>(sheet.rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(sheet.rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(sheet.rgb[i]);
    }
    // libpng's simplified interface expects the structure zeroed, with the version set, before it
    // is used.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(sheet.width());
    image.height = static_cast<png_uint_32>(sheet.height());
    image.format = PNG_FORMAT_RGB;
    // The 0 asks for no conversion to 8 bits, as the samples are 8-bit already. The row stride is
    // 1280 * 3 = 3840 bytes, positive for rows stored top down, and an RGB image needs no colour
    // map.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(),
                                            sheet.width() * 3, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Every tile starts from a display of its own in graphics mode, so the palette and viewport that
// drawCaution sets, or a leftover ink, cannot leak into another tile.
std::unique_ptr<Display> newDisplay() {
    auto d = std::make_unique<Display>();
    vnt::setScreenMode(*d, vnt::ScreenMode::Graphics, 0, 0);
    return d;
}

// Each drawing function here that writes vector text calls this on its display before the first
// such text.
void loadFont(Display& d) { vnt::checkFilePresent(d, vnt::kFontFile); }

// The word buffer lives for this one call, so the picture has to be put before returning, and each
// use reads its file again.
void putPictureFile(Display& d, const std::string& file, int x, int y) {
    std::vector<uint16_t> buffer(20000);
    vnt::loadPicture(d, file, buffer);
    vnt::putPicture(d, x, y, buffer, vnt::PutCopy);
}

// The outcome marker and a few chips on the table, with the special-bets chart.
void drawInPlay(Display& d) {
    // The table comes first because the marker, chips and chart are all laid over it.
    vnt::drawTableScreen(d);
    // markY works out as 30 + 112 + 2 = 144. The four boxes below are nested one pixel apart
    // around this corner: from the outside in, inks 2, 10, 14 and 10, the outermost spanning (197,
    // 153) to (226, 164).
    const int markX = 184, markY = 30 + 28 * 4 + 2;  // number 18
    vnt::setInk(d, 10);
    vnt::drawInkBox(d, markX + 14, markY + 10, markX + 41, markY + 19, 1);
    vnt::drawInkBox(d, markX + 16, markY + 12, markX + 39, markY + 17, 1);
    vnt::setInk(d, 14);
    vnt::drawInkBox(d, markX + 15, markY + 11, markX + 40, markY + 18, 1);
    vnt::setInk(d, 2);
    vnt::drawInkBox(d, markX + 13, markY + 9, markX + 42, markY + 20, 1);

    struct Chip {
        int x, y, bet, stake;
    };
    // Sample chips with fixed positions. They go straight to the drawing call, and no bet is
    // placed in a game.
    const Chip chips[] = {{150, 44, 1, 5},    {244, 85, 142, 20}, {210, 86, 97, 2},
                          {402, 102, 43, 10}, {180, 332, 177, 1}, {364, 173, 172, 3},
                          {120, 216, 133, 1}, {304, 31, 166, 4}};
    for (const Chip& c : chips) vnt::drawChipMarker(d, c.x, c.y, c.bet, c.stake);

    // The special-bets chart (the charts menu's first choice).
    vnt::setInk(d, 12);
    vnt::selectBitmapFont(d, 8);
    // Sets the dash pattern anew before every box. The boxes belong to the chart and follow the
    // ink 12 chosen above.
    auto dashed = [&](int x1, int y1, int x2, int y2) {
        vnt::setInkPattern(d, "-");
        vnt::drawInkBox(d, x1, y1, x2, y2, 2);
    };
    vnt::drawBitmapText(d, "167", 234, 13, 1);
    dashed(232, 10, 258, 22);
    vnt::drawBitmapText(d, "55", 125, 5, 2);
    vnt::drawBitmapText(d, "56", 349, 5, 2);
    // Labels 41 to 50 run down one column at an even 29 pixels, from y = 30 to y = 291.
    for (int k = 0; k < 10; ++k)
        vnt::drawBitmapText(d, " " + std::to_string(41 + k), 501, 30 + 29 * k, 2);
    vnt::drawBitmapText(d, "165", 170, 25, 1);
    dashed(168, 22, 194, 34);
    vnt::drawBitmapText(d, "166", 292, 25, 1);
    dashed(290, 22, 316, 34);
    // The rows are listed because their spacing is uneven: 29 pixels down to 199, then 28. Each
    // box runs from 4 above its label's y to 10 below, so label 168 at y = 54 gets a box from 50
    // to 64.
    const int huitY[9] = {54, 83, 112, 141, 170, 199, 227, 255, 283};
    for (int k = 0; k < 9; ++k) {
        vnt::drawBitmapText(d, " " + std::to_string(168 + k), 346, huitY[k], 1);
        dashed(352, huitY[k] - 4, 379, huitY[k] + 10);
    }
    // Labels 177 to 180, again listed for uneven steps of 64, 60 and 60. The box is offset from
    // the label's x, so the first spans x = 169 to 194.
    const int twoX[4] = {162, 226, 286, 346};
    for (int k = 0; k < 4; ++k) {
        vnt::drawBitmapText(d, " " + std::to_string(177 + k), twoX[k], 330, 1);
        dashed(twoX[k] + 7, 326, twoX[k] + 32, 340);
    }
    const int columnX[4] = {148, 210, 270, 330};
    for (int k = 0; k < 4; ++k) vnt::drawBitmapText(d, std::to_string(51 + k), columnX[k], 321, 2);
}

// The launcher's title: the letters, the two styled lines.
void drawTitle(Display& d) {
    // Runs parallel to xs below: entry i of one belongs to entry i of the other. The first eight
    // pictures form the upper row at y = 45, except the seventh at 55, and the last five form the
    // row at y = 82.
    const char* files[13] = {"dc1.ttl",  "dc2.ttl",  "dc3.ttl", "dc4.ttl", "dc5.ttl",
                             "dc6.ttl",  "dc7.ttl",  "dc8.ttl", "dc9.ttl", "dc10.ttl",
                             "dc11.ttl", "dc12.ttl", "dc13.ttl"};
    const int xs[13] = {202, 232, 254, 278, 309, 346, 367, 397, 254, 274, 294, 320, 341};
    for (int i = 0; i < 13; ++i)
        putPictureFile(d, files[i], xs[i], i < 8 ? (i == 6 ? 55 : 45) : 82);
    // With a fixed seed, whatever the text drawing takes from the display's generator is the same
    // on every run.
    vnt::seedRandom(d, 10);
    loadFont(d);
    int x = 116, y = 220, size = 28, colour = 1, angle = 0, style = 4;
    vnt::drawStyledVectorText(d, "ROULETTE", x, y, size, colour, angle, style);
    // Position, size, colour and style are all set anew for the second line, even where the value
    // is unchanged. Only angle carries on from the first.
    x = 178, y = 300, size = 8, colour = 1, style = 4;
    vnt::drawStyledVectorText(d, "The 40-number version", x, y, size, colour, angle, style);
}

// The caution notice with its stop sign.
void drawCaution(Display& d) {
    vnt::setPalette(d, 0, 16);
    // This frame spans the full page in page coordinates, so it has to be drawn before the
    // viewport is set.
    vnt::drawBox(d, 0, 0, 639, 349, 2, 0x5555);
    // Positions from here on count from the viewport's corner: the stop sign at (50, 14) appears
    // on the page at (113, 56), which is where main looks for it when magnifying.
    vnt::setViewport(d, 63, 42, 574, 300, 4, 14);
    putPictureFile(d, "stopsign.bax", 50, 14);
    loadFont(d);
    vnt::drawCaption(d, "CAUTION", 200, 18, 8, 14);
    const char* lines[7] = {
        "The program you are about to play", "must be handled with care.  The ",
        "creator assumes no responsiblity",  "whatsoever to anyone becoming an",
        "eligible member for GA (Gamblers",  "Anonymous) or any side effects for",
        "playing this game.  Good luck!"};
    // The lines step by 26 from y = 46 to 202, and the signature below takes the next step, 228.
    for (int i = 0; i < 7; ++i) vnt::drawCaption(d, lines[i], 40, 46 + 26 * i, 8, 14);
    vnt::drawCaption(d, "The Author", 250, 228, 8, 15);
}

// Both ends are included, so 32 to 126 gives 95 characters. The int counter keeps the loop from
// wrapping at the top of char's range.
std::string printable(int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
    return s;
}

void drawFontSheet(Display& d) {
    loadFont(d);
    vnt::drawCaption(d, "Scale 4", 8, 4, 4, 7);
    vnt::drawCaption(d, printable(32, 126), 8, 18, 4, 15);
    vnt::drawCaption(d, "Pairs  . . . . . . . . . . . . 19 to 1", 8, 34, 4, 14);
    vnt::drawCaption(d, "Quatres, Cartes . . . . . 9 to 1", 8, 46, 4, 14);
    vnt::drawCaption(d,
                     "When you end your betting session, click on the spin box to start spinning",
                     8, 60, 4, 10);
    vnt::drawCaption(d, "Scale 8", 8, 84, 4, 7);
    // At this scale the printable range is split over two rows of 48 and 47 characters, together
    // the same 95 as the single row at scale 4.
    vnt::drawCaption(d, printable(32, 79), 8, 100, 8, 15);
    vnt::drawCaption(d, printable(80, 126), 8, 130, 8, 15);
    vnt::drawCaption(d, "Betting is open now!  Bye!  Bye!", 8, 160, 8, 14);
    vnt::drawCaption(d, "eligible member for GA (Gamblers", 8, 190, 8, 11);
    vnt::drawCaption(d, "Game: VANTOREL   [Y/N]  ?  Version 1.0", 8, 220, 8, 10);
    vnt::drawCaption(d, "Scale 28", 8, 254, 4, 7);
    vnt::drawCaption(d, "ROULETTE", 8, 266, 28, 14);
}

void drawLargeSheet(Display& d) {
    loadFont(d);
    vnt::drawCaption(d, "Vantorel", 8, 10, 28, 11);
    vnt::drawCaption(d, "0123456789", 8, 90, 28, 15);
    vnt::drawCaption(d, "GAMES &!?", 8, 170, 28, 10);
    vnt::drawCaption(d, "jumpy Box", 8, 250, 28, 12);
}

// Part of one tile, magnified, into another.
void magnify(const std::vector<uint32_t>& from, int x, int y, int w, int h, int factor,
             std::vector<uint32_t>& to, int tx, int ty) {
    // Walks the target pixels and finds the source by integer division, so each source pixel
    // becomes a factor x factor block: at factor 3, i = 0, 1, 2 read column x and i = 3 reads x +
    // 1.
    for (int j = 0; j < h * factor; ++j)
        for (int i = 0; i < w * factor; ++i) {
            const int px = tx + i, py = ty + j;
            // Only the target is clipped, so the caller must keep the source rectangle inside the
            // page. A 70-row piece doubled at ty = 220 would end at 360, and its last ten rows are
            // dropped here.
            if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
            to[static_cast<size_t>(py) * kW + px] =
                from[static_cast<size_t>(y + j / factor) * kW + x + i / factor];
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::string tablePath, copyPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A --table without a path after it fails this test and, starting with two dashes, is no
        // COPY either, so it ends in the usage message, as does a second COPY.
        if (a == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (copyPath.empty() && a.rfind("--", 0) != 0) {
            copyPath = a;
        } else {
            std::cerr << "usage: vntcontact [--table PATH] [COPY]\n";
            return 2;
        }
    }
    try {
        Sheet sheet;
        auto table = newDisplay();
        vnt::drawTableScreen(*table);
        // Kept in a variable because the bare table is needed three times: as a tile, as the
        // source of the magnified pieces and for the --table file.
        const std::vector<uint32_t> tableRgb = render(*table);
        sheet.put(0, 0, tableRgb);

        auto inPlay = newDisplay();
        drawInPlay(*inPlay);
        sheet.put(1, 0, render(*inPlay));

        auto title = newDisplay();
        drawTitle(*title);
        sheet.put(0, 1, render(*title));

        auto caution = newDisplay();
        drawCaution(*caution);
        const std::vector<uint32_t> cautionRgb = render(*caution);
        sheet.put(1, 1, cautionRgb);

        auto font = newDisplay();
        drawFontSheet(*font);
        sheet.put(0, 2, render(*font));

        auto large = newDisplay();
        drawLargeSheet(*large);
        sheet.put(1, 2, render(*large));

        // The small pictures three times their size, and the top of the layout twice.
        std::vector<uint32_t> zoom(static_cast<size_t>(kW) * kH, 0x000000);
        magnify(tableRgb, 12, 8, 84, 40, 3, zoom, 4, 4);          // menu box with its frame
        magnify(tableRgb, 542, 130, 80, 45, 3, zoom, 260, 4);     // spin box with its frame
        magnify(tableRgb, 0, 326, 122, 24, 3, zoom, 4, 140);      // footer
        // The sign's page position (113, 56) less a margin of two pixels gives the corner (111,
        // 54).
        magnify(cautionRgb, 111, 54, 36, 32, 3, zoom, 400, 140);  // stop sign
        magnify(tableRgb, 376, 20, 160, 70, 2, zoom, 4, 220);     // special bets, top
        magnify(tableRgb, 116, 280, 150, 70, 2, zoom, 330, 220);  // column spots
        sheet.put(0, 3, zoom);
        std::vector<uint32_t> zoom2(static_cast<size_t>(kW) * kH, 0x000000);
        // Doubled, the piece is 532 x 350: it fills the tile's height, and the offset (640 - 532)
        // / 2 = 54 centres it.
        magnify(tableRgb, 110, 0, 266, 175, 2, zoom2, 54, 0);
        sheet.put(1, 3, zoom2);

        const std::string sheetPath = vnt::platform::programDirectory() + "/contact-sheet.png";
        if (!writeSheet(sheetPath, sheet)) {
            std::cerr << "vntcontact: cannot write " << sheetPath << "\n";
            return 1;
        }
        // The copy is encoded again from the same pixels. The outputs are written in turn, and the
        // first failure ends the run with status 1, leaving the earlier files in place.
        if (!copyPath.empty() && !writeSheet(copyPath, sheet)) {
            std::cerr << "vntcontact: cannot write " << copyPath << "\n";
            return 1;
        }
        if (!tablePath.empty() && !vnt::platform::writePng(tablePath, tableRgb)) {
            std::cerr << "vntcontact: cannot write " << tablePath << "\n";
            return 1;
        }
    } catch (const vnt::platform::ProgramError& e) {
        std::cerr << "vntcontact: " << e.operation << ": " << e.detail << "\n";
        return 1;
    } catch (const vnt::platform::ProgramEnd& e) {
        // The status carried by the exception is only reported; the tool itself exits with 1,
        // keeping 2 for wrong usage.
        std::cerr << "vntcontact: a data file is missing (ended with status " << e.status << ")\n";
        return 1;
    }
    return 0;
}
