// The betting loop, written as a state machine over the game's shared cells:
// the opening banner, the pointer pick or the keyboard commands, the bet
// number and stake questions, the stake check, placing the bet, and the spin
// with its play-again question.
#include "game/betting.h"

#include <limits>
#include <string>

#include "display/colours.h"
#include "display/effects.h"
#include "display/inklib.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "game/announce.h"
#include "game/chipbank.h"
#include "game/menu.h"
#include "game/pointer.h"
#include "game/screens.h"
#include "game/spin.h"
#include "game/statuspanel.h"
#include "game/tablepage.h"
#include "platform/awaited.h"
#include "platform/trace.h"

namespace vnt {

namespace {

enum class BetState {
    Opening,
    Top,
    Commands,
    BetEntry,
    KeyboardStake,
    PointerStake,
    StakeCheck,
    Place,
    EndOfBet,
    Spin,
    KeyboardPlay,
    Leave
};

// What the loop keeps between its states.
struct LoopLocals {
    int bet = 0;
    bool pointerStake = false;      // the stake came through the pointer questions
    bool repeatHowMany = false;     // the pointer path's stake field again, no new question
    bool spinKeyInHowMany = false;  // the spin key ended the last "  How many ?" field
};

constexpr double kForever = std::numeric_limits<double>::infinity();

void blankRow(Display& d, int row, int column, int count) {
    setTextCursor(d, row, column);
    printText(d, std::string(static_cast<size_t>(count), ' '), false);
}

BetState opening(GameProgram& g) {
    Display& d = g.display;
    const bool nested = g.inputMode == InputMode::KeyboardEntry;
    // A fresh table shows its balance at once, not only after the banner;
    // the nested loop starts on a table that shows it already.
    if (!nested) refreshStatusPanel(g);
    pauseTicks(d, 40);
    // Page 1 takes the table with its balance but without the chips of
    // placed bets, which the nested loop finds on the screen.
    resetPageOne(g);
    if (nested) return BetState::BetEntry;

    growBoxOpen(d, {325, 100, 340, 128, 1, 0, 1, 0}, 1, 121, 4, kBlue, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);
    drawCaption(d, "Betting is open now!", 20, 46, 8, kWhite, 0);
    sayBettingOpen(g);

    sleepSeconds(d, 2);
    restoreTableScreen(g);  // the banner goes; the balance is on page 1 already
    return BetState::Top;
}

// A number field of the loop: what it read, with the spin key noted in the
// loop's cells.
long readLoopField(GameProgram& g, int entryMaxLength) {
    const NumberField field = readNumberField(g.display, entryMaxLength);
    noteFieldEnd(g, field);
    return field.value;
}

// Where the loop goes when the menu ended a pick or a command: keyboard
// play, or out.
BetState afterMenu(MenuChoice choice) {
    return choice == MenuChoice::KeyboardPlay ? BetState::KeyboardPlay : BetState::Leave;
}

// Takes what a pick gave: the bet or the spin request. A right click leaves
// pickResult as it was.
void notePick(GameProgram& g, const Pick& pick) {
    if (pick.result == PickResult::BetPicked) g.pickedBet = pick.pickedBet;
    if (pick.result != PickResult::None) g.pickResult = pick.result;
}

BetState top(GameProgram& g) {
    Display& d = g.display;
    if (detectMouse(d) == 0) return BetState::Commands;
    g.inputMode = InputMode::PointerMode;
    sayPointerPick(g);
    const Pick pick = pickBetWithPointer(g);
    if (pick.menu != MenuChoice::Resume) return afterMenu(pick.menu);
    notePick(g, pick);
    hidePointer(d);
    return g.pickResult == PickResult::SpinRequested ? BetState::Spin : BetState::BetEntry;
}

BetState commands(GameProgram& g) {
    Display& d = g.display;
    bool told = false;  // the keys were said, and nothing has happened since
    for (;;) {
        g.tableFreshlyDrawn = false;
        if (g.pendingAction == PendingAction::ExitConfirmed) {
            g.pendingAction = PendingAction::None;
            return BetState::Leave;
        }
        if (!told) sayCommands(g);
        told = true;
        std::string key;
        {
            const platform::AwaitScope awaiting(platform::Awaited::Commands);
            key = readKeyWaiting(d, kForever);
        }
        if (key.size() != 1) continue;  // extended keys do nothing here
        told = key[0] != 'm' && key[0] != 'c' && key[0] != 27;
        switch (key[0]) {
            case 'm':
                // Leaving through the menu left ExitConfirmed, seen above.
                if (openMenu(g) == MenuChoice::KeyboardPlay) return BetState::KeyboardPlay;
                break;
            case 'b':
                return BetState::BetEntry;
            case 'c':
                showChipBank(g);
                break;
            case 27:
                askExit(g);
                break;
            default:
                break;  // M, B, C and every other key are ignored
        }
    }
}

BetState betEntry(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    g.inputMode = InputMode::KeyboardEntry;
    if (g.pendingAction == PendingAction::ClearAfterSpin) {
        g.pendingAction = PendingAction::None;
        restoreTableScreen(g);
        blankRow(d, 19, 68, 10);
        blankRow(d, 21, 68, 10);
        refreshStatusPanel(g);
    }
    if (g.table.nextPlaced < 2 || g.table.spinSettled) {
        g.table.spinSettled = false;
        clearPlacedBets(g.table);
        forgetPlacedChips(g);
    }
    if (g.pickResult == PickResult::BetPicked) {
        local.bet = g.pickedBet;
        return BetState::PointerStake;
    }

    for (;;) {
        setInk(d, kLightRed);
        selectBitmapFont(d, 8);
        drawBitmapText(d, "bet:", 552, 255, kOpaque);
        sayBetPrompt(g);
        long value = 0;
        do {
            setTextCursor(d, 19, 74);
            setTextColour(d, kLightGreen, kBlack);
            value = readLoopField(g, 3);
            if (value > 180) {
                sayNoSuchBet(g, value);
                sayBetPrompt(g);
            }
        } while (value > 180);

        if (g.pendingAction == PendingAction::SpinFromEntry) {
            g.pendingAction = PendingAction::None;
            return BetState::EndOfBet;  // the typed number is dropped
        }
        g.tableFreshlyDrawn = false;
        if (value >= 1) {
            local.bet = static_cast<int>(value);
            return BetState::KeyboardStake;
        }
    }
}

BetState keyboardStake(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    local.pointerStake = false;
    if (g.pendingAction == PendingAction::RepeatStakeEntry) {
        g.pendingAction = PendingAction::None;  // the same field again, no new label
    } else {
        setInk(d, kLightRed);
        selectBitmapFont(d, 8);
        drawBitmapText(d, "chips:", 536, 283, kOpaque);
    }
    sayStakePrompt(g, local.bet);
    setTextCursor(d, 21, 74);
    printText(d, "     ", false);
    setTextCursor(d, 21, 74);
    setTextColour(d, kLightGreen, kBlack);
    g.table.currentStake = static_cast<std::int32_t>(readLoopField(g, 5));
    if (g.table.currentStake == 0) return BetState::EndOfBet;  // no bet is placed
    return BetState::StakeCheck;
}

// The "  How many ?" field of the pointer path.
void askHowMany(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    setTextColour(d, kLightGreen, kBlack);
    const std::int32_t chips = g.table.chipsLeft;
    const int entryMaxLength = chips > 999'999 ? 6 : (chips > 99'999 ? 5 : 4);
    sayHowMany(g);
    setTextCursor(d, 5, 72);
    g.table.currentStake = static_cast<std::int32_t>(readLoopField(g, entryMaxLength));
    local.spinKeyInHowMany = g.spinRequested;
}

BetState pointerStake(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    local.pointerStake = true;
    if (local.repeatHowMany) {
        local.repeatHowMany = false;
        askHowMany(g, local);
        return BetState::StakeCheck;
    }
    local.spinKeyInHowMany = false;
    growBoxOpen(d, {586, 42, 586, 72, 1, 0, 1, 0}, 4, 40, 4, kBlack, kWhite);
    setWindow(d, 0, 0, 639, 349);
    checkFilePresent(d, kFontFile);
    drawCaption(d, " More chips ", 26, 30, 4, kWhite, 0);
    drawCaption(d, " [Y/N] ?", 122, 200, 4, kWhite, 0);
    sayMoreChips(g, local.bet);

    if (waitYesNo(d) == 'N') {
        clearScreen(d, ClearKind::ViewportOnly);
        g.table.currentStake = 1;
        return BetState::StakeCheck;
    }
    clearScreen(d, ClearKind::ViewportOnly);
    drawCaption(d, "  How many ?", 10, 20, 4, kWhite, 0);
    askHowMany(g, local);  // 0 is accepted here
    return BetState::StakeCheck;
}

BetState stakeCheck(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    if (g.table.currentStake <= g.table.chipsLeft) return BetState::Place;
    sayNotEnoughChips(g, g.table.currentStake);
    beep(d);
    beep(d);
    showNotEnoughChips(g);
    if (local.pointerStake) {
        local.repeatHowMany = true;  // asked again, whether chips were bought or not
        return BetState::PointerStake;
    }
    g.pendingAction = PendingAction::RepeatStakeEntry;
    return BetState::KeyboardStake;
}

BetState place(GameProgram& g, LoopLocals& local) {
    Display& d = g.display;
    if (local.pointerStake)
        for (int row = 3; row <= 7; ++row) blankRow(d, row, 69, 11);

    if (addPlacedBet(g.table, local.bet, g.table.currentStake)) {
        platform::traceBet(local.bet, g.table.currentStake);
        sayBetPlaced(g, local.bet, g.table.currentStake);
        refreshStatusPanel(g);
        placeChipForBet(g, local.bet);
    } else {
        // All 100 places of this spin are taken: nothing is placed, no chip
        // is drawn; one beep, and play goes on as after a stake of 0.
        sayTableFull(g);
        beep(d);
    }
    g.pendingAction = PendingAction::None;

    if (local.pointerStake)
        for (int row = 3; row <= 6; ++row) blankRow(d, row, 68, 12);
    if (g.pickResult == PickResult::BetPicked) {
        g.pickResult = PickResult::None;
        // The spin key ended the stake field: the bet is placed and the
        // wheel spins, as after "5s" in the "chips:" field. The clicked bet
        // stands for the typed bet number, after which the table is no
        // longer freshly drawn.
        if (local.pointerStake && local.spinKeyInHowMany) {
            local.spinKeyInHowMany = false;
            g.tableFreshlyDrawn = false;
            return BetState::EndOfBet;
        }
        return BetState::Top;
    }
    return BetState::EndOfBet;
}

BetState endOfBet(GameProgram& g) {
    if (g.spinRequested) {
        if (g.tableFreshlyDrawn) {
            g.tableFreshlyDrawn = false;
            return BetState::Commands;
        }
        return BetState::Spin;
    }
    blankRow(g.display, 21, 74, 5);
    return BetState::BetEntry;
}

BetState spinState(GameProgram& g) {
    spin(g);
    if (g.pickResult == PickResult::SpinRequested) {
        g.pickResult = PickResult::None;
        askPlayAgain(g);
        if (g.pendingAction == PendingAction::ExitConfirmed) return BetState::Leave;
        g.table.nextPlaced = 1;
        sayPointerPick(g);
        const Pick pick = pickBetWithPointer(g);
        if (pick.menu != MenuChoice::Resume) return afterMenu(pick.menu);
        notePick(g, pick);
        if (pick.result == PickResult::BetPicked) {
            hidePointer(g.display);
            return BetState::BetEntry;
        }
        askPlayAgain(g);
        return BetState::Commands;
    }
    askPlayAgain(g);
    return BetState::Commands;
}

// The menu's "Keys" during pointer play: a second betting loop, nested,
// starts at the keyboard bet prompt and plays the rest of the game; when it
// returns the player has left, and so does this loop.
BetState keyboardPlay(GameProgram& g) {
    runBettingLoop(g);
    return BetState::Leave;
}

}  // namespace

void runBettingLoop(GameProgram& g) {
    LoopLocals local;
    BetState state = BetState::Opening;
    while (state != BetState::Leave) {
        switch (state) {
            case BetState::Opening:
                state = opening(g);
                break;
            case BetState::Top:
                state = top(g);
                break;
            case BetState::Commands:
                state = commands(g);
                break;
            case BetState::BetEntry:
                state = betEntry(g, local);
                break;
            case BetState::KeyboardStake:
                state = keyboardStake(g, local);
                break;
            case BetState::PointerStake:
                state = pointerStake(g, local);
                break;
            case BetState::StakeCheck:
                state = stakeCheck(g, local);
                break;
            case BetState::Place:
                state = place(g, local);
                break;
            case BetState::EndOfBet:
                state = endOfBet(g);
                break;
            case BetState::Spin:
                state = spinState(g);
                break;
            case BetState::KeyboardPlay:
                state = keyboardPlay(g);
                break;
            case BetState::Leave:
                break;
        }
    }
}

}  // namespace vnt
