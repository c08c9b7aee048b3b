// Picture files: a 7-byte header, then the image (width, height, and per
// row the four colour planes, leftmost pixel in the top bit).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/display.h"

namespace vnt {

enum PutAction { PutOr = 0, PutAnd = 1, PutInvertedCopy = 2, PutCopy = 3, PutXor = 4 };

// Reads the file into the caller's buffer (its size is the capacity in
// 16-bit words). A missing file, a short file or a length above the buffer
// stops the program with a report naming the file.
void loadPicture(Display& d, const std::string& file, std::span<uint16_t> buffer);

// Draws the picture in the buffer with its top-left pixel at (x, y).
void putPicture(Display& d, double x, double y, std::span<const uint16_t> buffer, int action);

// Bytes of a picture file holding the w x h attributes given row by row.
std::vector<uint8_t> encodePictureFile(int width, int height, const uint8_t* attributes);

// Size in bytes of the image part of a w x h picture.
int pictureImageBytes(int width, int height);

}  // namespace vnt
