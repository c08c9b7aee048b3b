// The footer's hand lettering: pen strokes through control points, kept as
// text in assets/pictures/signature.txt and traced as smooth curves.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/art.h"

namespace vnt::signature {

struct Lettering {
    int nib = 2;  // length of the flat pen, held at 45 degrees
    int colour = 11;
    int shadowColour = 1;
    double slant = 0.0;  // x shift per row above the baseline
    double scaleX = 1.0, scaleY = 1.0;
    double baseline = 0.0;
    double offsetX = 0.0, offsetY = 0.0;            // added after scaling
    std::vector<std::vector<art::FPoint>> strokes;  // control points
};

// Reads the lettering source. On bad data returns false with a message that
// names the file and the line.
bool parse(const std::string& text, const std::string& fileName, Lettering& out,
           std::string& error);

// The strokes as polylines in picture pixels: a Catmull-Rom curve through
// each stroke's control points, scaled and slanted.
std::vector<std::vector<art::FPoint>> trace(const Lettering& lettering);

}  // namespace vnt::signature
