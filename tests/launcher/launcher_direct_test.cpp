// The launcher run in the test process on the fake host. The loops that
// run at drawing speed take one frame step per step, so the screen can be
// looked at after every step: the rolling ball, the splitting balls, the
// unpaced wipe and the caution notice's expanding frame, which the headless
// host's timed shots cannot catch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "display/surface.h"
#include "display/vectorfont.h"
#include "launcher/launcher.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using testing::FakeHost;
using What = FakeHost::What;

constexpr int kRollingSteps = 320, kSplittingSteps = 91, kWipeSteps = 40, kCautionFrames = 43;
constexpr int kFirstSplit = kRollingSteps + 1;
constexpr int kFirstWipe = kFirstSplit + kSplittingSteps;
constexpr int kFirstCaution = kFirstWipe + kWipeSteps;
constexpr int kAllFrames = kFirstCaution + kCautionFrames - 1;

struct Frame {
    std::array<uint8_t, kPagePixels> page;
    int vx1, vy1, vx2, vy2;
    int at(int x, int y) const { return page[static_cast<size_t>(y) * kPageWidth + x]; }
};

// The player has a mouse and would press Space at a prompt.
struct LauncherRun {
    std::unique_ptr<LauncherProgram> program = std::make_unique<LauncherProgram>();
    FakeHost host;
    std::map<int, std::unique_ptr<Frame>> frames;  // by frame step, from 1
    int framesBeforeGame = 0;
    int status = -1;
    LauncherRun() {
        host.mouse = true;
        host.promptKey = ' ';
    }
};

// The frame steps whose screens the tests look at.
const std::set<int>& keptFrames() {
    static const std::set<int> kept = [] {
        std::set<int> s = {1, 2, 20, 21, 22, 160, kRollingSteps};
        for (int i : {1, 10, 45, 91}) s.insert(kFirstSplit + i - 1);
        for (int i : {1, 2, 20, 40}) s.insert(kFirstWipe + i - 1);
        for (int k = 0; k < kCautionFrames; ++k) s.insert(kFirstCaution + k);
        return s;
    }();
    return kept;
}

// Runs the whole launcher, keeping the screen after the frame steps above.
void play(LauncherRun& run, bool keyAtEveryPause = false) {
    int step = 0;
    run.host.onEvent = [&](FakeHost& h, const FakeHost::Event& e) {
        if (e.what == What::Pause && keyAtEveryPause) h.keyNow(' ');
        if (e.what == What::Frame && h.children.empty()) ++run.framesBeforeGame;
        if (e.what != What::Frame || keptFrames().count(++step) == 0) return;
        const DisplayState& s = run.program->display.state;
        auto f = std::make_unique<Frame>();
        f->page = s.screen.page;
        f->vx1 = s.vx1;
        f->vy1 = s.vy1;
        f->vx2 = s.vx2;
        f->vy2 = s.vy2;
        run.frames[step] = std::move(f);
    };
    attachHost(run.program->display, run.host);
    try {
        runLauncher(*run.program);
        run.status = 0;  // a normal end returns
    } catch (const platform::ProgramEnd& end) {
        run.status = end.status;
    }
}

class LauncherFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new LauncherRun;
        play(*run_);
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static const Frame& frame(int step) { return *run_->frames.at(step); }
    static LauncherRun* run_;
};
LauncherRun* LauncherFrames::run_ = nullptr;

TEST_F(LauncherFrames, OneFrameStepPerStepOfTheUnpacedLoops) {
    EXPECT_EQ(run_->status, 0);
    EXPECT_EQ(run_->framesBeforeGame, kAllFrames);
    ASSERT_EQ(run_->host.children.size(), 1u);
    EXPECT_EQ(run_->host.children[0], "vntplay");
}

// The ball is yellow for x 1 to 20 and light green after; the fill stays
// inside its outline.
TEST_F(LauncherFrames, TheRollingBallTurnsGreenAfterX20) {
    for (int x : {1, 2, 20, 21, 22, 160, 320}) {
        SCOPED_TRACE("x = " + std::to_string(x));
        const Frame& f = frame(x);
        EXPECT_EQ(f.at(x, 175), x <= 20 ? 14 : 10);
        for (int y = 0; y < kPageHeight; ++y) {
            if (y >= 171 && y <= 179) continue;
            for (int px = 0; px < kPageWidth; ++px) ASSERT_EQ(f.at(px, y), 0) << px << "," << y;
        }
    }
}

// A light green ball rises from y 175 to 85 while a yellow one sinks to 265.
TEST_F(LauncherFrames, TheSplittingBallsPartAlongTheMiddleColumn) {
    EXPECT_EQ(frame(kFirstSplit).at(320, 175), 14) << "the yellow ball is drawn last";
    // Once apart, each ball keeps its colour.
    for (int i : {10, 45, 91}) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Frame& f = frame(kFirstSplit + i - 1);
        EXPECT_EQ(f.at(320, 176 - i), 10);
        EXPECT_EQ(f.at(320, 174 + i), 14);
        EXPECT_EQ(f.at(100, 175), 0) << "the rolling ball's screen was cleared";
    }
    EXPECT_EQ(frame(kFirstWipe - 1).at(320, 85), 10);
    EXPECT_EQ(frame(kFirstWipe - 1).at(320, 265), 14);
}

// The unpaced wipe blanks column pairs from the middle (40 and 41) out.
TEST_F(LauncherFrames, TheUnpacedWipeMovesFromTheMiddleToTheEdges) {
    const Frame& before = frame(kFirstWipe);  // one pair already blank
    int drawn = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) drawn += before.at(x, y) != 0;
    EXPECT_GT(drawn, 1000) << "the title was not on the screen";
    for (int i : {1, 2, 20, 40}) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const Frame& f = frame(kFirstWipe + i - 1);
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 320 - 8 * i; x <= 319 + 8 * i; ++x)
                ASSERT_EQ(f.at(x, y), 0) << x << "," << y;
    }
}

// Frame k (b = 3 + 6k) is red from (318 - b, 170 - b/2) to (319 + b,
// 172 + b/2), b/2 rounded to even, with a yellow border just outside.
TEST_F(LauncherFrames, TheCautionFrameExpandsIn43Steps) {
    for (int k = 0; k < kCautionFrames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const int b = 3 + 6 * k;
        const int x1 = 318 - b, x2 = 319 + b;
        const int y1 = static_cast<int>(std::nearbyint(170.0 - b / 2.0));
        const int y2 = static_cast<int>(std::nearbyint(172.0 + b / 2.0));
        const Frame& f = frame(kFirstCaution + k);
        EXPECT_EQ(f.vx1, x1);
        EXPECT_EQ(f.vy1, y1);
        EXPECT_EQ(f.vx2, x2);
        EXPECT_EQ(f.vy2, y2);
        EXPECT_EQ(f.at(x1, y1), 4);
        EXPECT_EQ(f.at(x2, y2), 4);
        EXPECT_EQ(f.at(x1 - 1, y1 - 1), 14);
        EXPECT_EQ(f.at(x2 + 1, y2 + 1), 14);
        EXPECT_EQ(f.at(x1 - 2, (y1 + y2) / 2), 0);
    }
    const Frame& first = frame(kFirstCaution);
    EXPECT_EQ(first.vx1, 315);
    EXPECT_EQ(first.vy1, 168);
    EXPECT_EQ(first.vx2, 322);
    EXPECT_EQ(first.vy2, 174);
    const Frame& last = frame(kAllFrames);
    EXPECT_EQ(last.vx1, 63);
    EXPECT_EQ(last.vy1, 42);
    EXPECT_EQ(last.vx2, 574);
    EXPECT_EQ(last.vy2, 300);
}

// The notice's seven lines stand 26 pixels apart: line k is exactly what
// the vector text of that line draws at (40, 46 + 26 k) of the notice's
// viewport on the screen as the line before it left it.
TEST(LauncherNotice, TheLinesOfTheNoticeStand26PixelsApart) {
    static constexpr const char* kLines[] = {
        "The program you are about to play", "must be handled with care.  The ",
        "creator assumes no responsiblity",  "whatsoever to anyone becoming an",
        "eligible member for GA (Gamblers",  "Anonymous) or any side effects for",
        "playing this game.  Good luck!",
    };
    LauncherRun run;
    int frames = 0;
    std::vector<std::unique_ptr<Display>> seen;  // each new screen at a pause of the notice
    run.host.onEvent = [&](FakeHost& h, const FakeHost::Event& e) {
        if (e.what == What::Frame) ++frames;
        if (e.what != What::Pause || frames < kAllFrames || !h.children.empty()) return;
        const Display& d = run.program->display;
        if (!seen.empty() && seen.back()->state.screen.page == d.state.screen.page) return;
        seen.push_back(std::make_unique<Display>(d));
        seen.back()->host = nullptr;
    };
    attachHost(run.program->display, run.host);
    try {
        runLauncher(*run.program);
    } catch (const platform::ProgramEnd& end) {
        run.status = end.status;
    }
    // The frame alone, then the stop sign and "CAUTION", then one line each.
    ASSERT_GE(seen.size(), 9u);
    for (int k = 0; k < 7; ++k) {
        Display expected = *seen[static_cast<size_t>(1 + k)];
        drawCaption(expected, kLines[k], 40, 46 + 26 * k, 8, 14);
        EXPECT_TRUE(expected.state.screen.page ==
                    seen[static_cast<size_t>(2 + k)]->state.screen.page)
            << "line " << k + 1 << ", \"" << kLines[k] << "\"";
    }
}

// The game gets a cleared 80 x 25 text screen; the launcher ends after it.
TEST_F(LauncherFrames, TheGameStartsOnAClearedTextScreen) {
    const platform::ScreenImage& given = run_->host.childScreen;
    EXPECT_TRUE(given.textMode);
    for (uint16_t cell : given.text) ASSERT_TRUE((cell & 0xFF) == ' ' || (cell & 0xFF) == 0);
    EXPECT_EQ(run_->host.count(What::Prompt), 0) << "the launcher waited for a key";
}

// The display library shows the missing-font message in the wording its
// program gives; the launcher gives its own, the others keep the library's.
TEST(LauncherWording, TheMissingFontMessageSpeaksAsTheLauncher) {
    auto p = std::make_unique<LauncherProgram>();
    const MissingFileWording library = p->display.missingFileWording;
    EXPECT_EQ(library.before + "ASCII.VEC" + library.after,
              "The fileASCII.VECis missing from the directory!");
    prepareLauncher(*p);
    const MissingFileWording& w = p->display.missingFileWording;
    EXPECT_EQ(w.before + "ASCII.VEC" + w.after,
              "Vektorzeichensatz 'ASCII.VEC' kann nicht geladen werden!");
    EXPECT_EQ(w.prompt,
              "Taste dr\x81"
              "cken...");
}

// Keys end pauses only: with a key at every pause the sequence is over in
// a moment, every animation step is still drawn and the game still starts.
TEST(LauncherKeys, KeysShortenThePausesButSkipNothing) {
    LauncherRun slow;
    play(slow);
    LauncherRun fast;
    play(fast, true);
    EXPECT_EQ(fast.status, 0);
    EXPECT_EQ(fast.framesBeforeGame, kAllFrames);
    ASSERT_EQ(fast.host.children.size(), 1u);
    EXPECT_LT(fast.host.clock, 1.0);
    EXPECT_GT(slow.host.clock, 20.0);
    // The screens the animations leave are the same.
    for (int step : {kRollingSteps, kFirstWipe - 1, kFirstWipe, kAllFrames})
        EXPECT_TRUE(slow.frames.at(step)->page == fast.frames.at(step)->page) << "frame " << step;
}

}  // namespace
}  // namespace vnt
