// vnticon: paints the game's icon drawing as PNG files and as the window
// icon's pixels compiled into the platform library.
//
//   vnticon DRAWING.svg [--png SIZE FILE.png]... [--cpp SIZE FILE.cpp]
//
// The .cpp file defines vnt::platform::kWindowIconRgba (platform/window/icon.h).

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/icon/svgicon.h"

namespace {

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const bool ok =
        png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), size * 4, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool writeCpp(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
    std::ostringstream out;
    out << "// Made by vnticon from assets/desktop/vantorel.svg; do not edit.\n"
        << "#include \"platform/window/icon.h\"\n\n"
        << "static_assert(vnt::platform::kWindowIconSide == " << size << ");\n\n"
        << "namespace vnt::platform {\n\n"
        << "const unsigned char kWindowIconRgba[kWindowIconBytes] = {";
    for (size_t i = 0; i < rgba.size(); ++i) {
        out << (i % 16 == 0 ? "\n   " : "") << ' ' << static_cast<int>(rgba[i]) << ',';
    }
    out << "\n};\n\n}  // namespace vnt::platform\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    file.close();
    return static_cast<bool>(file);
}

bool sizeFrom(const char* text, int& size) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 1024) return false;
    size = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vnticon DRAWING.svg [--png SIZE FILE.png]... [--cpp SIZE FILE.cpp]\n";
        return 2;
    }
    const std::string source = argv[1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "vnticon: " << source << ": cannot be opened\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vnt::icon::Drawing drawing;
    std::string error;
    if (!vnt::icon::parseDrawing(text, drawing, error)) {
        std::cerr << "vnticon: " << source << ": " << error << '\n';
        return 1;
    }
    for (int i = 2; i < argc; i += 3) {
        const std::string kind = argv[i];
        int size = 0;
        if (i + 2 >= argc || (kind != "--png" && kind != "--cpp") || !sizeFrom(argv[i + 1], size)) {
            std::cerr << "vnticon: expected --png SIZE FILE or --cpp SIZE FILE at '" << kind
                      << "'\n";
            return 2;
        }
        const std::string out = argv[i + 2];
        const std::vector<uint8_t> rgba = vnt::icon::paint(drawing, size);
        const bool ok = kind == "--png" ? writePng(out, rgba, size) : writeCpp(out, rgba, size);
        if (!ok) {
            std::cerr << "vnticon: " << out << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
