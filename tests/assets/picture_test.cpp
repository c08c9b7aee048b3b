// Each picture file against the screens that show it: it loads into the
// buffer the screen reserves, and it fits the page and the box it is put in.
#include "display/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pictures/catalogue.h"
#include "display/surface.h"
#include "platform/program.h"
#include "tests/assets/assets_data.h"

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

using vnt::pictures::kCatalogue;
using vnt::pictures::PicturePlace;

constexpr Rect kPage{0, 0, 639, 349};
// What the launcher's growing boxes leave black inside the upper frame
// (the 16th outline of the upper box and those around it stay).
constexpr Rect kUpperFrame{161, 44, 469, 132};

// Where a place of the catalogue must lie on its screen: the table's footer
// in the corner below the frame, the stop signs inside their boxes, the
// title letters inside the upper frame; the rest anywhere on the page.
Rect withinOf(const PicturePlace& p) {
    const std::string_view name = p.name;
    if (name == "table: footer") return {0, 328, 117, 349};
    if (name == "not enough chips: stop sign") return {350, 120, 550, 180};
    if (name == "caution notice: stop sign") return {63, 42, 574, 300};
    if (name.starts_with("title: ")) return kUpperFrame;
    return kPage;
}

std::vector<uint8_t> fileBytes(const std::string& file) {
    std::ifstream in(assets_test::dataPath(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, EachLoadsIntoItsScreensBufferAndFitsWhereItIsPut) {
    for (const PicturePlace& p : kCatalogue) {
        SCOPED_TRACE(std::string(p.file) + ", " + std::string(p.name));
        const Rect within = withinOf(p);
        const std::vector<uint8_t> bytes = fileBytes(p.file);
        ASSERT_GE(bytes.size(), 11u) << "missing or short";
        EXPECT_EQ(bytes[0], 253);
        const int length = bytes[5] | bytes[6] << 8;
        EXPECT_EQ(static_cast<size_t>(length) + 7, bytes.size());

        auto d = assets_test::canvas();
        std::vector<uint16_t> buffer(static_cast<size_t>(p.bufferWords));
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

        EXPECT_GE(p.x, within.x1);
        EXPECT_GE(p.y, within.y1);
        EXPECT_LE(p.x + width - 1, within.x2);
        EXPECT_LE(p.y + height - 1, within.y2);
        // And the library puts it there without complaint.
        EXPECT_NO_THROW(vnt::putPicture(*d, p.x, p.y, buffer, vnt::PutCopy));
    }
}

// The build makes, installs and packs for the page exactly the files of the
// catalogue (assets/pictures/pictures.cmake beside it).
TEST(Pictures, TheBuildListsEveryFileOfTheCatalogueOnce) {
    std::set<std::string> listed, catalogued;
    std::istringstream in(VNT_PICTURE_FILES);
    for (std::string file; in >> file;) EXPECT_TRUE(listed.insert(file).second) << file;
    for (const PicturePlace& p : kCatalogue) catalogued.insert(p.file);
    EXPECT_EQ(listed, catalogued);
}

// The title letters are put one after another, two rows of them: no letter
// may cover another.
TEST(Pictures, TitleLettersDoNotOverlap) {
    std::vector<Rect> placed;
    for (const PicturePlace& p : kCatalogue) {
        if (!p.name.starts_with("title: ")) continue;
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
