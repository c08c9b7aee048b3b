// Each picture file against the screens that show it: it loads into the
// buffer the screen reserves, and it fits the page and the box it is put in.
#include "display/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "display/surface.h"
#include "platform/program.h"
#include "tests/assets/assets_data.h"

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

struct Placement {
    const char* file;
    const char* screen;
    int words;          // the buffer that screen reserves
    int x, y;           // page pixel of the top-left corner
    int width, height;  // the size the screens are laid out for
    Rect within;        // where it must lie on that screen
};

constexpr Rect kPage{0, 0, 639, 349};
// What the launcher's growing boxes leave black inside the upper frame
// (the 16th outline of the upper box and those around it stay).
constexpr Rect kUpperFrame{161, 44, 469, 132};

const Placement kPlacements[] = {
    {"vntm.bax", "table screen", 727, 14, 10, 80, 36, kPage},
    {"vnts.bax", "table screen", 827, 544, 132, 76, 41, kPage},
    {"vntla.BAX", "table screen", 11445, 380, 25, 150, 301, kPage},
    {"vntsw.bax", "table screen", 6161, 110, 168, 130, 181, kPage},
    {"vntse.bax", "table screen", 6523, 240, 168, 136, 182, kPage},
    {"vntnw.bax", "table screen", 5991, 110, 0, 130, 168, kPage},
    {"vntne.bax", "table screen", 6343, 240, 0, 136, 168, kPage},
    {"sigfoot2.bax", "table screen", 695, 2, 328, 112, 22, {0, 328, 117, 349}},
    {"sigfoot2.bax", "closing notice", 695, 30, 5, 112, 22, kPage},
    {"stopsign.bax", "not enough chips", 231, 366, 121, 32, 28, {350, 120, 550, 180}},
    {"stopsign.bax", "caution notice", 230, 113, 56, 32, 28, {63, 42, 574, 300}},
    {"dc1.ttl", "title", 1238, 202, 45, 30, 36, kUpperFrame},
    {"dc2.ttl", "title", 1034, 232, 45, 22, 36, kUpperFrame},
    {"dc3.ttl", "title", 830, 254, 45, 24, 36, kUpperFrame},
    {"dc4.ttl", "title", 1238, 278, 45, 31, 36, kUpperFrame},
    {"dc5.ttl", "title", 1238, 309, 45, 37, 36, kUpperFrame},
    {"dc6.ttl", "title", 830, 346, 45, 21, 36, kUpperFrame},
    {"dc7.ttl", "title", 734, 367, 55, 30, 26, kUpperFrame},
    {"dc8.ttl", "title", 830, 397, 45, 28, 36, kUpperFrame},
    {"dc9.ttl", "title", 830, 254, 82, 20, 35, kUpperFrame},
    {"dc10.ttl", "title", 830, 274, 82, 20, 35, kUpperFrame},
    {"dc11.ttl", "title", 830, 294, 82, 26, 35, kUpperFrame},
    {"dc12.ttl", "title", 830, 320, 82, 21, 35, kUpperFrame},
    {"dc13.ttl", "title", 830, 341, 82, 20, 35, kUpperFrame},
};

std::vector<uint8_t> fileBytes(const std::string& file) {
    std::ifstream in(assets_test::dataPath(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, EachLoadsIntoItsScreensBufferAndFitsWhereItIsPut) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.file) + " on the " + p.screen);
        const std::vector<uint8_t> bytes = fileBytes(p.file);
        ASSERT_GE(bytes.size(), 11u) << "missing or short";
        EXPECT_EQ(bytes[0], 253);
        const int length = bytes[5] | bytes[6] << 8;
        EXPECT_EQ(static_cast<size_t>(length) + 7, bytes.size());

        auto d = assets_test::canvas();
        std::vector<uint16_t> buffer(static_cast<size_t>(p.words));
        vnt::platform::ProgramError refused;
        bool loaded = true;
        try {
            vnt::loadPicture(*d, assets_test::dataPath(p.file), buffer);
        } catch (const vnt::platform::ProgramError& e) {
            loaded = false;
            refused = e;
        }
        ASSERT_TRUE(loaded) << refused.detail;
        const int width = buffer[0], height = buffer[1];
        EXPECT_EQ(width, p.width);
        EXPECT_EQ(height, p.height);
        EXPECT_EQ(length, vnt::pictureImageBytes(width, height));

        EXPECT_GE(p.x, p.within.x1);
        EXPECT_GE(p.y, p.within.y1);
        EXPECT_LE(p.x + width - 1, p.within.x2);
        EXPECT_LE(p.y + height - 1, p.within.y2);
        // And the library puts it there without complaint.
        EXPECT_NO_THROW(vnt::putPicture(*d, p.x, p.y, buffer, vnt::PutCopy));
    }
}

// The title letters are put one after another, two rows of them: no letter
// may cover another.
TEST(Pictures, TitleLettersDoNotOverlap) {
    std::vector<Rect> placed;
    for (const Placement& p : kPlacements) {
        if (std::string(p.screen) != "title") continue;
        const Rect r{p.x, p.y, p.x + p.width - 1, p.y + p.height - 1};
        for (const Rect& q : placed) {
            const bool apart = r.x2 < q.x1 || r.x1 > q.x2 || r.y2 < q.y1 || r.y1 > q.y2;
            EXPECT_TRUE(apart) << p.file;
        }
        placed.push_back(r);
    }
}

// A buffer one byte short of an image is refused with the file's name: the
// buffers above are the real bound.
TEST(Pictures, ShortBufferIsRefused) {
    auto d = assets_test::canvas();
    const int bytes = vnt::pictureImageBytes(32, 28);
    std::vector<uint16_t> buffer(static_cast<size_t>(bytes / 2 - 1));
    try {
        vnt::loadPicture(*d, assets_test::dataPath("stopsign.bax"), buffer);
        FAIL() << "loaded into a buffer that is too small";
    } catch (const vnt::platform::ProgramError& e) {
        EXPECT_NE(e.detail.find("stopsign.bax"), std::string::npos) << e.detail;
    }
}

}  // namespace
