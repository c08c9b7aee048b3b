// Tests of harm: every variable that names a path, pointed at a victim
// file, a directory, a FIFO, a link and a device stand-in, with the right
// parent's process id and a wrong one. Nothing that is not the programs'
// own is removed, truncated or replaced (a trace only ever appends to a
// file of its name), nothing waits for ever, and every refusal names the
// path. Every path lies in a scratch folder: the programs run as root.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/window/settings.h"
#include "tests/harm/harm_world.h"

namespace fs = std::filesystem;

namespace vnt::harm {
namespace {

constexpr double kTimeLimit = 10;  // a guard against a hang

struct PathCase {
    std::string variable;
    std::string kind;
    bool rightParent;
};

std::string caseName(const PathCase& c) {
    return c.variable.substr(9) + "_" + c.kind + (c.rightParent ? "_RightParent" : "_WrongParent");
}

std::vector<PathCase> pathCases() {
    std::vector<PathCase> cases;
    for (const char* variable :
         {"VANTOREL_HANDOFF", "VANTOREL_TRACE", "VANTOREL_SCRIPT", "VANTOREL_SHOTS"})
        for (const std::string& kind : kKinds)
            for (bool right : {true, false}) cases.push_back({variable, kind, right});
    return cases;
}

class PathVariable : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathVariable, LeavesWhatIsNotOursAloneAndNamesThePathItRefuses) {
    const PathCase& c = GetParam();
    HarmWorld world;
    if (c.kind == "device" && !world.hasDevice())
        GTEST_SKIP() << "this user cannot make a device node";
    const std::string path = world.play(c.kind);
    std::map<std::string, std::string> environment = {
        {"VANTOREL_HOST", "headless"},
        {"VANTOREL_SCRIPT", world.play("script.txt")},
        {"TMPDIR", world.play("tmp")},
        {"HOME", world.play("tmp")},
        {"VANTOREL_PARENT_PID", c.rightParent ? std::to_string(getpid()) : "1"},
    };
    // Without a hand-over file, the parent's id is the one a parent of
    // ours would give with its file: the one this test made.
    environment["VANTOREL_HANDOFF"] = world.play("handoff");
    environment[c.variable] = path;
    if (c.variable != "VANTOREL_HANDOFF" && !c.rightParent) environment.erase("VANTOREL_HANDOFF");

    const HarmRun run = runWithin("vntplay", environment, world.play(""), kTimeLimit);
    EXPECT_FALSE(run.timedOut) << "vntplay waited for ever";
    EXPECT_EQ(world.worldChanges(), "");
    EXPECT_EQ(world.playChanges(), "");
    // The kinds that are left as they were: a trace may append to a
    // victim file of its name, a shot may add a picture to a directory.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path << " is gone";
    EXPECT_NE(run.status, 128 + SIGTERM) << "ended silently by a signal";
    if (run.status == 2) {
        EXPECT_NE(run.errors.find(path), std::string::npos)
            << "the refusal does not name " << path << ": " << run.errors;
    }
    // A path that is no file of the programs' kind is refused: the hand-over
    // is never one of ours here, a FIFO or a device never a script or a trace.
    const bool refused =
        c.variable == "VANTOREL_HANDOFF" ||
        (c.variable != "VANTOREL_SHOTS" && (c.kind == "dir" || c.kind == "fifo")) ||
        (c.variable == "VANTOREL_SCRIPT" && c.kind == "device") ||
        (c.variable == "VANTOREL_TRACE" && c.kind == "link") ||
        (c.variable == "VANTOREL_SHOTS" && c.kind != "dir");
    if (refused) {
        EXPECT_EQ(run.status, 2) << run.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Harm, PathVariable, ::testing::ValuesIn(pathCases()),
                         [](const auto& info) { return caseName(info.param); });

// The settings folder (XDG_CONFIG_HOME) pointed at each kind, and the
// settings file's own name taken by each kind but a plain file: nothing is
// written through a link, into a FIFO or a device, nothing waits.
TEST(SettingsFolder, PointedAtEachKindLeavesItAlone) {
    HarmWorld world;
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        world.resetPlay();
        setenv("XDG_CONFIG_HOME", world.play(kind).c_str(), 1);
        const std::string path = platform::settingsPath();
        std::string warning, error;
        platform::loadSettings(path, warning);
        platform::Settings settings;
        settings.scale = 2;
        const bool saved = platform::saveSettings(path, settings, error);
        // Only a directory of ours can hold the settings.
        EXPECT_EQ(saved, kind == "dir") << error;
        if (!saved) {
            EXPECT_NE(error.find(world.play(kind)), std::string::npos) << error;
        }
        EXPECT_EQ(world.worldChanges(), "");
        EXPECT_EQ(world.playChanges(), "");
    }
    for (const std::string kind : {"dir", "fifo", "link", "device"}) {
        SCOPED_TRACE(std::string("settings file: ") + kind);
        world.resetPlay();
        if (kind == "device" && !world.hasDevice()) continue;
        fs::create_directories(world.play("config/vantorel"));
        const std::string path = world.play("config/vantorel/settings");
        fs::rename(world.play(kind), path);
        std::string warning, error;
        platform::loadSettings(path, warning);
        platform::Settings settings;
        settings.scale = 2;
        const bool saved = platform::saveSettings(path, settings, error);
        // A link of that name is replaced, never followed.
        EXPECT_EQ(saved, kind == "link") << error;
        if (!saved) {
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
        EXPECT_EQ(world.worldChanges(), "");
    }
    unsetenv("XDG_CONFIG_HOME");
}

// An empty font file in the working directory counts as missing and is
// removed, but only when it is the very empty file that was read: a link
// there (to an empty file elsewhere) is left alone, with the reason.
TEST(EmptyFont, IsRemovedOnlyWhenItIsTheWorkingDirectorysOwnFile) {
    HarmWorld world;
    const struct {
        const char* name;
        bool link;
    } cases[] = {{"an empty file", false}, {"a link to an empty file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.resetPlay();
        const std::string font = world.play("ASCII.VEC");
        if (c.link)
            fs::create_symlink(world.root() + "/world/empty", font);
        else
            vnt::testing::writeText(font, "");
        // The missing-file screen waits for a key, then the program stops.
        vnt::testing::writeText(world.play("keys.txt"), "idle\nkey x\nidle\nkey x\n");
        const HarmRun run = runWithin("vntplay",
                                      {{"VANTOREL_HOST", "headless"},
                                       {"VANTOREL_SCRIPT", world.play("keys.txt")},
                                       {"TMPDIR", world.play("tmp")}},
                                      world.play(""), kTimeLimit);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find("ASCII.VEC"), std::string::npos) << run.errors;
        EXPECT_EQ(world.worldChanges(), "");
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(font)) << "the link was removed";
            EXPECT_NE(run.errors.find("ASCII.VEC is left alone"), std::string::npos) << run.errors;
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(font))) << "the empty font was kept";
        }
    }
}

}  // namespace
}  // namespace vnt::harm
