// The program entry.
#pragma once

#include <functional>
#include <string>

#include "platform/errors.h"
#include "platform/host.h"

namespace vnt::platform {

// Runs a program: makes the host, writes "start NAME", runs body, tells the
// host the program ends (Host::programEnds), writes "end NAME STATUS" and
// returns the exit status. A ProgramError prints "NAME: OPERATION: DETAIL"
// on standard error and gives status 2.
int programMain(const std::string& name, const std::function<void(Host&)>& body);

}  // namespace vnt::platform
