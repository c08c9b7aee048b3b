// The turtle command language: a pen that moves over the page and draws.
#pragma once

#include <string_view>

#include "display/display.h"

namespace vnt {

// Values that a command string may substitute for a number: "=" followed by
// the letter of the variable (s scale, c colour, a angle) uses its value.
struct TurtleValues {
    int scale = 4;
    int colour = 15;
    int angle = 0;
};

// Runs a command string; errors stop the program naming the command and its
// position in the string.
void runTurtle(Display& d, std::string_view commands, const TurtleValues* values = nullptr);

}  // namespace vnt
