// The program entry, and the two ways a program ends from any depth: its
// end (ProgramEnd) and an error report (ProgramError).
#pragma once

#include <functional>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

// Thrown by endProgram and by a closed window to end the program from any
// depth; programMain turns it into the exit status.
struct ProgramEnd {
    int status;
};

// Thrown when the program must stop with an error report.
struct ProgramError {
    std::string operation;
    std::string detail;
};

// Runs a program: makes the host, writes "start NAME", runs body, tells the
// host the program ends (Host::programEnds), writes "end NAME STATUS" and
// returns the exit status. A ProgramError prints "NAME: OPERATION: DETAIL"
// on standard error and gives status 2.
int programMain(const std::string& name, const std::function<void(Host&)>& body);

}  // namespace vnt::platform
