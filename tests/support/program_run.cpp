/*
 * Runs a program as a child process in a folder of its own and gathers what it left there.
 * runProgram writes the script, passes settings in environment variables, waits for the child to
 * end and only then reads the trace and standard error into a ProgramRun. The trace helpers search
 * those lines in memory, while the shot helpers go back to the files on disk, so the folders must
 * stay until the test process ends.
 */
#include "tests/support/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/files.h"

extern char** environ;

namespace vnt::testing {

namespace fs = std::filesystem;

namespace {

// The folders of this process's runs; removed at its end when every test
// passed, unless VNT_KEEP_RUNS is set.
struct RunFolders {
    std::vector<fs::path> folders;
    ~RunFolders() {
        if (std::getenv("VNT_KEEP_RUNS") != nullptr) return;
        if (::testing::UnitTest::GetInstance()->Failed()) return;
        for (const fs::path& folder : folders) {
            // The error_code forms report a file system error here instead of throwing it out of
            // the destructor.
            std::error_code error;
            fs::remove_all(folder, error);
            fs::remove(folder.parent_path(), error);  // the test program's, once empty
        }
    }
};

RunFolders& runFolders() {
    static RunFolders all;
    return all;
}

// A name for a folder: letters, digits, '.', '-' and '_' only.
std::string folderName(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The slashes in the name of a parameterised test become '_' too, so Inst/Suite.Test/0
        // gives one folder, Inst_Suite.Test_0, not a nested path.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out;
}

// Suite.Test of the running test, with -2, -3, ... for its further runs. A
// run made while a suite is set up (no test runs yet) gets Suite-PID: the
// suite sets up once in every test process, and ctest may run those side
// by side.
std::string nameOfThisRun() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    std::string name;
    if (const ::testing::TestInfo* test = unit.current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    else if (const ::testing::TestSuite* suite = unit.current_test_suite())
        name = std::string(suite->name()) + "-" + std::to_string(getpid());
    else
        name = "run-" + std::to_string(getpid());
    static std::map<std::string, int> runsSoFar;
    // A new name starts at 0, so its first run gets n = 1 and no suffix, and the second ends in
    // -2.
    const int n = ++runsSoFar[name];
    if (n > 1) name += "-" + std::to_string(n);
    return name;
}

// The environment of the test process without its VANTOREL_ variables,
// then `variables`.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& variables) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Dropping them keeps a setting in the developer's shell from changing a run, and leaves
        // unset whatever the caller does not pass.
        if (!text.starts_with("VANTOREL_")) out.push_back(text);
    }
    for (const auto& [name, value] : variables) out.push_back(name + "=" + value);
    return out;
}

// Starts `path` in `directory` with `environment`, standard output and
// error into files, and waits for it. Returns its exit status, 128 + the
// signal that ended it, or -1 when it could not be started.
int runAndWait(const std::string& path, const std::string& directory,
               std::vector<std::string> environment, const std::string& output,
               const std::string& errors, std::vector<std::string> arguments) {
    std::vector<char*> envp;
    // envp and argv point into these strings, so the strings must stay unchanged until posix_spawn
    // returns.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string argv0 = fs::path(path).filename().string();
    std::vector<char*> argv{argv0.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions take place in the child, in this order; the test process, whose threads share
    // one working directory, keeps its own. Relative output and error paths would be resolved from
    // `directory`.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int started =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means try again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A crash with SIGSEGV, signal 11, gives 139.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::string& script,
                      const RunOptions& options) {
    const fs::path folder = fs::path(VNT_TEST_RUNS) / folderName(program_invocation_short_name) /
                            folderName(options.name.empty() ? nameOfThisRun() : options.name);
    // What an earlier run left under this name must go, or its shots and trace could be taken for
    // this run's.
    fs::remove_all(folder);
    fs::create_directories(folder / "shots");
    runFolders().folders.push_back(folder);

    ProgramRun run;
    run.folder = folder.string();
    run.script = (folder / "script.txt").string();
    run.shots = (folder / "shots").string();
    writeText(run.script, script);
    const std::string tracePath = (folder / "trace.txt").string();

    std::map<std::string, std::string> variables = {
        {"VANTOREL_HOST", "headless"},
        {"VANTOREL_SCRIPT", run.script},
        {"VANTOREL_TRACE", tracePath},
        {"VANTOREL_SHOTS", run.shots},
    };
    // When the option is unset no variable is passed at all, as environmentWith drops an inherited
    // one.
    if (options.mouse) variables["VANTOREL_MOUSE"] = *options.mouse ? "1" : "0";
    if (!options.clock.empty()) variables["VANTOREL_CLOCK"] = options.clock;
    // Comes last, so that a test can override the settings above.
    for (const auto& [name, value] : options.environment) variables[name] = value;

    const std::string path = program.find('/') == std::string::npos
                                 ? std::string(VNT_BUILD_DIR) + "/" + program
                                 : program;
    const std::string errorsPath = (folder / "stderr.txt").string();
    run.status = runAndWait(path, VNT_BUILD_DIR, environmentWith(variables),
                            (folder / "stdout.txt").string(), errorsPath, options.arguments);
    run.errors = readText(errorsPath);
    if (run.status < 0) run.errors += "cannot start " + path + "\n";
    run.trace = readLines(tracePath);
    return run;
}

std::vector<std::string> linesOf(const ProgramRun& run, const std::string& word) {
    std::vector<std::string> out;
    // The space keeps the word whole: "bet" finds "bet 12 5" but not "better 1".
    for (const std::string& l : run.trace)
        if (l == word || l.starts_with(word + " ")) out.push_back(l);
    return out;
}

std::vector<std::vector<long>> valuesOf(const ProgramRun& run, const std::string& word) {
    std::vector<std::vector<long>> out;
    for (const std::string& l : linesOf(run, word)) {
        std::istringstream in(l.substr(word.size()));
        std::vector<long> v;
        // Stops at the first text that is not a number, so "w 3 x 4" gives {3}; a line with the
        // word alone still adds an empty entry.
        for (long n; in >> n;) v.push_back(n);
        out.push_back(v);
    }
    return out;
}

int traceCount(const ProgramRun& run, const std::string& line) {
    int n = 0;
    for (const std::string& l : run.trace) n += l == line;
    return n;
}

int tracePrefixCount(const ProgramRun& run, const std::string& prefix) {
    int n = 0;
    // No word boundary here: "bet 1" also counts "bet 12 5".
    for (const std::string& l : run.trace) n += l.starts_with(prefix);
    return n;
}

int Shot::count(uint32_t colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
}

int Shot::countNot(uint32_t colour, int x1, int y1, int x2, int y2) const {
    // Both corners are inside, so 0, 0 to 9, 4 is 10 x 5 = 50 pixels. The top left corner must
    // come first.
    return (x2 - x1 + 1) * (y2 - y1 + 1) - count(colour, x1, y1, x2, y2);
}

Shot readShot(const ProgramRun& run, const std::string& name) {
    Shot shot;
    PngFile png;
    shot.ok = readPng((fs::path(run.shots) / (name + ".png")).string(), png) && png.width == 640 &&
              png.height == 350;
    // A failed read still leaves 640 x 350 pixels to index. rgbOf never gives the filler colour:
    // its attribute 13 is 0xFF55FF.
    if (shot.ok)
        shot.rgb = std::move(png.rgb);
    else
        shot.rgb.assign(640 * 350, 0xFF00FF);  // fails every colour check
    return shot;
}

bool hasShot(const ProgramRun& run, const std::string& name) {
    return fs::exists(fs::path(run.shots) / (name + ".png"));
}

std::string shotSeries(const std::string& prefix, double from, double step, int count) {
    std::ostringstream s;
    // With from 2, step 0.5 and count 3, the waits before the shots add up to 2, 2.5 and 3. A
    // count of 0 leaves just this first wait.
    s << "wait " << from << "\n";
    for (int i = 0; i < count; ++i) {
        if (i > 0) s << "wait " << step << "\n";
        s << "shot " << prefix << i << "\n";
    }
    return s.str();
}

uint32_t rgbOfDisplayColour(int d) {
    // Bits 0..2: blue, green, red at two thirds; bits 3..5 the same at one third.
    auto channel = [d](int twoThirdsBit, int oneThirdBit) {
        // Colour 20 has bits 2 and 4 set: red 0xAA, green 0x55, blue 0, so 0xAA5500. Both bits of
        // a channel add up to 0xFF.
        return uint32_t(((d >> twoThirdsBit) & 1) * 0xAA + ((d >> oneThirdBit) & 1) * 0x55);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

uint32_t rgbOf(int attribute) {
    static const int kDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    // Only the low four bits select: 0x1E picks entry 14, colour 62, which is 0xFFFF55.
    return rgbOfDisplayColour(kDefault[attribute & 15]);
}

}  // namespace vnt::testing
