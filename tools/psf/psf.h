// A reader of PSF1 console fonts: glyph bitmaps and their Unicode table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vnt::psf {

struct Font {
    int height = 0;                        // rows per glyph, 8 pixels wide
    std::vector<uint8_t> glyphs;           // glyphCount x height bytes
    std::map<uint32_t, int> glyphOfCodePoint;
};

// Parses a whole PSF1 file held in memory. On bad data returns false and
// says what is wrong in `error`; every length is checked before it is read.
bool parse(const std::vector<uint8_t>& bytes, Font& font, std::string& error);

// The Unicode code point of each code page 437 character 0..255.
extern const uint16_t kCodePage437[256];

}  // namespace vnt::psf
