#include "tools/psf/psf.h"

#include <gtest/gtest.h>

namespace {

// A font of 256 glyphs, 2 rows each; glyph g holds the rows g, 255 - g, and
// the Unicode table maps glyph 65 to 'A' and glyph 1 to U+263A and U+263B.
std::vector<uint8_t> smallFont(bool withTable = true) {
    std::vector<uint8_t> bytes = {0x36, 0x04, static_cast<uint8_t>(withTable ? 0x02 : 0x00), 2};
    for (int g = 0; g < 256; ++g) {
        bytes.push_back(static_cast<uint8_t>(g));
        bytes.push_back(static_cast<uint8_t>(255 - g));
    }
    if (!withTable) return bytes;
    for (int g = 0; g < 256; ++g) {
        auto put = [&](uint16_t v) {
            bytes.push_back(v & 0xFF);
            bytes.push_back(v >> 8);
        };
        if (g == 65) put('A');
        if (g == 1) {
            put(0x263A);
            put(0xFFFE);  // a sequence: ignored
            put(0x0301);
            put(0x0302);
        }
        if (g == 2) put(0x263B);
        put(0xFFFF);
    }
    return bytes;
}

TEST(PsfReader, ReadsGlyphsAndUnicodeTable) {
    vnt::psf::Font font;
    std::string error;
    ASSERT_TRUE(vnt::psf::parse(smallFont(), font, error)) << error;
    EXPECT_EQ(font.height, 2);
    EXPECT_EQ(font.glyphs.size(), 512u);
    EXPECT_EQ(font.glyphOfCodePoint.at('A'), 65);
    EXPECT_EQ(font.glyphOfCodePoint.at(0x263A), 1);
    EXPECT_EQ(font.glyphOfCodePoint.at(0x263B), 2);
    EXPECT_EQ(font.glyphOfCodePoint.count(0x0301), 0u);
    EXPECT_EQ(font.glyphs[65 * 2 + 1], 255 - 65);
}

TEST(PsfReader, RefusesEveryCutShortFile) {
    const std::vector<uint8_t> whole = smallFont();
    // Every prefix that ends inside the header, the glyphs or the table is refused.
    for (size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{100}, size_t{515}, size_t{516},
                          whole.size() - 1}) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        vnt::psf::Font font;
        std::string error;
        EXPECT_FALSE(vnt::psf::parse(cut, font, error)) << "length " << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PsfReader, RefusesBadMagicAndHeight) {
    std::vector<uint8_t> bytes = smallFont(false);
    vnt::psf::Font font;
    std::string error;
    bytes[0] = 0x72;
    EXPECT_FALSE(vnt::psf::parse(bytes, font, error));
    EXPECT_NE(error.find("magic"), std::string::npos);
    bytes[0] = 0x36;
    bytes[3] = 0;
    EXPECT_FALSE(vnt::psf::parse(bytes, font, error));
}

TEST(PsfReader, FontWithoutTableHasNoMapping) {
    vnt::psf::Font font;
    std::string error;
    ASSERT_TRUE(vnt::psf::parse(smallFont(false), font, error)) << error;
    EXPECT_TRUE(font.glyphOfCodePoint.empty());
}

TEST(CodePage437, GraphicSymbolsAndLetters) {
    EXPECT_EQ(vnt::psf::kCodePage437[1], 0x263A);
    EXPECT_EQ(vnt::psf::kCodePage437[int{'A'}], 'A');
    EXPECT_EQ(vnt::psf::kCodePage437[127], 0x2302);
    EXPECT_EQ(vnt::psf::kCodePage437[129], 0x00FC);  // the u-umlaut
    EXPECT_EQ(vnt::psf::kCodePage437[219], 0x2588);
}

// A 14-row font whose Unicode table names glyph 1 for the pilcrow (U+00B6)
// but leaves it blank, glyph 2 for 'A' (drawn), glyph 3 for the space and
// glyph 4 for the no-break space (both blank); nothing else is named.
std::vector<uint8_t> fontWithABlankPilcrow() {
    std::vector<uint8_t> bytes = {0x36, 0x04, 0x02, 14};
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 14; ++r) bytes.push_back(g == 2 && r > 2 && r < 11 ? 0x66 : 0x00);
    auto put = [&](uint16_t v) {
        bytes.push_back(v & 0xFF);
        bytes.push_back(v >> 8);
    };
    for (int g = 0; g < 256; ++g) {
        if (g == 1) put(0x00B6);
        if (g == 2) put('A');
        if (g == 3) put(0x0020);
        if (g == 4) put(0x00A0);
        put(0xFFFF);
    }
    return bytes;
}

bool blankShape(const std::vector<uint8_t>& table, int code) {
    for (int r = 0; r < 14; ++r)
        if (table[static_cast<size_t>(code) * 14 + r] != 0) return false;
    return true;
}

// A blank glyph stands for a blank character only: the pilcrow's empty
// glyph counts as missing and is replaced by our own shape.
TEST(CodePageShapes, ABlankGlyphOfACharacterThatIsNotBlankCountsAsMissing) {
    vnt::psf::Font font;
    std::string error;
    ASSERT_TRUE(vnt::psf::parse(fontWithABlankPilcrow(), font, error)) << error;
    std::vector<uint8_t> table;
    const int missing = vnt::psf::codePageShapes(font, table);
    ASSERT_EQ(table.size(), 256u * 14);

    EXPECT_FALSE(blankShape(table, 20)) << "the pilcrow has a shape";
    uint8_t own[14];
    vnt::psf::ownShape(20, 14, own);
    for (int r = 0; r < 14; ++r) EXPECT_EQ(table[20 * 14 + r], own[r]) << "row " << r;
    for (int r = 0; r < 14; ++r)
        EXPECT_EQ(table['A' * 14 + r], r > 2 && r < 11 ? 0x66 : 0x00) << "'A' row " << r;
    EXPECT_TRUE(blankShape(table, 0));
    EXPECT_TRUE(blankShape(table, 32));
    EXPECT_TRUE(blankShape(table, 255));
    // Every character but 0, 'A', the two spaces and the pilcrow is missing
    // from the table; the pilcrow is missing as well.
    EXPECT_EQ(missing, 256 - 4);
    for (int code = 1; code < 256; ++code) {
        if (!vnt::psf::isBlankCharacter(code)) {
            EXPECT_FALSE(blankShape(table, code)) << "code " << code;
        }
    }
}

}  // namespace
