// The game program's state: one record that every part of the game reads
// and changes, so that a test can start from a fresh one.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "game/rules.h"

namespace vnt {

enum class InputMode { Unset, PointerMode, KeyboardEntry };
// One signal at a time for the betting loop; a new one replaces the old.
enum class PendingAction { None, ExitConfirmed, ClearAfterSpin, SpinFromEntry, RepeatStakeEntry };
enum class PickResult { None, BetPicked, SpinRequested };

// The chip marker of a placed bet as it was drawn: its bet, the stake it
// was labelled with (0: none), the bitmap font and the circles' aspect.
struct PlacedChip {
    int bet = 0;
    std::int32_t label = 0;
    int fontHeight = 14;
    int aspectNum = 1, aspectDen = 1;
};

struct GameProgram {
    Display display;
    TableState table;

    // Cells of the betting loop.
    InputMode inputMode = InputMode::Unset;
    PendingAction pendingAction = PendingAction::None;
    // What the last pointer pick gave the loop, and its bet.
    PickResult pickResult = PickResult::None;
    int pickedBet = 0;
    // The spin key ended the last number field.
    bool spinRequested = false;
    bool tableFreshlyDrawn = false;

    // Where the pointer was at the most recent left or right click.
    int lastClickX = 0, lastClickY = 0;

    // Stacks of 10,000 split off by the last status-panel refresh.
    int stacksOfTenThousand = 0;

    // The table screen as drawn, before any balance, chip or prompt (empty
    // until kept), and the chips of the bets placed for the coming spin.
    std::vector<std::uint8_t> cleanTable;
    std::vector<PlacedChip> placedChips;

    // The balance the player last heard (game/announce.h): the opening
    // says the first one; while a spin settles, only its end is said.
    std::int64_t spokenBalance = kStartingChips;
    bool settling = false;
};

}  // namespace vnt
