// Opening the window host. Its SDL parts live in a module of their own
// (vntwindow.so), loaded when the first window is asked for, so that a
// headless run maps none of SDL's libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

// The window host from the module: looked for beside the programs as
// installed (the library directory's vantorel/, seen from the programs'
// directory), then in the programs' own directory (the build tree). A
// module that is missing or will not load stops the program with a report
// (ProgramError) naming it.
std::unique_ptr<Host> openWindowHost(const std::string& programName);

// The name of the function the module gives the host by.
constexpr const char* kWindowModuleEntry = "vntOpenWindowHost";
using WindowModuleEntry = void (*)(const std::string& programName, std::unique_ptr<Host>& host);

}  // namespace vnt::platform
