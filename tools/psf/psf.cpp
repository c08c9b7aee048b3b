/*
 * Reads a PSF1 font and rearranges its glyphs into the order of code page 437. parse checks the
 * header, copies the bitmaps and builds a map from Unicode code point to glyph number.
 * codePageShapes then goes through the 256 codes, translates each with kCodePage437, looks it up
 * in that map and copies the rows, or lets ownShape draw a substitute. parse must have succeeded
 * before codePageShapes is called, since the latter takes the height and glyphs from the Font.
 */
#include "tools/psf/psf.h"

namespace vnt::psf {

namespace {
constexpr uint8_t kMagic0 = 0x36, kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTable = 0x02, kModeHasSequences = 0x04;
constexpr uint16_t kSeparator = 0xFFFF, kSequenceStart = 0xFFFE;
}  // namespace

// The font is filled in as the checks pass, so after a failure it may hold a new height beside old
// glyphs. Use it only when the result is true.
bool parse(const std::vector<uint8_t>& bytes, Font& font, std::string& error) {
    if (bytes.size() < 4) {
        error = "shorter than the 4-byte header";
        return false;
    }
    if (bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        error = "not a PSF1 font (bad magic number)";
        return false;
    }
    const uint8_t mode = bytes[2];
    font.height = bytes[3];
    if (font.height == 0 || font.height > 32) {
        error = "glyph height " + std::to_string(font.height) + " is out of range";
        return false;
    }
    const size_t count = (mode & kMode512) ? 512 : 256;
    const size_t glyphBytes = count * static_cast<size_t>(font.height);
    // The size is known to be at least 4 here, so the subtraction cannot wrap. With 512 glyphs of
    // 16 rows the file needs 8192 bytes after the header, and the Unicode table starts at offset
    // 8196.
    if (bytes.size() - 4 < glyphBytes) {
        error = "glyph data cut short: " + std::to_string(count) + " glyphs need " +
                std::to_string(glyphBytes) + " bytes, the file has " +
                std::to_string(bytes.size() - 4);
        return false;
    }
    font.glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + glyphBytes);
    font.glyphOfCodePoint.clear();
    // A file with neither bit set is accepted with an empty map. codePageShapes then finds no
    // glyph and counts the codes 1 to 255 as missing.
    if (!(mode & (kModeHasTable | kModeHasSequences))) return true;

    size_t at = 4 + glyphBytes;
    // The table has one list per glyph, in glyph order and ended by a separator. A glyph without
    // code points still has its separator, so the lists stay in step with the glyph numbers.
    for (size_t glyph = 0; glyph < count; ++glyph) {
        bool inSequence = false;
        for (;;) {
            // at never passes the end of the data, because it grows by 2 only after this test, so
            // the unsigned difference cannot wrap.
            if (bytes.size() - at < 2) {
                error = "Unicode table cut short at glyph " + std::to_string(glyph);
                return false;
            }
            // The low byte comes first: the bytes B6 00 give 0x00B6.
            const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            // The separator is tested before the sequence flag, because it also ends a list that
            // contains sequences. Skipping it there would run on into the next glyph's list.
            if (value == kSeparator) break;
            if (value == kSequenceStart) inSequence = true;
            if (inSequence) continue;  // sequences of combining characters are not used
            // emplace keeps an existing entry, so when two glyphs claim the same code point the
            // one with the lower number wins.
            font.glyphOfCodePoint.emplace(value, static_cast<int>(glyph));
        }
    }
    return true;
}

bool isBlankCharacter(int code) { return code == 0 || code == 0x20 || code == 0xFF; }

// The caller provides room for height bytes in rows. They are cleared first, so the blank
// characters and the margins of the box need no further writing.
void ownShape(int code, int height, uint8_t* rows) {
    for (int r = 0; r < height; ++r) rows[r] = 0;
    if (isBlankCharacter(code)) return;
    // The pilcrow: a filled bowl on the left of two stems.
    static const uint8_t kPilcrow14[14] = {0x00, 0x00, 0x3F, 0x7B, 0xFB, 0xFB, 0x7B,
                                           0x3B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00, 0x00};
    static const uint8_t kPilcrow8[8] = {0x3F, 0x7B, 0xFB, 0x7B, 0x3B, 0x1B, 0x1B, 0x00};
    // The drawn pilcrow exists for 14 and 8 rows; at any other height code 20 gets the hollow box.
    if (code == 20 && (height == 14 || height == 8)) {
        const uint8_t* shape = height == 14 ? kPilcrow14 : kPilcrow8;
        for (int r = 0; r < height; ++r) rows[r] = shape[r];
        return;
    }
    // The box leaves a quarter of the height free above and below: 14 rows give rows 3 to 10, 8
    // rows give rows 2 to 5. 0x7E is a line six pixels wide, and 0x42 sets just its two end
    // pixels.
    const int top = height / 4, bottom = height - height / 4 - 1;
    for (int r = top; r <= bottom; ++r) rows[r] = (r == top || r == bottom) ? 0x7E : 0x42;
}

int codePageShapes(const Font& font, std::vector<uint8_t>& table) {
    const size_t height = static_cast<size_t>(font.height);
    table.assign(256 * height, 0);
    int missing = 0;
    for (int code = 0; code < 256; ++code) {
        uint8_t* rows = &table[static_cast<size_t>(code) * height];
        const auto found = font.glyphOfCodePoint.find(kCodePage437[code]);
        bool blank = true;
        // Code 0 is left out on purpose, so it stays blank whatever the font maps to code point 0.
        // The size test guards against a map entry that points past the glyph data.
        if (code != 0 && found != font.glyphOfCodePoint.end() && found->second >= 0 &&
            (static_cast<size_t>(found->second) + 1) * height <= font.glyphs.size()) {
            const size_t offset = static_cast<size_t>(found->second) * height;
            for (size_t r = 0; r < height; ++r) {
                rows[r] = font.glyphs[offset + r];
                if (rows[r] != 0) blank = false;
            }
            // A blank glyph is accepted for a character that should be blank. For any other it
            // falls through to ownShape and counts as missing.
            if (!blank || isBlankCharacter(code)) continue;
        }
        ownShape(code, font.height, rows);
        // Code 0 always comes this way and is not counted, so the result is at most 255.
        if (code != 0) ++missing;
    }
    return missing;
}

// The index is the character code, so the order must not change: entry 20 is 0x00B6, the pilcrow
// that ownShape draws. The extern declaration in the header gives this const array its external
// linkage.
const uint16_t kCodePage437[256] = {
    0x0000,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 32..126: ASCII
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x2302,
    // 128..255
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

}  // namespace vnt::psf
