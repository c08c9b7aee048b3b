// The settings remembered between runs of the window host, in
// $XDG_CONFIG_HOME/vantorel/settings (by default ~/.config/vantorel/settings).
//
// The file is plain text, one "key=value" a line; blank lines and lines
// starting with '#' are skipped, blanks around keys and values too:
//
//   fullscreen=0          1: full screen, 0: a window
//   scale=0               1..16, the window N times the page; 0: as large as fits
//   aspect=4:3            4:3 or square
//   mute=0                1: no beep
//   speech=0              1: say what the screen shows (platform/speech.h)
//   scaling=sharp         sharp, integer or scanlines (see ScalingMode)
//   intro=1               0: vntstart goes straight to the game
//   window-width=1280     the window's last size in pixels; 0 (or both
//   window-height=960     left out): not known yet, the scale decides
//
// Keys this version does not know are skipped, so that a newer game's file
// still reads. A file that is damaged in any other way (a line without '=',
// a bad value, a control character, more than kMaxSettingsBytes) gives one
// warning and the defaults; a missing file gives the defaults alone.
// Writing goes to a temporary file in the same directory, renamed over the
// old one, so a reader never sees half a file.
#pragma once

#include <string>

#include "platform/options.h"

namespace vnt::platform {

constexpr size_t kMaxSettingsBytes = 4096;
constexpr int kMaxWindowSide = 32767;

struct Settings {
    bool fullScreen = false;
    int scale = 0;  // 0: the largest whole scale that fits the display
    Aspect aspect = Aspect::FourThree;
    bool mute = false;
    bool speech = false;
    ScalingMode scaling = ScalingMode::Sharp;
    bool intro = true;
    int windowWidth = 0, windowHeight = 0;  // 0: not known yet
    bool operator==(const Settings&) const = default;
};

// The settings file's path: $XDG_CONFIG_HOME/vantorel/settings when that
// variable holds an absolute path, else $HOME/.config/vantorel/settings;
// empty when neither is set (nothing is then read or written).
std::string settingsPath();

// The settings in `text` (the file's contents). On damage: the defaults,
// and `fault` says what is wrong ("line 3: bad value 'x' for scale").
Settings parseSettings(const std::string& text, std::string& fault);

// The file's text for `settings`, as saveSettings writes it.
std::string settingsText(const Settings& settings);

// Reads the file at `path`. A missing file or an empty path: the defaults,
// no warning. Unreadable or damaged: the defaults, and `warning` holds one
// line, "settings file PATH: FAULT; using the defaults".
Settings loadSettings(const std::string& path, std::string& warning);

// Writes `settings` to `path` atomically (a temporary file in the same
// directory, then a rename), making the directories (mode 0700) if needed.
// False with `error` set when it could not; the old file is then unchanged.
bool saveSettings(const std::string& path, const Settings& settings, std::string& error);

// Writes `current` only when it differs from `saved` (what the file holds);
// after a successful write `saved` becomes `current`. Returns false with
// `error` set when a needed write failed.
bool saveSettingsIfChanged(const std::string& path, Settings& saved, const Settings& current,
                           std::string& error);

// The settings for this run: the file's, with what the command line gave
// laid over them (the file itself is not changed by this).
Settings withOptions(Settings settings, const Options& options);

}  // namespace vnt::platform
