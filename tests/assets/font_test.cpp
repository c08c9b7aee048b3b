// The built stroke font: its file, that every glyph runs, and its metrics.
#include <gtest/gtest.h>

#include <string>

#include "display/surface.h"
#include "display/turtle.h"
#include "display/vectorfont.h"
#include "tests/assets/assets_data.h"

namespace {

using assets_test::fontFile;
using assets_test::walkGlyphs;

// Checks the built stroke font at three levels: the lines of the file, the running of each code's
// string, and the ink and advance of printable glyphs. Two independent paths are compared.
// walkGlyphs measures a string without a canvas, while drawVectorText and drawCaption run the same
// string on a display whose cursor or page is then read back. The metric tests rely on the walker
// alone, so its pixel agreement with the turtle is what gives their numbers meaning.
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

// The characters allowed an advance of 3 or 4 at scale 4. The letters i and l are among them, so
// this must be asked before any test for letters.
bool isNarrow(int code) {
    return std::string(" .,:;'!il|").find(static_cast<char>(code)) != std::string::npos;
}

TEST(FontFile, HasOneCrLfLinePerCodeAndNoMore) {
    const auto& f = fontFile();
    ASSERT_FALSE(f.lines.empty()) << "ASCII.VEC is missing from " << VNT_DATA_DIR;
    EXPECT_LE(f.lines.size(), 257u);
    EXPECT_TRUE(f.crlf) << "every line ends with CR LF";
}

TEST(FontFile, PrintableCodesHaveGlyphsAndTheOthersAreEmpty) {
    const auto& f = fontFile();
    // The index of a line is its character code, so only the codes the file has lines for are
    // visited.
    for (size_t code = 0; code < f.lines.size(); ++code) {
        if (code >= 32 && code <= 126)
            EXPECT_FALSE(f.lines[code].empty()) << "code " << code;
        else
            EXPECT_TRUE(f.lines[code].empty()) << "code " << code << ": " << f.lines[code];
    }
}

// Each glyph through the display library's own turtle, at the scales the
// screens use: no error, and the pen ends on the start row, one advance on.
TEST(FontFile, EveryGlyphRunsAndEndsOnItsRow) {
    auto d = assets_test::canvas();
    for (int scale : {4, 8, 28}) {
        for (int code = 0; code <= 255; ++code) {
            // Measured once at scale 4 and scaled up below: an advance of 6 at scale 28 must leave
            // the cursor at 100 + 6 * 28 / 4 = 142.
            const assets_test::Walk w = walkGlyphs(one(code), 4);
            ASSERT_TRUE(w.ok) << w.error;
            int x = 100, y = 150, size = scale, colour = 15, angle = 0;
            ASSERT_NO_THROW(vnt::drawVectorText(*d, one(code), x, y, size, colour, angle))
                << "code " << code << " at scale " << scale;
            EXPECT_EQ(vnt::graphicsCursor(*d, 1), 150.0f)
                << "code " << code << " at scale " << scale;
            EXPECT_EQ(vnt::graphicsCursor(*d, 0), 100.0f + w.endX * scale / 4)
                << "code " << code << " at scale " << scale;
        }
    }
}

// The walker that measures the captions must agree with the turtle pixel for pixel.
TEST(FontFile, MeasuringWalkerAgreesWithTheTurtle) {
    for (int scale : {4, 8}) {
        for (int code = 33; code <= 126; ++code) {
            // A fresh canvas for each glyph, because the scan below takes every non-zero pixel on
            // the page as this glyph's ink.
            auto d = assets_test::canvas();
            vnt::drawCaption(*d, one(code), 200, 100, scale, 15);
            // An inside-out box: the first inked pixel replaces all four bounds, and a blank page
            // leaves values that cannot match the walker's.
            int x1 = 640, y1 = 350, x2 = -1, y2 = -1;
            for (int y = 0; y < vnt::kPageHeight; ++y)
                for (int x = 0; x < vnt::kPageWidth; ++x)
                    if (d->state.screen.page[static_cast<size_t>(y) * vnt::kPageWidth + x] != 0) {
                        x1 = std::min(x1, x), x2 = std::max(x2, x);
                        y1 = std::min(y1, y), y2 = std::max(y2, y);
                    }
            const assets_test::Walk w = walkGlyphs(one(code), scale);
            ASSERT_TRUE(w.inked) << "code " << code;
            // The walker's bounds count from the glyph's start, so the caption's origin (200, 100)
            // is taken off the page pixels.
            EXPECT_EQ(x1 - 200, w.x1) << "code " << code << " scale " << scale;
            EXPECT_EQ(x2 - 200, w.x2) << "code " << code << " scale " << scale;
            EXPECT_EQ(y1 - 100, w.y1) << "code " << code << " scale " << scale;
            EXPECT_EQ(y2 - 100, w.y2) << "code " << code << " scale " << scale;
        }
    }
}

TEST(FontMetrics, AdvancesAndRowsAsTheCaptionsNeed) {
    for (int code = 32; code <= 126; ++code) {
        const assets_test::Walk w = walkGlyphs(one(code), 4);
        SCOPED_TRACE("glyph '" + one(code) + "'");
        EXPECT_EQ(w.endY, 0);
        const bool letterOrDigit = std::isalnum(code) != 0;
        // Punctuation outside the narrow set matches neither branch, so its advance is not pinned
        // here.
        if (isNarrow(code)) {
            EXPECT_TRUE(w.endX == 3 || w.endX == 4) << "advance " << w.endX;
        } else if (letterOrDigit) {
            EXPECT_EQ(w.endX, 6);
        }
        // A space has no ink, so its bounds mean nothing and the checks below are skipped.
        if (code == ' ') {
            EXPECT_FALSE(w.inked);
            continue;
        }
        ASSERT_TRUE(w.inked);
        EXPECT_GE(w.x1, 0);
        // Strictly less: with an advance of 6 the ink may reach column 5, as column 6 belongs to
        // the next character.
        EXPECT_LT(w.x2, w.endX) << "ink reaches into the next character";
        EXPECT_GE(w.y1, 0);
        EXPECT_LE(w.y2, 9) << "nothing goes below row 9";
        if (std::isupper(code) || std::isdigit(code)) {
            EXPECT_EQ(w.y1, 1) << "capitals and digits start on row 1";
            EXPECT_EQ(w.y2, 7) << "capitals and digits stand on row 7";
        }
        // f, i and t are in none of the three lower-case lists, so only the general bounds above
        // hold for them.
        if (std::string("acemnorsuvwxz").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_EQ(w.y1, 3) << "the lower-case body starts on row 3";
            EXPECT_EQ(w.y2, 7);
        }
        if (std::string("bdhkl").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_EQ(w.y1, 1);
            EXPECT_EQ(w.y2, 7);
        }
        if (std::string("gjpqy").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_EQ(w.y2, 9) << "descenders reach row 9";
        }
    }
}

TEST(FontMetrics, ScaleEightDoublesEveryGlyphExactly) {
    // Positions double, not pixel counts: ink in columns 0 to 4 at scale 4 must span 0 to 8 at
    // scale 8.
    for (int code = 33; code <= 126; ++code) {
        const assets_test::Walk a = walkGlyphs(one(code), 4), b = walkGlyphs(one(code), 8);
        SCOPED_TRACE("glyph '" + one(code) + "'");
        EXPECT_EQ(b.endX, 2 * a.endX);
        EXPECT_EQ(b.x1, 2 * a.x1);
        EXPECT_EQ(b.x2, 2 * a.x2);
        EXPECT_EQ(b.y1, 2 * a.y1);
        EXPECT_EQ(b.y2, 2 * a.y2);
    }
}

}  // namespace
