// The window host's keys: SDL's key events as the game's codes
// (platform/window/keys.cpp).
#pragma once

#include <SDL.h>

#include "platform/keycodes.h"

namespace vnt::platform::window {

// Whether the key press switches between the window and full screen
// (Alt+Enter, F11); the game never sees it.
bool togglesFullScreen(const SDL_Keysym& key);

// The game's code of a pressed key: Enter, Esc, Backspace, Tab, Ctrl+letter
// and the extended keys (kExtended + scan code). kNoKey for the keys that
// type a character: those come as text input.
int codeOfKey(const SDL_Keysym& key);

// Typed text: codesOfText (platform/keycodes.h).

}  // namespace vnt::platform::window
