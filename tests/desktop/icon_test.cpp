// The icons painted from the game's icon drawing: the painter against
// small drawings whose pixels are known, the window icon and the PNG
// icons against the numbers of the drawing, and the desktop entry's
// agreement with the window's class.
#include "platform/window/icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/icon/svgicon.h"

namespace vnt {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Pixel {
    int r, g, b, a;
};

Pixel at(const std::vector<uint8_t>& rgba, int size, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult opaque(Pixel p, uint32_t rgb) {
    const Pixel want{static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF), 255};
    if (p.r == want.r && p.g == want.g && p.b == want.b && p.a == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << p.r << "," << p.g << "," << p.b << "," << p.a << " is not " << want.r
           << "," << want.g << "," << want.b << ",255";
}

icon::Drawing drawing(const std::string& body) {
    icon::Drawing d;
    std::string error;
    EXPECT_TRUE(icon::parseDrawing(
        "<?xml version=\"1.0\"?><!-- a test -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "viewBox=\"0 0 16 16\">" +
            body + "</svg>",
        d, error))
        << error;
    return d;
}

TEST(IconPainter, FillsStrokesAndPaintsInOrder) {
    // A white square, a red disc over it, a blue butt-capped line across.
    const icon::Drawing d = drawing(
        "<rect width=\"16\" height=\"16\" fill=\"#FFFFFF\"/>"
        "<circle cx=\"8\" cy=\"8\" r=\"4.5\" fill=\"#FF0000\"/>"
        "<path d=\"M 2 2 L 14 2\" stroke=\"#0000FF\" stroke-width=\"2\" fill=\"none\"/>");
    const std::vector<uint8_t> px = icon::paint(d, 16);
    EXPECT_TRUE(opaque(at(px, 16, 8, 8), 0xFF0000));
    EXPECT_TRUE(opaque(at(px, 16, 0, 15), 0xFFFFFF));
    EXPECT_TRUE(opaque(at(px, 16, 8, 1), 0x0000FF));  // the line covers y 1..3
    EXPECT_TRUE(opaque(at(px, 16, 8, 2), 0x0000FF));
    EXPECT_TRUE(opaque(at(px, 16, 1, 2), 0xFFFFFF));   // butt cap: nothing left of x 2
    EXPECT_TRUE(opaque(at(px, 16, 14, 2), 0xFFFFFF));  // nor right of x 14
    // The disc's edge is blended: half inside, half outside.
    const Pixel edge = at(px, 16, 12, 8);
    EXPECT_EQ(edge.a, 255);
    EXPECT_GT(edge.g, 40);
    EXPECT_LT(edge.g, 215);
}

TEST(IconPainter, RoundCapsArcsAndTransparency) {
    const icon::Drawing d = drawing(
        "<path d=\"M 4 8 L 12 8\" stroke=\"#00FF00\" stroke-width=\"2\" stroke-linecap=\"round\"/>"
        "<path d=\"M 8 8 L 8 0 A 8 8 0 0 1 16 8 Z\" fill=\"#FFFF00\"/>");
    const std::vector<uint8_t> px = icon::paint(d, 16);
    EXPECT_EQ(at(px, 16, 0, 0).a, 0);  // nothing painted: transparent
    // The round cap reaches into x 3..4 by a quarter disc; a butt cap would not.
    const Pixel cap = at(px, 16, 3, 8);
    EXPECT_EQ(cap.g, 255);
    EXPECT_GT(cap.a, 150);
    EXPECT_LT(cap.a, 230);
    EXPECT_EQ(at(px, 16, 2, 8).a, 0);
    // The quarter disc from 12 o'clock to 3 o'clock, sweeping clockwise.
    EXPECT_TRUE(opaque(at(px, 16, 12, 3), 0xFFFF00));
    EXPECT_EQ(at(px, 16, 15, 0).a, 0);  // outside the arc
    EXPECT_EQ(at(px, 16, 3, 3).a, 0);   // the other quarter
}

TEST(IconPainter, RefusesWhatItCannotPaint) {
    const char* bodies[] = {
        "<ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"2\"/>",
        "<path d=\"M 1 1 Q 2 2 3 3\"/>",
        "<path d=\"M 1 1 A 2 3 0 0 1 3 3\"/>",
        "<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"red\"/>",
        "<circle cx=\"1\" cy=\"1\" r=\"1\" opacity=\"0.5\"/>",
        "<circle cx=\"1\" cy=\"1\" r=\"x\"/>",
        "<path d=\"M 1 1 L 2\"/>",
        "<rect width=\"2\" height=\"2\" transform=\"rotate(4)\"/>",
        "<circle cx=\"1\" cy=\"1\" r=\"1\" stroke-linecap=\"square\"/>",
        "<circle cx=\"1",
    };
    for (const char* body : bodies) {
        icon::Drawing d;
        std::string error;
        EXPECT_FALSE(icon::parseDrawing(
            std::string("<svg viewBox=\"0 0 16 16\">") + body + "</svg>", d, error))
            << body;
        EXPECT_NE(error, "") << body;
    }
    icon::Drawing d;
    std::string error;
    EXPECT_FALSE(icon::parseDrawing("<svg viewBox=\"0 0 16 8\"></svg>", d, error));
    EXPECT_FALSE(icon::parseDrawing("<g/>", d, error));
    EXPECT_FALSE(icon::parseDrawing(std::string((1 << 20) + 1, ' '), d, error));
}

TEST(IconPainter, PaintsTheGamesDrawing) {
    icon::Drawing d;
    std::string error;
    ASSERT_TRUE(icon::parseDrawing(fileText(VNT_ICON_DRAWING), d, error)) << error;
    EXPECT_EQ(d.side, 64);
    EXPECT_EQ(d.shapes.size(), 21u);
}

// The drawing, in its own 64-unit square: a black rounded square (corner
// radius 8), a green wheel of radius 27 with a yellow rim, sixteen pockets
// alternating light green and yellow from 3 o'clock clockwise, a green hub
// of radius 9, a yellow cross on it and a white ball at (45, 17).
void expectTheDrawing(const std::vector<uint8_t>& px, int size, const std::string& what) {
    auto p = [&](double x, double y) {
        const int ix = static_cast<int>(std::floor(x * size / 64.0));
        const int iy = static_cast<int>(std::floor(y * size / 64.0));
        return at(px, size, ix, iy);
    };
    SCOPED_TRACE(what);
    if (size >= 32) {
        EXPECT_EQ(p(0.2, 0.2).a, 0) << "the rounded corner";
        EXPECT_EQ(p(63.8, 63.8).a, 0) << "the rounded corner";
    } else {
        EXPECT_LT(p(0.2, 0.2).a, 255) << "the rounded corner";
    }
    EXPECT_EQ(p(32, 0.2).a, 255) << "the square's top edge";
    EXPECT_TRUE(opaque(p(32, 1.5), 0x000000)) << "the black square";
    EXPECT_TRUE(opaque(p(60.5, 32), 0x000000)) << "outside the wheel";
    if (size >= 32) {
        EXPECT_TRUE(opaque(p(32, 56.8), 0x00AA00)) << "the wheel's outer band";
        // The pockets, 22.5 degrees each, from 3 o'clock clockwise: light
        // green, yellow, ...; the ninth (from 9 o'clock) light green again.
        auto pocket = [&](double degrees) {
            const double a = degrees * M_PI / 180;
            return p(32 + 17 * std::cos(a), 32 + 17 * std::sin(a));
        };
        EXPECT_TRUE(opaque(pocket(11.25), 0x55FF55));
        EXPECT_TRUE(opaque(pocket(33.75), 0xFFFF55));
        EXPECT_TRUE(opaque(pocket(191.25), 0x55FF55));
        EXPECT_TRUE(opaque(pocket(213.75), 0xFFFF55));
        EXPECT_TRUE(opaque(pocket(348.75), 0xFFFF55));
        EXPECT_TRUE(opaque(p(45, 17), 0xFFFFFF)) << "the ball";
        EXPECT_TRUE(opaque(p(32.5, 36.5), 0x00AA00)) << "the hub";
    }
    if (size >= 64) {
        EXPECT_TRUE(opaque(p(32.5, 32.5), 0xFFFF55)) << "the cross";
        EXPECT_TRUE(opaque(p(32, 4.5), 0xFFFF55)) << "the rim";
    }
}

TEST(WindowIcon, IsTheDrawingAtItsSize) {
    const std::vector<uint8_t> px(platform::kWindowIconRgba,
                                  platform::kWindowIconRgba + platform::kWindowIconBytes);
    expectTheDrawing(px, platform::kWindowIconSide, "window icon");
}

TEST(PngIcons, EveryHicolorSizeIsTheDrawing) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string path = std::string(VNT_ICON_DIR) + "/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/vantorel.png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << path;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(size)) << path;
        EXPECT_EQ(image.height, static_cast<png_uint_32>(size)) << path;
        EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << path;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
        ASSERT_NE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr), 0) << path;
        if (image.width == static_cast<png_uint_32>(size)) expectTheDrawing(px, size, path);
    }
}

// One value of a key in the desktop entry's [Desktop Entry] group.
std::string desktopValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

TEST(DesktopEntry, NamesTheWindowClassTheIconAndAFittingCategory) {
    const std::string entry = fileText(VNT_DESKTOP_ENTRY);
    EXPECT_EQ(desktopValue(entry, "StartupWMClass"), platform::kWindowClass);
    EXPECT_EQ(desktopValue(entry, "Icon"), "vantorel");
    EXPECT_EQ(desktopValue(entry, "Exec"), "vntstart");
    const std::string categories = desktopValue(entry, "Categories");
    EXPECT_EQ(categories.find("CardGame"), std::string::npos) << categories;
    EXPECT_NE(categories.find("Game;"), std::string::npos) << categories;

    // The metainfo launches that entry, and names the programs.
    const std::string metainfo = fileText(VNT_METAINFO);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">vantorel.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<content_attribute id=\"money-gambling\">mild</content_attribute>"),
              std::string::npos);
    for (const char* program : {"vntstart", "vntplay", "vnttour"})
        EXPECT_NE(metainfo.find(std::string("<binary>") + program + "</binary>"),
                  std::string::npos);
}

}  // namespace
}  // namespace vnt
