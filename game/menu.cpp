// The game menu. It freshens the clean page with the current chips count,
// opens the list menu over the menu box and runs the chosen item; the table
// screen comes back from page 1 afterwards.
#include "game/menu.h"

#include <string>
#include <vector>

#include "display/colours.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "display/system.h"
#include "game/announce.h"
#include "game/charts.h"
#include "game/chipbank.h"
#include "game/screens.h"
#include "game/statuspanel.h"
#include "game/tablepage.h"
#include "platform/keycodes.h"

namespace vnt {

namespace {

enum MenuItem {
    Information = 0,
    AboutGame = 1,
    BuyChips = 2,
    Keys = 3,
    GuidedTour = 4,
    LayoutOdds = 5,
    Charts = 6,
    ExitGame = 7
};

// The item texts; the first empty text ends the list.
const std::vector<std::string>& menuItems() {
    static const std::vector<std::string> items = {"Information", "About Game",    "Buy Chips",
                                                   "Keys",        "Guided Tour",   "Layout Odds ",
                                                   "Charts",      "Exit Vantorel", ""};
    return items;
}

constexpr int kFrameInk = kLightRed;  // on black
constexpr int kHotkeyInk = kLightRed;
constexpr int kF10 = platform::kExtended + 68;
constexpr int kEnter = platform::kKeyEnter, kEsc = platform::kKeyEsc;
constexpr int kLeftClick = kMenuClick + 1, kMiddleClick = kMenuClick + 4;

void restoreTable(GameProgram& g) {
    restoreTableScreen(g);
    refreshStatusPanel(g);
}

void runGuidedTour(GameProgram& g) {
    // The tour plays the game's way of input: keyboard or pointer. Without a
    // mouse the game is played from the keyboard even before the first bet.
    const bool keyboard = g.inputMode == InputMode::KeyboardEntry || detectMouse(g.display) == 0;
    runProgram(g.display, "vnttour.exe",
               {{platform::kInputModeValue,
                 keyboard ? platform::kInputModeKeyboard : platform::kInputModePointer}});
}

// "Keys" during keyboard play ends the game; during pointer play it
// switches to keyboard play for the rest of the game.
MenuChoice switchToKeys(GameProgram& g) {
    if (g.inputMode == InputMode::KeyboardEntry) {
        g.pendingAction = PendingAction::ExitConfirmed;
        return MenuChoice::Leave;
    }
    g.inputMode = InputMode::KeyboardEntry;
    return MenuChoice::KeyboardPlay;
}

MenuChoice choiceAfter(const GameProgram& g) {
    return g.pendingAction == PendingAction::ExitConfirmed ? MenuChoice::Leave : MenuChoice::Resume;
}

}  // namespace

MenuChoice openMenu(GameProgram& g) {
    Display& d = g.display;

    // Prompts go; the clean page takes the chips count; the chips of the
    // placed bets stay on the table.
    hidePointer(d);
    copyPage(d, 1, 0);
    refreshStatusPanel(g);
    setPages(d, 0, 0);
    copyPage(d, 0, 1);
    showPlacedChips(g);

    selectBitmapFont(d, 14);
    setListMenuOption(d, kMenuFrameInk, kFrameInk);
    setListMenuOption(d, kMenuHotkeyInk, kHotkeyInk);
    setListMenuOption(d, kMenuCloseKey, kF10);

    int selection = Information;
    const int code = runListMenu(d, menuItems(), 0, 0, selection);

    if (code == kEsc) {
        sayMenuClosed(g);
        restoreTable(g);
        return choiceAfter(g);
    }
    if (code != kEnter && (code < kLeftClick || code > kMiddleClick)) {
        sayMenuClosed(g);
        return choiceAfter(g);  // Ctrl+C, F10 and odd buttons: the list put back what it covered
    }

    switch (selection) {
        case Information:
            showGameInfo(g);
            break;
        case AboutGame:
            showAbout(g);
            break;
        case BuyChips:
            showChipBank(g);
            break;
        case Keys:
            if (switchToKeys(g) == MenuChoice::KeyboardPlay) return MenuChoice::KeyboardPlay;
            break;
        case GuidedTour:
            runGuidedTour(g);
            break;
        case LayoutOdds:
            showLayoutOdds(g);
            break;
        case Charts:
            showCharts(g);
            selectBitmapFont(d, 14);
            break;
        case ExitGame:
            askExit(g);
            hidePointer(d);
            return choiceAfter(g);  // the question restored the screen itself, or the game ends
        default:
            return choiceAfter(g);
    }
    restoreTable(g);
    return choiceAfter(g);
}

}  // namespace vnt
