// The launcher: the animated title, the caution notice, then the game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/display.h"

namespace vnt {

constexpr int kTitlePictureCount = 13;

struct LauncherProgram {
    Display display;
    // One buffer per title picture, kept until the program ends.
    std::array<std::vector<uint16_t>, kTitlePictureCount> titleBuffers;
    // The stop sign's buffer, only while the caution notice is up.
    std::vector<uint16_t> stopSign;
};

// The launcher's wording of the missing-font message.
MissingFileWording launcherMissingFileWording();

// Gives each title picture its buffer and makes the missing-font message
// speak as the launcher does.
void prepareLauncher(LauncherProgram& p);

// The rolling ball, the splitting balls, the growing boxes, the title
// pictures and the styled titles; ends with the screen wiped.
void playTitleSequence(LauncherProgram& p);

// The red notice with the stop sign on the dark green screen; ends with a
// blank screen and the viewport over the whole screen.
void showCautionNotice(LauncherProgram& p);

// The whole program after the host is attached: title, caution (neither
// when the player asked for no intro), text mode, the game "vntplay.exe"
// as a child, then endProgram; returns.
void runLauncher(LauncherProgram& p);

}  // namespace vnt
