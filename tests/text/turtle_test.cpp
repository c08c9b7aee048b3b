// The turtle command language: syntax, moves, scale, rotation with its
// fractions, prefixes, colours, fills and substitution.
#include "display/turtle.h"

#include <gtest/gtest.h>

#include <string>

#include "display/surface.h"
#include "platform/program.h"

namespace vnt {
namespace {

// Runs turtle command strings on a display in graphics mode, then checks the pen position, the
// drawing state and the page pixels they leave. A test begins with a blank page and the pen at the
// centre, 320, 175; one that needs this again part-way switches to text mode and back. Pixels are
// read straight from the page, so the coordinates passed to the helper ignore viewport and window
// and must lie on the page. Failures are caught as program errors and turned into their detail
// text, with an empty string standing for success.
struct TurtleTest : ::testing::Test {
    Display d;
    void SetUp() override { setScreenMode(d, ScreenMode::Graphics); }
    uint8_t at(int x, int y) const { return d.state.screen.page[y * kPageWidth + x]; }
    int count(int colour) const {
        int n = 0;
        for (const uint8_t p : d.state.screen.page) n += (p == colour);
        return n;
    }
    std::string error(std::string_view s, const TurtleValues* v = nullptr) {
        try {
            runTurtle(d, s, v);
        } catch (const platform::ProgramError& e) {
            EXPECT_EQ(e.operation, "runTurtle");
            return e.detail;
        }
        return "";
    }
};

// The offsets are in page pixels from the starting pen, and y grows downwards, so U5 has a dy of
// -5.
struct Move {
    const char* commands;
    int dx, dy;
};

TEST_F(TurtleTest, AcceptedFormsMoveThePen) {
    // Distances are multiplied by the scale and divided by 4, dropping the remainder towards zero:
    // S2L3 is 3 x 2 / 4 = 1.5, so one pixel left, and S1R3 does not move. Minus signs cancel in
    // pairs, so U--5 goes up and U+-+5 goes down.
    const Move cases[] = {
        {"", 0, 0},
        {"U5R5", 5, -5},
        {"u5r5", 5, -5},
        {"U 5 ; R 5", 5, -5},
        {"\tU5;\tR5;", 5, -5},
        {"U", 0, -1},
        {"UR", 1, -1},
        {"d r", 1, 1},
        {"U-5", 0, 5},
        {"U--5", 0, -5},
        {"U+-+5", 0, 5},
        {"R0", 0, 0},
        {"E2F3G4H5", -4, 0},
        {"BM+10,-5", 10, -5},
        {"M+3,4", 3, 4},
        {"M-3,-4", -3, -4},
        {"M+3;,4;", 3, 4},
        {"m -3 , 4", -3, 4},
        {"S8R3", 6, 0},
        {"S1R3", 0, 0},
        {"S2L3", -1, 0},
        {"S2R3", 1, 0},
        {"S8M+3,-3", 6, -6},
        {"S4R7", 7, 0},
        {"U12345", 0, -12345},
        {"TA0R5D3", 5, 3},
        {"A0R5", 5, 0},
        {"C3R2", 2, 0},
    };
    for (const Move& m : cases) {
        // The trip through text mode puts the pen back at 320, 175, which the subtractions below
        // depend on.
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        runTurtle(d, m.commands);
        EXPECT_EQ(d.state.cursorX - 320, m.dx) << m.commands;
        EXPECT_EQ(d.state.cursorY - 175, m.dy) << m.commands;
    }
}

TEST_F(TurtleTest, SyntaxAndRangeErrors) {
    const TurtleValues v;
    // A five-digit number is accepted at the end of a string, as U12345 is above, but U12345R1
    // fails because another command follows it. L99999 fails even at the end.
    const char* cases[] = {
        "U12345R1", "U123456", "Q",    "1",   ";",   "U;",     ",",   "U5 ;;", "C",
        "S",        "A",       "TA",   "T5",  "S0",  "S256",   "A4",  "A-1",   "TA361",
        "TA-361",   "M10",     "M10,", "M,5", "M+5", "P1",     "P1,", "P16,1", "P1,16",
        "X",        "U+",      "U-R",  "R=q", "C=",  "L99999",
    };
    // Values are supplied here so that R=q and C= cannot fail merely for want of them.
    for (const char* s : cases) {
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        EXPECT_NE(error(s, &v), "") << s;
    }
    EXPECT_NE(error("S=s"), "") << "substitution without values";
}

TEST_F(TurtleTest, ErrorsNameTheCommandAndItsPosition) {
    // Positions count from 1, and the command blamed is the one that owns the bad number: the R at
    // 3, not the R1 behind it. Spaces count too, which puts TA at 4 in the last string.
    EXPECT_NE(error("U5R12345R1").find("R at position 3"), std::string::npos);
    EXPECT_NE(error("u5 q").find("\"q\" at position 4"), std::string::npos);
    EXPECT_NE(error("S8 TA400").find("TA at position 4"), std::string::npos);
}

TEST_F(TurtleTest, RangeBoundariesAreAccepted) {
    // Later settings replace earlier ones, so S1 is the scale that remains. A full turn either way
    // is stored as 0, and TA-90 as 360 - 90 = 270.
    runTurtle(d, "S255 S1 A3 TA360 TA-360");
    EXPECT_EQ(d.state.turtle.scale, 1);
    EXPECT_EQ(d.state.turtle.angle, 0);
    runTurtle(d, "TA-90");
    EXPECT_EQ(d.state.turtle.angle, 270);
    runTurtle(d, "A2");
    EXPECT_EQ(d.state.turtle.angle, 180);
}

TEST_F(TurtleTest, ColourAbove15Becomes15) {
    runTurtle(d, "C3");
    EXPECT_EQ(d.state.drawingColour, 3);
    runTurtle(d, "C20R1");
    EXPECT_EQ(d.state.drawingColour, 15);
    EXPECT_EQ(at(321, 175), 15);
}

TEST_F(TurtleTest, LinesAreSolidInTheDrawingColourAndClipped) {
    setViewport(d, 300, 150, 340, 200);  // pen at the centre (320, 175)
    runTurtle(d, "C4R100");
    for (int x = 320; x <= 340; ++x) EXPECT_EQ(at(x, 175), 4) << x;
    EXPECT_EQ(at(341, 175), 0);
    EXPECT_EQ(d.state.cursorX, 420) << "the pen may stand outside the viewport";
    runTurtle(d, "BM330,190 C2 U10");
    for (int y = 180; y <= 190; ++y) EXPECT_EQ(at(330, y), 2) << y;
}

TEST_F(TurtleTest, NoUpdateDrawsElevenPixelsAndReturns) {
    runTurtle(d, "NR10");
    for (int x = 320; x <= 330; ++x) EXPECT_EQ(at(x, 175), 15) << x;
    // A line includes both of its ends, so a move of 10 lights 11 pixels.
    EXPECT_EQ(count(15), 11);
    EXPECT_EQ(d.state.cursorX, 320);
    EXPECT_EQ(d.state.cursorY, 175);

    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    // The two prefixes combine: B suppresses the line and N the change of position, so nothing at
    // all is left behind.
    runTurtle(d, "BNR10");
    EXPECT_EQ(count(15), 0);
    EXPECT_EQ(d.state.cursorX, 320);
}

TEST_F(TurtleTest, PrefixesHoldForTheNextMoveOnly) {
    runTurtle(d, "BR5R5");
    for (int x = 320; x < 325; ++x) EXPECT_EQ(at(x, 175), 0) << x;
    for (int x = 325; x <= 330; ++x) EXPECT_EQ(at(x, 175), 15) << x;

    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    runTurtle(d, "BC3R5");
    EXPECT_EQ(count(3), 0) << "a colour between prefix and move keeps the prefix";
    EXPECT_EQ(d.state.cursorX, 325);
}

TEST_F(TurtleTest, AbsoluteMoveIsInPagePixels) {
    // If M were taken relative to this viewport, 10,5 would land on 15,7, the pixel checked at the
    // end. The window would scale it as well.
    setViewport(d, 5, 2, 639, 349);
    setWindow(d, 0, 0, 1000, 1000);
    runTurtle(d, "TA90R10");  // leaves fractions other than one half
    runTurtle(d, "M10,5");
    EXPECT_EQ(d.state.cursorX, 10);
    EXPECT_EQ(d.state.cursorY, 5);
    // An absolute move puts the pen in the middle of its pixel, 128 of 256, and drops the fraction
    // left by the rotated move.
    EXPECT_EQ(d.state.fracX, 128);
    EXPECT_EQ(d.state.fracY, 128);
    EXPECT_EQ(at(10, 5), 15);
    EXPECT_EQ(at(15, 7), 0) << "not offset by the viewport origin";
}

TEST_F(TurtleTest, RotationLandsOnTheNearestPixel) {
    // TA 90: R 10 moves 7.3 up, U 10 moves 13.7 left.
    runTurtle(d, "TA90R10");
    EXPECT_EQ(d.state.cursorX, 320);
    EXPECT_EQ(d.state.cursorY, 168);
    EXPECT_EQ(d.state.fracX, 128);
    // In 256ths of a row the pen starts at 175 x 256 + 128 = 44928 and climbs 1870, about 7.3
    // rows. That leaves 43058, which is row 168 with 50 over.
    EXPECT_EQ(d.state.fracY, 50);  // 128 + 178 - 256
    EXPECT_EQ(at(320, 168), 15);
    EXPECT_EQ(at(320, 176), 0);

    runTurtle(d, "BM320,175 A1U10");
    EXPECT_EQ(d.state.cursorX, 306);
    EXPECT_EQ(d.state.cursorY, 175);
    EXPECT_EQ(d.state.fracX, 207);

    runTurtle(d, "BM320,175 TA-90R10");  // 270: 7.3 down
    EXPECT_EQ(d.state.cursorY, 182);

    // Ten unit steps at 45 degrees land where one exact step of ten would.
    runTurtle(d, "BM320,175 TA45 R1R1R1R1R1R1R1R1R1R1");
    EXPECT_EQ(d.state.cursorX, 327);  // 320.5 + 7.07
    EXPECT_EQ(d.state.cursorY, 170);  // 175.5 - 5.17
}

TEST_F(TurtleTest, AngleZeroMovesAreExact) {
    runTurtle(d, "TA90R10");
    // Unrotated moves add whole pixels and leave the fraction alone, so the 50 from the rotated
    // move is still there afterwards.
    runTurtle(d, "TA0R5D3");
    EXPECT_EQ(d.state.cursorX, 325);
    EXPECT_EQ(d.state.cursorY, 171);
    EXPECT_EQ(d.state.fracX, 128);
    EXPECT_EQ(d.state.fracY, 50);
}

TEST_F(TurtleTest, ConsecutiveStringsContinueFromThePen) {
    runTurtle(d, "R5");
    runTurtle(d, "R5");
    EXPECT_EQ(d.state.cursorX, 330);
    // The two lines share pixel 325, so 11 pixels are lit rather than 12.
    EXPECT_EQ(count(15), 11);
}

TEST_F(TurtleTest, ValuesAreSubstituted) {
    const TurtleValues v{8, 3, 90};
    // A substituted name needs no separator after it, and its letter may be in either case, as U=S
    // shows below.
    runTurtle(d, "S=sC=cTA=aR10", &v);
    EXPECT_EQ(d.state.turtle.scale, 8);
    EXPECT_EQ(d.state.drawingColour, 3);
    EXPECT_EQ(d.state.turtle.angle, 90);
    EXPECT_EQ(d.state.cursorX, 320);
    EXPECT_EQ(d.state.cursorY, 160);  // 20 x 0.73 = 14.6 up
    EXPECT_EQ(at(320, 165), 3);

    const TurtleValues five{5, 15, 0};
    // A name may supply the number of a different command: here the value 5 is the distance for U,
    // while S itself is not executed.
    runTurtle(d, "BM100,100 TA0 U=S", &five);
    EXPECT_EQ(d.state.cursorY, 100 - 8 * 5 / 4);  // the scale 8 set above still applies
}

TEST_F(TurtleTest, FillAtThePenInsideTheViewportOnly) {
    runTurtle(d, "C2 BM100,100 R10 D10 L10 U10 BM105,105 P4,2");
    EXPECT_EQ(at(105, 105), 4);
    EXPECT_EQ(at(109, 109), 4);
    EXPECT_EQ(at(100, 100), 2);
    EXPECT_EQ(at(111, 105), 0);

    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    setViewport(d, 0, 0, 50, 50);
    // The pen now stands outside the viewport, and a fill from there paints nothing and raises no
    // error.
    runTurtle(d, "BM100,100 P4,2");
    EXPECT_EQ(count(4), 0);
}

TEST_F(TurtleTest, TextModeIsAnError) {
    setScreenMode(d, ScreenMode::Text);
    EXPECT_NE(error("U1"), "");
}

}  // namespace
}  // namespace vnt
