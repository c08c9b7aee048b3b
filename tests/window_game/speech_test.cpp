// Playing by ear in the window: the game speaks through speech-dispatcher's
// client library to a speech server of the test's own (ssip_server.h) at the
// address SPEECHD_ADDRESS names, and says the same words as the headless
// host writes in its speech log for the same keys. Speech is off unless
// asked for (--speech, VANTOREL_SPEECH=1, speech=1 in the settings file);
// without the library the game plays on and says once why it is silent.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../window/needs_x.h"
#include "gamewindow.h"
#include "ssip_server.h"

extern char** environ;

namespace wintest {
namespace {

namespace fs = std::filesystem;

constexpr int kWhite = 15, kBlue = 1;
const std::vector<std::pair<int, int>> kExitBox = {{224, 150}, {401, 150}, {300, 99}, {300, 201}};

// The tests that hear the game need speech-dispatcher's client library
// (libspeechd2); without it they are skipped, unless every test is asked for.
#define VNT_NEEDS_LIBSPEECHD()                                                         \
    do {                                                                               \
        void* library_ = ::dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);           \
        if (library_ == nullptr) {                                                     \
            if (everyTestRequired()) FAIL() << "not installed: libspeechd2";           \
            GTEST_SKIP() << "not installed: libspeechd2 (speech-dispatcher's client)"; \
        }                                                                              \
        ::dlclose(library_);                                                           \
    } while (0)

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

bool heardText(const SsipServer& server, const std::string& text) {
    const std::vector<std::string> spoken = server.spoken();
    return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
}

// The keys of the game and, after each, what the player hears next.
struct Step {
    const char* keysym;     // for xdotool
    const char* scriptKey;  // for the headless script
    const char* heard;      // the next utterance; nullptr: the spin's result, then the question
};
const Step kSteps[] = {
    {"b", "b", "Bet number?"},
    {"4", "4", "4"},
    {"1", "1", "1"},
    {"Return", "Enter", "Bet 41, GREEN. Chips?"},
    {"5", "5", "5"},
    {"Return", "Enter", "Bet 41, GREEN, 5 chips. Balance 95 chips. Bet number?"},
    {"F3", "F3", "Balance 95 chips."},
    {"F2", "F2", "Bet 41, GREEN, 5 chips. Balance 95 chips. Bet number?"},
    {"s", "s", nullptr},
    {"N", "N", "Exit from Vantorel, yes or no?"},
    {"Y", "Y", "Bye! Bye!"},
};

// The same keys on the headless host, each at a prompt: its speech log.
std::vector<std::string> headlessLog(const std::string& folder, const std::string& clock) {
    std::string script;
    for (const Step& s : kSteps) script += std::string("idle\nkey ") + s.scriptKey + "\n";
    const std::string scriptFile = folder + "/script.txt", log = folder + "/speech.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("VANTOREL_", 0) != 0) env.emplace_back(*e);
    for (const std::string& v : std::vector<std::string>{
             "VANTOREL_HOST=headless", "VANTOREL_MOUSE=0", "VANTOREL_SCRIPT=" + scriptFile,
             "VANTOREL_SPEECH_LOG=" + log, "VANTOREL_CLOCK=" + clock})
        env.push_back(v);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = PROBE_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(GameWindowSpeech, TheGameSaysToTheSpeechServerWhatTheHeadlessHostLogs) {
    VNT_NEEDS_X_SESSION();
    VNT_NEEDS_LIBSPEECHD();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder folder;
    SsipServer voice(folder.path() + "/speechd.sock");
    ASSERT_TRUE(voice.listening());
    const std::string trace = folder.path() + "/trace.txt";

    Probe game({{"VANTOREL_TRACE", trace},
                {"VANTOREL_MOUSE", "0"},
                {"VANTOREL_SPEECH", "1"},
                {"VANTOREL_CLOCK", "21:15:30.00"},
                {"SPEECHD_ADDRESS", "unix_socket:" + folder.path() + "/speechd.sock"}});
    ASSERT_GT(game.pid(), 0);
    const std::string keys = "Keys: b to bet, m for the menu, c to buy chips, Esc to leave.";
    ASSERT_TRUE(waitUntil([&] { return heardText(voice, keys); }, 60))
        << joined(voice.heard()) << game.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    focusWindow(window);

    for (const Step& step : kSteps) {
        const size_t before = voice.spoken().size();
        typeKey(step.keysym);
        if (step.heard != nullptr) {
            ASSERT_TRUE(waitUntil(
                [&] {
                    const auto s = voice.spoken();
                    return s.size() > before && s.back() == step.heard;
                },
                30))
                << "after " << step.keysym << ", expected \"" << step.heard << "\"\n"
                << joined(voice.heard());
        } else {
            // The spin: its result follows, then the play-again question.
            ASSERT_TRUE(waitUntil(
                [&] {
                    const auto s = voice.spoken();
                    return s.size() >= before + 3 && s.back() == "Play again, yes or no?";
                },
                60))
                << joined(voice.heard());
        }
    }
    EXPECT_EQ(game.exitStatus(90), 0) << game.errors();
    EXPECT_EQ(game.errors(), "");

    const std::vector<std::string> spoken = voice.spoken();
    const std::vector<std::string> lines = traceLines(trace);
    SCOPED_TRACE(joined(lines));
    const std::vector<std::string> outcomes = traceLinesOf(lines, "outcome");
    ASSERT_EQ(outcomes.size(), 1u);
    const int outcome = std::stoi(outcomes[0].substr(8));
    const std::vector<std::string> balances = traceLinesOf(lines, "balance");
    ASSERT_FALSE(balances.empty());

    // The same words as the headless host's log, the spin's result aside:
    // its number is the window's own, and so is the balance it ends with.
    const std::vector<std::string> logged = headlessLog(folder.path(), "21:15:30.00");
    ASSERT_EQ(spoken.size(), logged.size()) << joined(spoken) << "--\n" << joined(logged);
    for (size_t i = 0; i < spoken.size(); ++i) {
        if (logged[i].rfind("Spinning.", 0) == 0 || i == 0 || logged[i - 1] != "Spinning.") {
            EXPECT_EQ(spoken[i], logged[i]) << i;
            continue;
        }
        const std::string number = outcome == 41 ? "00" : std::to_string(outcome);
        EXPECT_EQ(spoken[i].rfind(number + (outcome == 0 || outcome == 41 ? "." : ", "), 0), 0u)
            << spoken[i];
        const std::string balance = balances.back().substr(8);
        EXPECT_TRUE(spoken[i].ends_with("Balance " + balance + " chips.")) << spoken[i];
    }

    // A key pressed since the last utterance cuts it short; the spin's
    // result, which no key asked for, follows "Spinning." uncut.
    const std::vector<std::string> heard = voice.heard();
    for (size_t i = 1; i < heard.size(); ++i) {
        if (heard[i] == "SPEAK 4" || heard[i] == "SPEAK Spinning." ||
            heard[i] == "SPEAK Balance 95 chips.") {
            EXPECT_EQ(heard[i - 1], "CANCEL") << heard[i];
        }
        if (heard[i - 1] == "SPEAK Spinning.") {
            EXPECT_NE(heard[i], "CANCEL");
        }
    }
    EXPECT_EQ(heard.front(), "SPEAK Betting is open now! Balance 100 chips.");
}

// Starts the game with `environment` and `arguments`, waits for its table,
// and closes its window.
void playBriefly(const std::map<std::string, std::string>& environment,
                 const std::vector<std::string>& arguments, const SsipServer& voice, bool speaks) {
    TemporaryFolder folder;
    const std::string trace = folder.path() + "/trace.txt";
    std::map<std::string, std::string> env = environment;
    env["VANTOREL_TRACE"] = trace;
    env["VANTOREL_MOUSE"] = "0";
    Probe game(env, PROBE_PROGRAM, arguments);
    ASSERT_GT(game.pid(), 0);
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60)) << game.errors();
    if (speaks) {
        EXPECT_TRUE(waitUntil(
            [&] { return heardText(voice, "Betting is open now! Balance 100 chips."); }, 30))
            << joined(voice.heard());
    }
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    requestClose(window.id);
    EXPECT_EQ(game.exitStatus(30), 0) << game.errors();
}

TEST(GameWindowSpeech, OffUnlessAskedForOnTheCommandLineTheSettingsOrTheVariable) {
    VNT_NEEDS_X_SESSION();
    VNT_NEEDS_LIBSPEECHD();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder folder;
    const std::string socket = folder.path() + "/speechd.sock";
    const std::string address = "unix_socket:" + socket;
    const std::string config = folder.path() + "/config";
    fs::create_directories(config + "/vantorel");
    std::ofstream(config + "/vantorel/settings") << "speech=1\n";

    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        bool speaks;
    } cases[] = {
        {"nothing asked", {{"SPEECHD_ADDRESS", address}}, {}, false},
        {"--speech", {{"SPEECHD_ADDRESS", address}}, {"--speech"}, true},
        {"speech=1 in the settings file",
         {{"SPEECHD_ADDRESS", address}, {"XDG_CONFIG_HOME", config}},
         {},
         true},
        {"VANTOREL_SPEECH=0 over the settings file",
         {{"SPEECHD_ADDRESS", address}, {"XDG_CONFIG_HOME", config}, {"VANTOREL_SPEECH", "0"}},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SsipServer voice(socket);
        ASSERT_TRUE(voice.listening());
        playBriefly(c.environment, c.arguments, voice, c.speaks);
        EXPECT_EQ(voice.connections() > 0, c.speaks) << joined(voice.heard());
        fs::remove(socket);
    }
}

TEST(GameWindowSpeech, WithoutTheLibraryTheGamePlaysAndSaysOnceWhy) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder folder;
    const std::string trace = folder.path() + "/trace.txt";
    const std::string missing = folder.path() + "/no-such/libspeechd.so.2";
    Probe game({{"VANTOREL_TRACE", trace},
                {"VANTOREL_MOUSE", "0"},
                {"VANTOREL_SPEECH", "1"},
                {"VANTOREL_SPEECHD_LIBRARY", missing}});
    ASSERT_GT(game.pid(), 0);
    ASSERT_TRUE(waitUntil([&] { return hasTraceLine(trace, "balance 100"); }, 60)) << game.errors();
    GameWindow window;
    ASSERT_TRUE(waitUntil([&] { return findGameWindow(window); }, 10));
    focusWindow(window);
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    // The opening banner, (204, 100)-(461, 128) in blue, comes and goes;
    // then the keys are the commands'.
    ASSERT_TRUE(
        waitUntil([&] { return screen.count(window, 210, 105, 455, 125, kBlue) > 1000; }, 30))
        << "no opening banner";
    ASSERT_TRUE(waitUntil([&] { return screen.count(window, 210, 105, 455, 125, kBlue) == 0; }, 30))
        << "the opening banner stays";
    // A bet and a spin from the keyboard, then leaving.
    for (const char* key : {"b", "7", "Return", "2", "Return", "s"}) typeKey(key);
    ASSERT_TRUE(waitUntil([&] { return !traceLinesOf(traceLines(trace), "outcome").empty(); }, 60))
        << joined(traceLines(trace));
    EXPECT_EQ(traceLinesOf(traceLines(trace), "bet"), std::vector<std::string>{"bet 7 2"});
    typeKey("N");
    ASSERT_TRUE(waitUntil(
        [&] {
            return screen.allOf(window, kExitBox, kWhite) &&
                   screen.count(window, 226, 160, 399, 199, kWhite) > 0;
        },
        60))
        << "no exit question";
    typeKey("Y");
    EXPECT_EQ(game.exitStatus(90), 0) << game.errors();
    const std::string errors = game.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("vntplay: no speech: " + missing + " cannot be loaded", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("speech-dispatcher"), std::string::npos) << errors;
}

}  // namespace
}  // namespace wintest
