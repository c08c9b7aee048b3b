// The game's pictures: what each file shows, where the screens put it, and
// the drawing of all of them onto canvases from which they are cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pictures/catalogue.h"

namespace vnt::pictures {

// Every picture file once, in the catalogue's order (assets/pictures/
// catalogue.h): its first place, with the smallest buffer that a screen
// reserves for it.
const std::vector<PicturePlace>& catalogue();

// A finished picture: its attributes (0..15) row by row.
struct Picture {
    PicturePlace place;
    std::vector<uint8_t> pixels;
};

struct Sources {
    std::string fontFile;       // the compiled stroke font, ASCII.VEC
    std::string fontSource;     // its source: the title letters take its strokes
    std::string signatureFile;  // the hand-lettered name of the footer
};

// Draws every picture. On bad input (an unreadable source, a picture that
// would not fit its buffer) returns false with a message naming the file.
bool makePictures(const Sources& sources, std::vector<Picture>& out, std::string& error);

}  // namespace vnt::pictures
