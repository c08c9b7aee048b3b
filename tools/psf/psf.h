// A reader of PSF1 console fonts: glyph bitmaps and their Unicode table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vnt::psf {

struct Font {
    int height = 0;               // rows per glyph, 8 pixels wide
    std::vector<uint8_t> glyphs;  // glyphCount x height bytes
    std::map<uint32_t, int> glyphOfCodePoint;
};

// Parses a whole PSF1 file held in memory. On bad data returns false and
// says what is wrong in `error`; every length is checked before it is read.
bool parse(const std::vector<uint8_t>& bytes, Font& font, std::string& error);

// The Unicode code point of each code page 437 character 0..255.
extern const uint16_t kCodePage437[256];

// Whether the character of code page 437 shows nothing: code 0, the space
// and the no-break space.
bool isBlankCharacter(int code);

// The 256 shapes of code page 437, font.height bytes per character, from
// the glyphs the font's Unicode table names. A character the font
// lacks, or whose glyph is blank although the character is not, counts as
// missing and gets a shape of our own. Returns how many were missing.
int codePageShapes(const Font& font, std::vector<uint8_t>& table);

// Our own shape of a character (`height` rows of 8 pixels): a drawn one for
// the few characters fonts are known to leave blank, a small hollow box for
// any other, nothing for the blank characters.
void ownShape(int code, int height, uint8_t* rows);

}  // namespace vnt::psf
