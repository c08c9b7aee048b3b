// The guided tour's script. Every page starts from the clean table screen
// that drawTableScreen left on page 1 and ends with the press-any-key prompt;
// captions sit in small green boxes with a yellow frame, drawn in logical
// coordinates of the window (0, 0)-(639, 349) that the table screen set, so
// each box holds a whole shrunken logical page.
#include "tour/tour.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "display/announce.h"
#include "display/colours.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "platform/speech.h"
#include "table/table.h"

namespace vnt {

namespace {

constexpr int kBoxFill = kGreen;
constexpr int kBoxBorder = kYellow;
constexpr int kCaptionScale = 4;
constexpr int kCaptionColour = kBlack;
// The pause after each pointer step, in the ticks of pauseTicks.
constexpr int kGlidePause = 10;

// A place on the screen, used for pointer steps and chip spots. Caption text is positioned in
// logical coordinates instead.
struct Point {
    int x, y;
};

void captionBox(TourProgram& t, int x1, int y1, int x2, int y2) {
    setViewport(t.display, x1, y1, x2, y2, kBoxFill, kBoxBorder);
    t.spokenBoxes.emplace_back();
}

// The whole-page window again; the table screen set it, so this keeps it.
void pageWindow(TourProgram& t) { setWindow(t.display, 0, 0, 639, 349); }

void caption(TourProgram& t, std::string_view text, int x, int y) {
    drawCaption(t.display, text, x, y, kCaptionScale, kCaptionColour, 0);
    if (t.spokenBoxes.empty()) t.spokenBoxes.emplace_back();
    t.spokenBoxes.back().emplace_back(text);
}

// The press-any-key prompt; the player hears the page's captions then, box
// by box, each box's lines as one text.
void pagePrompt(TourProgram& t) {
    waitAnyKey(t.display);
    if (!speaking(t.display)) {
        t.spokenBoxes.clear();
        return;
    }
    std::string text;
    for (const std::vector<std::string>& box : t.spokenBoxes) {
        const std::vector<std::string_view> lines(box.begin(), box.end());
        text = platform::joinUtterances(text, spokenText(lines));
    }
    t.spokenBoxes.clear();
    say(t.display, platform::joinUtterances(text, "Press any key."));
}

// A caption box holding one line.
void captionLine(TourProgram& t, int x1, int y1, int x2, int y2, std::string_view text, int x,
                 int y) {
    captionBox(t, x1, y1, x2, y2);
    caption(t, text, x, y);
}

// The chip's rim, rings and cross at the chip spot, without a stake.
void chipSymbol(TourProgram& t) {
    drawChipMarker(t.display, t.chipSpotX, t.chipSpotY, 0, 0, StakeLabel::Suppressed);
}

// Uses whichever bitmap font is selected and leaves the ink changed, so a later drawing that needs
// another ink has to set it.
void bitmapLabel(TourProgram& t, int ink, std::string_view text, int x, int y) {
    setInk(t.display, ink);
    drawBitmapText(t.display, text, x, y, kTransparent, TextLayout::Rightward);
}

// The pointer visits each step point with a short pause after it, then jumps
// to the end point. A key ends one pause only.
void glide(TourProgram& t, std::initializer_list<Point> steps, Point end) {
    // The pause comes after the move, so the last step is held as long as the others before the
    // jump to the end point.
    for (const Point& p : steps) {
        setPointerPosition(t.display, p.x, p.y);
        pauseTicks(t.display, kGlidePause);
    }
    setPointerPosition(t.display, end.x, end.y);
}

// The prompt, one key, and the clean table back on page 0.
void endOfPage(TourProgram& t, uint32_t seconds) {
    sleepSeconds(t.display, seconds);
    pagePrompt(t);
    waitKey(t.display);
    copyPage(t.display, 1, 0);
}

void pageLayout(TourProgram& t) {
    Display& d = t.display;
    clearScreen(d);
    copyPage(d, 1, 0);

    captionBox(t, 40, 40, 184, 238);
    checkFilePresent(d, kFontFile);
    caption(t, "The Guided Tour", 58, 4);
    caption(t, "--------------------", 58, 14);
    t.spokenBoxes.emplace_back();  // the title, then the text
    pauseTicks(d, 3);

    static constexpr const char* kLines[] = {
        "This is the Vantorel",   "layout, with 4 x 10",    "numbers, the 0 and ",
        "00 figures.  At the",    "bottom are the spots",   "representing the 1st,",
        "2nd, 3rd and 4th col-",  "umns.  At the right of", "the 4x10 there is a",
        "small layout for the",   "special bets.  There",   "are two boxes for the",
        "player to access - the", "menu box for choices ",  "and the spin box to ",
        "start the spinner to",   "determine the winning",  "number for the player.",
    };
    int y = 28;
    for (const char* line : kLines) {
        caption(t, line, 8, y);
        y += 17;
    }
    endOfPage(t, 2);
}

void pagePurpose(TourProgram& t) {
    captionBox(t, 110, 132, 360, 178);
    pageWindow(t);
    caption(t, "The purpose of playing Vantorel is to", 10, 5);
    caption(t, "win more chips by betting on the layouts,", 6, 94);
    caption(t, "with the mouse or keys to place chips on", 6, 183);
    caption(t, "designated spots for each type of bet.  ", 6, 262);
    endOfPage(t, 2);
}

// Moves the pointer to the number 12 and then puts the chip where the pointer was. The pointer
// ends at (334, 100), which is where pagePair picks it up.
void pageSingleNumber(TourProgram& t) {
    Display& d = t.display;
    captionBox(t, 200, 180, 470, 240);
    caption(t, "We start with the single number - 12.  The", 6, 12);
    caption(t, "mouse will move to the centermost spot of", 6, 82);
    caption(t, "the box, and you click on the number, and", 6, 152);
    caption(t, "a box will appear at the right corner, to", 6, 222);
    caption(t, "ask you for the amount of chips to bet.", 6, 292);

    sleepSeconds(d, 1);
    showPointer(d);
    setPointerPosition(d, 400, 150);
    pauseTicks(d, 70);
    // The first step repeats the starting point and so adds one more pause. The others move 12
    // left and 10 up at a time.
    glide(t, {{400, 150}, {388, 140}, {376, 130}, {364, 120}, {352, 110}, {340, 100}}, {334, 100});
    sleepSeconds(d, 1);
    hidePointer(d);

    t.chipSpotX = 334;
    t.chipSpotY = 101;
    chipSymbol(t);
    sleepSeconds(d, 1);

    captionBox(t, 352, 82, 630, 93);
    pageWindow(t);
    caption(t, "If you bet 20 chips the amount is shown here", 6, 22);
    sleepSeconds(d, 1);

    // In the 8-pixel font that the table screen left selected.
    bitmapLabel(t, kLightRed, "20", 342, 98);
    endOfPage(t, 1);
}

// Continues from the place where pageSingleNumber left the pointer and ends at (210, 86), the
// start of pageSpinBox. A change to either end has to be made in the neighbouring page too.
void pagePair(TourProgram& t) {
    Display& d = t.display;
    captionBox(t, 220, 30, 606, 54);
    caption(t, "And now for the pairs - if the betting choice is for pairs 6 &", 6, 20);
    caption(t, "10, then place pointer on the line between those two boxes.", 6, 164);

    sleepSeconds(d, 3);
    showPointer(d);
    setPointerPosition(d, 334, 100);
    pauseTicks(d, 70);
    glide(t, {{334, 100}, {303, 97}, {272, 94}, {241, 91}, {210, 88}}, {210, 86});
    sleepSeconds(d, 1);
    hidePointer(d);

    t.chipSpotX = 210;
    t.chipSpotY = 86;
    // The hint reads the chip spot, so the spot must be set before this call. The chip is drawn
    // later, inside the dashed box.
    showAreaHint(t);
    sleepSeconds(d, 2);
    chipSymbol(t);
    endOfPage(t, 1);
}

void pageSpinBox(TourProgram& t) {
    Display& d = t.display;
    captionLine(t, 88, 150, 550, 162,
                "When you end your betting session, click on the spin box to start spinning", 6,
                22);

    sleepSeconds(d, 1);
    showPointer(d);
    setPointerPosition(d, 210, 86);
    for (int k = 0; k <= 16; ++k) {
        setPointerPosition(d, 210 + 23 * k, 86 + 4 * k);
        pauseTicks(d, kGlidePause);
    }
    setPointerPosition(d, 582, 150);  // inside the spin box

    // The pointer stays on the spin box while the prompt waits.
    sleepSeconds(d, 2);
    pagePrompt(t);
    waitKey(d);
    hidePointer(d);
    copyPage(d, 1, 0);
}

void pageAnnouncement(TourProgram& t) {
    captionBox(t, 114, 100, 387, 112);
    pageWindow(t);
    caption(t, "On the following the types of bets are shown", 5, 22);
    sleepSeconds(t.display, 1);
    pagePrompt(t);
}

// The keyboard way of betting: a bet number and a stake typed at the prompts
// of the chips-left box, then the chip on the bet's spot.
void keyboardSection(TourProgram& t) {
    Display& d = t.display;
    captionBox(t, 150, 236, 610, 248);
    pageWindow(t);
    caption(t, "By pressing the key 'b' betting starts and you then enter the bet number", 6, 22);
    sleepSeconds(d, 1);

    setInk(d, kLightRed);
    selectBitmapFont(d, 8);
    drawBitmapText(d, "bet:", 552, 255, kTransparent, TextLayout::Rightward);
    bitmapLabel(t, kGreen, "142", 590, 255);
    sleepSeconds(d, 1);

    captionBox(t, 224, 278, 521, 289);
    pageWindow(t);
    caption(t, "Then enter the amount of chips you want to bet", 6, 22);
    sleepSeconds(d, 1);

    bitmapLabel(t, kLightRed, "chips:", 536, 283);
    bitmapLabel(t, kGreen, "20", 590, 283);
    sleepSeconds(d, 2);

    captionBox(t, 255, 182, 508, 222);
    pageWindow(t);
    caption(t, " There are charts available as an aid for", 5, 22);
    caption(t, "your selection from 180 betting options ", 5, 134);
    caption(t, "to make a bet in the game of Vantorel!", 5, 246);
    endOfPage(t, 2);

    captionLine(t, 2, 100, 396, 112,
                "A chip will appear on the designated spot for the bet just made", 5, 22);
    sleepSeconds(d, 1);

    // The spot of bet 142, the en carre of 6, 7, 10 and 11.
    t.chipSpotX = 244;
    t.chipSpotY = 85;
    chipSymbol(t);
    sleepSeconds(d, 2);

    captionBox(t, 220, 34, 542, 56);
    caption(t, "This chip marks the spot for bet number 142 - the", 5, 22);
    caption(t, "en carre bet, for the 4 numbers of 6, 7, 10, and 11", 5, 168);
    sleepSeconds(d, 2);

    captionLine(t, t.chipSpotX + 30, t.chipSpotY - 6, t.chipSpotX + 386, t.chipSpotY + 6,
                "And then shows '20' for the amount of 20 chips being bet", 5, 22);
    sleepSeconds(d, 2);

    bitmapLabel(t, kLightRed, "20", t.chipSpotX + 7, 83);
    sleepSeconds(d, 2);
    pagePrompt(t);
}

// One kind of bet. The spot and the box corners are screen positions, while textX and textY are
// logical coordinates within the box.
struct BetExample {
    Point spot;
    int x1, y1, x2, y2;  // its caption box
    const char* text;
    int textX, textY;
};

// Shown in this order on one screen without clearing in between, so a new or moved box must keep
// off the spots and boxes of the other entries.
constexpr BetExample kBetExamples[] = {
    {{304, 30}, 314, 12, 434, 23, "The trio 00,3,4 bet", 6, 20},
    {{150, 73}, 170, 67, 308, 79, "The single number bet", 6, 22},
    {{452, 44}, 467, 44, 567, 55, "The 1:1 even bet", 6, 22},
    {{305, 114}, 338, 108, 509, 119, "The en carre 11,12,15,16 bet", 6, 22},
    {{458, 249}, 488, 243, 618, 254, "The dizaine 21-30 bet", 6, 22},
    {{305, 303}, 318, 280, 440, 292, "The pairs 39,40 bet", 6, 22},
    {{366, 200}, 384, 182, 502, 193, "The huits 21-28 bet", 6, 22},
    {{122, 245}, 40, 257, 206, 268, "The quatres line 29-32 bet", 6, 22},
    {{212, 332}, 102, 314, 202, 326, "The columns bet", 6, 22},
    {{364, 332}, 384, 322, 521, 332, "The special bet - 0/00", 6, 22},
};

void pageKindsOfBets(TourProgram& t) {
    Display& d = t.display;
    captionLine(t, 10, 8, 182, 19, "Here are the types of bets:", 6, 20);
    sleepSeconds(d, 1);

    const size_t count = std::size(kBetExamples);
    for (size_t i = 0; i < count; ++i) {
        const BetExample& e = kBetExamples[i];
        t.chipSpotX = e.spot.x;
        t.chipSpotY = e.spot.y;
        chipSymbol(t);
        captionLine(t, e.x1, e.y1, e.x2, e.y2, e.text, e.textX, e.textY);
        // No pause follows the last example here; endOfPage or the keyboard caption below brings
        // its own.
        if (i + 1 < count) sleepSeconds(d, 1);
    }

    if (t.inputMode == kKeyboardTour) {
        sleepSeconds(d, 5);
        captionLine(t, 294, 144, 549, 156, "When finished making bets key 's' to spin", 5, 22);
    }
    endOfPage(t, 2);
}

void pageEnd(TourProgram& t) {
    captionLine(t, 232, 160, 446, 172, "This ends the tour.  Enjoy playing!", 6, 22);
    sleepSeconds(t.display, 1);
    pagePrompt(t);
    waitKey(t.display);
}

}  // namespace

void showAreaHint(TourProgram& t) {
    Display& d = t.display;
    const int x = t.chipSpotX, y = t.chipSpotY;
    setInk(d, kLightRed);
    setInkPattern(d, "-");
    drawInkBox(d, x - 14, y - 7, x + 18, y + 7, kTransparent);
    captionBox(t, x - 134, y + 20, x + 142, y + 32);
    pageWindow(t);
    checkFilePresent(d, kFontFile);
    caption(t, "This is the area in where you click the mouse", 5, 20);
}

void runGuidedTour(TourProgram& t) {
    pageLayout(t);
    pagePurpose(t);

    // Only the keyboard value is tested, so any other input mode gets the pointer pages. These
    // must run in this order, since the pointer's path continues from one to the next.
    if (t.inputMode == kKeyboardTour) {
        keyboardSection(t);
    } else {
        pageSingleNumber(t);
        pagePair(t);
        pageSpinBox(t);
        pageAnnouncement(t);
    }
    // Takes the key for the prompt that both branches left open, then restores the table for the
    // examples. An endOfPage at the end of either branch would make the user press a second key.
    waitKey(t.display);
    copyPage(t.display, 1, 0);
    sleepSeconds(t.display, 1);

    pageKindsOfBets(t);
    pageEnd(t);
}

void runTourProgram(TourProgram& t) {
    Display& d = t.display;
    clearScreen(d);
    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    // Nothing writes a chips count: the chips-left box stays empty.
    drawTableScreen(d);
    runGuidedTour(t);
    endProgram(d);
}

int tourInputModeFrom(const char* value) {
    if (value == nullptr) return 0;
    if (std::strcmp(value, platform::kInputModeKeyboard) == 0) return kKeyboardTour;
    if (std::strcmp(value, platform::kInputModePointer) == 0) return 1;
    return 0;
}

}  // namespace vnt
