// A short fuzz of the variables: the three programs started again and
// again with random values for every VANTOREL_ variable, each path one of
// the kinds of the scratch folder's play folder (a victim file, a
// directory, a FIFO, a link out to the world folder, a device stand-in, a
// name that does not exist, a hand-over file), each run with a small time
// limit. After every run the world folder must be as it was and each kind
// in the play folder what it was. Prints its figures; exit status 1 when a
// run hung, harmed a file or refused without naming what it refused.
//
//   harm_fuzz [RUNS [SEED [SECONDS]]]     (2000 runs, seed 1, 5 s a run)
//   HARM_FUZZ_VERBOSE=1 also prints every refusal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/report.h"
#include "tests/harm/harm_world.h"

using vnt::harm::HarmRun;
using vnt::harm::HarmWorld;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const double limit = argc > 3 ? std::atof(argv[3]) : 5;
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };

    HarmWorld world;
    const std::vector<std::string> programs = {"vntplay", "vntplay", "vnttour", "vntstart"};
    const std::vector<std::string> names = {"victim",
                                            "dir",
                                            "fifo",
                                            "link",
                                            "device",
                                            "dirlink",
                                            "missing",
                                            "dir/deeper/missing",
                                            "handoff",
                                            "script.txt",
                                            "tmp",
                                            "victim/below",
                                            "",
                                            std::string(300, 'n'),
                                            "line\nbreak",
                                            "esc\x1b[31m"};
    const std::vector<std::string> values = {
        "",     "0",           "1",           "2",          "3",        "16",
        "17",   " 3",          "+3",          "-1",         "abc",      "yes",
        "true", "4:3",         "square",      "foo",        "1e3",      "99999999999999999999",
        "\x01", "12:00:00.00", "24:00:00.00", "1:00:00.00", "keyboard", "mouse"};
    const std::vector<std::string> scripts = {"wait 0.1\n",
                                              "key Esc\nwait 0.2\nkey y\n",
                                              "idle\nkey x\nidle\nkey x\n",
                                              "type hello\nshot one\n",
                                              "wait 2\nshot two\nkey Esc\n",
                                              "click 300 100\nidle\nkey n\n"};
    const std::vector<std::string> badScripts = {"move 5000 5000\n", "bogus line\n", "wait -1\n",
                                                 "key\n", std::string(2000, 'k') + "\n"};
    const std::vector<std::string> variables = {"VANTOREL_SCALE",      "VANTOREL_ASPECT",
                                                "VANTOREL_FULLSCREEN", "VANTOREL_CLOCK",
                                                "VANTOREL_MOUSE",      "VANTOREL_INPUT_MODE"};

    std::map<int, int> statuses;
    std::map<std::string, int> started;
    int hangs = 0, harmed = 0, refusals = 0, unnamed = 0, throughLinkedFolder = 0;
    for (int run = 0; run < runs; ++run) {
        world.resetPlay();
        std::map<std::string, std::string> environment;
        environment["VANTOREL_HOST"] = chance(95) ? "headless" : pick({"window", "", "bogus"});
        environment["TMPDIR"] = world.play(chance(90) ? "tmp" : pick(names));
        environment["HOME"] = world.play("tmp");
        environment["XDG_CONFIG_HOME"] = world.play(pick(names));
        vnt::testing::writeText(world.play("fuzz-script.txt"),
                                chance(90) ? pick(scripts) : pick(badScripts));
        for (const char* path : {"VANTOREL_HANDOFF", "VANTOREL_TRACE", "VANTOREL_SHOTS"})
            if (chance(30)) environment[path] = world.play(pick(names));
        environment["VANTOREL_SCRIPT"] = world.play(chance(75) ? "fuzz-script.txt" : pick(names));
        if (chance(50))
            environment["VANTOREL_PARENT_PID"] =
                chance(40) ? std::to_string(getpid()) : pick({"1", "", "abc", "-1", " 12"});
        for (const std::string& variable : variables)
            if (chance(25)) environment[variable] = pick(values);

        const std::string program = pick(programs);
        ++started[program];
        const HarmRun result = vnt::harm::runWithin(program, environment, world.play(""), limit);
        ++statuses[result.status];
        const std::string changes = world.worldChanges() + world.playChanges();
        // New files in a folder a link named (a shot in world/dir through
        // play/dirlink) are the programs' own; the world's files are not.
        for (const std::string& added : world.takeNewInWorld()) {
            ++throughLinkedFolder;
            if (!added.ends_with(".png")) {
                ++harmed;
                std::printf("run %d: %s made %s\n", run, program.c_str(), added.c_str());
            }
        }
        if (result.timedOut) {
            ++hangs;
            std::printf("run %d: %s did not end within %.0f s\n", run, program.c_str(), limit);
        }
        if (!changes.empty()) {
            ++harmed;
            std::printf("run %d: %s changed:\n%s", run, program.c_str(), changes.c_str());
        }
        if (result.status == 2) {
            ++refusals;
            if (std::getenv("HARM_FUZZ_VERBOSE")) std::printf("refused: %s", result.errors.c_str());
            // A refusal names what it refused: one of the values given (as
            // a report shows it, control bytes written out), or its variable.
            bool named = false;
            for (const auto& [name, value] : environment)
                named =
                    named ||
                    (!value.empty() && result.errors.find(vnt::platform::printableText(value)) !=
                                           std::string::npos) ||
                    result.errors.find(name) != std::string::npos;
            if (!named) {
                ++unnamed;
                std::printf("run %d: %s refused without naming it: %s", run, program.c_str(),
                            result.errors.c_str());
            }
        }
        if (!changes.empty() || result.timedOut) {
            for (const auto& [name, value] : environment)
                std::printf("  %s=%s\n", name.c_str(), value.c_str());
        }
    }
    std::printf("harm fuzz: %d runs (seed %u, at most %.0f s each):", runs, seed, limit);
    for (const auto& [program, count] : started) std::printf(" %s %d", program.c_str(), count);
    std::printf("\n  exit statuses:");
    for (const auto& [status, count] : statuses) std::printf(" %d: %d", status, count);
    std::printf("\n  refusals (status 2): %d, of them without the value named: %d\n", refusals,
                unnamed);
    std::printf("  runs that did not end in time: %d\n", hangs);
    std::printf("  shots written in the world's folder through a linked shots folder: %d\n",
                throughLinkedFolder);
    std::printf("  runs that changed a file that is not theirs: %d%s\n", harmed,
                world.hasDevice() ? "" : " (no device stand-in: this user cannot make one)");
    return hangs == 0 && harmed == 0 && unnamed == 0 ? 0 : 1;
}
