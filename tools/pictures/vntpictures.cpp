// vntpictures: draws every picture of the game and writes the picture files.
//
//   vntpictures --font ASCII.VEC --font-source FONT.txt --signature SIG.txt --out DIR
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "display/picture.h"
#include "tools/pictures/pictures.h"

namespace {

// Writes to a temporary name beside the target and then renames it, so that a failed write does
// not touch a picture file already at path. The temporary file is in the same directory, which
// keeps the rename within one file system.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A stream that could not be opened also fails the write, so this one test reports both
        // cases.
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    // The block above has ended, so the stream is closed before its file is renamed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot rename " + temporary + " to " + path;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    // Nine arguments are the program name and four pairs. Four distinct keys that include the four
    // names leave no room for an unknown option, and a repeated one makes the map smaller: --font
    // given twice in place of --out leaves three keys.
    const bool complete = argc == 9 && options.size() == 4 && options.count("--font") &&
                          options.count("--font-source") && options.count("--signature") &&
                          options.count("--out");
    if (!complete) {
        std::cerr << "usage: vntpictures --font ASCII.VEC --font-source FONT.txt "
                     "--signature SIG.txt --out DIR\n";
        return 2;
    }
    vnt::pictures::Sources sources{options["--font"], options["--font-source"],
                                   options["--signature"]};
    std::vector<vnt::pictures::Picture> pictures;
    std::string error;
    // The whole set is drawn before the first file is written, so a bad source leaves the output
    // directory untouched.
    if (!vnt::pictures::makePictures(sources, pictures, error)) {
        std::cerr << "vntpictures: " << error << "\n";
        return 1;
    }
    for (const vnt::pictures::Picture& p : pictures) {
        const std::vector<uint8_t> bytes =
            vnt::encodePictureFile(p.place.width, p.place.height, p.pixels.data());
        if (!writeFile(options["--out"] + "/" + p.place.file, bytes, error)) {
            std::cerr << "vntpictures: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
