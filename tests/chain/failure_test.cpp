// The programs' exit statuses when things go wrong: without the vector font
// each program shows its message, waits for the key and ends with status 2
// and a line on standard error; a launcher whose game failed, or was killed
// by a signal, says so and ends with its status (128 + the signal).
//
// Each run has a folder of its own holding copies of the programs and the
// data files, so that nothing is found beside the programs of the build.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vnt {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string errors;
};

class FailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vnt-failure-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(VNT_BUILD_DIR)) {
            const std::string name = entry.path().filename().string();
            const std::string ext = entry.path().extension().string();
            const bool data =
                ext == ".bax" || ext == ".BAX" || ext == ".ttl" || name == "ASCII.VEC";
            const bool program = name == "vntstart" || name == "vntplay" || name == "vnttour";
            if (entry.is_regular_file() && (data || program))
                fs::copy_file(entry.path(), dir / name);
        }
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    void replaceProgram(const std::string& name, const std::string& shell) {
        fs::remove(dir / name);
        std::ofstream(dir / name) << "#!/bin/sh\n" << shell << "\n";
        fs::permissions(dir / name, fs::perms::owner_all);
    }
    Outcome run(const std::string& program, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string d = dir.string();
        // The time limit only guards against a hang.
        const std::string command =
            "cd '" + d + "' && env -i VANTOREL_HOST=headless VANTOREL_SCRIPT='" + d +
            "/script.txt' timeout 60 ./" + program + " >'" + d + "/out.txt' 2>'" + d +
            "/err.txt'; echo $? >'" + d + "/status.txt'";
        Outcome outcome;
        if (std::system(command.c_str()) != 0) return outcome;
        std::ifstream(dir / "status.txt") >> outcome.status;
        std::stringstream errors;
        errors << std::ifstream(dir / "err.txt").rdbuf();
        outcome.errors = errors.str();
        return outcome;
    }
    fs::path dir;
};

TEST_F(FailureTest, WithoutTheFontEachProgramEndsWithAReportAfterItsMessage) {
    fs::remove(dir / "ASCII.VEC");
    for (const std::string program : {"vntstart", "vntplay", "vnttour"}) {
        const Outcome outcome = run(program, "idle\nkey x\n");
        EXPECT_EQ(outcome.status, 2) << program << ": " << outcome.errors;
        EXPECT_EQ(outcome.errors,
                  program + ": checkFilePresent: the font file \"ASCII.VEC\" is missing\n");
    }
}

// A picture file that is a FIFO is reported by kind at once; the game does
// not wait for a writer that never comes.
TEST_F(FailureTest, APictureThatIsAFifoIsReportedInsteadOfHangingTheGame) {
    fs::remove(dir / "vntm.bax");
    ASSERT_EQ(mkfifo((dir / "vntm.bax").c_str(), 0600), 0);
    const Outcome outcome = run("vntplay", "idle\nkey Esc\nidle\nkey Y\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors,
              "vntplay: loadPicture: picture file vntm.bax is a FIFO, not a regular file\n");
}

TEST_F(FailureTest, TheLauncherReportsAGameThatFailedOrWasKilled) {
    const struct {
        const char* shell;
        int status;
        const char* message;
    } cases[] = {
        {"exit 2", 2, "vntplay ended with status 2\n"},
        {"kill -9 $$", 137, "vntplay ended by signal 9\n"},
        {"kill -TERM $$", 143, "vntplay ended by signal 15\n"},
        // A game that ended well without handing its screen back.
        {"exit 0", 0,
         "vntplay handed nothing back through the hand-over file (it holds what this program "
         "wrote): its last screen and its host's values are lost\n"},
    };
    for (const auto& c : cases) {
        replaceProgram("vntplay", c.shell);
        const Outcome outcome = run("vntstart", "");
        EXPECT_EQ(outcome.status, c.status) << c.shell;
        EXPECT_EQ(outcome.errors, c.message) << c.shell;
    }
}

}  // namespace
}  // namespace vnt
