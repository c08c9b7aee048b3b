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
    for (size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{100}, size_t{515},
                          size_t{516}, whole.size() - 1}) {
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

}  // namespace
