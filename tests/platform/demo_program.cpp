// A small paint program driven through the host: a blue graphics page; a
// digit or a..f picks the colour (0..15), a left click paints an 8 x 8
// square with its top-left at the pointer, Esc ends.
#include <cstdio>
#include <limits>

#include "platform/palette.h"
#include "platform/program.h"
#include "platform/trace.h"

using namespace vnt::platform;

int main() {
    return programMain("vnt_platform_demo", [](Host& host) {
        ScreenImage screen;
        screen.textMode = false;
        screen.palette = kDefaultPalette;
        screen.page.fill(1);
        host.attachScreen(&screen);
        int colour = 15;
        for (;;) {
            host.wait(std::numeric_limits<double>::infinity(), WaitKind::Prompt);
            for (int key; (key = host.takeKey()) != kNoKey;) {
                if (key == 27) return;
                if (key >= '0' && key <= '9') colour = key - '0';
                if (key >= 'a' && key <= 'f') colour = key - 'a' + 10;
            }
            const PointerReport mouse = host.readPointer();
            if (((mouse.buttons | mouse.pressed) & 1) == 0) continue;
            char line[64];
            std::snprintf(line, sizeof line, "paint %d %d %d at %.3f", mouse.x, mouse.y, colour,
                          host.now());
            trace(line);
            for (int y = mouse.y; y < mouse.y + 8 && y < kPageHeight; ++y)
                for (int x = mouse.x; x < mouse.x + 8 && x < kPageWidth; ++x)
                    screen.page[y * kPageWidth + x] = static_cast<uint8_t>(colour);
        }
    });
}
