/*
 * Loads the built stroke font once and measures its strings without drawing them. fontFile reads
 * the lines on first use and keeps them for the whole run; canvas copies them into a new display,
 * and walkGlyphs looks up one line per character. It has walkString start each glyph where the
 * last one left the pen and hands it one shared Walk, so the ink box grows across the whole text.
 * The first command the walker cannot read clears ok, and the measuring stops there.
 */
#include "tests/assets/assets_data.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "display/surface.h"

namespace assets_test {

std::string dataPath(const std::string& file) { return std::string(VNT_DATA_DIR) + "/" + file; }

const FontFile& fontFile() {
    // If the file does not open, no line is read and crlf keeps its initial true, so crlf says
    // something only when lines is not empty.
    static const FontFile file = [] {
        FontFile f;
        std::ifstream in(dataPath("ASCII.VEC"), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            else
                f.crlf = false;
            f.lines.push_back(line);
        }
        return f;
    }();
    return file;
}

std::unique_ptr<vnt::Display> canvas() {
    auto d = std::make_unique<vnt::Display>();
    vnt::setScreenMode(*d, vnt::ScreenMode::Graphics, 0, 0);
    const FontFile& f = fontFile();
    // Line n of the file becomes glyph n, and the shorter of the two lists sets the limit.
    for (size_t i = 0; i < f.lines.size() && i < d->font.glyphs.size(); ++i)
        d->font.glyphs[i] = f.lines[i];
    return d;
}

Walk walkString(std::string_view s, int scale, int startX, int startY, Walk* into) {
    Walk local;
    // A Walk passed in keeps its earlier ink box and its ok flag: nothing here resets them, so the
    // caller must stop after a failure.
    Walk& w = into != nullptr ? *into : local;
    int x = startX, y = startY;
    bool penUp = false, noUpdate = false;
    size_t i = 0;
    // The position is where reading stopped, so for an unknown command it is one past that letter.
    // endX and endY are not updated on failure.
    auto fail = [&](const std::string& why) {
        w.ok = false;
        w.error = why + " at position " + std::to_string(i) + " of \"" + std::string(s) + "\"";
        return w;
    };
    auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    auto number = [&](int& v, bool& signedNumber) {
        skip();
        bool neg = false;
        signedNumber = false;
        while (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            signedNumber = true;
            // Each minus flips the sign, so "--3" reads as 3 and "+-3" as -3.
            neg = neg != (s[i] == '-');
            ++i;
        }
        const size_t start = i;
        v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            v = v * 10 + (s[i++] - '0');
        if (i == start) return false;
        if (i - start > 4) return false;
        if (neg) v = -v;
        skip();
        if (i < s.size() && s[i] == ';') ++i;
        return true;
    };
    while (true) {
        skip();
        if (i >= s.size()) break;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
        if (c == 'B') {
            penUp = true;
            continue;
        }
        if (c == 'N') {
            noUpdate = true;
            continue;
        }
        int dx = 0, dy = 0;
        if (c == 'M') {
            bool sx = false, sy = false;
            if (!number(dx, sx)) return fail("M without a first number");
            skip();
            if (i >= s.size() || s[i] != ',') return fail("M without a comma");
            ++i;
            if (!number(dy, sy)) return fail("M without a second number");
            if (!sx) return fail("absolute M (the font must use relative moves)");
        } else if (std::string_view("UDLREFGH").find(c) != std::string_view::npos) {
            int n = 1;
            bool sg = false;
            skip();
            // A letter or the end of the string right after the command means a distance of 1:
            // "UR3" goes up 1, then right 3.
            if (i < s.size() && !std::isalpha(static_cast<unsigned char>(s[i])) && !number(n, sg))
                return fail("bad number");
            switch (c) {
                case 'U':
                    dy = -n;
                    break;
                case 'D':
                    dy = n;
                    break;
                case 'L':
                    dx = -n;
                    break;
                case 'R':
                    dx = n;
                    break;
                case 'E':
                    dx = n, dy = -n;
                    break;
                case 'F':
                    dx = n, dy = n;
                    break;
                case 'G':
                    dx = -n, dy = n;
                    break;
                case 'H':
                    dx = -n, dy = -n;
                    break;
            }
        } else {
            return fail(std::string("command ") + c + " is not a move");
        }
        // Scaling is done per move, so truncation adds up along the path: at scale 6, "R3R3" ends
        // at 4 + 4 = 8, not 9.
        dx = dx * scale / 4;  // C++ division truncates toward zero, as the turtle does
        dy = dy * scale / 4;
        if (!penUp) {
            // Moves are straight, so their two ends are enough to bound the ink.
            for (const auto& [px, py] : {std::pair{x, y}, std::pair{x + dx, y + dy}}) {
                if (!w.inked) {
                    w.inked = true;
                    w.x1 = w.x2 = px;
                    w.y1 = w.y2 = py;
                }
                w.x1 = std::min(w.x1, px);
                w.x2 = std::max(w.x2, px);
                w.y1 = std::min(w.y1, py);
                w.y2 = std::max(w.y2, py);
            }
        }
        // After N the stroke is inked but the pen stays: "NU3R2" draws up 3, then right 2 from the
        // same start.
        if (!noUpdate) {
            x += dx;
            y += dy;
        }
        penUp = noUpdate = false;
    }
    w.endX = x;
    w.endY = y;
    return w;
}

Walk walkGlyphs(std::string_view text, int scale) {
    Walk w;
    const FontFile& f = fontFile();
    int x = 0, y = 0;
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        // A code beyond the last line gives an empty glyph, which neither inks nor moves the pen.
        const std::string glyph = code < f.lines.size() ? f.lines[code] : std::string();
        walkString(glyph, scale, x, y, &w);
        if (!w.ok) return w;
        x = w.endX;
        y = w.endY;
    }
    w.endX = x;
    w.endY = y;
    return w;
}

}  // namespace assets_test
