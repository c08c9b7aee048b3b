// Child programs in the web build: the sibling's entry runs in the same
// module, with its own fresh program record, and the hand-over file lies in
// the module's memory file system. The headless host uses this unchanged,
// so a scripted launcher -> game -> tour run behaves as it does natively.
// A page has no signals: nothing reaches a program from outside, so there
// is nothing to pass on and no hand-over file to remove on the way out.
#include "platform/child.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/web/host.h"

namespace vnt::platform {

int spawnSibling(const std::string& program, const std::string& handoffPath) {
    if (program.empty() || program.find('/') != std::string::npos) return -1;
    const web::ProgramEntry entry = web::programEntry(program);
    if (entry == nullptr) return -1;

    // The child sees the hand-over file of this start in place of any that
    // we were given ourselves; ours comes back when it has ended.
    constexpr const char* kHandoffVariable = "VANTOREL_HANDOFF";
    std::optional<std::string> ours;
    if (const char* value = std::getenv(kHandoffVariable)) ours = value;
    if (handoffPath.empty())
        unsetenv(kHandoffVariable);
    else
        setenv(kHandoffVariable, handoffPath.c_str(), 1);
    std::fflush(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    const int status = entry(1, argv);
    std::fflush(nullptr);
    if (ours)
        setenv(kHandoffVariable, ours->c_str(), 1);
    else
        unsetenv(kHandoffVariable);
    return status;
}

void handleSignals() {}

// The page's programs are started by the page and by one another, never
// with VANTOREL_PARENT_PID: there is no parent to lose.
std::string parentIsGone() { return ""; }

void ownGivenHandoff(const std::string& /*path*/, const FileIdentity& /*identity*/) {}

namespace {
// The made files of the programs running in the module, one inside the
// other (the launcher's, the game's), each with the file it must still be.
std::map<std::string, FileIdentity> made;
}  // namespace

std::string makeHandoffFile(const std::string& bytes) {
    std::string path = "/tmp/vantorel-handoff-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw ProgramError{"runProgram", "cannot create a hand-over file in /tmp: " +
                                             std::string(std::strerror(errno))};
    close(fd);
    made[path] = identityOfName(path);
    if (const std::string fault = writeFileSafely(path, bytes); !fault.empty()) {
        removeHandoffFile(path);
        throw ProgramError{"runProgram", "the hand-over file: " + fault};
    }
    made[path] = identityOfName(path);
    return path;
}

void ownMadeHandoff(const std::string& path, const FileIdentity& identity) {
    if (const auto found = made.find(path); found != made.end()) found->second = identity;
}

std::string removeHandoffFile(const std::string& path) {
    const auto found = made.find(path);
    if (found == made.end()) return path + " is left alone: this program did not make it";
    const FileIdentity identity = found->second;
    made.erase(found);
    return removeOwnFile(path, identity);
}

}  // namespace vnt::platform
