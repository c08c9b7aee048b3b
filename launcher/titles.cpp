// The title sequence: a ball rolls to the centre, splits into two, coloured
// boxes grow out of the middle of each half, the name is put up letter by
// letter and the styled titles shimmer in random colours. The loops without
// pauses of their own take one frame step per step, so the window shows
// every step at the display's pace.
#include <cstdint>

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

constexpr float kBallRadius = 4.0f;

struct TitlePicture {
    const pictures::PicturePlace& place;
    int pauseAfter;  // hundredths
};

// Upper row V A N T O R E L (the seventh sits lower), then G A M E S; the
// longer pause ends each row.
constexpr TitlePicture kTitlePictures[kTitlePictureCount] = {
    {pictures::picture("title: V"), 8},  {pictures::picture("title: A"), 8},
    {pictures::picture("title: N"), 8},  {pictures::picture("title: T"), 8},
    {pictures::picture("title: O"), 8},  {pictures::picture("title: R"), 8},
    {pictures::picture("title: E"), 8},  {pictures::picture("title: L"), 20},
    {pictures::picture("title: G"), 8},  {pictures::picture("title: second A"), 8},
    {pictures::picture("title: M"), 8},  {pictures::picture("title: second E"), 8},
    {pictures::picture("title: S"), 20},
};

// A box whose corners move in fractional steps: stored as 32-bit floats and
// rounded, halves to even, whenever it is drawn.
struct GrowingBox {
    float x1, y1, x2, y2;
};

constexpr GrowingBox kUpperStart = {310.0f, 83.0f, 320.0f, 93.0f};
constexpr GrowingBox kLowerStart = {310.0f, 258.0f, 320.0f, 268.0f};
constexpr int kBoxSizes = 31;
constexpr int kUpperClearings = 15;
constexpr int kLowerClearings = 23;

void grow(GrowingBox& b) {
    b.x1 -= 10.0f;
    b.y1 -= 2.7f;
    b.x2 += 10.0f;
    b.y2 += 2.7f;
}

void drawGrowingBox(Display& d, const GrowingBox& b, float colour) {
    drawBox(d, roundHalfEven(b.x1), roundHalfEven(b.y1), roundHalfEven(b.x2), roundHalfEven(b.y2),
            roundHalfEven(colour), kSolid);
}

// A filled ball whose outline is then erased; its inside stays.
void ball(Display& d, int x, int y, int colour) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    drawCircle(d, fx, fy, kBallRadius, colour);
    floodFill(d, x, y, colour, colour);
}

void eraseOutline(Display& d, int x, int y) {
    drawCircle(d, static_cast<float>(x), static_cast<float>(y), kBallRadius, kBlack);
}

void rollingBall(Display& d) {
    for (int x = 1; x <= 320; ++x) {
        ball(d, x, 175, kYellow);
        if (x > 20) ball(d, x, 175, kLightGreen);
        eraseOutline(d, x, 175);
        frameStep(d);
    }
}

void splittingBalls(Display& d) {
    int a = 175;
    for (int b = 175; b >= 85; --b) {
        ball(d, 320, b, kLightGreen);
        eraseOutline(d, 320, b);
        ball(d, 320, a, kYellow);
        eraseOutline(d, 320, a);
        ++a;
        frameStep(d);
    }
}

void growingBoxes(Display& d) {
    GrowingBox upper = kUpperStart, lower = kLowerStart;
    float colour = 2.0f;
    for (int size = 0; size < kBoxSizes; ++size) {
        drawGrowingBox(d, upper, colour);
        drawGrowingBox(d, lower, colour);
        colour += 1.0f;
        if (colour > 15.0f) colour = 1.0f;  // never black
        grow(upper);
        grow(lower);
        pauseTicks(d, 4);
    }
    pauseTicks(d, 5);
}

// Erases the innermost outlines of a box one by one; the outer ones stay as
// a frame.
void clearFromInside(Display& d, GrowingBox box, int outlines) {
    for (int i = 0; i < outlines; ++i) {
        drawGrowingBox(d, box, static_cast<float>(kBlack));
        grow(box);
        pauseTicks(d, 6);
    }
}

void titlePictures(LauncherProgram& p) {
    Display& d = p.display;
    for (int i = 0; i < kTitlePictureCount; ++i) {
        const TitlePicture& t = kTitlePictures[i];
        const int words = t.place.bufferWords;
        std::vector<uint16_t>& buffer = p.titleBuffers[static_cast<size_t>(i)];
        if (buffer.size() != static_cast<size_t>(words)) buffer.assign(words, 0);
        loadPicture(d, t.place.file, buffer);
        putPicture(d, t.place.x, t.place.y, buffer, PutCopy);
        pauseTicks(d, t.pauseAfter);
    }
}

void styledTitle(Display& d, const char* text, int x, int y, int scale) {
    int colour = kBlue, angle = 0, style = 4;
    drawStyledVectorText(d, text, x, y, scale, colour, angle, style);
}

}  // namespace

MissingFileWording launcherMissingFileWording() {
    return {"Vektorzeichensatz '", "' kann nicht geladen werden!",
            "Taste dr\x81"
            "cken..."};
}

void prepareLauncher(LauncherProgram& p) {
    for (int i = 0; i < kTitlePictureCount; ++i)
        p.titleBuffers[static_cast<size_t>(i)].assign(kTitlePictures[i].place.bufferWords, 0);
    p.display.missingFileWording = launcherMissingFileWording();
}

void playTitleSequence(LauncherProgram& p) {
    Display& d = p.display;
    setScreenMode(d, ScreenMode::Graphics, 0, 0);
    clearScreen(d);
    pauseTicks(d, 40);

    rollingBall(d);
    clearScreen(d);
    splittingBalls(d);
    clearScreen(d);

    growingBoxes(d);
    clearFromInside(d, kUpperStart, kUpperClearings);
    pauseTicks(d, 80);
    titlePictures(p);
    clearFromInside(d, kLowerStart, kLowerClearings);

    // The same seed gives the titles the same colours on every run.
    seedRandom(d, 10.0);
    checkFilePresent(d, kFontFile);
    styledTitle(d, "ROULETTE", 116, 220, 28);
    styledTitle(d, "The 40-number version", 178, 300, 8);
    say(d, "ROULETTE. The 40-number version.");
    sleepSeconds(d, 3);

    wipeTextColumns(d, WipeFrom::Centre, WipePace::Unpaced);
}

}  // namespace vnt
