// The guided tour: the table screen with a scripted walk through the layout
// and the kinds of bets, in captions, pointer glides and chip symbols.
#pragma once

#include <string>
#include <vector>

#include "display/display.h"

namespace vnt {

// The input mode in which the keyboard section replaces the pointer pages.
constexpr int kKeyboardTour = 2;

struct TourProgram {
    Display display;
    // Where the next chip symbol and the area hint go; set before each use.
    int chipSpotX = 0, chipSpotY = 0;
    // 2 when the game was being played from the keyboard: the tour then shows
    // the keyboard way of betting instead of the pointer pages. The program
    // entry takes it from the input mode the game gives the tour when it
    // starts it (in the hand-over); 0 when the tour is started on its own.
    int inputMode = 0;
    // The page's captions so far, box by box, said when its prompt shows
    // (display/announce.h).
    std::vector<std::vector<std::string>> spokenBoxes;
};

// The whole program after the host is attached: clears the screen, selects
// the graphics mode, draws the table screen, plays the script and ends with
// endProgram, then returns.
void runTourProgram(TourProgram& t);

// The script, page by page.
void runGuidedTour(TourProgram& t);

// The dashed box around the chip spot and its caption below it.
void showAreaHint(TourProgram& t);

// inputMode as given by the text of the input mode the game gives
// (platform::kInputModeValue): kInputModeKeyboard is the keyboard tour,
// kInputModePointer 1; anything else (absent, empty, garbage) is 0.
int tourInputModeFrom(const char* value);

}  // namespace vnt
