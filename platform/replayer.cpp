// Watching a recording again: the headless host plays, the window host
// shows (platform/replayer.h).
#include "platform/replayer.h"

#include <cstdlib>
#include <utility>

#include "platform/handoff.h"
#include "platform/options.h"
#include "platform/program.h"

namespace vnt::platform {

namespace {

// Given to a child program: it replays too.
constexpr const char* kReplayValue = "replaying";

class ReplayHost final : public Host {
public:
    ReplayHost(std::unique_ptr<Host> player, std::unique_ptr<Host> window, bool child)
        : player_(std::move(player)), window_(std::move(window)), child_(child) {}
    ~ReplayHost() override {
        // The window first: the player's hand-over, written last, is the
        // one the parent reads.
        window_.reset();
        player_.reset();
    }

    void attachScreen(const ScreenImage* screen) override {
        player_->attachScreen(screen);
        window_->attachScreen(screen);
    }
    bool inheritedScreen(ScreenImage& screen) override {
        ScreenImage ignored;
        window_->inheritedScreen(ignored);
        return player_->inheritedScreen(screen);
    }

    bool keyAvailable() override { return player_->keyAvailable(); }
    int peekKey() override { return player_->peekKey(); }
    int takeKey() override { return player_->takeKey(); }

    bool mousePresent() override { return player_->mousePresent(); }
    PointerReport readPointer() override {
        const PointerReport report = player_->readPointer();
        // The game's pointer is drawn where the recorded one was.
        if (report.x != shownX_ || report.y != shownY_) {
            window_->warpPointer(report.x, report.y);
            shownX_ = report.x;
            shownY_ = report.y;
        }
        return report;
    }
    void warpPointer(int x, int y) override {
        player_->warpPointer(x, y);
        window_->warpPointer(x, y);
        shownX_ = x;
        shownY_ = y;
    }
    void forgetPresses() override { player_->forgetPresses(); }
    void showPointer(bool shown) override { window_->showPointer(shown); }

    double now() override { return player_->now(); }
    double startTimeOfDay() override { return player_->startTimeOfDay(); }

    void wait(double deadline, WaitKind kind) override {
        const double start = player_->now();
        player_->wait(deadline, kind);
        // As long as the recorded game waited.
        const double until = window_->now() + (player_->now() - start);
        while (window_->now() < until) {
            window_->wait(until, WaitKind::Pause);
            endOnPlayersInput();
        }
    }
    void frameStep() override {
        player_->frameStep();
        window_->frameStep();
        endOnPlayersInput();
    }
    void beep() override { window_->beep(); }
    bool speaks() override { return window_->speaks(); }
    void say(const std::string& utterance, Utterance kind) override {
        window_->say(utterance, kind);
    }
    void showError(const std::string& message) override { window_->showError(message); }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override {
        ChildValues out = given;
        out[kReplayValue] = "1";
        window_->hideWhileChildRuns(true);
        const int status = player_->runChild(program, screen, out);
        window_->hideWhileChildRuns(false);
        return status;
    }
    std::string givenValue(const std::string& name) override { return player_->givenValue(name); }
    bool introWanted() override { return player_->introWanted(); }
    std::string readmePointer() override { return player_->readmePointer(); }
    void programEnds(int status) override { window_->programEnds(status); }

private:
    // A key or a click of the one watching ends the replay, as a closed
    // window ends a game.
    void endOnPlayersInput() {
        const bool key = window_->takeKey() != kNoKey;
        const bool click = window_->mousePresent() && window_->readPointer().pressed != 0;
        if (key || click) throw ProgramEnd{child_ ? kClosedStatus : 0};
    }

    std::unique_ptr<Host> player_;
    std::unique_ptr<Host> window_;
    bool child_;
    int shownX_ = kPageWidth / 2, shownY_ = kPageHeight / 2;
};

}  // namespace

std::unique_ptr<Host> replayingHost(const std::string& programName) {
    const std::string& file = commandLineOptions().replay;
    const bool child = file.empty() && readParentHandoff().given.count(kReplayValue) > 0;
    if (file.empty() && !child) return nullptr;
        // The headless host reads its script from VANTOREL_SCRIPT, and so do
        // the children it starts.
#ifdef _WIN32
    if (!file.empty()) _putenv_s("VANTOREL_SCRIPT", file.c_str());
#else
    if (!file.empty()) setenv("VANTOREL_SCRIPT", file.c_str(), 1);
#endif
    std::unique_ptr<Host> player = makeHeadlessHost(programName);
    std::unique_ptr<Host> window = makeScreenHost(programName);
    return std::make_unique<ReplayHost>(std::move(player), std::move(window), child);
}

}  // namespace vnt::platform
