// The game program in its window on a virtual X server of its own, for the
// measuring tools: start it, wait for the table, give it the keyboard.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "../../tests/window_game/gamewindow.h"

namespace wintest {

struct WindowSession {
    std::unique_ptr<XServer> server;
    std::unique_ptr<Probe> game;
    std::string trace;  // its trace file
    GameWindow window;
};

// Starts Xvfb and vntplay (keyboard play when `mouse` is false) and waits
// until the table is up and the status panel shows the starting chips.
// Returns what went wrong, or "" when the game is ready.
std::string startSession(WindowSession& s, bool mouse, const std::string& name);

// Waits until `done` holds; on a timeout throws std::runtime_error(what),
// so that the session ends (and its programs with it) before the tool does.
template <typename Done>
void require(Done done, const std::string& what, double seconds = 30) {
    if (!waitUntil(done, seconds, 10)) throw std::runtime_error(what);
}

}  // namespace wintest
