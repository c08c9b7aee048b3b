// Loads the window module and asks it for the window host.
#include "platform/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/datafiles.h"
#include "platform/program.h"

namespace vnt::platform {

namespace {
constexpr const char* kModuleFile = "vntwindow.so";
}

std::unique_ptr<Host> openWindowHost(const std::string& programName) {
    namespace fs = std::filesystem;
    static WindowModuleEntry entry = nullptr;
    if (entry == nullptr) {
        // Only the programs' own places, never a search path: the module must
        // be the one built with these programs.
        const fs::path programs(programDirectory());
        std::vector<fs::path> places = {programs / VANTOREL_MODULEDIR_FROM_BINDIR / kModuleFile,
                                        programs / kModuleFile};
        std::string tried;
        for (const fs::path& place : places) {
            std::error_code error;
            if (!fs::is_regular_file(place, error)) continue;
            void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                const char* why = ::dlerror();
                throw ProgramError{"window", "cannot load " + place.string() + ": " +
                                                 (why != nullptr ? why : "unknown error")};
            }
            // The module stays loaded: the host's code is in it until the end.
            entry = reinterpret_cast<WindowModuleEntry>(::dlsym(module, kWindowModuleEntry));
            if (entry == nullptr)
                throw ProgramError{"window", place.string() + " is not the game's window module"};
            break;
        }
        if (entry == nullptr) {
            throw ProgramError{"window", std::string("the window module ") + kModuleFile +
                                             " is missing (looked in " +
                                             (programs / VANTOREL_MODULEDIR_FROM_BINDIR).string() +
                                             " and " + programs.string() + ")"};
        }
    }
    std::unique_ptr<Host> host;
    entry(programName, host);
    return host;
}

}  // namespace vnt::platform
