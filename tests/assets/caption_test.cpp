// Every caption the three programs draw with the stroke font, measured with
// the font's own strokes against the box it is drawn in.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/assets/assets_data.h"

namespace {

// Both corners belong to the box, so its width is x2 - x1 + 1: kBanner spans 258 columns, and ink
// on column 461 still fits.
struct Box {
    int x1, y1, x2, y2;  // the viewport, inclusive
};

// The logical window of the screen, (0, 0)-(wx, wy), or none.
struct Window {
    // These are the last logical coordinates, not counts: a caption x equal to wx lands exactly on
    // the box's x2. As doubles they also keep the division in mapAxis from truncating.
    double wx, wy;
};
// This range is stretched over whichever box a caption names. In kStake, whose edges are 80 pixels
// apart, x 122 lands 15 pixels in (122 * 80 / 639 = 15.27).
constexpr std::optional<Window> kScreen = Window{639, 349};
// In kBank, x 20 lands 13 pixels in (20 * 168 / 256 = 13.125) and y 40 lands 24 rows down (40 * 72
// / 120).
constexpr std::optional<Window> kSmall = Window{256, 120};
// Without a window, a caption's x and y are plain pixel offsets from the top left corner of its
// box.
constexpr std::optional<Window> kPixels = std::nullopt;

// The window moves only the point where the pen starts; the strokes keep the size that scale gives
// them. A smaller box therefore brings captions closer together without making them any smaller. A
// row that sets one of the defaulted fields at the end must also fill those before it, which is
// why some rows pass 0 or {}.
struct Caption {
    const char* where;
    Box box;
    std::optional<Window> window;
    // The pen's starting point, not a corner of the text: the ink can lie on any side of it, as
    // the strokes decide.
    int x, y;
    // Counted in quarters of a pixel per font unit: 4 gives one pixel per unit, 8 gives two and 28
    // gives seven.
    int scale;
    const char* text;
    int ring = 0;                   // the launcher's outline style: copies up to this far around
    // Given in page pixels, like box, even when x and y are offsets within the box.
    std::optional<Box> avoid = {};  // a picture the caption must keep clear of
    // The limit itself is excluded. kBalanceX works out as 350 + 112 = 462 (170 * 168 / 256 =
    // 111.56), so the label's last permitted ink column is 461.
    int endBefore = 0;              // page x that the ink must stay left of (0: the box)
};

// The viewports are written out here in page pixels, not read from the drawing code, so a box that
// moves on the screen has to be changed here too for the tests to measure the right place.
constexpr Box kBanner{204, 100, 461, 128};
constexpr Box kStake{546, 42, 626, 72};
constexpr Box kBank{350, 228, 518, 300};
constexpr Box kNotEnough{350, 120, 550, 180};
// The left edge is 350 + 20 * 200 / 256 = 365.6, rounded to 366, and the top is 120 + 2 * 60 / 120
// = 121. Nothing recalculates this when kNotEnough changes, so the two must be edited together.
constexpr Box kStopInGame{366, 121, 397, 148};  // stopsign.bax at logical (20, 2) of kNotEnough
constexpr Box kCharts{10, 98, 100, 202};
constexpr Box kAbout{17, 13, 633, 335};
constexpr Box kOdds{100, 20, 280, 172};
constexpr Box kInfo1{200, 100, 440, 122};
constexpr Box kInfo2{170, 140, 460, 162};
constexpr Box kExit{225, 100, 400, 200};
constexpr Box kAgain{436, 6, 564, 18};
constexpr Box kAnyKey{524, 3, 635, 14};
constexpr Box kTour1{40, 40, 184, 238};
constexpr Box kTour2{110, 132, 360, 178};
constexpr Box kTour3{200, 180, 470, 240};
constexpr Box kTour4{220, 30, 606, 54};
constexpr Box kKeys5{255, 182, 508, 222};
constexpr Box kKeys9{220, 34, 542, 56};
// The launcher: what the growing boxes leave black inside the lower frame,
// and the caution notice's viewport (no window: coordinates relative to it).
constexpr Box kLowerFrame{81, 197, 549, 329};
// A caption at (200, 18) in this box starts at page pixel (263, 60).
constexpr Box kCaution{63, 42, 574, 300};
// This box is in page pixels although the caution captions use offsets: it begins 50 columns and
// 14 rows inside kCaution and must move with it.
constexpr Box kStopInCaution{113, 56, 144, 83};

// The chip bank writes the balance at logical x 170; its label must end before.
const int kBalanceX = 350 + static_cast<int>(std::nearbyint(170.0 * 168 / 256));

// The where text is a key as well as a label: the two later tests pick their rows by "layout odds"
// and "tour page 1", together with the y or x of the row. The "tour page 1" rows must stay in
// order from top to bottom, because each is compared with the one before it. Blanks in a text
// matter, since each is looked up as a glyph of its own and can move the pen. Differences such as
// 116 - 81 turn a page position into an offset within kLowerFrame.
const Caption kCaptions[] = {
    // Betting loop.
    {"banner", kBanner, kScreen, 20, 46, 8, "Betting is open now!"},
    {"pointer stake", kStake, kScreen, 26, 30, 4, " More chips "},
    {"pointer stake", kStake, kScreen, 122, 200, 4, " [Y/N] ?"},
    {"pointer stake", kStake, kScreen, 10, 20, 4, "  How many ?"},
    // Chip bank and not-enough-chips screen.
    {"chip bank", kBank, kSmall, 20, 20, 4, "Chips remaining: ", 0, {}, kBalanceX},
    {"chip bank", kBank, kSmall, 170, 20, 4, " 99999999"},
    {"chip bank", kBank, kSmall, 20, 40, 4, "Want to buy more chips"},
    {"chip bank", kBank, kSmall, 100, 80, 4, "[Y/N] ?"},
    {"not enough chips", kNotEnough, kSmall, 102, 20, 4, "Error!", 0, kStopInGame},
    {"not enough chips", kNotEnough, kSmall, 20, 60, 4, "You don't have enough chips", 0,
     kStopInGame},
    {"not enough chips", kNotEnough, kSmall, 20, 90, 4, "      to cover this bet.", 0, kStopInGame},
    // Charts menu.
    {"charts menu", kCharts, kScreen, 40, 20, 4, "CHARTS"},
    {"charts menu", kCharts, kScreen, 5, 70, 4, "1. Special Bets"},
    {"charts menu", kCharts, kScreen, 5, 110, 4, "2. Quatres"},
    {"charts menu", kCharts, kScreen, 5, 150, 4, "3. Pairs"},
    {"charts menu", kCharts, kScreen, 5, 190, 4, "4. Carre"},
    {"charts menu", kCharts, kScreen, 5, 230, 4, "5. Exit Charts"},
    {"charts menu", kCharts, kScreen, 5, 290, 4, " Make Choice:"},
    // Information screens.
    {"about", kAbout, kScreen, 210, 10, 8, "About Vantorel"},
    {"about", kAbout, kScreen, 30, 40, 8, "This game, of course, is an outshoot from the"},
    {"about", kAbout, kScreen, 20, 67, 8, "original 36-number game.  This is a gambling"},
    {"about", kAbout, kScreen, 20, 94, 8, "game on which the player makes bets by placing"},
    {"about", kAbout, kScreen, 20, 121, 8, "chips on the designated spots on the Roulette"},
    {"about", kAbout, kScreen, 20, 148, 8, "layout.  The bets range from 2 to 1 (in even "},
    {"about", kAbout, kScreen, 20, 175, 8, "bets) to 39 to 1 (for 1 number).  After the bets"},
    {"about", kAbout, kScreen, 20, 202, 8, "are placed, a spinner is commenced, and the "},
    {"about", kAbout, kScreen, 20, 229, 8, "winning number is determined, so payoffs are"},
    {"about", kAbout, kScreen, 20, 256, 8, "made with the winning bets.  There are many "},
    {"about", kAbout, kScreen, 20, 283, 8, "types of bets to make, and this game provides "},
    {"about", kAbout, kScreen, 20, 310, 8, "great entertainment to the player."},
    {"layout odds", kOdds, kScreen, 30, 3, 4, "Layout Odds"},
    {"layout odds", kOdds, kScreen, 30, 22, 4, "--------------"},
    {"layout odds", kOdds, kScreen, 5, 56, 4, "1 to 40, 0, 00 . . . . . . 39 to 1"},
    {"layout odds", kOdds, kScreen, 5, 92, 4, "Pairs  . . . . . . . . . . . . 19 to 1"},
    {"layout odds", kOdds, kScreen, 5, 128, 4, "Trio . . . . . . . . . . . . . 12 to 1"},
    {"layout odds", kOdds, kScreen, 7, 164, 4, "Quatres, Cartes . . . . . 9 to 1"},
    {"layout odds", kOdds, kScreen, 5, 200, 4, "Columns, Dizaines . . . . 3 to 1"},
    {"layout odds", kOdds, kScreen, 6, 236, 4, "Green, Yellow . . . . . . . 1 to 1"},
    {"layout odds", kOdds, kScreen, 5, 272, 4, "Odd, Even . . . . . . . . . . 1 to 1"},
    {"layout odds", kOdds, kScreen, 5, 308, 4, "1-20, 21-40 . . . . . . . . . 1 to 1"},
    {"game information", kInfo1, kScreen, 10, 30, 8, "Game: VANTOREL"},
    {"game information", kInfo2, kScreen, 10, 30, 8, "Version 1.0"},
    // Exit and play-again questions, the press-any-key box.
    {"exit", kExit, kSmall, 30, 10, 8, " Exit from "},
    {"exit", kExit, kSmall, 30, 44, 8, "Vantorel"},
    {"exit", kExit, kSmall, 40, 80, 8, "  [Y/N]  ? "},
    {"exit", kExit, kSmall, 94, 105, 4, "Bye!  Bye!"},
    {"play again", kAgain, kScreen, 5, 22, 4, "  Play again  [Y/N]  ?"},
    {"press any key", kAnyKey, kScreen, 5, 22, 4, " * Press any key * "},
    // Guided tour.
    {"tour page 1", kTour1, kScreen, 58, 4, 4, "The Guided Tour"},
    {"tour page 1", kTour1, kScreen, 58, 14, 4, "--------------------"},
    {"tour page 1", kTour1, kScreen, 8, 28, 4, "This is the Vantorel"},
    {"tour page 1", kTour1, kScreen, 8, 45, 4, "layout, with 4 x 10"},
    {"tour page 1", kTour1, kScreen, 8, 62, 4, "numbers, the 0 and "},
    {"tour page 1", kTour1, kScreen, 8, 79, 4, "00 figures.  At the"},
    {"tour page 1", kTour1, kScreen, 8, 96, 4, "bottom are the spots"},
    {"tour page 1", kTour1, kScreen, 8, 113, 4, "representing the 1st,"},
    {"tour page 1", kTour1, kScreen, 8, 130, 4, "2nd, 3rd and 4th col-"},
    {"tour page 1", kTour1, kScreen, 8, 147, 4, "umns.  At the right of"},
    {"tour page 1", kTour1, kScreen, 8, 164, 4, "the 4x10 there is a"},
    {"tour page 1", kTour1, kScreen, 8, 181, 4, "small layout for the"},
    {"tour page 1", kTour1, kScreen, 8, 198, 4, "special bets.  There"},
    {"tour page 1", kTour1, kScreen, 8, 215, 4, "are two boxes for the"},
    {"tour page 1", kTour1, kScreen, 8, 232, 4, "player to access - the"},
    {"tour page 1", kTour1, kScreen, 8, 249, 4, "menu box for choices "},
    {"tour page 1", kTour1, kScreen, 8, 266, 4, "and the spin box to "},
    {"tour page 1", kTour1, kScreen, 8, 283, 4, "start the spinner to"},
    {"tour page 1", kTour1, kScreen, 8, 300, 4, "determine the winning"},
    {"tour page 1", kTour1, kScreen, 8, 317, 4, "number for the player."},
    {"tour page 2", kTour2, kScreen, 10, 5, 4, "The purpose of playing Vantorel is to"},
    {"tour page 2", kTour2, kScreen, 6, 94, 4, "win more chips by betting on the layouts,"},
    {"tour page 2", kTour2, kScreen, 6, 183, 4, "with the mouse or keys to place chips on"},
    {"tour page 2", kTour2, kScreen, 6, 262, 4, "designated spots for each type of bet.  "},
    {"tour page 3", kTour3, kScreen, 6, 12, 4, "We start with the single number - 12.  The"},
    {"tour page 3", kTour3, kScreen, 6, 82, 4, "mouse will move to the centermost spot of"},
    {"tour page 3", kTour3, kScreen, 6, 152, 4, "the box, and you click on the number, and"},
    {"tour page 3", kTour3, kScreen, 6, 222, 4, "a box will appear at the right corner, to"},
    {"tour page 3", kTour3, kScreen, 6, 292, 4, "ask you for the amount of chips to bet."},
    {"tour page 3",
     {352, 82, 630, 93},
     kScreen,
     6,
     22,
     4,
     "If you bet 20 chips the amount is shown here"},
    {"tour page 4", kTour4, kScreen, 6, 20, 4,
     "And now for the pairs - if the betting choice is for pairs 6 &"},
    {"tour page 4", kTour4, kScreen, 6, 164, 4,
     "10, then place pointer on the line between those two boxes."},
    {"tour area hint",
     {76, 106, 352, 118},
     kScreen,
     5,
     20,
     4,
     "This is the area in where you click the mouse"},
    {"tour page 5",
     {88, 150, 550, 162},
     kScreen,
     6,
     22,
     4,
     "When you end your betting session, click on the spin box to start spinning"},
    {"tour page 6",
     {114, 100, 387, 112},
     kScreen,
     5,
     22,
     4,
     "On the following the types of bets are shown"},
    {"tour page 7", {10, 8, 182, 19}, kScreen, 6, 20, 4, "Here are the types of bets:"},
    {"tour page 7", {314, 12, 434, 23}, kScreen, 6, 20, 4, "The trio 00,3,4 bet"},
    {"tour page 7", {170, 67, 308, 79}, kScreen, 6, 22, 4, "The single number bet"},
    {"tour page 7", {467, 44, 567, 55}, kScreen, 6, 22, 4, "The 1:1 even bet"},
    {"tour page 7", {338, 108, 509, 119}, kScreen, 6, 22, 4, "The en carre 11,12,15,16 bet"},
    {"tour page 7", {488, 243, 618, 254}, kScreen, 6, 22, 4, "The dizaine 21-30 bet"},
    {"tour page 7", {318, 280, 440, 292}, kScreen, 6, 22, 4, "The pairs 39,40 bet"},
    {"tour page 7", {384, 182, 502, 193}, kScreen, 6, 22, 4, "The huits 21-28 bet"},
    {"tour page 7", {40, 257, 206, 268}, kScreen, 6, 22, 4, "The quatres line 29-32 bet"},
    {"tour page 7", {102, 314, 202, 326}, kScreen, 6, 22, 4, "The columns bet"},
    {"tour page 7", {384, 322, 521, 332}, kScreen, 6, 22, 4, "The special bet - 0/00"},
    {"tour page 8", {232, 160, 446, 172}, kScreen, 6, 22, 4, "This ends the tour.  Enjoy playing!"},
    // The tour's keyboard section.
    {"tour keys",
     {150, 236, 610, 248},
     kScreen,
     6,
     22,
     4,
     "By pressing the key 'b' betting starts and you then enter the bet number"},
    {"tour keys",
     {224, 278, 521, 289},
     kScreen,
     6,
     22,
     4,
     "Then enter the amount of chips you want to bet"},
    {"tour keys", kKeys5, kScreen, 5, 22, 4, " There are charts available as an aid for"},
    {"tour keys", kKeys5, kScreen, 5, 134, 4, "your selection from 180 betting options "},
    {"tour keys", kKeys5, kScreen, 5, 246, 4, "to make a bet in the game of Vantorel!"},
    {"tour keys",
     {2, 100, 396, 112},
     kScreen,
     5,
     22,
     4,
     "A chip will appear on the designated spot for the bet just made"},
    {"tour keys", kKeys9, kScreen, 5, 22, 4, "This chip marks the spot for bet number 142 - the"},
    {"tour keys", kKeys9, kScreen, 5, 168, 4,
     "en carre bet, for the 4 numbers of 6, 7, 10, and 11"},
    {"tour keys",
     {274, 79, 630, 91},
     kScreen,
     5,
     22,
     4,
     "And then shows '20' for the amount of 20 chips being bet"},
    {"tour keys",
     {294, 144, 549, 156},
     kScreen,
     5,
     22,
     4,
     "When finished making bets key 's' to spin"},
    // Launcher: the styled titles inside the lower frame, the caution notice.
    {"title", kLowerFrame, kPixels, 116 - 81, 220 - 197, 28, "ROULETTE", 3},
    {"title", kLowerFrame, kPixels, 178 - 81, 300 - 197, 8, "The 40-number version", 2},
    {"caution", kCaution, kPixels, 200, 18, 8, "CAUTION", 0, kStopInCaution},
    {"caution", kCaution, kPixels, 40, 46, 8, "The program you are about to play", 0,
     kStopInCaution},
    {"caution", kCaution, kPixels, 40, 72, 8, "must be handled with care.  The "},
    {"caution", kCaution, kPixels, 40, 98, 8, "creator assumes no responsiblity"},
    {"caution", kCaution, kPixels, 40, 124, 8, "whatsoever to anyone becoming an"},
    {"caution", kCaution, kPixels, 40, 150, 8, "eligible member for GA (Gamblers"},
    {"caution", kCaution, kPixels, 40, 176, 8, "Anonymous) or any side effects for"},
    {"caution", kCaution, kPixels, 40, 202, 8, "playing this game.  Good luck!"},
    {"caution", kCaution, kPixels, 250, 228, 8, "The Author"},
};

// The page pixel a logical coordinate lands on (halves to even, as the screens map).
int mapAxis(double v, int lo, int hi, std::optional<Window> w, bool xAxis) {
    if (!w) return lo + static_cast<int>(v);
    const double extent = xAxis ? w->wx : w->wy;
    // The span is hi - lo, so logical 0 lands on lo and the full extent on hi. For the banner, x
    // 20 gives 20 * 257 / 639 = 8.04, page column 212, and y 46 gives 46 * 28 / 349 = 3.69, page
    // row 104. An exact half occurs for "Bye!  Bye!": 105 * 100 / 120 = 87.5 becomes 88.
    return lo + static_cast<int>(std::nearbyint(v * (hi - lo) / extent));
}

// The ink of a caption in page pixels, with both corners included as in Box, so the two can be
// compared directly.
struct Placed {
    int x1, y1, x2, y2;
};

// Maps the starting point to the page, measures the text from (0, 0) and adds the two. The start
// is rounded once, before any stroke is added, so a caption's ink has the same shape wherever it
// is placed.
Placed place(const Caption& c) {
    const int px = mapAxis(c.x, c.box.x1, c.box.x2, c.window, true);
    const int py = mapAxis(c.y, c.box.y1, c.box.y2, c.window, false);
    const assets_test::Walk w = assets_test::walkGlyphs(c.text, c.scale);
    // These checks do not stop the function: the fatal kind needs a function returning void. After
    // a failed walk the result covers only the strokes read so far, and a caption without ink
    // comes back as its starting point, widened by the ring.
    EXPECT_TRUE(w.ok) << w.error;
    EXPECT_TRUE(w.inked) << c.text;
    // The outline copies reach ring pixels in every direction, so all four sides move outward:
    // "ROULETTE" with ring 3 needs three free pixels around its own strokes.
    return {px + w.x1 - c.ring, py + w.y1 - c.ring, px + w.x2 + c.ring, py + w.y2 + c.ring};
}

// Checks each row against its box on all four sides, then against the picture it must avoid, if it
// names one. A failure does not end the loop, so one run reports every caption that does not fit.
TEST(Captions, EveryCaptionFitsItsBox) {
    for (const Caption& c : kCaptions) {
        // Puts the caption's place and text into each failure message, including those raised
        // inside place, which would otherwise not say which row they came from.
        SCOPED_TRACE(std::string(c.where) + ": \"" + c.text + "\"");
        const Placed p = place(c);
        EXPECT_GE(p.x1, c.box.x1);
        EXPECT_GE(p.y1, c.box.y1);
        // A row with endBefore set is held to that column instead of the box edge; the chip bank
        // label must stop at 461, though its box runs on to 518.
        EXPECT_LE(p.x2, c.endBefore ? c.endBefore - 1 : c.box.x2)
            << "the caption runs " << p.x2 - c.box.x2 << " pixels past the right edge";
        EXPECT_LE(p.y2, c.box.y2) << "the caption runs " << p.y2 - c.box.y2
                                  << " rows below the box";
        if (c.avoid) {
            // Two boxes are apart when one lies wholly to the left, right, above or below the
            // other. Edges are inclusive, so sharing a single column or row counts as touching.
            // "Error!" starts at page column 430 and can pass to the right of the sign, which ends
            // at 397; the line after it starts at (366, 150), under the sign, so its ink has to
            // begin at row 149 or lower.
            const bool apart = p.x2 < c.avoid->x1 || p.x1 > c.avoid->x2 || p.y2 < c.avoid->y1 ||
                               p.y1 > c.avoid->y2;
            EXPECT_TRUE(apart) << "the caption runs into the stop sign";
        }
    }
}

// The odds lines carry their own dot leaders: with the narrow blanks and dots
// they end close together, their "N to 1" nearly in a column.
TEST(Captions, OddsLinesEndNearlyInAColumn) {
    // Both start outside any expected width, so the first matching row replaces them.
    int shortest = 1000, longest = 0;
    for (const Caption& c : kCaptions) {
        // Leaves out the heading and its dashes, at y 3 and 22; the odds themselves begin at y 56.
        if (std::string(c.where) != "layout odds" || c.y < 56) continue;
        // The scale is fixed at 4, which is what these rows use, and must follow them if they
        // change. Widths are counted from each line's own start, not from a common column. The
        // starts differ by one pixel at most: x 5 lands 1 pixel into kOdds, while 6 and 7 both
        // land 2 pixels in.
        const assets_test::Walk w = assets_test::walkGlyphs(c.text, 4);
        shortest = std::min(shortest, w.x2 + 1);
        longest = std::max(longest, w.x2 + 1);
    }
    EXPECT_GE(shortest, 135);
    EXPECT_LE(longest, 160);
    // The spread is a tighter rule than the two limits together: widths of 138 and 159 satisfy
    // both, yet differ by 21 and fail here.
    EXPECT_LE(longest - shortest, 20);
}

// The tour's first page sets its lines 9.6 pixels apart: a line's lowest
// ink must stay above the next line's highest.
TEST(Captions, TourFirstPageLinesDoNotTouch) {
    // Points into kCaptions, which outlives the loop; null until the first body line has been
    // seen.
    const Caption* previous = nullptr;
    for (const Caption& c : kCaptions) {
        // The title and its dashes start at x 58, so x 8 selects just the body lines.
        if (std::string(c.where) != "tour page 1" || c.x != 8) continue;
        if (previous != nullptr) {
            // Both lines go through place because rounding makes the steps uneven: y 28, 45 and 62
            // land on page rows 56, 66 and 75, first 10 apart and then 9. A fixed step would miss
            // the tighter pairs. The comparison is strict, so two lines may not share a row even
            // where their strokes would not meet.
            EXPECT_LT(place(*previous).y2, place(c).y1) << c.text;
        }
        previous = &c;
    }
}

}  // namespace
