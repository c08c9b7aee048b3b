// vntfontc: compiles the stroke-font source into ASCII.VEC, one turtle
// command string per character code, lines ended by CR LF.
//
//   vntfontc SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/font/glyphsource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vntfontc SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];

    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
        std::cerr << "vntfontc: cannot read the font source " << sourceName << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::vector<vnt::fontsrc::Glyph> glyphs;
    std::vector<std::string> lines;
    std::string error;
    if (!vnt::fontsrc::parseGlyphSource(text.str(), sourceName, glyphs, error) ||
        !vnt::fontsrc::compileFont(glyphs, lines, error)) {
        std::cerr << "vntfontc: " << error << "\n";
        return 1;
    }

    // Written beside the target and renamed, so a failed run leaves no half file.
    const std::string temporary = outputName + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << "\r\n";
        if (!out) {
            std::cerr << "vntfontc: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outputName.c_str()) != 0) {
        std::cerr << "vntfontc: cannot rename " << temporary << " to " << outputName << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
