/*
 * Removes the program's own variables from the process environment and builds a single-colour
 * screen without running any drawing code.
 */
#include "tests/platform/test_support.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/palette.h"

extern char** environ;

namespace vnt::platform::testing {

void clearVantorelEnvironment() {
    // The names are gathered first because unsetenv may rearrange environ, and a walk still in
    // progress could then skip entries.
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("VANTOREL_")) names.push_back(text.substr(0, text.find('=')));
    }
    for (const std::string& name : names) unsetenv(name.c_str());
}

ScreenImage graphicsScreen(uint8_t attribute) {
    ScreenImage screen;
    screen.textMode = false;
    screen.palette = kDefaultPalette;
    screen.page.fill(attribute);
    return screen;
}

}  // namespace vnt::platform::testing
