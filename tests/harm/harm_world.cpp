/*
 * Builds a scratch tree with two sibling folders and runs programs against it. The world folder is
 * made once and recorded as one sorted text; the play folder, whose links lead into the world, can
 * be rebuilt before each run. runWithin starts a built program with a bare environment and waits
 * for it up to a limit. Afterwards worldChanges compares the world with the recorded text,
 * playChanges checks the kinds in the play folder, and takeNewInWorld clears out additions so that
 * the next run starts from the same world.
 */
#include "tests/harm/harm_world.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/handoff.h"
#include "platform/palette.h"

namespace fs = std::filesystem;

namespace vnt::harm {

namespace {
// What describe says of one path, without what a directory holds.
std::string describeOne(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself, not its target. Only regular files are read below, so a FIFO
    // is never opened here and cannot block.
    if (::lstat(path.c_str(), &info) != 0) return path + ": gone\n";
    std::string out = path + ": mode " + std::to_string(info.st_mode);
    if (S_ISREG(info.st_mode)) out += " holds '" + vnt::testing::readText(path) + "'";
    if (S_ISLNK(info.st_mode)) out += " to " + fs::read_symlink(path).string();
    if (S_ISCHR(info.st_mode)) out += " device " + std::to_string(info.st_rdev);
    return out + "\n";
}

// Sorted because directory iteration has no fixed order, and the snapshots are compared as whole
// strings.
std::vector<std::string> everyPathIn(const std::string& dir) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}
}  // namespace

std::string describe(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path + ": gone\n";
    std::string out = path + ": mode " + std::to_string(info.st_mode);
    if (S_ISREG(info.st_mode)) out += " holds '" + vnt::testing::readText(path) + "'";
    if (S_ISLNK(info.st_mode)) out += " to " + fs::read_symlink(path).string();
    if (S_ISCHR(info.st_mode)) out += " device " + std::to_string(info.st_rdev);
    out += "\n";
    if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path());
        std::sort(names.begin(), names.end());
        // A link to a directory is not entered, since lstat reports it as a link; link cycles
        // therefore cannot recurse.
        for (const std::string& name : names) out += describe(name);
    }
    return out;
}

namespace {

// An empty `world` means the world folder itself is being filled, so no links are made.
void makeKinds(const std::string& at, const std::string& world, bool& device) {
    vnt::testing::writeText(at + "/victim", kPrecious);
    fs::create_directories(at + "/dir");
    vnt::testing::writeText(at + "/dir/inside", kPrecious);
    ::mkfifo((at + "/fifo").c_str(), 0600);
    if (!world.empty()) {
        fs::create_symlink(world + "/victim", at + "/link");
        fs::create_symlink(world + "/dir", at + "/dirlink");
    }
    device = ::mknod((at + "/device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}
}  // namespace

HarmWorld::HarmWorld() {
    world_ = scratch_.path + "/world";
    fs::create_directories(world_);
    bool ignored = false;
    makeKinds(world_, "", ignored);
    vnt::testing::writeText(world_ + "/empty", "");
    // Taken after everything in the world exists. describeOne suffices because the listing is
    // already recursive, and a directory's entry holds only its mode, so a file added inside does
    // not alter it.
    for (const std::string& path : everyPathIn(world_)) worldAtStart_ += describeOne(path);
    resetPlay();
}

void HarmWorld::resetPlay() {
    const std::string at = scratch_.path + "/play";
    fs::remove_all(at);  // links are removed, never followed
    fs::create_directories(at + "/tmp");
    makeKinds(at, world_, hasDevice_);
    vnt::testing::writeText(at + "/script.txt", "wait 0.1\n");
    platform::Handoff handoff;
    handoff.screen.palette = platform::kDefaultPalette;
    handoff.values = {{"from", "parent"},    {"clock.timeOfDay", "0"}, {"clock.elapsed", "0"},
                      {"script.next", "0"},  {"script.delay", "0"},    {"script.held", "0"},
                      {"keys", ""},          {"mouse.x", "0"},         {"mouse.y", "0"},
                      {"mouse.buttons", "0"}};
    platform::writeHandoff(at + "/handoff", handoff);
}

std::string HarmWorld::worldChanges() const {
    std::string now;
    // Paths not in the snapshot are left to takeNewInWorld. The ": " stops prefix matches: a new
    // "vic" is not taken for "victim: ".
    for (const std::string& path : everyPathIn(world_))
        if (worldAtStart_.find(path + ": ") != std::string::npos) now += describeOne(path);
    // A file that is gone is missing from the listing.
    return now == worldAtStart_ ? "" : "the world folder was\n" + worldAtStart_ + "and is\n" + now;
}

std::vector<std::string> HarmWorld::takeNewInWorld() {
    std::vector<std::string> added;
    for (const std::string& path : everyPathIn(world_))
        if (worldAtStart_.find(path + ": ") == std::string::npos) added.push_back(path);
    // A new directory sorts before its contents and takes them with it; remove_all on a path
    // already gone does nothing.
    for (const std::string& path : added) fs::remove_all(path);
    return added;
}

std::string HarmWorld::playChanges() const {
    std::string out;
    const std::string victim = vnt::testing::readText(play("victim"));
    // symlink_status makes a victim replaced by a link count as changed, even if the content
    // matches. "precious\nmore" passes, an emptied file does not.
    if (!fs::is_regular_file(fs::symlink_status(play("victim"))) || !victim.starts_with(kPrecious))
        out += describe(play("victim"));
    if (vnt::testing::readText(play("dir/inside")) != kPrecious) out += describe(play("dir"));
    if (!fs::is_fifo(fs::symlink_status(play("fifo")))) out += describe(play("fifo"));
    if (!fs::is_symlink(play("link")) || fs::read_symlink(play("link")) != world_ + "/victim")
        out += describe(play("link"));
    if (hasDevice_ && !fs::is_character_file(fs::symlink_status(play("device"))))
        out += describe(play("device"));
    return out;
}

HarmRun runWithin(const std::string& program, const std::map<std::string, std::string>& environment,
                  const std::string& directory, double seconds) {
    HarmRun run;
    std::vector<std::string> entries;
    entries.push_back("PATH=/usr/bin:/bin");
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers go into the strings of `entries`, so that vector must be complete before this
    // loop and outlive the spawn.
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string path = std::string(VNT_BUILD_DIR) + "/" + program;
    // Beside the working directory, so the play folder gains no file from it. `directory` should
    // be absolute: the child opens this path after its chdir, the caller reads it from its own
    // directory.
    const std::string errors = directory + "/../stderr.txt";
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed start also leaves status at -1, but with timedOut false.
    if (failed != 0) {
        run.errors = "cannot start " + path;
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            seconds) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            // Reaps the killed child; its status is not reported.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!run.timedOut)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.errors = vnt::testing::readText(errors);
    return run;
}

}  // namespace vnt::harm
