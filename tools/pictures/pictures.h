// The game's pictures: what each file shows, where the screens put it, and
// the drawing of all of them onto canvases from which they are cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::pictures {

struct PicturePlace {
    const char* file;
    int x, y;  // top-left corner on the screen that shows it
    int width, height;
    int bufferWords;  // the smallest buffer a screen reserves for it
};

// Every picture file, in the order the generator writes them.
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
