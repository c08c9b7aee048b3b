// A small program for the window host tests. It uses nothing but the host
// layer and the mouse driver over it: it fills a screen with known shapes,
// shows it, and answers keys.
// Every key it receives is printed as "key CODE"; some keys are commands:
//   p  show the pointer at (320, 175)      h  hide it again
//   l  confine the pointer to (0, 0)-(638, 344)
//   m  print "mouse X Y BUTTONS MOTIONX MOTIONY"
//   c  print "clock START NOW": the start's time of day and the program
//      time, in milliseconds                b  beep
//   t  switch to text mode with a blinking cursor
//   g  draw a light green square at (300, 50)-(399, 149)
//   x  turn the 8 x 2 pixels at (196, 148)-(203, 149), across the light
//      magenta square's lower right corner, white, or back again
//   z  turn the last pixel (639, 349) white, or back again
//   f  show another palette for a frame and then the usual one: the whole
//      window is painted afresh; prints "repainted"
//   r  run this program again as a child and print "child ended STATUS"
//   k  count clicks of the left button as a game's pick sees them (the
//      pointer put at (320, 175) and shown first, as a pick does): reads
//      the buttons after each input, and again at once while it finds one
//      down; prints "counting", then "click N" each time it finds the
//      button down after up, and "clicks N" when a key comes (which is
//      then read as usual)
//   q  end
// Lines that say the screen is up ("ready", "drawn", ...) are printed after
// the host has presented it. Started as a child (VANTOREL_HANDOFF set), it
// starts from the screen it was handed and draws nothing at first. It takes
// the programs' command line (--scale, --mute, ...).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "display/mousedriver.h"
#include "platform/child.h"
#include "platform/host.h"
#include "platform/options.h"
#include "platform/palette.h"
#include "platform/program.h"

using namespace vnt::platform;

namespace {

void fill(ScreenImage& s, int x1, int y1, int x2, int y2, uint8_t attribute) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.page[y * kPageWidth + x] = attribute;
}

// Blue page, a light magenta square at (100, 50)-(199, 149) and a bar of
// every attribute 0..15, 40 pixels wide each, along y 250..299.
void drawShapes(ScreenImage& s) {
    s.textMode = false;
    s.palette = kDefaultPalette;
    fill(s, 0, 0, kPageWidth - 1, kPageHeight - 1, 1);
    fill(s, 100, 50, 199, 149, 13);
    for (int a = 0; a < 16; ++a) fill(s, a * 40, 250, a * 40 + 39, 299, static_cast<uint8_t>(a));
}

// White where the shapes are, and the shapes again where white.
void toggleWhite(ScreenImage& s, int x, int y) {
    const bool inSquare = x >= 100 && x <= 199 && y >= 50 && y <= 149;
    const bool inBar = y >= 250 && y <= 299;
    const uint8_t shape = inSquare ? 13 : inBar ? static_cast<uint8_t>(x / 40) : 1;
    uint8_t& pixel = s.page[y * kPageWidth + x];
    pixel = pixel == 15 ? shape : 15;
}

void drawText(ScreenImage& s) {
    s.textMode = true;
    s.palette = kDefaultPalette;
    for (uint16_t& cell : s.text) cell = ' ' | 0x07 << 8;
    const char* line = "Text mode with a blinking cursor";
    for (int i = 0; line[i]; ++i) s.text[i] = static_cast<uint16_t>(line[i] | 0x07 << 8);
    s.cursorRow = 3;
    s.cursorColumn = 1;
    s.cursorVisible = true;
}

void say(const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0) {
    std::printf(format, a, b, c, d, e);
    std::printf("\n");
    std::fflush(stdout);
}

int run() {
    const bool child = std::getenv("VANTOREL_HANDOFF") != nullptr;
    auto screen = std::make_unique<ScreenImage>();
    std::unique_ptr<Host> host = makeWindowHost("vntwinprobe");
    if (child)
        host->inheritedScreen(*screen);
    else
        drawShapes(*screen);
    host->attachScreen(screen.get());
    vnt::MouseDriver mouse;
    host->frameStep();
    say(child ? "child ready" : "ready");
    for (;;) {
        host->wait(INFINITY, WaitKind::Prompt);
        while (host->keyAvailable()) {
            const int key = host->takeKey();
            say("key %d", key);
            switch (key) {
                case 'p':
                    vnt::moveMousePointer(mouse, *host, 320, 175);
                    vnt::showMousePointer(mouse, *host);
                    host->frameStep();
                    say("pointer shown");
                    break;
                case 'h':
                    vnt::hideMousePointer(mouse, *host);
                    host->frameStep();
                    say("pointer hidden");
                    break;
                case 'l':
                    vnt::limitMousePointer(mouse, 0, 0, 638, 344);
                    say("limited");
                    break;
                case 'm': {
                    const vnt::MouseReading m = vnt::readMouseDriver(mouse, *host);
                    say("mouse %d %d %d %d %d", m.x, m.y, m.buttons, m.motionX, m.motionY);
                    break;
                }
                case 'c':
                    say("clock %d %d", static_cast<int>(std::lround(host->startTimeOfDay() * 1000)),
                        static_cast<int>(std::lround(host->now() * 1000)));
                    break;
                case 'b':
                    host->beep();
                    say("beeped");
                    break;
                case 't':
                    drawText(*screen);
                    host->frameStep();
                    say("text");
                    break;
                case 'g':
                    fill(*screen, 300, 50, 399, 149, 10);
                    host->frameStep();
                    say("drawn");
                    break;
                case 'x':
                    for (int y = 148; y <= 149; ++y)
                        for (int x = 196; x <= 203; ++x) toggleWhite(*screen, x, y);
                    host->frameStep();
                    say("drawn");
                    break;
                case 'z':
                    toggleWhite(*screen, kPageWidth - 1, kPageHeight - 1);
                    host->frameStep();
                    say("drawn");
                    break;
                case 'f':
                    screen->palette[0] = 0x3F;
                    host->frameStep();
                    screen->palette = kDefaultPalette;
                    host->frameStep();
                    say("repainted");
                    break;
                case 'r': {
                    const int status = host->runChild("vntwinprobe", *screen);
                    host->frameStep();
                    say("child ended %d", status);
                    break;
                }
                case 'k': {
                    // As a pick starts: the pointer put at its place and shown.
                    vnt::moveMousePointer(mouse, *host, 320, 175);
                    vnt::showMousePointer(mouse, *host);
                    say("counting");
                    int clicks = 0;
                    bool down = false;
                    for (;;) {
                        host->wait(down ? host->now() + 0.005 : INFINITY, WaitKind::Prompt);
                        if (host->keyAvailable()) break;
                        const bool now = (vnt::readMouseDriver(mouse, *host).buttons & 1) != 0;
                        if (now && !down) say("click %d", ++clicks);
                        down = now;
                    }
                    say("clicks %d", clicks);
                    break;
                }
                case 'q':
                    return 0;
                default:
                    break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = handleCommandLine("vntwinprobe", argc, argv); status >= 0) return status;
    handleSignals();  // as programMain does for the programs of the game
    try {
        return run();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const ProgramError& error) {
        std::fprintf(stderr, "vntwinprobe: %s: %s\n", error.operation.c_str(),
                     error.detail.c_str());
        return 2;
    }
}
