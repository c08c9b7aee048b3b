// The game's pictures: every place a screen puts one, with its file, the
// page pixel of its top-left corner, the size the screens are laid out for
// and the buffer (in 16-bit words) that the screen reserves for it. The
// picture generator (tools/pictures) draws each file at its first place and
// checks that it fits the smallest of its buffers; the screens load and put
// their pictures from here; the asset tests check the built files against
// it. The list of the files for the build is assets/pictures/pictures.cmake.
#pragma once

#include <string_view>

namespace vnt::pictures {

struct PicturePlace {
    std::string_view name;  // the place: which picture, on which screen
    const char* file;
    int x, y;  // top-left corner on the page of the screen that shows it
    int width, height;
    int bufferWords;  // the buffer that screen reserves for it
};

inline constexpr PicturePlace kCatalogue[] = {
    // The table screen: the main layout in four quarters, the special bets,
    // the two boxes and the footer.
    {"table: upper-left quarter", "vntnw.bax", 110, 0, 130, 168, 5991},
    {"table: upper-right quarter", "vntne.bax", 240, 0, 136, 168, 6343},
    {"table: lower-left quarter", "vntsw.bax", 110, 168, 130, 181, 6161},
    {"table: lower-right quarter", "vntse.bax", 240, 168, 136, 182, 6523},
    {"table: special bets", "vntla.BAX", 380, 25, 150, 301, 11445},
    {"table: menu box", "vntm.bax", 14, 10, 80, 36, 727},
    {"table: spin box", "vnts.bax", 544, 132, 76, 41, 827},
    {"table: footer", "sigfoot2.bax", 2, 328, 112, 22, 695},
    // The closing notice shows the footer again.
    {"closing notice: footer", "sigfoot2.bax", 30, 5, 112, 22, 695},
    // The stop sign of the launcher's caution notice, put at (50, 14) of its
    // frame, and that of the game's not-enough-chips box, put at (20, 2) of
    // its window; the launcher's buffer of 230 words is the smaller one.
    {"caution notice: stop sign", "stopsign.bax", 113, 56, 32, 28, 230},
    {"not enough chips: stop sign", "stopsign.bax", 366, 121, 32, 28, 231},
    // The launcher's title letters V A N T O R E L: their cap line is page
    // row 55 (the seventh letter stands 10 rows lower than the others).
    {"title: V", "dc1.ttl", 202, 45, 30, 36, 1238},
    {"title: A", "dc2.ttl", 232, 45, 22, 36, 1034},
    {"title: N", "dc3.ttl", 254, 45, 24, 36, 830},
    {"title: T", "dc4.ttl", 278, 45, 31, 36, 1238},
    {"title: O", "dc5.ttl", 309, 45, 37, 36, 1238},
    {"title: R", "dc6.ttl", 346, 45, 21, 36, 830},
    {"title: E", "dc7.ttl", 367, 55, 30, 26, 734},
    {"title: L", "dc8.ttl", 397, 45, 28, 36, 830},
    // G A M E S below them.
    {"title: G", "dc9.ttl", 254, 82, 20, 35, 830},
    {"title: second A", "dc10.ttl", 274, 82, 20, 35, 830},
    {"title: M", "dc11.ttl", 294, 82, 26, 35, 830},
    {"title: second E", "dc12.ttl", 320, 82, 21, 35, 830},
    {"title: S", "dc13.ttl", 341, 82, 20, 35, 830},
};

// The place named `name`; a name that is not in the catalogue does not
// compile.
consteval const PicturePlace& picture(std::string_view name) {
    for (const PicturePlace& p : kCatalogue)
        if (p.name == name) return p;
    throw "no picture of that name in the catalogue";
}

}  // namespace vnt::pictures
