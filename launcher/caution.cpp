// The caution notice about gambling, on a dark green screen: a red frame
// grows out of the middle, the stop sign and the notice appear in it line by
// line, and the screen is wiped. Then the launcher starts the game.
#include <iterator>
#include <string_view>

#include "assets/pictures/catalogue.h"
#include "display/announce.h"
#include "display/colours.h"
#include "display/effects.h"
#include "display/picture.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "launcher/launcher.h"

namespace vnt {

namespace {

constexpr int kDotted = 0x5555;
constexpr int kDarkGreen = 16;  // display colour: green at one third
constexpr int kNoticeScale = 8;

// Vector text at scale 8, angle 0, relative to the notice's viewport.
void noticeText(Display& d, std::string_view text, int x, int y, int colour) {
    drawCaption(d, text, x, y, kNoticeScale, colour, 0);
}

// The red frame grows from (315, 168)-(322, 174) to (63, 42)-(574, 300), one
// frame step each; b is odd, so b / 2 ends in a half and rounds to even.
void expandingFrame(Display& d) {
    growBoxOpen(d, {318, 170, 319, 172, 1, 0.5, 1, 0.5}, 3, 258, 6, kRed, kYellow);
}

}  // namespace

void showCautionNotice(LauncherProgram& p) {
    Display& d = p.display;
    constexpr const pictures::PicturePlace& kStopSign =
        pictures::picture("caution notice: stop sign");
    p.stopSign.assign(kStopSign.bufferWords, 0);
    pauseTicks(d, 50);

    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    setPalette(d, 0, kDarkGreen);
    drawBox(d, 0, 0, 639, 349, kGreen, kDotted);

    expandingFrame(d);
    // From here on the last frame's viewport is in force: coordinates are
    // relative to (63, 42) and drawing is clipped to it.
    pauseTicks(d, 15);

    loadPicture(d, kStopSign.file, p.stopSign);
    putPicture(d, 50, 14, p.stopSign, PutCopy);  // the catalogue's place, in the frame
    checkFilePresent(d, kFontFile);

    static constexpr const char* kLines[] = {
        "The program you are about to play", "must be handled with care.  The ",
        "creator assumes no responsiblity",  "whatsoever to anyone becoming an",
        "eligible member for GA (Gamblers",  "Anonymous) or any side effects for",
        "playing this game.  Good luck!",
    };
    noticeText(d, "CAUTION", 200, 18, kYellow);
    // The notice is heard whole as it starts: its lines follow in a few
    // seconds, faster than they could be said.
    say(d, "CAUTION. " + spokenText({std::begin(kLines), std::end(kLines)}) + " The Author.");
    pauseTicks(d, 80);

    int y = 46;
    for (const char* line : kLines) {
        noticeText(d, line, 40, y, kYellow);
        pauseTicks(d, 15);
        y += 26;
    }
    noticeText(d, "The Author", 250, 228, kWhite);
    sleepSeconds(d, 5);

    wipeTextColumns(d, WipeFrom::Centre, WipePace::Paced);
    clearScreen(d);  // the viewport only
    setViewport(d, 0, 0, 639, 349, kBlack, kBlack);

    p.stopSign.clear();
    p.stopSign.shrink_to_fit();
}

void runLauncher(LauncherProgram& p) {
    Display& d = p.display;
    prepareLauncher(p);
    // The intro takes about half a minute; a player may go straight on.
    if (introWanted(d)) {
        playTitleSequence(p);
        showCautionNotice(p);
    }

    setScreenMode(d, ScreenMode::Text);
    setTextWidth(d, 80);
    clearScreen(d);
    runProgram(d, "vntplay.exe");
    endProgram(d);
}

}  // namespace vnt
