// Watching a recording again in the window (--replay FILE).
//
// The game is played by the headless host from the recording, on its
// virtual clock, exactly as VANTOREL_HOST=headless VANTOREL_SCRIPT=FILE
// plays it, while the window shows every screen at the pace it was played:
// each wait lasts as long as it lasted in the recorded game, each frame of
// an animation takes its frame, and the game's pointer is drawn where the
// player's was. A key or a click in the window ends the replay, as closing
// the window does. The game started by the launcher, and the tour, replay
// in their windows too.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

// The replaying host, when this program replays: --replay FILE, or a
// parent of ours that replays. nullptr otherwise.
std::unique_ptr<Host> replayingHost(const std::string& programName);

}  // namespace vnt::platform
