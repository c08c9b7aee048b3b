// Reading the icon drawing and painting it by supersampling: every pixel is
// split into n x n samples, each sample takes the colour of the topmost
// shape that covers it, and the pixel is their average.
#include "tools/icon/svgicon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace vnt::icon {

namespace {

constexpr double kPi = 3.14159265358979323846;
// In bytes, 1048576; parseDrawing compares the text with it before any element is read.
constexpr size_t kLargestDrawing = 1 << 20;

using Attributes = std::map<std::string, std::string>;

// One tag with its attributes. The elements form a flat list in document order, with no record of
// which one encloses which.
struct Element {
    std::string name;
    Attributes attributes;
    size_t at = 0;  // byte offset, for messages
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits the text into its elements (start and empty-element tags); the
// XML declaration, comments and end tags are passed over.
bool readElements(const std::string& text, std::vector<Element>& elements, std::string& error) {
    size_t at = 0;
    // Jumps from one '<' to the next, so text between tags is ignored.
    while ((at = text.find('<', at)) != std::string::npos) {
        // Comments come before the search for '>', because a comment may hold '>' or whole tags.
        // Looking for the end from at + 4 keeps the opening dashes from counting as the closing
        // ones.
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string::npos) {
                error = "unterminated comment at byte " + std::to_string(at);
                return false;
            }
            at = end + 3;
            continue;
        }
        // The first '>' ends the tag, even inside quotes. A value that contains one therefore has
        // its closing quote beyond end and is refused below as unterminated.
        const size_t end = text.find('>', at);
        if (end == std::string::npos) {
            error = "unterminated tag at byte " + std::to_string(at);
            return false;
        }
        if (text[at + 1] == '?' || text[at + 1] == '/' || text[at + 1] == '!') {
            at = end + 1;
            continue;
        }
        Element e;
        e.at = at;
        size_t p = at + 1;
        while (p < end && !isSpace(text[p]) && text[p] != '/') e.name += text[p++];
        // A slash is skipped like a blank, so <rect .../> and <rect ...> give the same element. A
        // name must be followed directly by '=' and a quote; blanks around the '=' are refused.
        for (;;) {
            while (p < end && (isSpace(text[p]) || text[p] == '/')) ++p;
            if (p >= end) break;
            std::string key;
            while (p < end && text[p] != '=' && !isSpace(text[p])) key += text[p++];
            if (p >= end || text[p] != '=' || p + 1 >= end ||
                (text[p + 1] != '"' && text[p + 1] != '\'')) {
                error = "attribute '" + key + "' of <" + e.name + "> at byte " +
                        std::to_string(at) + " has no quoted value";
                return false;
            }
            const char quote = text[p + 1];
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const size_t close = text.find(quote, p + 2);
            if (close == std::string::npos || close > end) {
                error = "unterminated value of '" + key + "' at byte " + std::to_string(at);
                return false;
            }
            // The value is stored as written, with no decoding of entities. A repeated attribute
            // keeps its last value.
            e.attributes[key] = text.substr(p + 2, close - p - 2);
            p = close + 1;
        }
        elements.push_back(std::move(e));
        at = end + 1;
    }
    return true;
}

// Accepts the text only if strtod uses all of it, so "3px" fails, and only if the result is
// finite, so "inf", "nan" and an overflowing "1e999" fail too. out may have been changed even when
// the result is false.
bool number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Reads "none" or exactly six hex digits after '#', shifting in four bits per digit: "#FF8000"
// becomes 0xFF8000. "none" clears painted and leaves rgb alone; bad text changes neither.
bool colour(const std::string& text, bool& painted, uint32_t& rgb) {
    if (text == "none") {
        painted = false;
        return true;
    }
    if (text.size() != 7 || text[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    painted = true;
    rgb = v;
    return true;
}

// The points of the arc from `from` to `to` on a circle of radius r (the
// endpoint form of an SVG arc), `from` left out, `to` included.
void flattenArc(Point from, Point to, double r, bool large, bool sweep, std::vector<Point>& out) {
    // Half the chord, as a vector. The centre lies on the chord's perpendicular through its
    // midpoint, k half-chords away. From 10,0 to 0,10 with r 10, sweep set and large clear: d2 is
    // 50, k is 1, the centre is 0,0 and the arc turns by +90 degrees.
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double d2 = dx * dx + dy * dy;
    // Equal end points draw nothing, and going on would divide by zero below.
    if (d2 == 0) return;
    r = std::max(r, std::sqrt(d2));  // a radius too small is scaled up, as SVG says
    // When r was just raised to half the chord, rounding can make the difference slightly
    // negative; the inner max keeps the root real.
    double k = std::sqrt(std::max(0.0, (r * r - d2) / d2));
    // Two circles of this radius pass through both points. The flags choose between them by the
    // sign of k, which is why large is not needed again for the angle.
    if (large == sweep) k = -k;
    const Point c{(from.x + to.x) / 2 + k * dy, (from.y + to.y) / 2 - k * dx};
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    // The difference of two atan2 results is less than a full turn either way, so one correction
    // is enough to give it the direction sweep asks for.
    double delta = std::atan2(to.y - c.y, to.x - c.x) - a0;
    if (sweep && delta < 0) delta += 2 * kPi;
    if (!sweep && delta > 0) delta -= 2 * kPi;
    // About one piece for every 2 degrees, with at least 4 for short arcs.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(delta) / (kPi / 90))));
    for (int i = 1; i < steps; ++i) {
        const double a = a0 + delta * i / steps;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    // The given end point is added instead of a computed one, so the next segment starts exactly
    // there, free of rounding.
    out.push_back(to);
}

bool parsePath(const std::string& d, Shape& shape, std::string& error) {
    size_t p = 0;
    auto skip = [&] {
        while (p < d.size() && (isSpace(d[p]) || d[p] == ',')) ++p;
    };
    // Takes the longest run of number characters and leaves the check to number(). A sign does not
    // end a run, so "10-5" is refused; numbers must be parted by blanks or commas.
    auto readNumber = [&](double& out) {
        skip();
        const size_t start = p;
        while (p < d.size() && (std::isdigit(static_cast<unsigned char>(d[p])) || d[p] == '.' ||
                                d[p] == '-' || d[p] == '+' || d[p] == 'e'))
            ++p;
        return number(d.substr(start, p - start), out);
    };
    char command = 0;
    Point current;
    for (;;) {
        skip();
        if (p >= d.size()) break;
        // Without a new letter the previous command is repeated with the next numbers, as in "L
        // 1,1 2,2".
        if (std::isalpha(static_cast<unsigned char>(d[p]))) command = d[p++];
        if (command == 'M' || command == 'L') {
            Point q;
            if (!readNumber(q.x) || !readNumber(q.y)) {
                error = std::string("bad coordinates after ") + command;
                return false;
            }
            // An L with no line begun yet starts one, just as M does. lines and closed grow
            // together, so that they share an index.
            if (command == 'M' || shape.lines.empty()) {
                shape.lines.push_back({q});
                shape.closed.push_back(false);
                command = 'L';  // further pairs after M are lines
            } else {
                shape.lines.back().push_back(q);
            }
            current = q;
        } else if (command == 'A') {
            double rx, ry, rotation, large, sweep;
            Point q;
            if (!readNumber(rx) || !readNumber(ry) || !readNumber(rotation) || !readNumber(large) ||
                !readNumber(sweep) || !readNumber(q.x) || !readNumber(q.y)) {
                error = "bad arc";
                return false;
            }
            // The rotation is read to get past it and then dropped, since turning a circle changes
            // nothing.
            if (rx != ry || rx <= 0) {
                error = "only circular arcs are drawn";
                return false;
            }
            // An arc needs a point to start from, and flattenArc adds to a line that must already
            // exist.
            if (shape.lines.empty()) {
                error = "an arc before the first M";
                return false;
            }
            flattenArc(current, q, rx, large != 0, sweep != 0, shape.lines.back());
            current = q;
        } else if (command == 'Z' || command == 'z') {
            if (shape.lines.empty()) {
                error = "Z before the first M";
                return false;
            }
            // The closing segment is not stored as a point; inFill and inStroke join the last
            // point to the first themselves.
            shape.closed.back() = true;
            current = shape.lines.back().front();
            // With no command to repeat, a number directly after Z falls into the refusal below.
            command = 0;
        } else {
            error = std::string("path command '") + (command ? command : d[p]) + "' is not drawn";
            return false;
        }
    }
    if (shape.lines.empty()) {
        error = "an empty path";
        return false;
    }
    return true;
}

// The outline of a rectangle with rounded corners, clockwise from the top.
std::vector<Point> roundedRect(double x, double y, double w, double h, double r) {
    std::vector<Point> out;
    // The radius is held to half the shorter side, so opposite corners cannot overlap. With r 0
    // all the points of a corner fall on the corner itself.
    r = std::min({r, w / 2, h / 2});
    const Point corners[4] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int c = 0; c < 4; ++c) {
        // Each corner turns a quarter circle in steps of 3.75 degrees, starting from straight up.
        // For a 100 x 100 rectangle at 0,0 with r 20 the first corner runs from 80,0 to 100,20.
        // The straight sides are the segments between one corner's last point and the next one's
        // first.
        const double a0 = -kPi / 2 + c * kPi / 2;
        for (int i = 0; i <= 24; ++i) {
            const double a = a0 + (kPi / 2) * i / 24;
            out.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
        }
    }
    return out;
}

// Sets the fill and stroke of a shape from its attributes and refuses those not known. An empty
// value counts as absent: the stroke then stays off, its width stays at the default of Shape and
// the caps are butt.
bool readPaint(const Element& e, Shape& shape, std::string& error) {
    const auto get = [&e](const char* key) {
        auto it = e.attributes.find(key);
        return it == e.attributes.end() ? std::string() : it->second;
    };
    shape.filled = true;  // SVG fills with black unless told otherwise
    shape.fill = 0;
    if (const std::string f = get("fill"); !f.empty() && !colour(f, shape.filled, shape.fill)) {
        error = "fill '" + f + "' is not #RRGGBB or none";
        return false;
    }
    if (const std::string s = get("stroke");
        !s.empty() && !colour(s, shape.stroked, shape.stroke)) {
        error = "stroke '" + s + "' is not #RRGGBB or none";
        return false;
    }
    if (const std::string w = get("stroke-width");
        !w.empty() && (!number(w, shape.strokeWidth) || shape.strokeWidth < 0)) {
        error = "bad stroke-width '" + w + "'";
        return false;
    }
    const std::string cap = get("stroke-linecap");
    if (!cap.empty() && cap != "butt" && cap != "round") {
        error = "stroke-linecap '" + cap + "' is not drawn";
        return false;
    }
    shape.roundCaps = cap == "round";
    for (const auto& entry : e.attributes) {
        const std::string& key = entry.first;
        static const char* known[] = {
            "fill", "stroke", "stroke-width", "stroke-linecap", "d", "cx", "cy", "r",
            "x",    "y",      "width",        "height",         "rx"};
        // One list serves all the elements, so cx on a <rect> passes and is ignored, while an
        // attribute such as transform is refused by name.
        if (std::find_if(std::begin(known), std::end(known),
                         [&key](const char* k) { return key == k; }) == std::end(known)) {
            error = "attribute '" + key + "' is not drawn";
            return false;
        }
    }
    return true;
}

// A missing attribute gives 0 and leaves ok as it was. ok is cleared on a bad number and not set
// again, so a caller can read several values and test it once.
double attribute(const Element& e, const char* key, bool& ok) {
    auto it = e.attributes.find(key);
    double v = 0;
    if (it == e.attributes.end()) return 0;
    if (!number(it->second, v)) ok = false;
    return v;
}

// Distance from p to the segment a-b, squared, and where along it the
// nearest point lies before clamping (t).
double segmentDistance2(Point p, Point a, Point b, double& t) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // t is handed back unclamped so that inStroke can tell a point past an end. For the segment
    // 0,0 to 10,0 and p at 12,1, t is 1.2 and the squared distance, taken from 10,0, is 5. A
    // segment of no length counts as its first point.
    t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    const double c = std::clamp(t, 0.0, 1.0);
    const double dx = p.x - (a.x + c * vx), dy = p.y - (a.y + c * vy);
    return dx * dx + dy * dy;
}

bool inFill(const Shape& s, Point p) {
    if (s.isCircle) {
        const double dx = p.x - s.centre.x, dy = p.y - s.centre.y;
        return dx * dx + dy * dy <= s.radius * s.radius;
    }
    int winding = 0;  // the nonzero rule; open lines are closed for filling
    for (const std::vector<Point>& line : s.lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            const Point a = line[i], b = line[(i + 1) % line.size()];
            // The sign tells on which side of the edge p lies; only edges to the right of p are
            // counted, +1 going down and -1 going up. In the square 0,0 10,0 10,10 0,10 with p at
            // 5,5 the right edge gives cross 50 and counts, the left edge does not, so winding is
            // 1.
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // One end is tested with <= and the other with >, so a vertex level with p is not
            // counted twice and horizontal edges do not count.
            if (a.y <= p.y) {
                if (b.y > p.y && cross > 0) ++winding;
            } else if (b.y <= p.y && cross < 0) {
                --winding;
            }
        }
    }
    // The sum runs over all lines of the shape, so an inner line makes a hole only if it runs
    // opposite to the outer one.
    return winding != 0;
}

bool inStroke(const Shape& s, Point p) {
    const double half = s.strokeWidth / 2;
    if (s.isCircle) {
        const double d = std::hypot(p.x - s.centre.x, p.y - s.centre.y);
        // A ring half the stroke width to either side of the exact circle.
        return std::abs(d - s.radius) <= half;
    }
    for (size_t l = 0; l < s.lines.size(); ++l) {
        const std::vector<Point>& line = s.lines[l];
        const bool closed = s.closed[l];
        // parsePath and roundedRect give each line at least one point, so the subtraction cannot
        // wrap. An open line of a single point has no segments and paints nothing.
        const size_t segments = closed ? line.size() : line.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            double t;
            const double d2 = segmentDistance2(p, line[i], line[(i + 1) % line.size()], t);
            // Distance to the clamped nearest point makes joins round, and open ends too if the
            // caps are round. A miss goes on to the next segment, which may still cover p.
            if (d2 > half * half) continue;
            // Butt caps end the stroke square at the ends of an open line.
            if (!closed && !s.roundCaps && ((i == 0 && t < 0) || (i + 1 == segments && t > 1)))
                continue;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseDrawing(const std::string& text, Drawing& drawing, std::string& error) {
    // Starts afresh whatever the caller passed in. After a failure the drawing may hold the shapes
    // read up to that point.
    drawing = Drawing{};
    if (text.size() > kLargestDrawing) {
        error = "larger than " + std::to_string(kLargestDrawing) + " bytes";
        return false;
    }
    std::vector<Element> elements;
    if (!readElements(text, elements, error)) return false;
    if (elements.empty() || elements[0].name != "svg") {
        error = "the first element is not <svg>";
        return false;
    }
    {
        const auto it = elements[0].attributes.find("viewBox");
        // x starts at a value the test below refuses, so a missing viewBox and one without four
        // numbers end in the same message.
        double x = 1, y = 1, w = 0, h = 0;
        if (it != elements[0].attributes.end()) {
            if (std::sscanf(it->second.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h) != 4) x = 1;
        }
        if (x != 0 || y != 0 || w <= 0 || w != h) {
            error = "<svg> needs a square viewBox \"0 0 N N\"";
            return false;
        }
        drawing.side = w;
    }
    // Whatever follows <svg> must be a shape, so a <g> or <title> is refused too.
    for (size_t i = 1; i < elements.size(); ++i) {
        const Element& e = elements[i];
        Shape shape;
        std::string fault;
        // The paint is read first. Each branch below requires ok, so a fault found here reaches
        // the message unchanged.
        bool ok = readPaint(e, shape, fault);
        if (ok && e.name == "rect") {
            const double x = attribute(e, "x", ok), y = attribute(e, "y", ok);
            const double w = attribute(e, "width", ok), h = attribute(e, "height", ok);
            const double r = attribute(e, "rx", ok);
            // A missing width or height was read as 0 and is caught here, while a missing x, y or
            // rx is a valid 0.
            if (!ok || w <= 0 || h <= 0 || r < 0) {
                ok = false;
                fault = "bad geometry";
            } else {
                shape.lines.push_back(roundedRect(x, y, w, h, r));
                shape.closed.push_back(true);
            }
        } else if (ok && e.name == "circle") {
            shape.isCircle = true;
            shape.centre = {attribute(e, "cx", ok), attribute(e, "cy", ok)};
            shape.radius = attribute(e, "r", ok);
            if (!ok || shape.radius <= 0) {
                ok = false;
                fault = "bad geometry";
            }
        } else if (ok && e.name == "path") {
            const auto it = e.attributes.find("d");
            if (it == e.attributes.end()) {
                ok = false;
                fault = "no d";
            } else {
                ok = parsePath(it->second, shape, fault);
            }
        } else if (ok) {
            ok = false;
            fault = "the element is not drawn";
        }
        if (!ok) {
            error = "<" + e.name + "> at byte " + std::to_string(e.at) + ": " + fault;
            return false;
        }
        // Document order is kept, because later shapes lie on top and paint() goes through them
        // backwards.
        drawing.shapes.push_back(std::move(shape));
    }
    return true;
}

std::vector<uint8_t> paint(const Drawing& drawing, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    if (size <= 0 || drawing.side <= 0) return rgba;
    // Small icons get 64 samples a pixel, larger ones 16, since the work grows with the square of
    // the size.
    const int n = size <= 64 ? 8 : 4;  // samples per pixel along each axis
    // Drawing units per pixel.
    const double unit = drawing.side / size;
    // What each shape, fill then stroke, paints, topmost first.
    struct Layer {
        // Points into drawing.shapes, which does not change during the call.
        const Shape* shape;
        bool stroke;
        uint32_t rgb;
    };
    std::vector<Layer> layers;
    for (auto it = drawing.shapes.rbegin(); it != drawing.shapes.rend(); ++it) {
        // SVG lays the stroke over the fill, so in topmost-first order it comes first. A width of
        // 0 is left out because inStroke would still hit points exactly on the line.
        if (it->stroked && it->strokeWidth > 0) layers.push_back({&*it, true, it->stroke});
        if (it->filled) layers.push_back({&*it, false, it->fill});
    }
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit in the middle of their cells. With side 64, size 32 and 8
                    // samples, px 3 and sx 0 give x = (3 + 0.0625) * 2 = 6.125.
                    const Point p{(px + (sx + 0.5) / n) * unit, (py + (sy + 0.5) / n) * unit};
                    for (const Layer& layer : layers) {
                        const bool hit =
                            layer.stroke ? inStroke(*layer.shape, p) : inFill(*layer.shape, p);
                        if (!hit) continue;
                        r += (layer.rgb >> 16) & 0xFF;
                        g += (layer.rgb >> 8) & 0xFF;
                        b += layer.rgb & 0xFF;
                        covered += 1;
                        // Colours are opaque, so the first layer hit hides those below it.
                        break;
                    }
                }
            }
            uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            // An uncovered pixel stays transparent black, and the divisions below need at least
            // one hit.
            if (covered == 0) continue;
            // Colour is averaged over the covered samples alone and coverage goes into alpha, so
            // edges do not darken. With 16 of 64 samples hitting pure red, red is 4080 / 16 = 255
            // and alpha is 63.75, rounded to 64.
            out[0] = static_cast<uint8_t>(std::lround(r / covered));
            out[1] = static_cast<uint8_t>(std::lround(g / covered));
            out[2] = static_cast<uint8_t>(std::lround(b / covered));
            out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (n * n)));
        }
    }
    return rgba;
}

}  // namespace vnt::icon
