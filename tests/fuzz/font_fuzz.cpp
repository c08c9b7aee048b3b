// The font loader: any bytes as the font file, through checkFilePresent (an
// empty file ends the program through the missing-file screen), then a line
// of text drawn with whatever glyphs were loaded.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/surface.h"
#include "display/vectorfont.h"
#include "platform/program.h"
#include "tests/fuzz/temp_file.h"
#include "tests/support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vnt;
    const std::string& path = fuzz::scratchPath("vnt-fuzz-font");
    fuzz::writeScratch(path, data, size);

    // A key at every prompt, so that the missing-file screen runs straight
    // to its end; the host starts afresh for each input.
    static testing::FakeHost host;
    host = testing::FakeHost();
    host.promptKey = 'x';
    // One display for the whole run (a large record), reset to a fresh
    // graphics screen for each input.
    static const auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Text);
    attachHost(*d, host);
    setScreenMode(*d, ScreenMode::Graphics);
    for (std::string& glyph : d->font.glyphs) glyph.clear();
    d->missingFileWording = MissingFileWording{};
    if (size % 2 == 1)
        d->missingFileWording = {"Vektorzeichensatz '", "' kann nicht geladen werden!", "Taste..."};
    try {
        checkFilePresent(*d, path);
    } catch (const platform::ProgramEnd&) {
        return 0;
    } catch (const platform::ProgramError&) {
        return 0;
    }
    try {
        drawCaption(*d, "Vantorel 0 00 40: 19 to 1!", 10, 20, 4, 14, 0);
    } catch (const platform::ProgramError&) {
    }
    return 0;
}
