// Finding the data files.
#include "platform/datafiles.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vnt::platform {

std::string programDirectory() {
#ifdef _WIN32
    std::wstring self(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()))) == self.size())
        self.resize(self.size() * 2);
    if (length == 0) return ".";
    self.resize(length);
    return std::filesystem::path(self).parent_path().string();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return ".";
    return self.parent_path().string();
#endif
}

std::string findDataFile(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_regular_file(name, error)) return name;
    // The data directory of the prefix the game was configured for, then the
    // one of the prefix it was moved to, then the program's own directory
    // (the build tree).
    const fs::path programs(programDirectory());
    for (const fs::path& dir :
         {fs::path(VANTOREL_DATADIR), programs / VANTOREL_DATADIR_FROM_BINDIR, programs}) {
        const fs::path candidate = dir / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return name;
}

}  // namespace vnt::platform
