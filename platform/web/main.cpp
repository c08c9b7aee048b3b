// The web module's entry: the three programs linked into one module. The
// page names the program that starts first (its first argument: vntstart,
// vntplay or vnttour); runProgram starts a sibling by calling its entry.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/host.h"

// The programs' own main functions, renamed for this module by the build.
int vntstartEntry(int argc, char** argv);
int vntplayEntry(int argc, char** argv);
int vnttourEntry(int argc, char** argv);

// Tells the page that the chain has ended: the shots go to
// window.vantorel.shots and the status to window.vantorel.status.
EM_JS(void, vnt_web_ended, (int status), {
    if (Module['onEnded']) Module['onEnded'](status);
});

namespace vnt::platform::web {

ProgramEntry programEntry(const std::string& name) {
    if (name == "vntstart") return vntstartEntry;
    if (name == "vntplay") return vntplayEntry;
    if (name == "vnttour") return vnttourEntry;
    return nullptr;
}

}  // namespace vnt::platform::web

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "vntstart";
    const vnt::platform::web::ProgramEntry entry = vnt::platform::web::programEntry(first);
    int status = 2;
    if (entry == nullptr)
        std::fprintf(stderr, "%s: there is no such program (vntstart, vntplay, vnttour)\n",
                     first.c_str());
    else {
        // The program sees its own name and the options the page gives
        // after it (--record FILE when the page records).
        std::vector<std::string> words = {first};
        for (int i = 2; i < argc; ++i) words.emplace_back(argv[i]);
        std::vector<char*> programArgv;
        for (std::string& word : words) programArgv.push_back(word.data());
        programArgv.push_back(nullptr);
        status = entry(static_cast<int>(words.size()), programArgv.data());
    }
    std::fflush(nullptr);
    vnt_web_ended(status);
    return status;
}
