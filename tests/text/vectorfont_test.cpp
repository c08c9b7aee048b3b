// The vector font and the caption helpers: loading and the missing-file
// screen, vector text through a window, the styled variants, the prompt box
// and the pauses on the ticking clock.
#include "display/vectorfont.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "display/surface.h"
#include "display/system.h"
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/program.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;

// One tick is about 0.0549 s, so 0.5 s spans 9.1 ticks and 2 s spans 36.4. The pause tests count
// in this unit.
constexpr double kTick = 65536.0 / 1193180.0;

// The glyphs are stand-alone strokes, so each test can work out its pixels by hand. At size 4 one
// unit is one pixel: "R5" goes from 100 to 105 and colours six pixels. "R0" marks a single point,
// the empty glyph does nothing, and the Z in "R1Z" makes the glyph fail.
struct CaptionTest : ::testing::Test {
    Display d;
    void SetUp() override {
        setScreenMode(d, ScreenMode::Graphics);
        d.font.glyphs['a'] = "R5";
        d.font.glyphs['-'] = "R100";
        d.font.glyphs['.'] = "R0";
        d.font.glyphs['b'] = "";
        d.font.glyphs['q'] = "R1Z";
    }
    uint8_t at(int x, int y) const { return d.state.screen.page[y * kPageWidth + x]; }
    // Scans the whole page, so a stray pixel anywhere in that colour changes the result.
    int count(int colour) const {
        int n = 0;
        for (const uint8_t p : d.state.screen.page) n += (p == colour);
        return n;
    }
};

TEST_F(CaptionTest, CaptionThroughAWindowMovesOnlyItsStart) {
    setViewport(d, 17, 13, 633, 335);
    setWindow(d, 0, 0, 639, 349);
    // The start is mapped through the window: 20 x 616 / 639 = 19.28 gives 19 + 17 = 36, and 40 x
    // 322 / 349 = 36.91 gives 37 + 13 = 50. The 100 units of the glyph are not mapped, so the line
    // ends at 136.
    drawCaption(d, "-", 20, 40, 4, 15, 0);
    EXPECT_EQ(at(35, 50), 0);
    for (int x = 36; x <= 136; ++x) ASSERT_EQ(at(x, 50), 15) << x;
    EXPECT_EQ(at(137, 50), 0) << "the glyph keeps its pixel size";
    EXPECT_EQ(d.state.cursorX, 136);
}

TEST_F(CaptionTest, EmptyGlyphDrawsNothingAndDoesNotMove) {
    drawCaption(d, "b", 100, 100, 4, 2, 0);
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(d.state.cursorX, 100);
    EXPECT_EQ(d.state.cursorY, 100);

    // The empty glyph between the two strokes leaves the cursor at 105, so the second stroke joins
    // the first and ends at 110.
    drawCaption(d, "aba", 100, 100, 4, 2, 0);
    for (int x = 100; x <= 110; ++x) EXPECT_EQ(at(x, 100), 2) << x;
    EXPECT_EQ(at(111, 100), 0);
    EXPECT_EQ(d.state.cursorX, 110);
}

// The arguments are passed as variables because drawVectorText writes back into them. A size of 0
// comes back as 4, and the same value ends up in the turtle's scale.
TEST_F(CaptionTest, SizeZeroDrawsAtScale4AndIsWrittenBack) {
    int x = 100, y = 100, size = 0, colour = 2, angle = 0;
    drawVectorText(d, "a", x, y, size, colour, angle);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(count(2), 6);
    EXPECT_EQ(d.state.turtle.scale, 4);

    size = 8;
    y = 120;
    // Size 8 doubles the stroke to ten pixels. It ends at 110 only because x is still 100: the
    // first call did not write the cursor position into it.
    drawVectorText(d, "a", x, y, size, colour, angle);
    EXPECT_EQ(at(110, 120), 2);
    EXPECT_EQ(at(111, 120), 0);
}

// The cursor is kept in page pixels, but the coordinates written back are relative to the
// viewport. The first caption ends at page column 115, which comes back as 105. The second stroke
// then runs from 105 to 110, that is to page column 120.
TEST_F(CaptionTest, MinusOneCoordinatesContinueFromTheCursor) {
    setViewport(d, 10, 20, 600, 300);
    drawCaption(d, "a", 100, 100, 4, 2, 0);
    int x = -1, y = -1, size = 4, colour = 3, angle = 0;
    drawVectorText(d, "a", x, y, size, colour, angle);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(at(10 + 110, 20 + 100), 3);
}

TEST_F(CaptionTest, ColourAndAngleApply) {
    drawCaption(d, "a", 100, 100, 4, 12, 90);
    EXPECT_EQ(d.state.drawingColour, 12);
    EXPECT_EQ(d.state.cursorX, 100);
    // Counting from the pixel's middle, 100.5 - 3.65 = 96.85 lies in row 96. Counting from 100
    // would give the same row here, so the check on row 97 below is about the stroke, not the
    // rounding.
    EXPECT_EQ(d.state.cursorY, 96);  // 5 x 0.73 = 3.65 up from the middle of the pixel
    EXPECT_EQ(at(100, 97), 12);
}

TEST_F(CaptionTest, GlyphErrorsNameTheCharacter) {
    try {
        // The first glyph is good and the second fails, so the report must name the character
        // being drawn: 113 is the code of q.
        drawCaption(d, "aq", 100, 100, 4, 2, 0);
        FAIL() << "no error";
    } catch (const platform::ProgramError& e) {
        EXPECT_NE(e.detail.find("113"), std::string::npos) << e.detail;
    }
    try {
        // Here the glyph is good and the size is not. The error comes up from runTurtle, which
        // refuses the scale.
        drawCaption(d, "a", 100, 100, 300, 2, 0);
        FAIL() << "no error";
    } catch (const platform::ProgramError& e) {
        EXPECT_EQ(e.operation, "runTurtle");
    }
}

using Points = std::set<std::pair<int, int>>;

// Collects the pixels as a set, so the expected points can be listed in any order and a pixel
// drawn twice counts once. Comparing whole sets also catches pixels that should not be there.
Points pixelsOf(const Display& d, int colour) {
    Points p;
    for (int i = 0; i < kPagePixels; ++i)
        if (d.state.screen.page[i] == colour) p.insert({i % kPageWidth, i / kPageWidth});
    return p;
}

TEST_F(CaptionTest, StyleOneAndTwo) {
    int x = 100, y = 100, size = 4, colour = 3, angle = 0, style = 1;
    // Style 1 draws the text twice, the second time one pixel to the right. The caller's x is back
    // at 100 afterwards.
    drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
    EXPECT_EQ(pixelsOf(d, 3), (Points{{100, 100}, {101, 100}}));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(colour, 3);

    // Going through text mode and back empties the page, so the next checks see only what the next
    // call draws.
    setScreenMode(d, ScreenMode::Text);
    setScreenMode(d, ScreenMode::Graphics);
    style = 2;
    drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
    EXPECT_EQ(at(100, 100), 3);
    EXPECT_EQ(at(102, 102), 11);  // 3 - 8 + 16
    EXPECT_EQ(colour, 11);
    EXPECT_EQ(x, 102);
    EXPECT_EQ(y, 102);
    // Style 2 leaves its shifted position and changed colour in the caller's variables, so this
    // call starts from (102, 102) in colour 11. Only a negative result has 16 added: 3 - 8 = -5
    // becomes 11, while 11 - 8 stays 3.
    drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
    EXPECT_EQ(colour, 3);  // 11 - 8
}

// The rings fit the points (100 + r sin d, 100 + r cos d) for d = 0 to 8 in radians, rounded half
// to even. At r = 1.5 the draw for d = 7 falls on the pixel of d = 1, so nine draws leave eight
// pixels. At r = 2.5 all nine are distinct. Sizes 12 and 13 lie on either side of the change of
// radius.
TEST_F(CaptionTest, StyleThreeDrawsARingAroundThePoint) {
    struct Case {
        int size;
        Points ring;
    };
    const Case cases[] = {
        // r = 1.5; d = 0 gives 100 + 1.5 = 101.5, a half, to the even 102.
        {4,
         {{100, 102},
          {101, 101},
          {101, 99},
          {100, 99},
          {99, 99},
          {99, 100},
          {100, 101},
          {101, 100}}},
        {12,
         {{100, 102},
          {101, 101},
          {101, 99},
          {100, 99},
          {99, 99},
          {99, 100},
          {100, 101},
          {101, 100}}},
        // r = 2.5 above size 12.
        {13,
         {{100, 102},
          {102, 101},
          {102, 99},
          {100, 98},
          {98, 98},
          {98, 101},
          {99, 102},
          {102, 102},
          {102, 100}}},
    };
    for (const Case& c : cases) {
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        int x = 100, y = 100, size = c.size, colour = 5, angle = 0, style = 3;
        drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
        EXPECT_EQ(pixelsOf(d, 5), c.ring) << "size " << c.size;
        // The point itself stays clear: the style draws only around it.
        EXPECT_EQ(at(100, 100), 0);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 100);
    }
}

TEST_F(CaptionTest, StyleFourTakesANewColourBeforeEachOfTenDraws) {
    // A second display starts from the same default seed, so it yields the same random numbers as
    // the one under test. Drawing ten from it predicts the colour of the last draw.
    Display reference;
    float last = 0;
    for (int i = 0; i < 10; ++i) last = randomUnit(reference);
    const int lastColour = roundHalfEven(last * 14.0f);

    int x = 100, y = 100, size = 4, colour = 0, angle = 0, style = 4;
    drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
    EXPECT_EQ(colour, lastColour);
    EXPECT_EQ(at(101, 99), lastColour) << "d = 9 is drawn last";
    // Equal seeds show that exactly ten numbers were taken. One more or one fewer would shift
    // whatever random values follow.
    EXPECT_EQ(d.seed, reference.seed);
    EXPECT_EQ(at(100, 100), 0);
}

TEST_F(CaptionTest, OtherStylesDrawOnce) {
    for (int style : {0, 5, -1}) {
        setScreenMode(d, ScreenMode::Text);
        setScreenMode(d, ScreenMode::Graphics);
        int x = 100, y = 100, size = 4, colour = 6, angle = 0;
        drawStyledVectorText(d, ".", x, y, size, colour, angle, style);
        EXPECT_EQ(pixelsOf(d, 6), (Points{{100, 100}})) << style;
    }
}

// Font files in a fresh current directory, with a host for the key wait.
struct FontFileTest : ::testing::Test {
    Display d;
    FakeHost host;
    fs::path dir, previous;
    // The current directory belongs to the whole process, so the old one is saved for TearDown.
    // The test's name in the path keeps tests apart, and remove_all clears what an aborted run
    // left there.
    void SetUp() override {
        previous = fs::current_path();
        dir = fs::temp_directory_path() /
              ("vnt-font-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        attachHost(d, host);
    }
    void TearDown() override {
        // Leave the directory before deleting it, or the process would be left in one that no
        // longer exists.
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    // Binary mode keeps CR LF as written. The temporary stream closes at the end of the statement,
    // so the file is complete before it is looked at.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Takes the 1-based row r of the 80-column text page. The low byte of each cell is the
    // character. Trailing blanks and zero cells are dropped, so an untouched row gives "".
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < 80; ++c)
            s += static_cast<char>(d.state.screen.text[(r - 1) * 80 + c] & 0xFF);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
        return s;
    }
};

TEST_F(FontFileTest, EmptyOrAbsentFileShowsTheMissingScreenAndEnds) {
    struct Case {
        bool launcher;
        bool empty;
        const char* line1;
        const char* line2;
    };
    // The order matters: the second case needs the file to be absent and relies on the first
    // having deleted its empty one. The German literals are split after \x81 because a hex escape
    // would otherwise swallow the c of "cken", which is a hex digit.
    const Case cases[] = {
        {false, true, "The fileNOFONT.VECis missing from the directory!", "Press any key . . ."},
        {false, false, "The fileNOFONT.VECis missing from the directory!", "Press any key . . ."},
        {true, true, "Vektorzeichensatz 'NOFONT.VEC' kann nicht geladen werden!",
         "Taste dr\x81"
         "cken..."},
    };
    for (const Case& c : cases) {
        if (c.empty) write("NOFONT.VEC", "");
        d.missingFileWording = MissingFileWording{};
        if (c.launcher)
            d.missingFileWording = {"Vektorzeichensatz '", "' kann nicht geladen werden!",
                                    "Taste dr\x81"
                                    "cken..."};
        setScreenMode(d, ScreenMode::Graphics);
        setScreenMode(d, ScreenMode::Text);
        // The message starts on the line below the cursor wherever the cursor stood, so from row 3
        // it fills rows 4 and 5.
        setTextCursor(d, 3, 5);
        host.beeps = 0;
        // The key is due at once, so the prompt is answered without the clock having to move.
        host.keyAt(host.clock, 'x');
        // The program ends with a report after the key, so that its caller
        // can tell the run failed.
        try {
            checkFilePresent(d, "NOFONT.VEC");
            ADD_FAILURE() << "checkFilePresent returned";
        } catch (const platform::ProgramError& error) {
            EXPECT_NE(error.detail.find("NOFONT.VEC"), std::string::npos) << error.detail;
            // The screen says the same for both cases; only the report tells an empty file from an
            // absent one.
            EXPECT_NE(error.detail.find(c.empty ? "is empty" : "is missing"), std::string::npos)
                << error.detail;
        }
        EXPECT_FALSE(fs::exists(dir / "NOFONT.VEC")) << "no empty file is left behind";
        EXPECT_EQ(host.beeps, 1);
        EXPECT_TRUE(host.keys.empty() && host.arrivals.empty()) << "the key is taken";
        EXPECT_EQ(row(3), "");
        EXPECT_EQ(row(4), c.line1);
        EXPECT_EQ(row(5), c.line2);
        EXPECT_EQ(d.state.textRow, 5);
        // The cursor rests just behind the prompt: "Press any key . . ." has 19 characters, so the
        // column is 20.
        EXPECT_EQ(d.state.textColumn, static_cast<int>(std::string(c.line2).size()) + 1);
    }
}

// Only the working directory's empty font is deleted: one found beside the
// program (or installed) is shown as missing and left where it is.
TEST_F(FontFileTest, AnEmptyFontBesideTheProgramIsKept) {
    const std::string name =
        "BESIDE-" + std::to_string(getpid()) + ".VEC";  // tests run side by side
    const fs::path beside = fs::path(platform::programDirectory()) / name;
    std::ofstream(beside, std::ios::binary).close();
    host.keyAt(host.clock, 'x');
    EXPECT_THROW(checkFilePresent(d, name), platform::ProgramError);
    EXPECT_TRUE(fs::exists(beside)) << "the empty font beside the program was deleted";
    // TearDown clears only the temporary directory, so this file is removed here. The checks above
    // are EXPECT, not ASSERT, so that a failure still reaches this line.
    fs::remove(beside);
}

// A font that is a FIFO or a directory is no font at all: a report by path
// and kind, not the missing-file screen.
TEST_F(FontFileTest, AFifoOrADirectoryIsReportedByKind) {
    ASSERT_EQ(mkfifo((dir / "FIFO.VEC").c_str(), 0600), 0);
    fs::create_directories(dir / "DIR.VEC");
    const std::pair<const char*, const char*> cases[] = {{"FIFO.VEC", "a FIFO"},
                                                         {"DIR.VEC", "a directory"}};
    for (const auto& [name, kind] : cases) {
        try {
            checkFilePresent(d, name);
            ADD_FAILURE() << name << " was taken";
        } catch (const platform::ProgramError& error) {
            EXPECT_EQ(error.detail, std::string("the font file ") + name + " is " + kind +
                                        ", not a regular file");
        } catch (const platform::ProgramEnd&) {
            ADD_FAILURE() << name << " was shown as missing";
        }
    }
    // The missing-file screen beeps once, so no beep means it was not shown for either name.
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(FontFileTest, LinesLoadIntoTheGlyphsAndA258thLineIsAnError) {
    std::string text;
    for (int i = 0; i < 257; ++i) text += "L" + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    write("F.VEC", text);
    checkFilePresent(d, "F.VEC");
    EXPECT_EQ(d.font.glyphs[0], "L0");
    EXPECT_EQ(d.font.glyphs[1], "L1") << "CR LF endings are stripped";
    EXPECT_EQ(d.font.glyphs[256], "L256");

    // A shorter file overwrites from 0 upwards and leaves the rest; its last
    // line may lack a line end.
    write("F.VEC", "U1\r\n\r\nD3");
    checkFilePresent(d, "F.VEC");
    EXPECT_EQ(d.font.glyphs[0], "U1");
    EXPECT_EQ(d.font.glyphs[1], "");
    EXPECT_EQ(d.font.glyphs[2], "D3");
    EXPECT_EQ(d.font.glyphs[3], "L3");

    write("F.VEC", text + "R1\r\n");
    try {
        checkFilePresent(d, "F.VEC");
        FAIL() << "a 258-line file was accepted";
    } catch (const platform::ProgramError& e) {
        EXPECT_EQ(e.operation, "checkFilePresent");
        EXPECT_NE(e.detail.find("F.VEC"), std::string::npos);
    }
    // The refused file begins with L0, so a loader that stored lines while still counting them
    // would have replaced U1.
    EXPECT_EQ(d.font.glyphs[0], "U1") << "nothing is loaded from a refused file";
}

// The font is looked at before every caption. A file that has not changed
// for a while is not read again while its stamp stays; a change in place of
// the same length, or the file removed, is seen at the very next look.
TEST_F(FontFileTest, AnUnchangedFontIsKeptAndAChangeOrRemovalSeenAtTheNextLook) {
    write("F.VEC", "A1\nB1\n");
    platform::FileStamp stamp;
    ASSERT_TRUE(platform::stampRegularFile((dir / "F.VEC").string(), stamp));
    EXPECT_FALSE(platform::stampIsSettled(stamp)) << "a file just written may change unseen";
    // Settled once both its times lie two seconds in the past.
    for (int i = 0; i < 50 && !platform::stampIsSettled(stamp); ++i) usleep(100 * 1000);
    ASSERT_TRUE(platform::stampIsSettled(stamp));
    // The first look reads the file and keeps its settled stamp; the second finds the same stamp.
    checkFilePresent(d, "F.VEC");
    checkFilePresent(d, "F.VEC");
    EXPECT_EQ(d.font.glyphs[0], "A1");
    EXPECT_TRUE(d.font.stampSettled);

    // The new text has the same six bytes in length, so the size cannot give the change away.
    write("F.VEC", "A2\nB2\n");
    checkFilePresent(d, "F.VEC");
    EXPECT_EQ(d.font.glyphs[0], "A2") << "a change of the same length is seen";
    EXPECT_EQ(d.font.glyphs[1], "B2");
    EXPECT_FALSE(d.font.stampSettled) << "a fresh change is read again at every look";

    fs::remove(dir / "F.VEC");
    // A removed font leads to the missing-file screen, which waits for a key.
    host.keyAt(host.clock, 'x');
    try {
        checkFilePresent(d, "F.VEC");
        ADD_FAILURE() << "a removed font went unnoticed";
    } catch (const platform::ProgramError& error) {
        EXPECT_NE(error.detail.find("is missing"), std::string::npos) << error.detail;
    }
}

TEST_F(FontFileTest, PressAnyKeyBoxAtTheTopRight) {
    std::string text;
    // A glyph's line number is its character code, so 32 empty lines put the next one at the
    // blank, code 32. The other characters of the prompt have no glyph, and each blank leaves one
    // dot that shows how far the text has come.
    for (int i = 0; i < 32; ++i) text += "\r\n";
    text += "R0BR3\r\n";  // the blank: a dot, then three to the right
    write("ASCII.VEC", text);
    setScreenMode(d, ScreenMode::Graphics);
    setWindow(d, 0, 0, 639, 349);
    waitAnyKey(d);
    auto at = [&](int x, int y) { return d.state.screen.page[y * kPageWidth + x]; };
    EXPECT_EQ(d.state.vx1, 524);
    EXPECT_EQ(d.state.vy2, 14);
    EXPECT_EQ(at(523, 2), 15);
    EXPECT_EQ(at(636, 15), 15);
    EXPECT_EQ(at(524, 3), 1);
    EXPECT_EQ(at(635, 14), 1);
    // " * Press any key * " has six blanks; logical (5, 22) is page (525, 4).
    for (int x = 525; x <= 540; x += 3) EXPECT_EQ(at(x, 4), 15) << x;
    // Six blanks of three pixels put the dots at 525 to 540. Column 526 shows that the dot is one
    // pixel wide, and 543 that no seventh blank follows.
    EXPECT_EQ(at(526, 4), 1);
    EXPECT_EQ(at(543, 4), 1);
    EXPECT_EQ(host.waits.size(), 0u) << "the box does not wait";
}

struct PauseTest : ::testing::Test {
    Display d;
    FakeHost host;
    void SetUp() override {
        host.startTod = 0;  // midnight, on a tick
        attachHost(d, host);
    }
};

TEST_F(PauseTest, PausesEndOnTheFirstTickAtOrAfterTheirDuration) {
    // The clock starts at midnight on a tick; ticks are 65536 / 1193180 s.
    struct Case {
        int n;
        int ticks;
    };
    // n counts hundredths of a second and the pause is rounded up to whole ticks: 200 is 2 s or
    // 36.4 ticks, hence 37. For a negative n the length is its absolute value.
    for (const Case c : {Case{5, 1}, Case{10, 2}, Case{-50, 10}, Case{200, 37}, Case{1, 1}}) {
        host.clock = 0;
        host.waits.clear();
        pauseTicks(d, c.n);
        EXPECT_NEAR(host.clock, c.ticks * kTick, 0.0015) << "n = " << c.n;
        EXPECT_LE(host.waits.size(), static_cast<size_t>(c.ticks + 1))
            << "n = " << c.n << ": a pause sleeps, it does not spin";
    }
}

TEST_F(PauseTest, ZeroReturnsAtOnce) {
    // The key is already waiting, so taking it afterwards shows that a zero pause does not touch
    // the queue.
    host.keyAt(0, 'k');
    pauseTicks(d, 0);
    EXPECT_EQ(host.clock, 0.0);
    EXPECT_EQ(host.waits.size(), 0u);
    EXPECT_EQ(host.takeKey(), 'k');
}

TEST_F(PauseTest, NegativeIgnoresKeys) {
    // The key arrives at 0.2 s, well inside the pause of about 0.55 s.
    host.keyAt(0.2, 'k');
    pauseTicks(d, -50);
    EXPECT_NEAR(host.clock, 10 * kTick, 0.0015);
    EXPECT_EQ(host.takeKey(), 'k') << "the key stays queued";
}

TEST_F(PauseTest, KeyEndsAPositivePauseAndIsTaken) {
    host.keyAt(1.0, 'k');
    // Without the key this pause would last about 2 s. It ends when the key arrives, not on the
    // next tick.
    pauseTicks(d, 200);
    EXPECT_GE(host.clock, 1.0);
    EXPECT_LT(host.clock, 1.01);
    EXPECT_TRUE(host.keys.empty() && host.arrivals.empty());

    host.keyAt(host.clock, 'j');  // already waiting in the queue
    const double before = host.clock;
    pauseTicks(d, 200);
    EXPECT_LT(host.clock - before, 0.01);
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(PauseTest, PausesAcrossMidnightEndAfterTheirDuration) {
    // Midnight comes 0.3 s after the start. The pauses of 0.5 s and 2 s cross it, and the one of
    // 0.07 s ends before it. As the time of day starts again from 0, an end time such as 86399.7 +
    // 0.5 = 86400.2 would never be reached by a plain comparison.
    for (const int n : {-50, 200, 7}) {
        host.startTod = 86400.0 - 0.3;
        host.clock = 0;
        pauseTicks(d, n);
        const double t = std::abs(n) / 100.0;
        // The start is read in whole ticks, and the float clock near midnight
        // is coarse: the pause ends within a tick of its duration.
        EXPECT_GE(host.clock, t - kTick - 0.01) << n;
        EXPECT_LE(host.clock, t + kTick + 0.01) << n;
    }
}

}  // namespace
}  // namespace vnt
