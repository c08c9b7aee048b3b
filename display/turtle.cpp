// The turtle command language. The pen is the graphics cursor: a page pixel
// plus an 8-bit fraction per axis, so rotated moves land on the nearest pixel
// of the exact path. Lines are solid, in the drawing colour, clipped to the
// viewport; the turtle itself works in page pixels (no window, and absolute
// moves ignore the viewport origin).
//
// Substitution: "=s", "=c" and "=a" stand for the scale, colour and angle the
// caller passes in TurtleValues. There are no string references, so the X
// command is refused with an error.
#include "display/turtle.h"

#include <cmath>
#include <string>

#include "display/surface.h"

namespace vnt {
namespace {

// The rotation in setAngle divides by this where y feeds x and multiplies where x feeds y, so a
// turned line keeps its apparent length although pixels are not square.
constexpr float kAspect = 187.0f / 256.0f;  // pixel aspect of the 640 x 350 mode
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr const char* kTooManyDigits =
    "the number has more than four digits (five only at the end of the string)";
constexpr long long kCoordinateMin = -32768, kCoordinateMax = 32767;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Nearest integer, halves to the even neighbour, without an int's range limit.
long long nearestEven(double v) {
    const double low = std::floor(v);
    const double diff = v - low;
    long long n = static_cast<long long>(low);
    if (diff > 0.5 || (diff == 0.5 && (n % 2 != 0))) ++n;
    return n;
}

// Rounds towards minus infinity, where plain division would round towards zero. The remainder then
// stays in 0..255, as a pen fraction must: -1 gives -1 with remainder 255.
long long floorDiv256(long long v) { return (v >= 0) ? v / 256 : -((-v + 255) / 256); }

struct Number {
    long long value = 0;
    // Stays set even when two signs cancel. M takes it, not the value, as the mark of a relative
    // move.
    bool sign = false;  // began with "+" or "-"
};

struct Run {
    Display& d;
    std::string_view text;
    const TurtleValues* values;
    size_t pos = 0;
    size_t commandPos = 0;  // where the current command began
    std::string command;    // its name, for error reports

    // Throws through stopWithError. Commands that ran before the failing one keep their effect,
    // both on the screen and in d.state.
    [[noreturn]] void fail(const std::string& what) const {
        const std::string where = command + " at position " + std::to_string(commandPos + 1);
        std::string shown(text.substr(0, 80));
        if (text.size() > 80) shown += "...";
        // Control characters would garble the report.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
        stopWithError("runTurtle", where + " of \"" + shown + "\": " + what);
    }

    void skipBlanks() {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    }
    // Moves pos past blanks as a side effect. Callers index text[pos] right after a false result,
    // relying on it being in range and not blank.
    bool atEnd() {
        skipBlanks();
        return pos >= text.size();
    }
    char peek() { return atEnd() ? '\0' : text[pos]; }

    // Whether the next character can begin a number.
    bool numberFollows() {
        const char c = peek();
        return c == '+' || c == '-' || c == '=' || isDigit(c);
    }

    // Reads signs, then digits or an "=" substitution, then at most one ";". Blanks are skipped
    // between all of these, digits included, so "1 2" reads as 12.
    Number readNumber() {
        Number n;
        bool negative = false;
        while (!atEnd() && (text[pos] == '+' || text[pos] == '-')) {
            // Each minus flips the sign: "--5" is 5, yet still counts as signed.
            if (text[pos] == '-') negative = !negative;
            n.sign = true;
            ++pos;
        }
        if (atEnd()) fail("a number is missing");
        if (text[pos] == '=') {
            ++pos;
            if (atEnd()) fail("\"=\" is not followed by a value letter");
            const char which = upper(text[pos]);
            if (values == nullptr) fail("no values are given to substitute");
            if (which == 'S')
                n.value = values->scale;
            else if (which == 'C')
                n.value = values->colour;
            else if (which == 'A')
                n.value = values->angle;
            else
                fail(std::string("\"=") + text[pos] + "\" is not a value (s, c or a)");
            ++pos;
        } else {
            int digits = 0;
            size_t lastDigit = 0;
            while (!atEnd() && isDigit(text[pos])) {
                if (digits == 5) fail(kTooManyDigits);
                n.value = n.value * 10 + (text[pos] - '0');
                // Kept because atEnd may carry pos past blanks after the digit, and the five-digit
                // test below needs the digit's own place.
                lastDigit = pos;
                ++digits;
                ++pos;
            }
            if (digits == 0) fail("a number is missing");
            // A fifth digit must be the very last character of the text: "U12345" passes here,
            // while the same text with a trailing blank or ";" is refused.
            if (digits == 5 && lastDigit + 1 != text.size()) fail(kTooManyDigits);
        }
        if (negative) n.value = -n.value;
        // One separator is consumed. A second one would reach step as a command and be refused.
        if (!atEnd() && text[pos] == ';') ++pos;
        return n;
    }

    // A movement command's distance: 1 when a letter or the end follows.
    long long readDistance() {
        if (atEnd() || isLetter(text[pos])) return 1;
        return readNumber().value;
    }

    void expectComma() {
        if (atEnd() || text[pos] != ',') fail("\",\" and a second number are missing");
        ++pos;
    }

    // Called after each completed move, so B and N last for one move and may be combined. Commands
    // such as C or S between prefix and move leave them set.
    void clearPrefixes() {
        d.state.turtle.penUp = false;
        d.state.turtle.noUpdate = false;
    }

    // Must run before the narrowing to int and before drawTo, so that a refused move draws nothing
    // and leaves the pen where it was.
    void checkRange(long long x, long long y) {
        if (x < kCoordinateMin || x > kCoordinateMax || y < kCoordinateMin || y > kCoordinateMax)
            fail("the pen would leave the coordinate range (" + std::to_string(x) + ", " +
                 std::to_string(y) + ")");
    }

    // Starts from the stored cursor and does not change it, so callers must draw first and update
    // the cursor afterwards.
    void drawTo(int x, int y) {
        DisplayState& s = d.state;
        if (!s.turtle.penUp) drawPageLine(d, s.cursorX, s.cursorY, x, y, s.drawingColour);
    }

    void moveRelative(long long dx, long long dy) {
        DisplayState& s = d.state;
        const TurtleState& t = s.turtle;
        // Scale counts in quarters, and 0 means that none has been set. The division drops the
        // remainder before rotation: with S2, "U5" gives -5 * 2 / 4 = -2.
        if (t.scale != 0) {
            dx = dx * t.scale / 4;
            dy = dy * t.scale / 4;
        }
        long long ix = dx, iy = dy;
        int fx = 0, fy = 0;
        // Works in 1/256 pixel. After A1, "U10" gives rx of about -13.69, so qx is -3505, which
        // splits into ix = -14 and fx = 79. Up has become left, stretched by the aspect.
        if (t.rotationSet) {
            const float fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
            const float rx = fdx * t.cosA + fdy * t.sinOverAspect;
            const float ry = fdy * t.cosA + fdx * t.minusSinTimesAspect;
            const long long qx = nearestEven(static_cast<double>(rx * 256.0f));
            const long long qy = nearestEven(static_cast<double>(ry * 256.0f));
            ix = floorDiv256(qx);
            iy = floorDiv256(qy);
            fx = static_cast<int>(qx - ix * 256);
            fy = static_cast<int>(qy - iy * 256);
        }
        // Both fractions lie in 0..255, so the shift below carries 0 or 1 into the whole pixel.
        // Unrotated moves add nothing and keep the old fraction.
        int fracX = s.fracX + fx, fracY = s.fracY + fy;
        const long long tx = s.cursorX + ix + (fracX >> 8);
        const long long ty = s.cursorY + iy + (fracY >> 8);
        fracX &= 255;
        fracY &= 255;
        checkRange(tx, ty);
        drawTo(static_cast<int>(tx), static_cast<int>(ty));
        // With N the fraction stays behind along with the cursor, so the next move starts from
        // exactly the same point.
        if (!t.noUpdate) {
            s.cursorX = static_cast<int>(tx);
            s.cursorY = static_cast<int>(ty);
            s.fracX = fracX;
            s.fracY = fracY;
        }
        clearPrefixes();
    }

    // Scale and rotation do not apply here, unlike in moveRelative.
    void moveAbsolute(long long x, long long y) {
        DisplayState& s = d.state;
        checkRange(x, y);
        drawTo(static_cast<int>(x), static_cast<int>(y));
        if (!s.turtle.noUpdate) {
            s.cursorX = static_cast<int>(x);
            s.cursorY = static_cast<int>(y);
            // Half of 256 puts the pen at the pixel's centre. The carry in moveRelative, which
            // rounds down, thereby picks the nearest pixel.
            s.fracX = 128;
            s.fracY = 128;
        }
        clearPrefixes();
    }

    // Stores the matrix that moveRelative applies. Positive angles turn anticlockwise on the
    // screen, where y grows downwards. Angle 0 also sets rotationSet, so later moves still take
    // the floating-point path.
    void setAngle(long long degrees) {
        TurtleState& t = d.state.turtle;
        // One addition is enough because the callers pass -360 or more: -90 becomes 270.
        if (degrees < 0) degrees += 360;
        t.angle = static_cast<int>(degrees);
        t.rotationSet = true;
        const float rad = static_cast<float>(degrees) * kRadiansPerDegree;
        const float c = std::cos(rad), sn = std::sin(rad);
        t.cosA = c;
        t.minusSinTimesAspect = -sn * kAspect;
        t.sinOverAspect = sn / kAspect;
    }

    // Refuses a colour out of range, whereas the C command clamps it.
    int colourValue(long long v, const char* what) {
        if (v < 0 || v > 15) fail(std::string(what) + " " + std::to_string(v) + " is not 0..15");
        return static_cast<int>(v);
    }

    // Runs one command or prefix. pos must be at a non-blank character, which the atEnd call in
    // runTurtle's loop ensures. The name is stored before arguments are read so that fail can
    // report it.
    void step() {
        commandPos = pos;
        const char c = upper(text[pos]);
        command = std::string(1, c);
        ++pos;
        DisplayState& s = d.state;
        switch (c) {
            case 'U':
                moveRelative(0, -readDistance());
                break;
            case 'D':
                moveRelative(0, readDistance());
                break;
            case 'L':
                moveRelative(-readDistance(), 0);
                break;
            case 'R':
                moveRelative(readDistance(), 0);
                break;
            case 'E': {
                // Read once into n, since a second readDistance call would parse further text
                // instead of repeating the distance.
                const long long n = readDistance();
                moveRelative(n, -n);
                break;
            }
            case 'F': {
                const long long n = readDistance();
                moveRelative(n, n);
                break;
            }
            case 'G': {
                const long long n = readDistance();
                moveRelative(-n, n);
                break;
            }
            case 'H': {
                const long long n = readDistance();
                moveRelative(-n, -n);
                break;
            }
            case 'M': {
                const Number x = readNumber();
                expectComma();
                const Number y = readNumber();
                // The first number alone decides: "M+10,5" moves by (10, 5), while "M10,-5" goes
                // to the absolute point (10, -5).
                if (x.sign)
                    moveRelative(x.value, y.value);
                else
                    moveAbsolute(x.value, y.value);
                break;
            }
            case 'B':
                s.turtle.penUp = true;
                break;
            case 'N':
                s.turtle.noUpdate = true;
                break;
            case 'C': {
                const long long n = readNumber().value;
                // Clamped, not refused: C20 selects 15 and C-1 selects 0.
                s.drawingColour = static_cast<int>(n > 15 ? 15 : (n < 0 ? 0 : n));
                break;
            }
            case 'S': {
                const long long n = readNumber().value;
                // Zero is excluded because moveRelative reads it as no scale set. S4 gives the
                // same unscaled size.
                if (n < 1 || n > 255) fail("scale " + std::to_string(n) + " is not 1..255");
                s.turtle.scale = static_cast<int>(n);
                break;
            }
            case 'A': {
                const long long n = readNumber().value;
                if (n < 0 || n > 3) fail("angle " + std::to_string(n) + " is not 0..3");
                setAngle(90 * n);
                break;
            }
            case 'T': {
                if (atEnd() || upper(text[pos]) != 'A') fail("\"T\" must be followed by \"A\"");
                ++pos;
                // Renamed so that errors in the number are reported against the full command.
                command = "TA";
                const long long n = readNumber().value;
                if (n < -360 || n > 360) fail("angle " + std::to_string(n) + " is not -360..360");
                setAngle(n);
                break;
            }
            case 'P': {
                const int fill = colourValue(readNumber().value, "fill colour");
                expectComma();
                const int border = colourValue(readNumber().value, "border colour");
                // With the pen outside the viewport nothing is filled, but both colours have
                // already been read and checked. A pending B or N stays set, as this is no move.
                if (s.cursorX >= s.vx1 && s.cursorX <= s.vx2 && s.cursorY >= s.vy1 &&
                    s.cursorY <= s.vy2)
                    floodFillPage(d, s.cursorX, s.cursorY, fill, border);
                break;
            }
            case 'X':
                fail("no command strings can be referenced here");
                break;
            default: {
                // Taken from the text because c has been upper-cased. The unsigned type keeps
                // bytes above 127 from turning negative in the report.
                const unsigned char code = static_cast<unsigned char>(text[commandPos]);
                command = (code > 32 && code < 127) ? "\"" + std::string(1, text[commandPos]) + "\""
                                                    : "code " + std::to_string(code);
                fail("not a command");
            }
        }
    }
};

}  // namespace

// values may be null as long as the text has no "=" substitution. An empty or blank text does
// nothing in the graphics mode.
void runTurtle(Display& d, std::string_view commands, const TurtleValues* values) {
    if (d.state.mode != ScreenMode::Graphics)
        stopWithError("runTurtle", "the turtle draws only in the graphics mode");
    Run run{d, commands, values, 0, 0, {}};
    while (!run.atEnd()) run.step();
}

}  // namespace vnt
