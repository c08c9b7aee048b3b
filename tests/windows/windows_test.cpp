// The Windows edition under wine: the programs of the cross build run the
// web tests' headless scripts (a keyboard game with a spin, a pointer game
// with the menu, the launcher's chain to the tour and back) to the same
// status, trace lines and shot pixels as the native programs, and the chain
// leaves no hand-over file in wine's temporary folder.
//
// tests/windows/setup.sh makes the cross build and the wine prefix first
// (the ctest fixture "windows"); where it found no mingw-w64 or wine, these
// tests skip with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;
using vnt::testing::ProgramRun;
using vnt::testing::readShot;
using vnt::testing::RunOptions;
using vnt::testing::runProgram;

namespace {

const fs::path kOut = VNT_WINDOWS_OUT;
const fs::path kBuild = kOut / "build";
const fs::path kPrefix = kOut / "wine-prefix";

std::string skipReason() {
    // Only the setup's own word skips: a missing build is a fault.
    return vnt::testing::readText((kOut / "skipped").string());
}

#define SKIP_WITHOUT_WINDOWS_BUILD()                                                       \
    do {                                                                                   \
        const std::string reason = skipReason();                                           \
        if (!reason.empty()) GTEST_SKIP() << reason;                                       \
        ASSERT_TRUE(fs::exists(kBuild / "vntplay.exe")) << "no cross build in " << kBuild; \
    } while (false)

// The run of `program` (vntplay, ...) under wine, as a native run is made.
ProgramRun runUnderWine(const std::string& program, const std::string& script, RunOptions options) {
    setenv("WINEPREFIX", kPrefix.c_str(), 1);
    options.with("VNT_WINDOWS_BUILD", kBuild.string()).with("VNT_WINE_PROGRAM", program + ".exe");
    return runProgram(VNT_WINE_RUN, script, options);
}

// Standard error's lines without the carriage returns of the Windows console.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<fs::path> handoffFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename().string().starts_with("vantorel-handoff"))
            found.push_back(it->path());
    return found;
}

struct SameScript {
    const char* script;
    const char* program;
    bool mouse;
    std::vector<std::string> expected;  // trace lines (or their starts) the run must have
};

const SameScript kSameScripts[] = {
    {"keyboard.txt", "vntplay", false, {"bet 12 5", "outcome"}},
    {"pointer.txt", "vntplay", true, {"bet 1 10", "outcome"}},
    {"chain.txt",
     "vntstart",
     true,
     {"run vntplay.exe", "start vnttour", "end vnttour 0", "outcome", "end vntstart 0"}},
};

void PrintTo(const SameScript& c, std::ostream* out) { *out << c.program << " " << c.script; }

class WindowsSameScript : public ::testing::TestWithParam<SameScript> {};

TEST_P(WindowsSameScript, GivesTheNativeTraceAndPixels) {
    SKIP_WITHOUT_WINDOWS_BUILD();
    const SameScript& c = GetParam();
    const std::string script =
        vnt::testing::readText((fs::path(VNT_WEB_SCRIPTS) / c.script).string());
    ASSERT_FALSE(script.empty()) << c.script;
    const RunOptions options = RunOptions().withMouse(c.mouse).atClock("12:00:00.00");
    const ProgramRun native =
        runProgram(c.program, script, RunOptions(options).named(std::string("native-") + c.script));
    const ProgramRun windows =
        runUnderWine(c.program, script, RunOptions(options).named(std::string("wine-") + c.script));

    ASSERT_EQ(native.status, 0) << native.errors;
    for (const std::string& line : c.expected) {
        bool seen = false;
        for (const std::string& traced : native.trace) seen = seen || traced.starts_with(line);
        EXPECT_TRUE(seen) << "the native trace lacks " << line;
    }
    EXPECT_EQ(windows.status, native.status) << windows.errors;
    EXPECT_EQ(windows.trace, native.trace);
    EXPECT_EQ(lines(windows.errors), lines(native.errors));

    std::vector<std::string> nativeShots, windowsShots;
    for (const auto& entry : fs::directory_iterator(native.shots))
        nativeShots.push_back(entry.path().stem().string());
    for (const auto& entry : fs::directory_iterator(windows.shots))
        windowsShots.push_back(entry.path().stem().string());
    std::sort(nativeShots.begin(), nativeShots.end());
    std::sort(windowsShots.begin(), windowsShots.end());
    ASSERT_FALSE(nativeShots.empty());
    EXPECT_EQ(windowsShots, nativeShots);
    for (const std::string& name : nativeShots) {
        const auto a = readShot(native, name);
        const auto b = readShot(windows, name);
        ASSERT_TRUE(a.ok && b.ok) << name;
        size_t differing = 0;
        for (size_t i = 0; i < a.rgb.size(); ++i) differing += a.rgb[i] != b.rgb[i];
        EXPECT_EQ(differing, 0u) << c.script << ": shot " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, WindowsSameScript, ::testing::ValuesIn(kSameScripts),
                         [](const auto& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

// The chain under wine leaves no hand-over file in the temporary folder of
// the prefix (%TEMP%, under drive_c/users), where vntstart and vntplay made
// theirs.
TEST(WindowsChain, LeavesNoHandoverFileInTemp) {
    SKIP_WITHOUT_WINDOWS_BUILD();
    const std::string script =
        vnt::testing::readText((fs::path(VNT_WEB_SCRIPTS) / "chain.txt").string());
    const ProgramRun run = runUnderWine(
        "vntstart", script, RunOptions().withMouse(true).atClock("12:00:00.00").named("chain"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(vnt::testing::traceCount(run, "end vnttour 0"), 1);
    EXPECT_EQ(vnt::testing::traceCount(run, "end vntplay 0"), 1);
    const fs::path users = kPrefix / "drive_c" / "users";
    ASSERT_TRUE(fs::is_directory(users));
    bool temp = false;  // %TEMP% is users/NAME/Temp in a wine prefix
    for (const auto& user : fs::directory_iterator(users))
        temp = temp || fs::is_directory(user.path() / "Temp");
    ASSERT_TRUE(temp) << "no Temp folder under " << users;
    EXPECT_TRUE(handoffFilesIn(users).empty()) << handoffFilesIn(users).front();
}

// A shot taken twice under one name replaces the first (Windows renames
// onto a name only when asked to), and a script that runs out at a prompt
// ends with status 3 and last.png, as natively.
TEST(WindowsShots, ASecondShotOfOneNameReplacesTheFirst) {
    SKIP_WITHOUT_WINDOWS_BUILD();
    const std::string script = "idle\nshot table\nkey b\nidle\nshot table\n";
    const RunOptions options = RunOptions().withMouse(false).atClock("12:00:00.00");
    const ProgramRun native = runProgram("vntplay", script, RunOptions(options).named("native"));
    const ProgramRun windows = runUnderWine("vntplay", script, RunOptions(options).named("wine"));
    ASSERT_EQ(native.status, 3) << native.errors;
    EXPECT_EQ(windows.status, 3) << windows.errors;
    EXPECT_EQ(windows.trace, native.trace);
    EXPECT_EQ(lines(windows.errors), lines(native.errors));
    for (const char* name : {"table", "last"}) {
        const auto a = readShot(native, name);
        const auto b = readShot(windows, name);
        ASSERT_TRUE(a.ok && b.ok) << name;
        EXPECT_TRUE(a.rgb == b.rgb) << name;
    }
    // The second shot is the one kept: the bet field is open on it.
    EXPECT_TRUE(readShot(windows, "table").rgb == readShot(windows, "last").rgb);
}

// A child program that cannot be found is reported and the launcher goes
// on, as natively: the cross build's folder without vntplay.exe.
TEST(WindowsChain, AMissingChildIsReportedAsNatively) {
    SKIP_WITHOUT_WINDOWS_BUILD();
    vnt::testing::ScratchDirectory scratch;
    const fs::path folder(scratch.path);
    for (const auto& entry : fs::directory_iterator(kBuild)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (name == "vntstart.exe" || ext == ".VEC" || ext == ".bax" || ext == ".BAX" ||
            ext == ".ttl")
            fs::copy_file(entry.path(), folder / name);
    }
    setenv("WINEPREFIX", kPrefix.c_str(), 1);
    const std::string script =
        vnt::testing::readText((fs::path(VNT_WEB_SCRIPTS) / "chain.txt").string());
    const ProgramRun run = runProgram(VNT_WINE_RUN, script,
                                      RunOptions()
                                          .withMouse(true)
                                          .atClock("12:00:00.00")
                                          .named("missing-child")
                                          .with("VNT_WINDOWS_BUILD", folder.string())
                                          .with("VNT_WINE_PROGRAM", "vntstart.exe"));
    EXPECT_EQ(vnt::testing::traceCount(run, "run vntplay.exe"), 1);
    EXPECT_EQ(vnt::testing::tracePrefixCount(run, "start vntplay"), 0);
    EXPECT_NE(run.errors.find("vntplay.exe cannot be started"), std::string::npos) << run.errors;
}

// A recording holds one program on Windows (no descriptor of the C library
// is handed on to a child there): the launcher's start of the game while
// recording ends the launcher with a clear word and status 2, the
// recording so far kept, instead of a child writing to a file it has not.
TEST(WindowsRecording, AChildProgramIsRefusedWithAClearWord) {
    SKIP_WITHOUT_WINDOWS_BUILD();
    vnt::testing::ScratchDirectory scratch;
    const fs::path recording = fs::path(scratch.path) / "chain-recording.txt";
    const std::string script =
        vnt::testing::readText((fs::path(VNT_WEB_SCRIPTS) / "chain.txt").string());
    const ProgramRun run =
        runUnderWine("vntstart", script,
                     RunOptions()
                         .withMouse(true)
                         .atClock("12:00:00.00")
                         .named("record-chain")
                         .withArguments({"--record", "Z:" + recording.string()}));
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find("cannot start vntplay while recording: on Windows a recording "
                              "holds one program only"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(vnt::testing::tracePrefixCount(run, "start vntplay"), 0);
    EXPECT_NE(vnt::testing::readText(recording.string()).find("vntstart ends with status 2"),
              std::string::npos);
}

}  // namespace
