// The two ways a program ends from any depth: its end (ProgramEnd) and an
// error report (ProgramError). programMain (platform/program.h) turns both
// into the exit status.
#pragma once

#include <string>

namespace vnt::platform {

// Thrown to end the program from a depth that cannot return: a closed
// window, a script used up at a prompt, a child's status passed up (a child
// whose window was closed ends its parent too). programMain turns it into
// the exit status.
struct ProgramEnd {
    int status;
};

// Thrown when the program must stop with an error report.
struct ProgramError {
    std::string operation;
    std::string detail;
};

}  // namespace vnt::platform
