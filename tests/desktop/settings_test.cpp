// The settings file: where it is, what it holds, damage, and the atomic,
// change-only writing.
#include "platform/window/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "tests/support/files.h"

namespace vnt::platform {
namespace {

using vnt::testing::readText;
using vnt::testing::ScratchDirectory;
using vnt::testing::writeText;
namespace fs = std::filesystem;

// Sets or unsets a variable for one test and puts it back afterwards.
class Variable {
public:
    // A null value unsets the variable, while "" sets it to an empty text; the path cases below
    // need both.
    Variable(const char* name, const char* value) : name_(name) {
        // The old value is copied before anything is changed, since setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the variable back as it was, which includes removing it when it had not been set.
    ~Variable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, not a copy, so the name must outlive the object; the tests pass literals.
    const char* name_;
    // Empty if the variable was not set. One that was set to an empty text holds "" and is put
    // back as such.
    std::optional<std::string> old_;
};

// Every field differs from its default, so a field lost in writing, reading or merging shows up as
// a difference.
Settings someSettings() {
    Settings s;
    s.fullScreen = true;
    s.scale = 3;
    s.aspect = Aspect::Square;
    s.mute = true;
    s.speech = true;
    s.scaling = ScalingMode::Scanlines;
    s.intro = false;
    s.windowWidth = 1280;
    s.windowHeight = 960;
    return s;
}

TEST(SettingsPath, FromXdgConfigHomeElseHome) {
    // In xdg and home a null stands for an unset variable. An empty expected path means that
    // neither variable gave a usable place.
    const struct {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/config", "/home/p", "/x/config/vantorel/settings"},
        {"/x/config/", "/home/p", "/x/config/vantorel/settings"},
        {nullptr, "/home/p", "/home/p/.config/vantorel/settings"},
        {"", "/home/p", "/home/p/.config/vantorel/settings"},
        {"relative/dir", "/home/p", "/home/p/.config/vantorel/settings"},  // not valid: passed over
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"/x", nullptr, "/x/vantorel/settings"},
    };
    for (const auto& c : cases) {
        // Both guards end with each round of the loop, so no row sees the variables of the row
        // before.
        Variable xdg("XDG_CONFIG_HOME", c.xdg);
        Variable home("HOME", c.home);
        EXPECT_EQ(settingsPath(), c.path)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    std::string fault;
    // The fields are compared through Settings' own operator==, over a full trip to text and back.
    EXPECT_EQ(parseSettings(settingsText(someSettings()), fault), someSettings());
    EXPECT_EQ(fault, "");
    EXPECT_EQ(parseSettings(settingsText(Settings{}), fault), Settings{});
    // Pins the exact text: the order of the keys, flags as 0 and 1, and every key written even at
    // its default.
    EXPECT_EQ(settingsText(Settings{}),
              "# Vantorel's settings, written by the game when they change.\n"
              "fullscreen=0\nscale=0\naspect=4:3\nmute=0\nspeech=0\nscaling=sharp\nintro=1\n"
              "window-width=0\nwindow-height=0\n");
}

TEST(SettingsFile, ReadsByHandWrittenFiles) {
    std::string fault;
    // One text with much of what an editor or a person may leave: CR LF line ends, a blank line,
    // spaces and a tab around keys and values, an unknown key and no line end at the close.
    const Settings s = parseSettings(
        "# mine\r\n\n  fullscreen = 1 \r\n\tscale=2\nmute=1\nspeech=1\nnewer-key=whatever\n"
        "window-width=800\nwindow-height=600",
        fault);
    // The unknown key is passed over without a fault, so a file holding keys this program does not
    // know stays readable.
    EXPECT_EQ(fault, "");
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.scale, 2);
    EXPECT_TRUE(s.mute);
    EXPECT_TRUE(s.speech);
    // Keys missing from the text keep their defaults, here the aspect and further down the scaling
    // and the intro.
    EXPECT_EQ(s.aspect, Aspect::FourThree);
    EXPECT_EQ(s.windowWidth, 800);
    EXPECT_EQ(s.windowHeight, 600);
    EXPECT_EQ(s.scaling, ScalingMode::Sharp);
    EXPECT_TRUE(s.intro);
    EXPECT_EQ(parseSettings("scaling = integer\nintro=0\n", fault).scaling, ScalingMode::Integer);
    EXPECT_FALSE(parseSettings("scaling = integer\nintro=0\n", fault).intro);
    EXPECT_EQ(parseSettings("scaling=scanlines\n", fault).scaling, ScalingMode::Scanlines);
    // Half a size is no size.
    EXPECT_EQ(parseSettings("window-width=800\n", fault).windowWidth, 0);
    // A height of 0 counts as none, so the good width of 800 is dropped too: the two sizes are
    // either both set or both 0.
    EXPECT_EQ(parseSettings("window-width=800\nwindow-height=0\n", fault).windowWidth, 0);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(parseSettings("", fault), Settings{});
    EXPECT_EQ(fault, "");
}

TEST(SettingsFile, DamageGivesTheDefaultsAndSaysWhere) {
    const struct {
        // A std::string and not a char pointer, because one row holds a zero byte in its middle.
        // Its length of 10 is given by hand: eight bytes for the first line, the zero and a line
        // end.
        std::string text;
        const char* fault;
    } cases[] = {
        {"fullscreen=1\nscale=2\ngarbage\n", "line 3: no '=' in \"garbage\""},
        {"fullscreen=yes\n", "line 1: bad value 'yes' for fullscreen"},
        {"mute=2\n", "line 1: bad value '2' for mute"},
        {"speech=yes\n", "line 1: bad value 'yes' for speech"},
        {"scale=17\n", "line 1: bad value '17' for scale"},
        {"scale=-1\n", "line 1: bad value '-1' for scale"},
        {"scale=\n", "line 1: bad value '' for scale"},
        {"scale=99999999999999999999\n", "line 1: bad value '99999999999999999999' for scale"},
        {"aspect=16:9\n", "line 1: bad value '16:9' for aspect"},
        {"scaling=Sharp\n", "line 1: bad value 'Sharp' for scaling"},
        {"scaling=\n", "line 1: bad value '' for scaling"},
        {"intro=no\n", "line 1: bad value 'no' for intro"},
        {"fullscreen=1\nwindow-width=40000\n", "line 2: bad value '40000' for window-width"},
        {"window-height=1e3\n", "line 1: bad value '1e3' for window-height"},
        {std::string("scale=2\n\0\n", 10), "line 2: a control character"},
        {"\x1b[31mscale=2\n", "line 1: a control character"},
        {std::string(kMaxSettingsBytes + 1, '#'), "longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_EQ(parseSettings(c.text, fault), Settings{}) << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(SettingsFile, LoadingAMissingFileIsQuietADamagedOneWarnsOnce) {
    ScratchDirectory scratch;
    // Starts with old text, so the check below proves that loading clears the warning instead of
    // leaving it alone.
    std::string warning = "stale";
    EXPECT_EQ(loadSettings(scratch.file("none/settings"), warning), Settings{});
    EXPECT_EQ(warning, "");
    // An empty path, which settingsPath gives when it finds no place, is treated like a missing
    // file.
    EXPECT_EQ(loadSettings("", warning), Settings{});
    EXPECT_EQ(warning, "");

    // The line is split at its first equals sign, so the value of the second line is "=".
    writeText(scratch.file("settings"), "scale=2\nscale==\n");
    EXPECT_EQ(loadSettings(scratch.file("settings"), warning), Settings{});
    EXPECT_EQ(warning, "settings file " + scratch.file("settings") +
                           ": line 2: bad value '=' for scale; using the defaults");
    // The warning must stay on one line.
    EXPECT_EQ(warning.find('\n'), std::string::npos);

    // A directory where the file should be is unreadable, not a crash.
    fs::create_directory(scratch.file("dir"));
    EXPECT_EQ(loadSettings(scratch.file("dir"), warning), Settings{});
    EXPECT_NE(warning, "");
    EXPECT_EQ(warning.find('\n'), std::string::npos);

    // A huge file is read no further than the limit.
    writeText(scratch.file("big"), std::string(1 << 20, '\n'));
    // Blank lines are valid, so the length alone causes this fault: 1048576 bytes against a limit
    // of 4096.
    EXPECT_EQ(loadSettings(scratch.file("big"), warning), Settings{});
    EXPECT_NE(warning.find("longer than 4096 bytes"), std::string::npos);

    writeText(scratch.file("good"), settingsText(someSettings()));
    // A good file after the damaged ones must give its own values and empty the warning they left.
    EXPECT_EQ(loadSettings(scratch.file("good"), warning), someSettings());
    EXPECT_EQ(warning, "");
}

// A pipe where the file should be: one warning, no wait for a writer.
TEST(SettingsFile, APipeInsteadOfTheFileWarnsAndDoesNotWait) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("settings");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string warning;
    // Loading runs in its own thread, so that a hang can be noticed from outside. It uses path and
    // warning by reference, so the test may not return before the thread is done.
    auto loading = std::async(std::launch::async, [&] { return loadSettings(path, warning); });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the reader go, so that the test ends.
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open fails if no reader has the pipe open, hence the check. When it
        // succeeds, opening and closing the writing end wakes the reader and gives it an end of
        // file.
        if (writer >= 0) close(writer);
        ADD_FAILURE() << "loading waited for a writer";
        loading.wait();
        return;
    }
    EXPECT_EQ(loading.get(), Settings{});
    EXPECT_EQ(warning, "settings file " + path + ": not a plain file; using the defaults");
}

TEST(SettingsFile, UnreadableFileWarns) {
    ScratchDirectory scratch;
    writeText(scratch.file("settings"), "scale=2\n");
    chmod(scratch.file("settings").c_str(), 0);
    // Gives a bool instead of using EXPECT, because a failure recorded in the forked child would
    // not reach the parent; the child passes it on as its exit status.
    auto readsDefaultsWithAWarning = [&] {
        std::string warning;
        return loadSettings(scratch.file("settings"), warning) == Settings{} &&
               warning.find("using the defaults") != std::string::npos;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(readsDefaultsWithAWarning());
        return;
    }
    // Root reads every file: the player's side is tried by an ordinary user
    // in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to be changed first: once the user is no longer root, setgid would be
        // refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        // _exit ends the child here without running destructors or returning into the test runner,
        // which belongs to the parent.
        _exit(readsDefaultsWithAWarning() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the child could not become an ordinary user";
}

TEST(SettingsFile, SavingMakesTheDirectoriesAndLeavesNoTemporaryFile) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("config/vantorel/settings");
    std::string error;
    ASSERT_TRUE(saveSettings(path, someSettings(), error)) << error;
    EXPECT_EQ(readText(path), settingsText(someSettings()));
    struct stat st {};
    ASSERT_EQ(stat(scratch.file("config/vantorel").c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: the new directory is open to
    // its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.file("config/vantorel"))) {
        EXPECT_EQ(entry.path().filename(), "settings");
        ++entries;
    }
    // The loop would also pass over an empty directory, so the count proves that the settings file
    // is there.
    EXPECT_EQ(entries, 1);
}

TEST(SettingsFile, SavingReplacesTheFileInOneStep) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("settings");
    writeText(path, "fullscreen=0\n");
    // One who holds the old file open still reads the old file whole: the
    // new one is another file renamed over it, not the old one rewritten.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::string error;
    ASSERT_TRUE(saveSettings(path, someSettings(), error)) << error;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A rename brings in another inode, while rewriting the file in place would have kept the
    // number.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(readText(path), settingsText(someSettings()));
}

TEST(SettingsFile, SavingWhereItCannotLeavesTheOldFile) {
    ScratchDirectory scratch;
    writeText(scratch.file("file"), "x");
    std::string error;
    // A plain file stands where a directory is needed, so the directories cannot be made.
    EXPECT_FALSE(saveSettings(scratch.file("file/vantorel/settings"), someSettings(), error));
    EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
    EXPECT_FALSE(saveSettings("", someSettings(), error));
    EXPECT_NE(error, "");
    // The settings path is a directory: the rename fails, the temporary
    // file is gone.
    fs::create_directories(scratch.file("d/settings"));
    EXPECT_FALSE(saveSettings(scratch.file("d/settings"), someSettings(), error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch.file("d"))) ++entries;
    // The one entry left is the directory named settings; a second would be a temporary file.
    EXPECT_EQ(entries, 1);
}

TEST(SettingsFile, WrittenOnlyWhenSomethingChanged) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("settings");
    // The caller's record of what the file holds. saveSettingsIfChanged compares against it and
    // updates it after a successful write.
    Settings saved;  // a first run: no file, the defaults
    std::string error;
    // Having nothing to write counts as success.
    EXPECT_TRUE(saveSettingsIfChanged(path, saved, Settings{}, error));
    EXPECT_FALSE(fs::exists(path));  // nothing changed, nothing written

    Settings current = saved;
    current.fullScreen = true;
    EXPECT_TRUE(saveSettingsIfChanged(path, saved, current, error));
    EXPECT_EQ(saved, current);
    EXPECT_EQ(readText(path), settingsText(current));

    // The same again writes nothing: a file changed by hand stays.
    writeText(path, "# by hand\n");
    // The comparison is with saved and not with the file, so the edit on disk is not noticed and
    // survives.
    EXPECT_TRUE(saveSettingsIfChanged(path, saved, current, error));
    EXPECT_EQ(readText(path), "# by hand\n");

    // A failed write keeps `saved`, so the next change tries again.
    Settings other = current;
    other.mute = true;
    // The path leads through the plain file settings, so the write must fail.
    EXPECT_FALSE(saveSettingsIfChanged(scratch.file("settings/x"), saved, other, error));
    EXPECT_EQ(saved, current);
}

TEST(SettingsFile, OptionsBeatTheFileForTheRun) {
    const Settings file = someSettings();
    EXPECT_EQ(withOptions(file, Options{}), file);
    Options o;
    // A false that was asked for must beat the file's true, so withOptions has to go by presence
    // and not by truth.
    o.fullScreen = false;
    o.aspect = Aspect::FourThree;
    const Settings run = withOptions(file, o);
    EXPECT_FALSE(run.fullScreen);
    EXPECT_EQ(run.aspect, Aspect::FourThree);
    EXPECT_TRUE(run.mute);
    EXPECT_EQ(run.windowWidth, 1280);
    // A scale asked for decides the size, not the last window's.
    o.scale = 2;
    const Settings scaled = withOptions(file, o);
    EXPECT_EQ(scaled.scale, 2);
    // The file's 1280 by 960 is cleared to 0 by 0, which means no stored size, so the scale of 2
    // can take effect.
    EXPECT_EQ(scaled.windowWidth, 0);
    EXPECT_EQ(scaled.windowHeight, 0);
}

}  // namespace
}  // namespace vnt::platform
