// Starting a sibling program file as a child and waiting for it.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/services.h"

extern char** environ;

namespace vnt::platform {

int spawnSibling(const std::string& program, const std::string& handoffPath) {
    if (program.empty() || program.find('/') != std::string::npos) return -1;
    const std::string path = programDirectory() + "/" + program;

    // Our environment, with the hand-over file of this start in place of any
    // that we were given ourselves.
    constexpr std::string_view kHandoffVariable = "VANTOREL_HANDOFF=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!std::string_view(*entry).starts_with(kHandoffVariable))
            environment.emplace_back(*entry);
    if (!handoffPath.empty()) environment.push_back(std::string(kHandoffVariable) + handoffPath);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};

    std::fflush(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void setChildEnvironment(const std::string& name, const std::string& value) {
    if (name.empty() || name.find('=') != std::string::npos)
        throw ProgramError{"setChildEnvironment", "\"" + name + "\" is not a variable name"};
    if (setenv(name.c_str(), value.c_str(), 1) != 0)
        throw ProgramError{"setChildEnvironment", "cannot set " + name};
}

}  // namespace vnt::platform
