// The built vntstart on the headless host, shot every few hundredths of its
// program time: the growing boxes and their colours, the title pictures at
// their corners, the colours of the styled titles for the seed 10, the
// caution notice on its dark green screen, the paced wipe, and the order in
// which the launcher and the game start and end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/picture.h"
#include "display/surface.h"
#include "tests/support/program_run.h"

namespace vnt {
namespace {

using testing::readShot;
using testing::rgbOf;
using testing::Shot;

const uint32_t kDarkGreen = testing::rgbOfDisplayColour(16);

// The shots of one run, in time order.
struct Series {
    testing::ProgramRun run;
    std::vector<Shot> shots;
    // The first shot for which `test` holds.
    const Shot* first(const std::function<bool(const Shot&)>& test) const {
        for (const Shot& s : shots)
            if (s.ok && test(s)) return &s;
        return nullptr;
    }
};

// Shots every 0.02 s through the growing boxes, then every 0.25 s to the
// game; the game is left with Esc and Y. Each test process makes its own
// run (ctest runs the tests one process each, perhaps side by side).
Series* runLauncher() {
    std::ostringstream script;
    std::vector<double> times;
    for (int i = 0; i <= 90; ++i) times.push_back(1.2 + 0.02 * i);
    for (int i = 1; i <= 92; ++i) times.push_back(3.0 + 0.25 * i);
    double last = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        script << "wait " << times[i] - last << "\nshot s" << i << "\n";
        last = times[i];
    }
    script << "idle\nkey Esc\nidle\nkey Y\n";
    auto* series = new Series;
    series->run =
        testing::runProgram("vntstart", script.str(), testing::RunOptions().withMouse(false));
    for (size_t i = 0; i < times.size(); ++i)
        series->shots.push_back(readShot(series->run, "s" + std::to_string(i)));
    return series;
}

// The growing boxes as the launcher keeps them: 32-bit floats, rounded to
// the nearest integer with halves to even whenever they are drawn.
struct Outline {
    int x1, y1, x2, y2, colour;
};
std::vector<Outline> outlines(float y1, float y2) {
    std::vector<Outline> out;
    float x1 = 310.0f, x2 = 320.0f, colour = 2.0f;
    for (int k = 0; k < 31; ++k) {
        auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
        out.push_back({round(x1), round(y1), round(x2), round(y2), round(colour)});
        x1 -= 10.0f;
        y1 -= 2.7f;
        x2 += 10.0f;
        y2 += 2.7f;
        colour += 1.0f;
        if (colour > 15.0f) colour = 1.0f;
    }
    return out;
}
const std::vector<Outline> kUpper = outlines(83.0f, 93.0f);
const std::vector<Outline> kLower = outlines(258.0f, 268.0f);

// The outline's colour on its four sides (at the middle column and row).
bool outlineIs(const Shot& s, const Outline& o, uint32_t rgb) {
    const int mx = 315, my = (o.y1 + o.y2) / 2;
    return s.at(mx, o.y1) == rgb && s.at(mx, o.y2) == rgb && s.at(o.x1, my) == rgb &&
           s.at(o.x2, my) == rgb;
}
bool shown(const Shot& s, const Outline& o) { return outlineIs(s, o, rgbOf(o.colour)); }
bool erased(const Shot& s, const Outline& o) { return outlineIs(s, o, 0x000000); }

// The upper box without its inner outlines, the lower one still whole.
bool upperCleared(const Shot& s) {
    return shown(s, kUpper[30]) && erased(s, kUpper[14]) && shown(s, kLower[0]);
}
// The lower box cleared too and the titles up, before the wipe.
bool titlesUp(const Shot& s) {
    return shown(s, kUpper[30]) && shown(s, kLower[30]) && erased(s, kLower[22]) &&
           s.count(0x000000, 100, 210, 470, 290) < 371 * 81;
}

class LauncherScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { series_ = runLauncher(); }
    static void TearDownTestSuite() {
        delete series_;
        series_ = nullptr;
    }
    static Series* series_;
};
Series* LauncherScenario::series_ = nullptr;

// The colours from the inside out: 2 to 15, 1 to 15, 1, 2; never black.
TEST_F(LauncherScenario, TheGrowingBoxesTakeTheColoursTwoToFifteenThenOne) {
    EXPECT_EQ(kUpper[13].colour, 15);
    EXPECT_EQ(kUpper[14].colour, 1);
    EXPECT_EQ(kUpper[30].colour, 2);
    EXPECT_EQ(kUpper[30].x1, 10);
    EXPECT_EQ(kUpper[30].y1, 2);
    EXPECT_EQ(kUpper[30].x2, 620);
    EXPECT_EQ(kUpper[30].y2, 174);
    EXPECT_EQ(kLower[30].y1, 177);
    EXPECT_EQ(kLower[30].y2, 349);

    const Shot* full = series_->first([](const Shot& s) { return shown(s, kUpper[30]); });
    ASSERT_NE(full, nullptr) << "no shot shows the grown boxes";
    for (int k = 0; k < 31; ++k) {
        SCOPED_TRACE("outline " + std::to_string(k));
        EXPECT_TRUE(shown(*full, kUpper[k]));
        EXPECT_TRUE(shown(*full, kLower[k]));
    }
}

// The upper box loses its 15 inner outlines while the lower one keeps all
// 31; later the lower box loses 23 and keeps 8 as a frame.
TEST_F(LauncherScenario, TheInnerOutlinesAreClearedFromTheInside) {
    const Shot* cleared = series_->first(upperCleared);
    ASSERT_NE(cleared, nullptr);
    for (int k = 0; k < 31; ++k) {
        SCOPED_TRACE("outline " + std::to_string(k));
        EXPECT_TRUE(k < 15 ? erased(*cleared, kUpper[k]) : shown(*cleared, kUpper[k]));
        EXPECT_TRUE(shown(*cleared, kLower[k]));
    }
    const Shot* titled = series_->first(titlesUp);
    ASSERT_NE(titled, nullptr);
    for (int k = 15; k < 31; ++k) EXPECT_TRUE(shown(*titled, kUpper[k])) << "upper " << k;
    for (int k = 23; k < 31; ++k) EXPECT_TRUE(shown(*titled, kLower[k])) << "lower " << k;
    // Outlines 16 to 22 are gone right of the titles.
    for (int k = 16; k < 23; ++k)
        EXPECT_EQ(titled->at(kLower[k].x2, 263), 0x000000u) << "lower " << k;
}

// The styled titles: ten copies each, in the colours nearest(randomUnit x
// 14) drawn from the generator just seeded with 10 (seed 0x402400).
TEST_F(LauncherScenario, TheStyledTitlesTakeTheColoursOfSeedTen) {
    uint32_t seed = 0x402400;
    auto nextColour = [&seed] {
        seed = static_cast<uint32_t>((uint64_t{seed} * 16598013u + 12820163u) & 0xFFFFFF);
        const float unit = static_cast<float>(seed) / 16777216.0f;
        return static_cast<int>(std::nearbyint(unit * 14.0f));
    };
    struct Title {
        const char* text;
        int x1, y1, x2, y2;
        std::vector<int> colours;
    } titles[] = {{"ROULETTE", 100, 210, 470, 290, {}},
                  {"The 40-number version", 165, 294, 450, 326, {}}};
    for (Title& t : titles)
        for (int i = 0; i < 10; ++i) t.colours.push_back(nextColour());
    EXPECT_EQ(titles[0].colours.back(), 3);
    EXPECT_EQ(titles[1].colours.back(), 13);

    const Shot* shot = series_->first(titlesUp);
    ASSERT_NE(shot, nullptr);
    for (const Title& t : titles) {
        SCOPED_TRACE(t.text);
        std::set<uint32_t> expected;
        for (int c : t.colours) expected.insert(rgbOf(c));
        std::map<uint32_t, int> seen;
        for (int y = t.y1; y <= t.y2; ++y)
            for (int x = t.x1; x <= t.x2; ++x)
                if (shot->at(x, y) != 0) ++seen[shot->at(x, y)];
        ASSERT_FALSE(seen.empty()) << "the title is missing";
        uint32_t most = 0;
        int mostCount = 0;
        for (const auto& [rgb, n] : seen) {
            EXPECT_EQ(expected.count(rgb), 1u) << std::hex << "unexpected colour " << rgb;
            if (n > mostCount) {
                most = rgb;
                mostCount = n;
            }
        }
        // The last copy lies on top of the others.
        EXPECT_EQ(most, rgbOf(t.colours.back()));
        EXPECT_GE(seen.size(), 4u);
    }
}

// What a picture file holds, as attributes, decoded by the display library.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> attributes;
};
Decoded decode(const std::string& file) {
    auto d = std::make_unique<Display>();
    setScreenMode(*d, ScreenMode::Graphics);
    std::vector<uint16_t> buffer(20000);
    loadPicture(*d, file, buffer);
    putPicture(*d, 0, 0, buffer, PutCopy);
    Decoded out{buffer[0], buffer[1], {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.attributes.push_back(d->state.screen.page[static_cast<size_t>(y) * 640 + x]);
    return out;
}

// Counts the pixels of the shot that differ from the picture at (x, y).
int differences(const Shot& shot, const Decoded& p, int x, int y, uint32_t rgbOfZero) {
    int n = 0;
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c) {
            const int a = p.attributes[static_cast<size_t>(r) * p.width + c];
            n += shot.at(x + c, y + r) != (a == 0 ? rgbOfZero : rgbOf(a));
        }
    return n;
}

TEST_F(LauncherScenario, TheTitlePicturesStandAtTheirCorners) {
    struct Corner {
        const char* file;
        int x, y;
    } corners[] = {{"dc1.ttl", 202, 45},  {"dc2.ttl", 232, 45},  {"dc3.ttl", 254, 45},
                   {"dc4.ttl", 278, 45},  {"dc5.ttl", 309, 45},  {"dc6.ttl", 346, 45},
                   {"dc7.ttl", 367, 55},  {"dc8.ttl", 397, 45},  {"dc9.ttl", 254, 82},
                   {"dc10.ttl", 274, 82}, {"dc11.ttl", 294, 82}, {"dc12.ttl", 320, 82},
                   {"dc13.ttl", 341, 82}};
    const Shot* shot = series_->first(titlesUp);
    ASSERT_NE(shot, nullptr);
    for (const Corner& c : corners) {
        const Decoded p = decode(c.file);
        ASSERT_GT(p.width, 0) << c.file;
        EXPECT_EQ(differences(*shot, p, c.x, c.y, 0x000000), 0) << c.file;
    }
}

// The notice before the wipe: the frame (63, 42)-(574, 300) in red with its
// yellow border, the dark green background (palette entry 0 = display colour
// 16), the dotted frame, the stop sign at (113, 56) and the texts.
bool noticeComplete(const Shot& s) {
    return s.at(62, 41) == rgbOf(14) && s.at(320, 41) == rgbOf(14) &&
           s.count(rgbOf(15), 313, 270, 440, 290) > 0;
}

TEST_F(LauncherScenario, TheCautionNoticeOnItsDarkGreenScreen) {
    EXPECT_EQ(kDarkGreen, 0x005500u);
    const Shot* shot = series_->first(noticeComplete);
    ASSERT_NE(shot, nullptr) << "no shot shows the whole notice";
    for (auto [x, y] : {std::pair{62, 41}, {575, 41}, {62, 301}, {575, 301}, {300, 41}, {62, 200}})
        EXPECT_EQ(shot->at(x, y), rgbOf(14)) << "border at " << x << "," << y;
    for (auto [x, y] : {std::pair{63, 42}, {574, 42}, {63, 300}, {574, 300}, {560, 150}})
        EXPECT_EQ(shot->at(x, y), rgbOf(4)) << "frame at " << x << "," << y;
    for (auto [x, y] : {std::pair{30, 175}, {610, 175}, {320, 20}, {320, 330}, {100, 0}, {0, 100}})
        EXPECT_EQ(shot->at(x, y), kDarkGreen) << "background at " << x << "," << y;
    // The dotted frame around the screen: every second pixel green.
    for (auto [x, y] : {std::pair{101, 0}, {101, 349}, {0, 101}, {639, 101}})
        EXPECT_EQ(shot->at(x, y), rgbOf(2)) << "dot at " << x << "," << y;

    const Decoded stop = decode("stopsign.bax");
    ASSERT_GT(stop.width, 0);
    EXPECT_EQ(differences(*shot, stop, 113, 56, kDarkGreen), 0) << "the stop sign";

    EXPECT_GT(shot->count(rgbOf(14), 263, 60, 360, 80), 20) << "\"CAUTION\"";
    for (int line = 0; line < 7; ++line) {
        const int y = 42 + 46 + 26 * line;
        EXPECT_GT(shot->count(rgbOf(14), 103, y, 570, y + 20), 50) << "line " << line + 1;
    }
    EXPECT_GT(shot->count(rgbOf(15), 313, 270, 440, 290), 20) << "\"The Author\"";
}

// The paced wipe blanks column pairs from the middle out, at a pace that
// several shots see: the blank band always lies evenly about the middle.
TEST_F(LauncherScenario, ThePacedWipeOpensFromTheMiddle) {
    std::set<int> widths;
    for (const Shot& s : series_->shots) {
        if (!s.ok || s.at(320, 41) != kDarkGreen || s.at(62, 41) != rgbOf(14)) continue;
        int left = 320, right = 319;
        while (s.at(left - 1, 41) == kDarkGreen) --left;
        while (s.at(right + 1, 41) == kDarkGreen) ++right;
        EXPECT_EQ(left + right, 639);
        EXPECT_EQ((right - left + 1) % 16, 0);
        EXPECT_EQ(s.at(left - 1, 41), rgbOf(14));
        widths.insert(right - left + 1);
    }
    EXPECT_GE(widths.size(), 5u) << "the wipe is not paced";
}

// The programs start and end in order: the launcher's text mode, the game as
// its child, the game's end, then the launcher's.
TEST_F(LauncherScenario, TheLauncherRunsTheGameAndEndsAfterIt) {
    const testing::ProgramRun& run = series_->run;
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.trace.size(), 7u);
    const std::vector<std::string> opening(run.trace.begin(), run.trace.begin() + 5);
    EXPECT_EQ(opening, (std::vector<std::string>{"start vntstart", "mode graphics", "mode text",
                                                 "run vntplay.exe", "start vntplay"}));
    const std::vector<std::string> closing(run.trace.end() - 2, run.trace.end());
    EXPECT_EQ(closing, (std::vector<std::string>{"end vntplay 0", "end vntstart 0"}));
    EXPECT_EQ(testing::linesOf(run, "run").size(), 1u);
}

}  // namespace
}  // namespace vnt
