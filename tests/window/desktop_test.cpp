// The window host as a desktop program on a virtual X server: the command
// line, the environment and the settings file in their order of weight, the
// settings remembered between runs, a start size that fits the display, the
// sound device held only while the game beeps, every click seen, the
// window's class and icon, and the exit status when the player closes it.
//
// Every time limit below is a guard against a hang, never a measure of speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "needs_x.h"
#include "platform/window/icon.h"
#include "xsession.h"

namespace wintest {
namespace {

constexpr uint32_t kBlue = 0x0000AA;  // the probe's page

// The condition is tried before the clock is read, so one that already holds returns without a
// sleep, and one that turns true during the last sleep still counts. It may run many times, so a
// side effect in it must bear repeating, as the assignment to `id` in onlyWindow does.
template <typename Done>
bool waitUntil(Done done, double seconds = 20) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// No window and two windows both count as "not yet": each poll sets `id` back to 0 unless exactly
// one is visible. After ten seconds without a single window the result is 0, which callers have to
// check before they use it.
unsigned long onlyWindow() {
    unsigned long id = 0;
    waitUntil(
        [&] {
            const std::vector<unsigned long> windows = visibleGameWindows();
            id = windows.size() == 1 ? windows[0] : 0;
            return id != 0;
        },
        10);
    return id;
}

// xdotool's complaints are dropped here, so a focus that failed shows up later, as a key line that
// never comes.
void focus(unsigned long id) {
    command("xdotool windowfocus " + std::to_string(id) + " 2>/dev/null");
}
// The key goes to whatever window has the keyboard, as no window is named. Call focus first when
// the keyboard may be elsewhere, or the key reaches the wrong program.
void send(const std::string& keys) { command("xdotool key " + keys); }

// A file that does not exist reads as an empty string. The polls of the settings file depend on
// this, since they start before the first save; a test that must tell a missing file from an empty
// one has to open it itself.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before a probe is started.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The settings file under a config folder, with its folder made.
std::string settingsIn(const TemporaryFolder& config) {
    // Writing a file does not make its folder, so a test that puts settings in place before the
    // run needs this first.
    command("mkdir -p '" + config.path() + "/vantorel'");
    return config.path() + "/vantorel/settings";
}

// Matches a whole line. The newline put in front lets the first line match too, and the one
// required behind keeps "window-width=80" from matching "window-width=800". A last line without
// its newline does not count.
bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Counts lines, not occurrences: a line that holds the part twice adds 1.
int linesWith(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
    return n;
}

// Starts a probe, waits for its window and gives it the keyboard.
unsigned long started(Probe& probe) {
    // The probe's "ready" is read before the window is looked for, so the next nextLine gives the
    // answer to the first key sent. The result is 0 both when "ready" does not come and when there
    // is no single window.
    if (!probe.waitFor("ready")) return 0;
    const unsigned long id = onlyWindow();
    if (id != 0) focus(id);
    return id;
}

// Ends the probe with q; its exit status.
int quit(Probe& probe, unsigned long window) {
    // A child may have had the keyboard since the start, so the focus is set again before the key
    // is sent.
    focus(window);
    send("q");
    return probe.exitStatus();
}

// Asks the probe for a child with r; the probe says when the child is ready.
void startChild(Probe& probe) {
    // The probe reports a key's code before it acts on it: 114 is r, so that line comes ahead of
    // "child ready" and both must be read in this order. A failed ASSERT leaves this helper but
    // not the test, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    send("r");
    ASSERT_EQ(probe.nextLine(), "key 114");
    ASSERT_EQ(probe.nextLine(), "child ready");
}

// Ends the child that has the keyboard with q; the probe sees it end with 0.
void quitChild(Probe& probe) {
    // Needs the focus on the child: with the parent focused, q would end the parent instead. Both
    // lines are read through the parent's Probe, 113 being the code of q.
    send("q");
    ASSERT_EQ(probe.nextLine(), "key 113");
    ASSERT_EQ(probe.nextLine(), "child ended 0");
}

// ---------------------------------------------------------------------------
// Options, variables and the file

struct StartCase {
    // Also the last part of the test's name, so it may hold letters and digits but no spaces or
    // dashes, and must differ from the other cases of the suite.
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    const char* file;  // the settings file's text; nullptr: no file
    bool fullScreen;
    int width, height;  // the window's inside when not full screen
};

// googletest finds this by its name and argument type and uses it in failure messages, which
// otherwise would show the struct as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartsAs : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartsAs, TheOptionBeatsTheVariableAndBothBeatTheFileWhichStaysAsItWas) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(server.startWindowManager());
    const StartCase& c = GetParam();
    TemporaryFolder config;
    const std::string file = settingsIn(config);
    // Without text the folder is there but the file is not, so a settings file found after the run
    // can only have come from the run.
    if (c.file) writeText(file, c.file);
    std::map<std::string, std::string> environment = c.environment;
    // Set last, so no case can point the probe away from this test's own folder, and settings of
    // the person running the tests play no part.
    environment["XDG_CONFIG_HOME"] = config.path();

    Probe probe(environment, PROBE_PROGRAM, c.arguments);
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // A full-screen case leaves its own width and height at 0; the size expected is then that of
    // the whole display, 1280 x 1024.
    const int width = c.fullScreen ? 1280 : c.width, height = c.fullScreen ? 1024 : c.height;
    // The size is polled, not read once, because the switch to full screen may come after the
    // probe has said it is ready.
    EXPECT_TRUE(waitUntil(
        [&] {
            const Box b = geometryOf(window);
            return b.width() == width && b.height() == height;
        },
        10))
        << "the window is " << geometryOf(window).width() << " x " << geometryOf(window).height()
        << ", not " << width << " x " << height;
    EXPECT_EQ(quit(probe, window), 0) << probe.errors();
    // The file is compared as a whole, so even a rewrite with the same settings in another order
    // or form would fail.
    if (c.file) {
        EXPECT_EQ(readText(file), c.file) << "the run changed the settings file";
    } else {
        EXPECT_FALSE(std::ifstream(file).good())
            << "the run wrote a settings file: " << readText(file);
    }
}

// At scale 1 the page takes 640 x 480 at 4:3 and 640 x 350 with square pixels; scale 2 at 4:3
// gives 1280 x 960. An empty VANTOREL_SCALE asks for no scale, which lets the file's 700 x 400
// count in TheFilesAspectAndSize. The last case has the same sizes in its file but sets the
// variable to 1, and so expects 640 x 480.
INSTANTIATE_TEST_SUITE_P(
    Desktop, StartsAs,
    ::testing::Values(StartCase{"FullScreenOption", {"--fullscreen"}, {}, nullptr, true, 0, 0},
                      StartCase{"WindowOptionBeatsTheVariable",
                                {"--window"},
                                {{"VANTOREL_FULLSCREEN", "1"}},
                                "fullscreen=1\n",
                                false,
                                640,
                                480},
                      StartCase{"VariableBeatsTheFile",
                                {},
                                {{"VANTOREL_FULLSCREEN", "0"}},
                                "fullscreen=1\n",
                                false,
                                640,
                                480},
                      StartCase{"TheFileWhenNothingElseSays", {}, {}, "fullscreen=1\n", true, 0, 0},
                      StartCase{"ScaleOptionBeatsTheVariable",
                                {"--scale", "2"},
                                {{"VANTOREL_SCALE", "1"}},
                                nullptr,
                                false,
                                1280,
                                960},
                      StartCase{"AspectOptionBeatsTheVariableAndTheFile",
                                {"--aspect=square"},
                                {{"VANTOREL_ASPECT", "4:3"}},
                                "aspect=4:3\n",
                                false,
                                640,
                                350},
                      StartCase{"TheFilesAspectAndSize",
                                {},
                                {{"VANTOREL_SCALE", ""}},
                                "aspect=square\nwindow-width=700\nwindow-height=400\n",
                                false,
                                700,
                                400},
                      StartCase{"ScaleVariableBeatsTheFilesSize",
                                {},
                                {{"VANTOREL_SCALE", "1"}},
                                "window-width=700\nwindow-height=400\n",
                                false,
                                640,
                                480}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Remembered between runs

TEST(Remembered, FullScreenToggledIsRememberedAndAnOptionDoesNotOverwriteIt) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(server.startWindowManager());
    TemporaryFolder config;
    // Unlike settingsIn, this makes no folder: the first run has to create it along with the file,
    // or the waits below time out.
    const std::string file = config.path() + "/vantorel/settings";
    const std::map<std::string, std::string> environment{{"XDG_CONFIG_HOME", config.path()}};
    auto isFullScreen = [](unsigned long w) {
        const Box b = geometryOf(w);
        return b.width() == 1280 && b.height() == 1024;
    };
    auto isWindow = [](unsigned long w) {
        const Box b = geometryOf(w);
        return b.width() == 640 && b.height() == 480;
    };
    {
        Probe probe(environment);
        const unsigned long window = started(probe);
        ASSERT_NE(window, 0u) << probe.errors();
        // There and back: the window's size is not taken for the full screen's.
        send("F11");
        // The window is waited for before the file, so a failure tells whether the switch itself
        // or the saving of it went wrong.
        ASSERT_TRUE(waitUntil([&] { return isFullScreen(window); })) << "F11 gave no full screen";
        ASSERT_TRUE(waitUntil([&] { return hasLine(readText(file), "fullscreen=1"); }))
            << readText(file);
        send("F11");
        ASSERT_TRUE(waitUntil([&] { return isWindow(window); })) << "F11 gave no window back";
        ASSERT_TRUE(waitUntil([&] { return hasLine(readText(file), "fullscreen=0"); }))
            << readText(file);
        // That something is not written cannot be waited for. The pause gives a late save of the
        // window's size time to arrive; a width still at 0 then shows that going to full screen
        // and back was not remembered as a resize.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(hasLine(readText(file), "window-width=0")) << readText(file);
        // The other key for the same switch. It leaves full screen on, so the next run has
        // something to remember that differs from a plain window.
        send("alt+Return");
        ASSERT_TRUE(waitUntil([&] { return hasLine(readText(file), "fullscreen=1"); }))
            << readText(file);
        EXPECT_EQ(quit(probe, window), 0);
    }
    // Read after the probe has ended, so that anything it writes on its way out is part of the
    // text compared later.
    const std::string remembered = readText(file);
    {
        Probe probe(environment);
        const unsigned long window = started(probe);
        ASSERT_NE(window, 0u) << probe.errors();
        EXPECT_TRUE(waitUntil([&] { return isFullScreen(window); }, 10))
            << "the next run did not open full screen";
        EXPECT_EQ(quit(probe, window), 0);
    }
    {
        Probe probe(environment, PROBE_PROGRAM, {"--window"});
        const unsigned long window = started(probe);
        ASSERT_NE(window, 0u) << probe.errors();
        EXPECT_TRUE(waitUntil([&] { return isWindow(window); }, 10));
        EXPECT_EQ(quit(probe, window), 0);
    }
    EXPECT_EQ(readText(file), remembered) << "--window overwrote the remembered full screen";
    {
        // The unchanged text is not the whole proof: a run without options must also still open
        // full screen after the run with --window.
        Probe probe(environment);
        const unsigned long window = started(probe);
        ASSERT_NE(window, 0u) << probe.errors();
        EXPECT_TRUE(waitUntil([&] { return isFullScreen(window); }, 10));
        EXPECT_EQ(quit(probe, window), 0);
    }
}

TEST(Remembered, TheWindowsSizeAfterAResizeIsTheNextRunsSize) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder config;
    const std::string file = config.path() + "/vantorel/settings";
    // No scale asked for: the file decides.
    const std::map<std::string, std::string> environment{{"XDG_CONFIG_HOME", config.path()},
                                                         {"VANTOREL_SCALE", ""}};
    {
        Probe probe(environment);
        const unsigned long window = started(probe);
        ASSERT_NE(window, 0u) << probe.errors();
        // No window manager is started in this test, so nothing stands between the request and the
        // window to change the size asked for.
        command("xdotool windowsize " + std::to_string(window) + " 800 600");
        // Both lines are looked for in one reading of the file, so a width from one save cannot be
        // paired with a height from another.
        EXPECT_TRUE(waitUntil([&] {
            const std::string t = readText(file);
            return hasLine(t, "window-width=800") && hasLine(t, "window-height=600");
        })) << readText(file);
        EXPECT_EQ(quit(probe, window), 0);
    }
    Probe probe(environment);
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // Read once, without a wait: the window has to open at the remembered size, not reach it
    // afterwards.
    const Box b = geometryOf(window);
    EXPECT_EQ(b.width(), 800);
    EXPECT_EQ(b.height(), 600);
    EXPECT_EQ(quit(probe, window), 0);
}

TEST(Remembered, ADamagedFileGivesOneWarningAndTheDefaults) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(server.startWindowManager());
    TemporaryFolder config;
    const std::string file = settingsIn(config);
    // The first two lines are well formed on purpose. If the reader kept what came before the
    // damage, the window would be 1280 x 1024 from the first line or 640 x 480 from the second,
    // and the size check would tell.
    const std::string damaged = "fullscreen=1\nscale=1\nthis line is damaged\n";
    writeText(file, damaged);
    Probe probe({{"XDG_CONFIG_HOME", config.path()}, {"VANTOREL_SCALE", ""}});
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // The defaults: a window as large as fits 1280 x 1024 at 4:3 in the
    // frame the window manager reports (a pixel each side), not the file's
    // full screen nor its scale 1.
    const Box b = geometryOf(window);
    // 1276 x 957 is 319 times 4 x 3. The frame leaves 1278 of the 1280 columns, so the next exact
    // 4:3 size, 1280 x 960, would be too wide.
    EXPECT_EQ(b.width(), 1276);
    EXPECT_EQ(b.height(), 957);
    // A child reads the file again, and says nothing about it.
    ASSERT_NO_FATAL_FAILURE(startChild(probe));
    const unsigned long child = onlyWindow();
    ASSERT_NE(child, 0u);
    focus(child);
    ASSERT_NO_FATAL_FAILURE(quitChild(probe));
    EXPECT_EQ(quit(probe, window), 0);
    // Taken after both programs have ended, so a second warning from the child would be counted.
    // The three texts may stand in the same line, as each is counted by itself.
    const std::string errors = probe.errors();
    EXPECT_EQ(linesWith(errors, "settings file"), 1) << errors;
    EXPECT_EQ(linesWith(errors, "line 3"), 1) << errors;
    EXPECT_EQ(linesWith(errors, "using the defaults"), 1) << errors;
    EXPECT_EQ(readText(file), damaged) << "nothing changed, so nothing is written";
}

TEST(Remembered, ASettingsFileThatCannotBeWrittenIsReportedOnceAndThePlayGoesOn) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(server.startWindowManager());
    TemporaryFolder folder;
    // The config "folder" is a plain file: nothing can be made under it.
    const std::string config = folder.path() + "/not-a-folder";
    writeText(config, "");
    Probe probe({{"XDG_CONFIG_HOME", config}});
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // Each press changes the full-screen setting, so there are two occasions to save and the count
    // of 1 below shows that the second failure stays quiet. The next line read must be that of a,
    // so F11 is not passed on as a key.
    send("F11");
    send("F11");
    send("a");
    EXPECT_EQ(probe.nextLine(), "key 97") << "the game stopped";
    EXPECT_EQ(quit(probe, window), 0);
    const std::string errors = probe.errors();
    EXPECT_EQ(linesWith(errors, "cannot save the settings"), 1) << errors;
    EXPECT_EQ(linesWith(errors, "not a directory"), 1) << errors;
}

// ---------------------------------------------------------------------------
// Options reach a child

TEST(HandedOn, TheOptionsReachTheChildThroughTheHandOver) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    Probe probe({}, PROBE_PROGRAM, {"--aspect", "square"});
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // Square pixels show the 640 x 350 page at its own size. The check measures the blue area in a
    // screenshot and not the window, because the child's window could have the right size with the
    // page scaled inside it.
    auto squarePage = [](const Shot& s) {
        const Box page = s.boxOf(kBlue);
        return page.width() == 640 && page.height() == 350;
    };
    EXPECT_TRUE(waitUntil([&] { return squarePage(screenshot()); }));
    ASSERT_NO_FATAL_FAILURE(startChild(probe));
    const unsigned long child = onlyWindow();
    ASSERT_NE(child, 0u);
    // In the parent's 640 x 350 window, a child that did not have the
    // option would show the page at 4:3, 467 pixels wide.
    EXPECT_TRUE(waitUntil([&] { return squarePage(screenshot()); }))
        << "the child's page is " << screenshot().boxOf(kBlue).width() << " x "
        << screenshot().boxOf(kBlue).height();
    focus(child);
    ASSERT_NO_FATAL_FAILURE(quitChild(probe));
    EXPECT_EQ(quit(probe, window), 0);
}

// ---------------------------------------------------------------------------
// A start size that fits

struct FitCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* scaleVariable;  // "": none
    bool panels;                // a work area of (0, 200)-(1919, 1079) left by panels
    int width, height;
    bool noted;  // a note on standard error that the scale was reduced
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class StartSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(StartSize, TheWindowFitsTheUsableAreaOfTheDisplay) {
    VNT_NEEDS_X_SESSION();
    XServer server("1920x1080x24");
    ASSERT_TRUE(server.running()) << server.error();
    const FitCase& c = GetParam();
    // Must come before the probe starts, since the start size is what is tested. The arguments are
    // position and size: rows 200 to 200 + 880 - 1 = 1079, which matches the inclusive corners in
    // `usable` below.
    if (c.panels) setWorkArea(0, 200, 1920, 880);
    Probe probe({{"VANTOREL_SCALE", c.scaleVariable}}, PROBE_PROGRAM, c.arguments);
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    const Box b = geometryOf(window);
    EXPECT_EQ(b.width(), c.width);
    EXPECT_EQ(b.height(), c.height);
    // The position is checked as well as the size, since a window of the right size could still
    // lie partly under a panel or off the display.
    const Box usable = c.panels ? Box{0, 200, 1919, 1079} : Box{0, 0, 1919, 1079};
    EXPECT_GE(b.x0, usable.x0);
    EXPECT_GE(b.y0, usable.y0);
    EXPECT_LE(b.x1, usable.x1);
    EXPECT_LE(b.y1, usable.y1);
    EXPECT_EQ(quit(probe, window), 0);
    const std::string errors = probe.errors();
    // A size chosen without a scale asked for must not produce the note. Where it is due, it has
    // to name the scale the player asked for, 9, not the one used.
    EXPECT_EQ(linesWith(errors, "does not fit"), c.noted ? 1 : 0) << errors;
    if (c.noted) {
        EXPECT_NE(errors.find("scale 9"), std::string::npos) << errors;
    }
}

// An asked scale comes down to a whole number: on 1920 x 1080 scale 3 would need 1440 rows, so 9
// becomes 2, or 1280 x 960. Beside the panels 880 rows are left, too few for 960, so it becomes 1.
// With no scale asked for, sizes between are allowed: 1352 x 1014 is 338 times 4 x 3, and 1088 x
// 816 is 272 times 4 x 3.
INSTANTIATE_TEST_SUITE_P(
    Desktop, StartSize,
    ::testing::Values(FitCase{"ScaleOptionReduced", {"--scale", "9"}, "", false, 1280, 960, true},
                      FitCase{"ScaleVariableReduced", {}, "9", false, 1280, 960, true},
                      FitCase{"AsLargeAsFits", {}, "", false, 1352, 1014, false},
                      FitCase{"ScaleThatFits", {"--scale=1"}, "", false, 640, 480, false},
                      FitCase{"BesidePanels", {}, "", true, 1088, 816, false},
                      FitCase{
                          "ScaleReducedBesidePanels", {"--scale", "9"}, "", true, 640, 480, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Clicks

// xdotool's click sends the press and the release with no time between
// them: both arrive before the program reads the buttons, and the press
// must still be seen, every time.
TEST(Clicks, TwentyClicksWithoutADelayAreTwentyClicks) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    Probe probe;
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    const Box b = geometryOf(window);
    // xdotool clicks where the pointer is, so it is first placed inside the window, 320 and 240
    // pixels from its top left corner.
    command("xdotool mousemove " + std::to_string(b.x0 + 320) + " " + std::to_string(b.y0 + 240));
    // k starts the counting. Its "counting" line must be read before the first click, or a click
    // sent too early would look like a lost one.
    send("k");
    ASSERT_EQ(probe.nextLine(), "key 107");
    ASSERT_EQ(probe.nextLine(), "counting");
    int seen = 0;
    for (int i = 1; i <= 20; ++i) {
        command("xdotool click 1");
        // The probe numbers the clicks it sees, so after one miss no later number could match. The
        // loop then ends at once instead of waiting five seconds for each click left.
        if (probe.nextLine(5) == "click " + std::to_string(i))
            ++seen;
        else
            break;
    }
    EXPECT_EQ(seen, 20);
    // a ends the counting, and the total comes before the key's own line. Comparing it with `seen`
    // also catches clicks counted twice, for which no line was read in the loop.
    send("a");
    EXPECT_EQ(probe.nextLine(), "clicks " + std::to_string(seen));
    EXPECT_EQ(probe.nextLine(), "key 97");
    EXPECT_EQ(quit(probe, window), 0);
}

// ---------------------------------------------------------------------------
// Sound: the device is held only while the game beeps

TEST(Sound, TheDeviceOpensAtTheFirstBeepAndClosesAfterAQuietWhile) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder folder;
    const std::string device = folder.path() + "/speaker.raw";
    // SDL's disk driver writes the sound to a file in place of a device, so "the device is held"
    // can be seen as the process having that file open.
    Probe probe({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device}});
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    EXPECT_FALSE(holdsOpen(probe.pid(), device)) << "a device before the first beep";
    // The second round shows that a device closed after a quiet while can be opened again for the
    // next beep.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        send("b");
        ASSERT_EQ(probe.nextLine(), "key 98");
        ASSERT_EQ(probe.nextLine(), "beeped");
        EXPECT_TRUE(holdsOpen(probe.pid(), device)) << "no device for the beep";
        EXPECT_TRUE(waitUntil([&] { return !holdsOpen(probe.pid(), device); }, 20))
            << "the device stayed open";
    }
    EXPECT_EQ(quit(probe, window), 0);
}

// Without a sound device the beeps are silent and the terminal stays
// quiet: no line from the sound libraries, and one line of ours at most,
// at the first beep. The cases: SDL's own choice of driver, its ALSA
// driver on this machine, ALSA with a configuration that names no device
// at all (so every machine lacks one), and a driver that does not exist.
struct QuietCase {
    const char* name;
    std::map<std::string, std::string> environment;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class WithoutASoundDevice : public ::testing::TestWithParam<QuietCase> {};

TEST_P(WithoutASoundDevice, AtMostOneLineIsPrintedAboutIt) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TemporaryFolder folder;
    writeText(folder.path() + "/alsa.conf", "# no devices\n");
    std::map<std::string, std::string> environment;
    // "@" in a case stands for the path of this test's alsa.conf, whose folder does not exist yet
    // when the table of cases is built.
    for (const auto& [name, value] : GetParam().environment)
        environment[name] = value == "@" ? folder.path() + "/alsa.conf" : value;
    Probe probe(environment);
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    for (int beep = 0; beep < 3; ++beep) {
        send("b");
        ASSERT_EQ(probe.nextLine(), "key 98");
        ASSERT_EQ(probe.nextLine(), "beeped");
    }
    EXPECT_EQ(quit(probe, window), 0);
    const std::string errors = probe.errors();
    // The limit covers the whole run of three beeps, so a message repeated at each beep fails. No
    // output at all passes too, since a machine may well have a device for the first two cases.
    EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    if (!errors.empty()) {
        // rfind from position 0 can match at the start alone, so the one line allowed must begin
        // with the program's own name and not come from a library.
        EXPECT_EQ(errors.rfind("vntwinprobe: ", 0), 0u) << errors;
        EXPECT_NE(errors.find("sound"), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, WithoutASoundDevice,
    ::testing::Values(QuietCase{"SdlsOwnChoice", {{"SDL_AUDIODRIVER", ""}}},
                      QuietCase{"Alsa", {{"SDL_AUDIODRIVER", "alsa"}}},
                      QuietCase{"AlsaWithNoDeviceConfigured",
                                {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", "@"}}},
                      QuietCase{"NoSuchDriver", {{"SDL_AUDIODRIVER", "no-such-driver"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// `file` is the settings text, or nullptr for none. With `inChild` the option is given to the
// parent but the beep is asked of the child, so the muting has to be handed on.
struct MuteCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* file;
    bool inChild;
};

void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

class Muted : public ::testing::TestWithParam<MuteCase> {};

TEST_P(Muted, NoBeepAndNoDevice) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const MuteCase& c = GetParam();
    TemporaryFolder config;
    if (c.file) writeText(settingsIn(config), c.file);
    const std::string device = config.path() + "/speaker.raw";
    Probe probe({{"SDL_AUDIODRIVER", "disk"},
                 {"SDL_DISKAUDIOFILE", device},
                 {"XDG_CONFIG_HOME", config.path()}},
                PROBE_PROGRAM, c.arguments);
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    if (c.inChild) {
        ASSERT_NO_FATAL_FAILURE(startChild(probe));
        // Without this the parent could receive the b, and the beep would test the wrong program.
        focus(onlyWindow());
    }
    send("b");
    ASSERT_EQ(probe.nextLine(), "key 98");
    ASSERT_EQ(probe.nextLine(), "beeped");
    // The disk driver creates its file when it opens, so a missing file shows that the device was
    // not opened at any time before, where holdsOpen would miss one already closed.
    EXPECT_FALSE(std::ifstream(device).good()) << "a muted beep opened the sound device";
    if (c.inChild) {
        ASSERT_NO_FATAL_FAILURE(quitChild(probe));
    }
    EXPECT_EQ(quit(probe, window), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Muted,
    ::testing::Values(MuteCase{"ByTheOption", {"--mute"}, nullptr, false},
                      MuteCase{"ByTheSetting", {}, "mute=1\n", false},
                      MuteCase{"InTheChildOfAMutedParent", {"--mute"}, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The window's identity and closing it

// The desktop entry's StartupWMClass.
std::string startupClass() {
    // The 15 in substr is the length of "StartupWMClass=". A missing entry or a missing line gives
    // an empty string, which the caller rejects before it compares anything.
    std::istringstream lines(readText(VNT_DESKTOP_ENTRY));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("StartupWMClass=", 0) == 0) return line.substr(15);
    return "";
}

TEST(Identity, TheWindowShowsTheGamesIcon) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    Probe probe;
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    // _NET_WM_ICON holds the width, the height and then one value for each pixel, hence the 2
    // added to the size and to the index below.
    const std::vector<unsigned long> icon = windowIconOf(window);
    const size_t side = vnt::platform::kWindowIconSide;
    ASSERT_EQ(icon.size(), 2 + side * side);
    EXPECT_EQ(icon[0], side);
    EXPECT_EQ(icon[1], side);
    int wrong = 0, opaque = 0;
    for (size_t i = 0; i < side * side; ++i) {
        // The icon's bytes are red, green, blue, alpha, while the property has alpha on top: 11 22
        // 33 FF becomes FF112233. The casts come before the shifts because an alpha of 255 moved
        // up 24 bits does not fit a signed int.
        const unsigned char* p = &vnt::platform::kWindowIconRgba[i * 4];
        const unsigned long argb = static_cast<unsigned long>(p[3]) << 24 |
                                   static_cast<unsigned long>(p[0]) << 16 |
                                   static_cast<unsigned long>(p[1]) << 8 | p[2];
        wrong += icon[2 + i] != argb;
        opaque += p[3] == 255;
    }
    EXPECT_EQ(wrong, 0) << "pixels of _NET_WM_ICON that are not the game's icon";
    // Keeps the comparison from passing on two icons that agree but are wholly transparent.
    EXPECT_GT(opaque, 0) << "the icon is empty";
    EXPECT_EQ(quit(probe, window), 0);
}

// Each program's window has the desktop entry's class, and closing it is
// the player's way to quit: status 0.
class EveryProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryProgram, HasTheOneWindowClassAndEndsWithZeroWhenClosed) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const std::string wanted = startupClass();
    ASSERT_FALSE(wanted.empty()) << "no StartupWMClass in " << VNT_DESKTOP_ENTRY;
    const std::string program = GetParam();
    // The probe has its own path; the other names are looked up in the folder of built programs.
    const std::string file = program == "vntwinprobe" ? std::string(PROBE_PROGRAM)
                                                      : std::string(VNT_PROGRAMS) + "/" + program;
    Probe probe({}, file);
    ASSERT_GT(probe.pid(), 0);
    // started is not used here: waiting for the window alone asks nothing of what a program
    // prints, so the same test serves all four.
    const unsigned long window = onlyWindow();
    ASSERT_NE(window, 0u) << probe.errors();
    // The class property has two parts, an instance and a class name, and both must be the desktop
    // entry's.
    EXPECT_EQ(windowClassOf(window), wanted + "." + wanted);
    requestClose(window);
    EXPECT_EQ(probe.exitStatus(30), 0) << probe.errors();
}

INSTANTIATE_TEST_SUITE_P(Desktop, EveryProgram,
                         ::testing::Values("vntstart", "vntplay", "vnttour", "vntwinprobe"));

TEST(Identity, AClassThePlayerSetIsKept) {
    VNT_NEEDS_X_SESSION();
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    // SDL takes the window class from this variable, so a program that always set it for itself
    // would overwrite the player's choice.
    Probe probe(std::map<std::string, std::string>{{"SDL_VIDEO_X11_WMCLASS", "mine"}});
    const unsigned long window = started(probe);
    ASSERT_NE(window, 0u) << probe.errors();
    EXPECT_EQ(windowClassOf(window), "mine.mine");
    EXPECT_EQ(quit(probe, window), 0);
}

}  // namespace
}  // namespace wintest
