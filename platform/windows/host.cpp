// The Win32 window host.
#include "platform/host.h"

#include "platform/errors.h"

namespace vnt::platform {

std::unique_ptr<Host> makeWindowHost(const std::string& programName) {
    throw ProgramError{programName, "the window is not built yet"};
}

}  // namespace vnt::platform
