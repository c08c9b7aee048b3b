// Hard inputs: files that are not regular files, endless or huge scripts,
// waits beyond a day, control bytes in bad lines, unwritable traces and
// shots, links in the shots folder, and signals to a parent whose child
// runs. None of them may hang the program, eat memory, write where it
// should not, or end it silently.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/datafiles.h"
#include "platform/handoff.h"
#include "platform/headless/script.h"
#include "platform/palette.h"
#include "platform/program.h"
#include "tests/platform/test_support.h"
#include "tests/support/program_run.h"

extern char** environ;

namespace vnt::platform {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using vnt::testing::ProgramRun;
using vnt::testing::RunOptions;

class HardInputTest : public ::testing::Test {
protected:
    void SetUp() override { clearVantorelEnvironment(); }
    void TearDown() override { clearVantorelEnvironment(); }
    ScratchDirectory scratch;
};

// Runs `body` in a process of its own, with a few seconds and (outside
// the sanitizers, which need their address space) 1 GB of memory, and says
// how it ended: "error: DETAIL" for a ProgramError, "returned", or
// "killed by signal N" when it ran out of either.
std::string endOfFork(const std::function<void()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        alarm(10);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
        const rlimit memory{1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        std::string result = "returned";
        try {
            body();
        } catch (const ProgramError& error) {
            result = "error: " + error.detail;
        } catch (...) {
            result = "another exception";
        }
        if (write(pipeEnds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return result;
}

std::string scriptError(const std::string& path) {
    return endOfFork([&] {
        setenv("VANTOREL_SCRIPT", path.c_str(), 1);
        makeHeadlessHost("test");
    });
}

// An endless script (a character device), a FIFO and a directory are refused
// by path and kind; a script beyond the limit by its size. None of them is
// read into memory first.
TEST_F(HardInputTest, ScriptsThatAreNotRegularFilesOrTooLargeAreRefusedByPathAndKind) {
    const std::string fifo = scratch.file("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(scratch.file("script.dir"));
    const std::string huge = scratch.file("huge.txt");
    {
        std::string idle;
        for (size_t i = 0; i * 5 <= kLongestScript; ++i) idle += "idle\n";
        writeText(huge, idle);
    }
    const struct {
        std::string path, message;
    } cases[] = {
        {"/dev/zero", "error: /dev/zero is a character device, not a regular file"},
        {fifo, "error: " + fifo + " is a FIFO, not a regular file"},
        {scratch.file("script.dir"),
         "error: " + scratch.file("script.dir") + " is a directory, not a regular file"},
        {huge, "error: " + huge + " is " + std::to_string(fs::file_size(huge)) +
                   " bytes long, more than " + std::to_string(kLongestScript)},
    };
    for (const auto& c : cases) EXPECT_EQ(scriptError(c.path), c.message) << c.path;
}

// A wait beyond a day is a bad line; a day itself is fine. (A wait of 1e14
// seconds used to be taken, and the clock then never reached it.)
TEST_F(HardInputTest, AWaitIsAtMostADay) {
    EXPECT_NO_THROW(parseScript("wait 86400\nkey a\n", "s.txt"));
    for (const char* seconds : {"86400.01", "86401", "100000000000000"}) {
        try {
            parseScript(std::string("idle\nwait ") + seconds + "\n", "s.txt");
            ADD_FAILURE() << "wait " << seconds << " was taken";
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.detail.rfind("s.txt line 2: ", 0), 0u) << error.detail;
            EXPECT_NE(error.detail.find("a day"), std::string::npos) << error.detail;
        }
    }
}

// The messages of a run: a bad line's control bytes are shown escaped; a
// script or hand-over path that is a directory is named as one, never as an
// internal error.
TEST_F(HardInputTest, MessagesNameThePathAndShowNoRawControlBytes) {
    fs::create_directories(scratch.file("a-dir"));
    const struct {
        std::string script;
        std::map<std::string, std::string> environment;
        std::string message;
    } cases[] = {
        {"key a\n\x1b[2J\x07oops\n", {}, "line 2: unknown command \"\\x1b[2J\\x07oops\""},
        {"",
         {{"VANTOREL_SCRIPT", scratch.file("a-dir")}},
         "vnt_platform_child: script: " + scratch.file("a-dir") +
             " is a directory, not a regular file\n"},
        {"",
         {{"VANTOREL_HANDOFF", scratch.file("a-dir")}},
         "vnt_platform_child: hand-over: " + scratch.file("a-dir") +
             " is a directory, not a regular file\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        RunOptions options;
        options.named("messages-" + std::to_string(n++));
        options.environment = c.environment;
        const ProgramRun run = vnt::testing::runProgram("vnt_platform_child", c.script, options);
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find('\x1b'), std::string::npos)
            << "a raw escape reached the terminal";
        EXPECT_EQ(run.errors.find("internal error"), std::string::npos) << run.errors;
    }
}

// A trace that cannot be written (below a regular file, at a directory, on
// a full disk) stops the run with a report naming it, status 2.
TEST_F(HardInputTest, AnUnwritableTraceStopsTheRunWithAReport) {
    writeText(scratch.file("plain"), "x");
    fs::create_directories(scratch.file("trace.dir"));
    const std::string paths[] = {scratch.file("plain/trace.txt"), scratch.file("trace.dir"),
                                 "/dev/full"};
    int n = 0;
    for (const std::string& path : paths) {
        const ProgramRun run = vnt::testing::runProgram(
            "vnt_platform_child", "key e\n",
            RunOptions().named("trace-" + std::to_string(n++)).with("VANTOREL_TRACE", path));
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_NE(run.errors.find("vnt_platform_child: trace: cannot write " + path + ": "),
                  std::string::npos)
            << run.errors;
    }
}

// The trace opens without waiting: a FIFO is refused with a report (and
// never waited on for a reader), while /dev/null and /dev/stdout (here a
// link to the run's own standard output file) take the lines as a user
// expects.
TEST_F(HardInputTest, TheTraceIsNeverWaitedOnAndGoesToDevicesAndOurOwnOutput) {
    const std::string fifo = scratch.file("trace.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ProgramRun refused =
        vnt::testing::runProgram("vnt_platform_child", "key e\n",
                                 RunOptions().named("trace-fifo").with("VANTOREL_TRACE", fifo));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("trace: cannot write " + fifo + ": it is a FIFO"),
              std::string::npos)
        << refused.errors;
    EXPECT_TRUE(fs::is_fifo(fifo));

    const ProgramRun toNull = vnt::testing::runProgram(
        "vnt_platform_child", "key e\n",
        RunOptions().named("trace-null").with("VANTOREL_TRACE", "/dev/null"));
    EXPECT_EQ(toNull.status, 7) << toNull.errors;
    const ProgramRun toStdout = vnt::testing::runProgram(
        "vnt_platform_child", "key e\n",
        RunOptions().named("trace-stdout").with("VANTOREL_TRACE", "/dev/stdout"));
    EXPECT_EQ(toStdout.status, 7) << toStdout.errors;
    EXPECT_NE(readText(toStdout.folder + "/stdout.txt").find("start vnt_platform_child"),
              std::string::npos);
}

// A shot replaces a link of its name instead of writing through it, and a
// shot that cannot be written stops the run with a report, status 2.
TEST_F(HardInputTest, ShotsNeverFollowALinkAndAFailedShotIsReported) {
    const std::string shots = scratch.file("shots");
    fs::create_directories(shots);
    writeText(scratch.file("victim.txt"), "precious");
    fs::create_symlink("../victim.txt", shots + "/last.png");
    const ProgramRun run =
        vnt::testing::runProgram("vnt_platform_child", "key a\n",
                                 RunOptions().named("shot-link").with("VANTOREL_SHOTS", shots));
    EXPECT_EQ(run.status, kScriptEndedStatus) << run.errors;
    EXPECT_EQ(readText(scratch.file("victim.txt")), "precious");
    EXPECT_FALSE(fs::is_symlink(shots + "/last.png"));
    PngFile png;
    EXPECT_TRUE(readPng(shots + "/last.png", png));
    for (const auto& entry : fs::directory_iterator(shots))
        EXPECT_EQ(entry.path().filename(), "last.png") << "a temporary file was left";

    // The shots folder is a regular file: nothing can be written there.
    const ProgramRun failed = vnt::testing::runProgram(
        "vnt_platform_child", "key a\n",
        RunOptions().named("shot-fails").with("VANTOREL_SHOTS", scratch.file("victim.txt")));
    EXPECT_EQ(failed.status, 2);
    // The report says why, as the system does.
    EXPECT_NE(failed.errors.find("shot: cannot write " + scratch.file("victim.txt") +
                                 "/last.png: " + std::strerror(ENOTDIR)),
              std::string::npos)
        << failed.errors;
    EXPECT_EQ(readText(scratch.file("victim.txt")), "precious");
}

// --- Signals -------------------------------------------------------------

// A parent (vnt_platform_child) that runs a copy of itself as its child; the
// child traces its process id and sleeps in real time.
struct Family {
    pid_t parent = -1;
    pid_t child = -1;
    std::string tmp, tracePath;
};

std::vector<std::string> handoffFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("vantorel-handoff-"))
            found.push_back(entry.path().string());
    return found;
}

bool startFamily(Family& f, const ScratchDirectory& scratch, const std::string& script) {
    f.tmp = scratch.file("tmp");
    fs::create_directories(f.tmp);
    f.tracePath = scratch.file("trace.txt");
    writeText(scratch.file("script.txt"), script);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!std::string(*entry).starts_with("VANTOREL_") &&
            !std::string(*entry).starts_with("TMPDIR="))
            environment.emplace_back(*entry);
    environment.push_back("VANTOREL_HOST=headless");
    environment.push_back("VANTOREL_SCRIPT=" + scratch.file("script.txt"));
    environment.push_back("VANTOREL_TRACE=" + f.tracePath);
    environment.push_back("TMPDIR=" + f.tmp);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = programDirectory() + "/vnt_platform_child";
    std::string argv0 = "vnt_platform_child";
    char* argv[] = {argv0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, scratch.file("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&f.parent, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

// Waits until the child traced its process id; false after ten seconds.
bool childIsWaiting(Family& f) {
    for (int i = 0; i < 1000; ++i) {
        for (const std::string& line : readLines(f.tracePath))
            if (line.starts_with("child waiting ")) {
                f.child = std::stoi(line.substr(14));
                return true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether the process is gone (reaped by its parent, or by us, the
// subreaper of orphans) within five seconds.
bool endsSoon(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && kill(pid, 0) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class SignalTest : public HardInputTest {
protected:
    void SetUp() override {
        HardInputTest::SetUp();
        // Orphans come to us, so that we can tell they ended.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    void TearDown() override {
        if (family.child > 0 && !endsSoon(family.child)) kill(family.child, SIGKILL);
        if (family.parent > 0) {
            kill(family.parent, SIGKILL);
            waitpid(family.parent, nullptr, 0);
        }
        HardInputTest::TearDown();
    }
    Family family;
};

// SIGTERM, SIGINT or SIGHUP to the parent goes on to its child; both end by
// it and leave no hand-over file. SIGKILL cannot be passed on, but the child
// hears that its parent died, ends, and removes the file itself.
TEST_F(SignalTest, ASignalToTheParentEndsTheChildAndLeavesNoHandOverFile) {
    for (const int signal : {SIGTERM, SIGKILL, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        family = Family();
        fs::remove_all(scratch.file("tmp"));
        fs::remove(scratch.file("trace.txt"));
        ASSERT_TRUE(startFamily(family, scratch, "key r\nkey w\n"));
        ASSERT_TRUE(childIsWaiting(family)) << readText(scratch.file("stderr.txt"));
        EXPECT_EQ(handoffFiles(family.tmp).size(), 1u);

        kill(family.parent, signal);
        int status = 0;
        ASSERT_EQ(waitpid(family.parent, &status, 0), family.parent);
        family.parent = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const bool gone = endsSoon(family.child);
        EXPECT_TRUE(gone) << "the child runs on as an orphan";
        if (!gone) kill(family.child, SIGKILL);
        family.child = -1;
        EXPECT_EQ(handoffFiles(family.tmp), std::vector<std::string>{});
    }
}

// A hand-over file whose parent is gone (one left by a killed run, or a
// parent that died while its child started) is never taken for a fresh
// one, nor removed: the child ends with a report naming it, and whatever
// stands at that name (a hand-over, or any file at all) is left as it was.
TEST_F(SignalTest, AHandOverFromAParentThatIsGoneIsNeverTakenNorRemoved) {
    Handoff handoff;
    handoff.screen.palette = kDefaultPalette;
    handoff.values = {{"from", "parent"},    {"clock.timeOfDay", "0"}, {"clock.elapsed", "0"},
                      {"script.next", "0"},  {"script.delay", "0"},    {"script.held", "0"},
                      {"keys", ""},          {"mouse.x", "0"},         {"mouse.y", "0"},
                      {"mouse.buttons", "0"}};
    const std::string stale = scratch.file("vantorel-handoff-stale");
    ASSERT_TRUE(writeHandoff(stale, handoff));
    const std::string staleBytes = readText(stale);
    writeText(scratch.file("victim"), "precious\n");
    const struct {
        std::string path, bytes, parent;
    } cases[] = {
        {stale, staleBytes, "1"},
        {scratch.file("victim"), "precious\n", "1"},
        {scratch.file("victim"), "precious\n", "not a number"},
        {scratch.file("victim"), "precious\n", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const ProgramRun run =
            vnt::testing::runProgram("vnt_platform_child", "key e\n",
                                     RunOptions()
                                         .named("stale-handoff-" + std::to_string(n++))
                                         .with("VANTOREL_HANDOFF", c.path)
                                         .with("VANTOREL_PARENT_PID", c.parent));
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find("vnt_platform_child: hand-over: " + c.path +
                                  " is left alone: VANTOREL_PARENT_PID is '" + c.parent + "'"),
                  std::string::npos)
            << run.errors;
        for (const std::string& line : run.trace)
            EXPECT_FALSE(line.starts_with("child ")) << "the child ran: " << line;
        ASSERT_TRUE(fs::exists(c.path)) << c.path;
        EXPECT_EQ(readText(c.path), c.bytes) << c.path;
    }
}

// The hand-over file replaced while the child runs (by a link to a victim,
// a FIFO, or another file): the child's write-back leaves it alone and says
// so, the parent says what it lost and leaves it alone too, and neither
// waits for ever.
TEST_F(SignalTest, AHandOverFileReplacedWhileTheChildRunsIsLeftAloneByBoth) {
    const std::string victim = scratch.file("victim");
    const struct {
        const char* name;
        std::function<void(const std::string&)> replace;
        std::function<bool(const std::string&)> unchanged;
    } cases[] = {
        {"a link to a victim", [&](const std::string& at) { fs::create_symlink(victim, at); },
         [&](const std::string& at) {
             return fs::is_symlink(at) && fs::read_symlink(at) == victim;
         }},
        {"a FIFO", [](const std::string& at) { mkfifo(at.c_str(), 0600); },
         [](const std::string& at) { return fs::is_fifo(fs::symlink_status(at)); }},
        {"another file", [](const std::string& at) { writeText(at, "someone else's\n"); },
         [](const std::string& at) {
             return fs::is_regular_file(fs::symlink_status(at)) &&
                    readText(at) == "someone else's\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.file("tmp"));
        writeText(victim, "precious\n");
        Family f;
        fs::remove(scratch.file("trace.txt"));
        ASSERT_TRUE(startFamily(f, scratch, "key r\nkey h\nkey q\n"));
        family = f;
        // The process that holds, other than `not`; -1 after ten seconds.
        auto holding = [&](pid_t other) {
            for (int i = 0; i < 1000; ++i) {
                for (const std::string& line : readLines(f.tracePath))
                    if (line.starts_with("child holding ") && std::stoi(line.substr(14)) != other)
                        return static_cast<pid_t>(std::stoi(line.substr(14)));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return static_cast<pid_t>(-1);
        };
        const pid_t child = holding(-1);
        ASSERT_GT(child, 0) << readText(scratch.file("stderr.txt"));
        const std::vector<std::string> files = handoffFiles(f.tmp);
        ASSERT_EQ(files.size(), 1u);
        const std::string handoff = files[0];
        fs::remove(handoff);
        c.replace(handoff);
        kill(child, SIGUSR1);
        // The parent took none of the child's keys back: it reads the same
        // 'h' again, and holds in its turn.
        const pid_t parent = holding(child);
        EXPECT_EQ(parent, f.parent)
            << readText(f.tracePath) << readText(scratch.file("stderr.txt"));
        if (parent > 0) kill(parent, SIGUSR1);

        const bool ended = endsSoon(f.parent);
        EXPECT_TRUE(ended) << "the parent waits for ever";
        if (!ended) kill(f.parent, SIGKILL);
        family.parent = -1;
        if (!endsSoon(child)) kill(child, SIGKILL);
        EXPECT_EQ(readText(victim), "precious\n");
        EXPECT_TRUE(c.unchanged(handoff)) << handoff;
        const std::string errors = readText(scratch.file("stderr.txt"));
        EXPECT_NE(errors.find("cannot hand the last screen back: " + handoff +
                              " is no longer the hand-over file the parent gave"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("vnt_platform_child handed nothing back"), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(handoff + " is left alone"), std::string::npos) << errors;
        fs::remove(handoff);
    }
}

// A child that a signal ended is reported to the parent as such.
TEST_F(SignalTest, AChildKilledByASignalIsToldApartFromAnExitStatus) {
    ASSERT_TRUE(startFamily(family, scratch, "key r\nwait 1\nkey k\n"));
    int status = 0;
    ASSERT_EQ(waitpid(family.parent, &status, 0), family.parent);
    family.parent = -1;
    EXPECT_TRUE(WIFEXITED(status)) << status << " " << readText(scratch.file("stderr.txt"));
    const std::vector<std::string> lines = readLines(family.tracePath);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "child ran " + std::to_string(kEndedBySignal + SIGKILL)),
              lines.end())
        << readText(family.tracePath);
    EXPECT_EQ(handoffFiles(family.tmp), std::vector<std::string>{});
}

}  // namespace
}  // namespace vnt::platform
