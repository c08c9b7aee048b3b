/*
 * Turns the lettering text into polylines in two separate steps. parse reads the text line by line
 * into a Lettering, checks the range of each value and stops at the first bad line with a message.
 * trace then samples curves through the control points of that Lettering and moves the samples to
 * picture pixels. trace checks nothing itself, so the limits on sizes and coordinates come from
 * parse.
 */
#include "tools/pictures/signature.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vnt::signature {
namespace {

// Accepts a word only if strtod uses it up to the last character, so "2px" fails. strtod also
// reads "nan" and "inf", which isfinite refuses; a NaN would otherwise pass the range tests in
// parse, because both v < lo and v > hi are false for it.
bool number(const std::string& word, double& value) {
    // Without this test an empty word would pass as 0: strtod stops where it began, and that is
    // also the end. A point written "3," is refused here, as its y part is empty.
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value);
}

}  // namespace

bool parse(const std::string& text, const std::string& fileName, Lettering& out,
           std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // A word absent from the text keeps its default, and strokes from an earlier use of out do not
    // linger. A setting given twice takes the last value, while strokes add up. After a failure
    // out holds what was read before the bad line.
    out = Lettering{};
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string at = fileName + ", line " + std::to_string(lineNumber) + ": ";
        std::istringstream words(line);
        std::string first;
        // A # starts a comment only as the first character of the first word: "nib 2 # pen" leaves
        // three words in rest and is refused.
        if (!(words >> first) || first[0] == '#') continue;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);

        auto one = [&](double& v, double lo, double hi) {
            if (rest.size() != 1 || !number(rest[0], v) || v < lo || v > hi) {
                error = at + "\"" + first + "\" takes one number " + std::to_string(lo) + ".." +
                        std::to_string(hi);
                return false;
            }
            return true;
        };
        double v = 0;
        if (first == "nib") {
            if (!one(v, 1, 6)) return false;
            // The range is tested before the cast, which drops the fraction: 2.9 becomes 2.
            out.nib = static_cast<int>(v);
        } else if (first == "colour") {
            if (!one(v, 0, 15)) return false;
            out.colour = static_cast<int>(v);
        } else if (first == "shadow") {
            if (!one(v, 0, 15)) return false;
            out.shadowColour = static_cast<int>(v);
        } else if (first == "slant") {
            if (!one(out.slant, -1, 1)) return false;
        } else if (first == "baseline") {
            if (!one(out.baseline, 0, 100)) return false;
        } else if (first == "scale") {
            if (rest.size() != 2 || !number(rest[0], out.scaleX) || !number(rest[1], out.scaleY) ||
                out.scaleX <= 0 || out.scaleY <= 0 || out.scaleX > 10 || out.scaleY > 10) {
                error = at + "\"scale\" takes two numbers above 0 and up to 10";
                return false;
            }
        } else if (first == "offset") {
            if (rest.size() != 2 || !number(rest[0], out.offsetX) ||
                !number(rest[1], out.offsetY) || std::abs(out.offsetX) > 100 ||
                std::abs(out.offsetY) > 100) {
                error = at + "\"offset\" takes two numbers -100..100";
                return false;
            }
        } else if (first == "stroke") {
            std::vector<art::FPoint> stroke;
            for (const std::string& w : rest) {
                // The split is at the first comma, so "3,4,5" fails because "4,5" is no number. A
                // space after the comma makes two words, and the first of them fails.
                const size_t comma = w.find(',');
                art::FPoint p;
                if (comma == std::string::npos || !number(w.substr(0, comma), p.x) ||
                    !number(w.substr(comma + 1), p.y) || std::abs(p.x) > 1000 ||
                    std::abs(p.y) > 1000) {
                    error = at + "a control point is written x,y, not \"" + w + "\"";
                    return false;
                }
                stroke.push_back(p);
            }
            if (stroke.empty()) {
                error = at + "a stroke needs at least one control point";
                return false;
            }
            out.strokes.push_back(stroke);
        } else {
            error = at + "unknown word \"" + first + "\"";
            return false;
        }
    }
    if (out.strokes.empty()) {
        error = fileName + ": no strokes";
        return false;
    }
    return true;
}

std::vector<std::vector<art::FPoint>> trace(const Lettering& l) {
    std::vector<std::vector<art::FPoint>> result;
    // Scales, slants and shifts one point. The slant works on scaled rows: with baseline 20,
    // scaleY 2 and slant 0.5, a point at y = 10 moves (20 - 10) * 2 * 0.5 = 10 pixels right, and a
    // point on the baseline does not move.
    auto place = [&](art::FPoint p) {
        return art::FPoint{p.x * l.scaleX + (l.baseline - p.y) * l.scaleY * l.slant + l.offsetX,
                           p.y * l.scaleY + l.offsetY};
    };
    constexpr int kSteps = 8;
    for (const auto& c : l.strokes) {
        std::vector<art::FPoint> line;
        // One or two points define no curve, so they are placed as they are: a dot or a straight
        // line.
        if (c.size() < 3) {
            for (const art::FPoint& p : c) line.push_back(place(p));
            result.push_back(line);
            continue;
        }
        for (size_t i = 0; i + 1 < c.size(); ++i) {
            // The curve runs from p1 to p2, with p0 and p3 setting its direction there. At the
            // ends of the stroke the missing neighbour is replaced by the end point itself, which
            // keeps the indices in range.
            const art::FPoint p0 = c[i == 0 ? 0 : i - 1], p1 = c[i], p2 = c[i + 1];
            const art::FPoint p3 = c[i + 2 < c.size() ? i + 2 : c.size() - 1];
            // t runs from 0 to 7/8. At t = 0 the formula gives p1 exactly, so a segment leaves its
            // end to the next one and no point is doubled. Four control points give 3 * 8 + 1 = 25
            // points.
            for (int s = 0; s < kSteps; ++s) {
                const double t = static_cast<double>(s) / kSteps, t2 = t * t, t3 = t2 * t;
                auto f = [&](double a, double b, double cc, double d) {
                    return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 +
                                  (-a + 3 * b - 3 * cc + d) * t3);
                };
                line.push_back(place({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)}));
            }
        }
        // The last segment has no successor to add its end point, so it is added here.
        line.push_back(place(c.back()));
        result.push_back(line);
    }
    return result;
}

}  // namespace vnt::signature
