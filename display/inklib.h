// Bitmap text, ink shapes, the mouse and the list menu. Everything here
// draws straight on page 0 in page pixels, clipped only to the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace vnt {

enum class TextLayout { Rightward, UpwardDoubleWidth, UpwardDoubleWidthHeight };

// The draw mode of every drawing call below: what happens to the pixels a
// shape covers. A negative mode is its absolute value with the ink's
// foreground and background exchanged.
enum InkMode : int {
    kXor = 0,          // XOR with the colour
    kOpaque = 1,       // the colour; a glyph's or pattern's 0 bits take the other ink colour
    kTransparent = 2,  // the colour; 0 bits are left as they are
    kOr = 3,           // OR with the colour; a glyph's 0 bits as in kOpaque
    kAnd = 4           // AND with the colour (so is every mode above 4)
};

void setInk(Display& d, int value);
void selectBitmapFont(Display& d, int height);
int drawBitmapText(Display& d, std::string_view text, int x, int y, int mode,
                   TextLayout layout = TextLayout::Rightward);

void drawInkLine(Display& d, int x1, int y1, int x2, int y2, int mode);
void drawInkBox(Display& d, int x1, int y1, int x2, int y2, int mode);
void drawInkCircle(Display& d, int x, int y, int radius, int mode);
void fillInkArea(Display& d, int x, int y, int ignored = 1);
void setInkPattern(Display& d, std::string_view pattern);
void setInkAspect(Display& d, int num, int den);

int detectMouse(Display& d);
void showPointer(Display& d);
void hidePointer(Display& d);
void readPointer(Display& d, int& x, int& y, int& buttons);
void setPointerPosition(Display& d, int x, int y);
void setPointerLimits(Display& d, int xmin, int ymin, int xmax, int ymax);
// Key first (buttons 0, key = code or 256 + scan code), else the buttons
// held (key 0). Tests the button state, not presses.
void waitButtonOrKey(Display& d, int& buttons, int& key);
// Waits until no mouse button is held (returns at once without a mouse).
void waitButtonsReleased(Display& d);
// Waits for Y or N (either case); returns 89 or 78.
int waitYesNo(Display& d);

// The list menu's settings (setListMenuOption); a value of 0 gives the
// default of the inks and the close key.
enum ListMenuOption : int {
    kMenuItemInk = 0,       // the item texts
    kMenuFrameInk = 1,      // the frame; its background also fills the menu
    kMenuHighlightInk = 2,  // the highlighted item
    kMenuHotkeyInk = 3,     // the hotkey letters
    kMenuCloseKey = 4,      // one more key that closes the menu
    kMenuHotkeyCloses = 5,  // nonzero: a hotkey chooses its item and closes the menu
    kMenuDigitHotkeys = 8   // nonzero: digits are hotkeys too
};

// runListMenu's exit code for a mouse click: kMenuClick + the buttons held
// when the click began (1 left, 2 right, 4 middle).
constexpr int kMenuClick = 768;

void setListMenuOption(Display& d, int option, int value);
// Runs the pop-up list; returns the exit code and writes the highlighted item.
int runListMenu(Display& d, const std::vector<std::string>& items, int x, int y, int& selection);

}  // namespace vnt
