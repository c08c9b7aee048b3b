/*
 * Turns the text form of a stroke font into turtle command strings, one per character code, in two
 * passes joined by the list of Glyph records. The parsing pass walks the text line by line: an
 * unindented line opens a glyph, and the indented lines after it add strokes to that glyph. It
 * stops at the first bad line, leaving a message with the line number. The compiling pass follows
 * a pen through the strokes and writes each step relative to the last position. It uses the
 * character codes as indices, so it depends on the parser having checked their range.
 */
#include "tools/font/glyphsource.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace vnt::fontsrc {
namespace {

std::string where(const std::string& fileName, int line) {
    return fileName + ", line " + std::to_string(line) + ": ";
}

size_t skipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

// Reads an optionally signed decimal integer of at most 4 digits at s[i].
bool readInt(const std::string& s, size_t& i, int& value) {
    // j scans ahead; i and value are written only on success, so after a failure the caller's
    // position still marks the start of the number.
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
    const size_t digitsStart = j;
    int v = 0;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
        // A fifth digit fails the whole read instead of being left over. With at most 9999 the sum
        // below cannot overflow.
        if (j - digitsStart >= 4) return false;
        v = v * 10 + (s[j] - '0');
        ++j;
    }
    if (j == digitsStart) return false;
    value = negative ? -v : v;
    i = j;
    return true;
}

// One relative move as a turtle command: the eight directions where they
// fit, M with two signed numbers otherwise.
std::string move(int dx, int dy) {
    if (dx == 0 && dy == 0) return "R0";
    // Rows count downwards, so a negative dy is U.
    if (dx == 0) return (dy < 0 ? "U" : "D") + std::to_string(std::abs(dy));
    if (dy == 0) return (dx < 0 ? "L" : "R") + std::to_string(std::abs(dx));
    if (dx == dy) return (dx > 0 ? "F" : "H") + std::to_string(std::abs(dx));
    // Both offsets are nonzero here, the straight moves having been taken above. move(3, -3) gives
    // "E3", while move(2, -1) fits no direction and gives "M+2,-1".
    if (dx == -dy) return (dx > 0 ? "E" : "G") + std::to_string(std::abs(dx));
    // The plus is written out because the sign is what marks M as a relative move.
    auto sign = [](int v) { return (v < 0 ? "-" : "+") + std::to_string(std::abs(v)); };
    return "M" + sign(dx) + "," + sign(dy);
}

bool parseGlyphLine(const std::string& raw, const std::string& prefix, Glyph& glyph,
                    std::string& error) {
    size_t i = skipBlanks(raw, 5);  // after "glyph"
    if (i >= raw.size()) {
        error = prefix + "\"glyph\" needs a character in quotes or a code";
        return false;
    }
    if (raw[i] == '\'') {
        // Testing for the closing quote two places on lets the quote itself be given as '''. Code
        // 256 does not fit in one byte and has to be written as a number.
        if (i + 2 >= raw.size() || raw[i + 2] != '\'') {
            error = prefix + "a quoted character must be one character between two quotes";
            return false;
        }
        glyph.code = static_cast<unsigned char>(raw[i + 1]);
        i += 3;
    } else {
        int code = 0;
        if (!readInt(raw, i, code) || code < 0 || code > kLastCode) {
            error = prefix + "the character code must be a number 0.." + std::to_string(kLastCode);
            return false;
        }
        glyph.code = code;
    }
    i = skipBlanks(raw, i);
    // A line that ends here keeps the default advance of Glyph.
    if (i < raw.size()) {
        const std::string word = "advance";
        if (raw.compare(i, word.size(), word) != 0) {
            error = prefix + "expected \"advance N\" or the end of the line";
            return false;
        }
        i = skipBlanks(raw, i + word.size());
        int advance = 0;
        if (!readInt(raw, i, advance) || advance < 0 || advance > kMaxAdvance) {
            error = prefix + "the advance must be a number 0.." + std::to_string(kMaxAdvance);
            return false;
        }
        glyph.advance = advance;
        i = skipBlanks(raw, i);
        if (i < raw.size()) {
            error = prefix + "unexpected text after the advance";
            return false;
        }
    }
    return true;
}

bool parseStrokeLine(const std::string& raw, const std::string& prefix, Stroke& stroke,
                     std::string& error) {
    size_t i = skipBlanks(raw, 0);
    while (i < raw.size()) {
        Point p;
        if (!readInt(raw, i, p.x) || i >= raw.size() || raw[i] != ',') {
            error = prefix + "a point is written x,y";
            return false;
        }
        ++i;
        if (!readInt(raw, i, p.y)) {
            error = prefix + "a point is written x,y";
            return false;
        }
        if (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') {
            error = prefix + "points are separated by blanks";
            return false;
        }
        // readInt accepts a sign, so -1,3 gets this far and is reported as off the grid, not as
        // badly written. x is held to the widest advance here; the caller then compares it with
        // the glyph's own.
        if (p.x < 0 || p.x > kMaxAdvance || p.y < 0 || p.y > kLowestRow) {
            error = prefix + "point " + std::to_string(p.x) + "," + std::to_string(p.y) +
                    " is off the grid (x 0.." + std::to_string(kMaxAdvance) + ", y 0.." +
                    std::to_string(kLowestRow) + ")";
            return false;
        }
        stroke.push_back(p);
        i = skipBlanks(raw, i);
    }
    return true;
}

}  // namespace

bool parseGlyphSource(const std::string& text, const std::string& fileName,
                      std::vector<Glyph>& glyphs, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // The line that defined each code. Lines count from 1, so 0 means not defined yet.
    std::array<int, kLastCode + 1> definedAt{};
    Glyph* current = nullptr;
    glyphs.clear();
    // Duplicate codes are refused, so this reservation is enough for the whole run.
    glyphs.reserve(kLastCode + 1);
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline takes off the LF alone; a CR left behind would be read as text at the end of the
        // line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string prefix = where(fileName, lineNumber);
        const size_t first = skipBlanks(raw, 0);
        if (first == raw.size() || raw[first] == '#') continue;
        if (first == 0) {
            // "glyphs" and "glyph65" are refused here, while a bare "glyph" passes and is refused
            // by parseGlyphLine.
            if (raw.compare(0, 5, "glyph") != 0 ||
                (raw.size() > 5 && raw[5] != ' ' && raw[5] != '\t')) {
                error =
                    prefix + "expected \"glyph\" at the start of the line (strokes are indented)";
                return false;
            }
            Glyph glyph;
            glyph.line = lineNumber;
            if (!parseGlyphLine(raw, prefix, glyph, error)) return false;
            // parseGlyphLine has limited the code to 0..kLastCode, which makes it a valid index.
            if (definedAt[glyph.code] != 0) {
                error = prefix + "character code " + std::to_string(glyph.code) +
                        " already has a glyph (line " + std::to_string(definedAt[glyph.code]) + ")";
                return false;
            }
            definedAt[glyph.code] = lineNumber;
            glyphs.push_back(glyph);
            current = &glyphs.back();
            continue;
        }
        if (current == nullptr) {
            error = prefix + "a stroke before the first \"glyph\" line";
            return false;
        }
        Stroke stroke;
        if (!parseStrokeLine(raw, prefix, stroke, error)) return false;
        for (const Point& p : stroke) {
            if (p.x > current->advance) {
                error = prefix + "point " + std::to_string(p.x) + "," + std::to_string(p.y) +
                        " lies beyond the glyph's advance of " + std::to_string(current->advance);
                return false;
            }
        }
        current->strokes.push_back(stroke);
    }
    return true;
}

std::string compileGlyph(const Glyph& glyph) {
    std::string out;
    // The pen starts at the reference point. One stroke 1,2 1,5 with advance 6 gives "BM+1,+2" to
    // reach it, "D3" to draw it and "BE5" to go from 1,5 to 6,0.
    Point pen{0, 0};
    for (const Stroke& stroke : glyph.strokes) {
        if (stroke.empty()) continue;
        const Point start = stroke.front();
        // A stroke that begins where the pen already stands needs no pen-up move.
        if (start.x != pen.x || start.y != pen.y)
            out += "B" + move(start.x - pen.x, start.y - pen.y);
        pen = start;
        if (stroke.size() == 1) {
            // A move of length zero with the pen down leaves the dot.
            out += move(0, 0);
            continue;
        }
        for (size_t i = 1; i < stroke.size(); ++i) {
            out += move(stroke[i].x - pen.x, stroke[i].y - pen.y);
            pen = stroke[i];
        }
    }
    // Ends on row 0 at the advance, where the next glyph begins. A glyph with advance 6 and no
    // strokes becomes "BR6".
    if (pen.x != glyph.advance || pen.y != 0) out += "B" + move(glyph.advance - pen.x, -pen.y);
    return out;
}

bool compileFont(const std::vector<Glyph>& glyphs, std::vector<std::string>& lines,
                 std::string& error) {
    lines.assign(kLastCode + 1, std::string());
    // Kept apart from the strings because a glyph with no strokes and advance 0 compiles to an
    // empty string and still counts as present.
    std::array<bool, kLastCode + 1> present{};
    for (const Glyph& g : glyphs) {
        // The code must lie in 0..kLastCode; the default of -1 in Glyph is not a valid index. If a
        // code comes twice, the later glyph replaces the earlier.
        lines[g.code] = compileGlyph(g);
        present[g.code] = true;
    }
    for (int code = 32; code <= 126; ++code) {
        if (!present[code]) {
            error = "character " + std::to_string(code) + " ('" +
                    std::string(1, static_cast<char>(code)) + "') has no glyph";
            return false;
        }
    }
    return true;
}

}  // namespace vnt::fontsrc
