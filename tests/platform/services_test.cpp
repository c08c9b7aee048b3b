// Colours, rendering, PNG files, the trace, data-file lookup and the
// program entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/glyphs.h"
#include "platform/palette.h"
#include "platform/png.h"
#include "platform/program.h"
#include "platform/render.h"
#include "platform/trace.h"
#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using namespace testing;

// Follows a picture from display colours to RGB, from a ScreenImage to a buffer of kPagePixels
// values, and from that buffer to a PNG file that is read back. The other tests cover the trace
// file, the search for data files and programMain, which joins a program's body to its host, its
// trace lines and its exit status. Tests that touch files or the environment use this fixture, so
// that a VANTOREL_TRACE set by one does not collect the lines of another; the colour and rendering
// tests need neither.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { clearVantorelEnvironment(); }
    void TearDown() override { clearVantorelEnvironment(); }
    ScratchDirectory scratch;
};

TEST(DisplayColours, DefaultPaletteShowsTheSixteenColours) {
    const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // The palette stands between attribute and colour, and the two numbers can differ: attribute 6
    // shows 0xAA5500, which is colour 20 (4 + 16), while colour 6 (4 + 2) would be 0xAAAA00.
    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(rgbOfDisplayColour(kDefaultPalette[a]), expected[a]) << "attribute " << a;
}

TEST(DisplayColours, EachBitAddsItsThirdToItsChannel) {
    // Bits 1, 2 and 4 add 0xAA to blue, green and red; bits 8, 16 and 32 add 0x55 to the same
    // channels. So 38 = 32 + 4 + 2 gives red 0x55 + 0xAA = 0xFF and green 0xAA.
    const struct {
        int colour;
        uint32_t rgb;
    } cases[] = {{1, 0x0000AA},  {2, 0x00AA00}, {4, 0xAA0000},  {8, 0x000055},  {16, 0x005500},
                 {32, 0x550000}, {9, 0x0000FF}, {63, 0xFFFFFF}, {38, 0xFFAA00}, {0, 0x000000}};
    for (const auto& c : cases) EXPECT_EQ(rgbOfDisplayColour(c.colour), c.rgb) << c.colour;
}

TEST(RenderScreen, GraphicsPageGoesThroughThePalette) {
    ScreenImage screen = graphicsScreen(0);
    // The page holds attributes row by row, so this is pixel (20, 10). The 13 stays in the page
    // when the palette entry changes below; only the rendered colour differs.
    screen.page[10 * kPageWidth + 20] = 13;
    screen.page[349 * kPageWidth + 639] = 14;
    std::vector<uint32_t> rgb;
    renderScreen(screen, rgb);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(kPagePixels));
    EXPECT_EQ(rgb[10 * kPageWidth + 20], 0xFF55FFu);
    EXPECT_EQ(rgb[349 * kPageWidth + 639], 0xFFFF55u);
    EXPECT_EQ(rgb[0], 0x000000u);

    screen.palette[13] = 4;  // a palette change shows at once
    renderScreen(screen, rgb);
    EXPECT_EQ(rgb[10 * kPageWidth + 20], 0xAA0000u);
}

TEST(RenderScreen, TextCellsAreEightByFourteenWithForegroundAndBackground) {
    ScreenImage screen;  // text mode
    screen.palette = kDefaultPalette;
    // Row 2, column 3 (1-based): the left half block, light magenta on blue.
    screen.text[1 * kTextColumns + 2] = 221 | 0x1D << 8;
    // The last cell: a blank, yellow on red.
    screen.text[kTextColumns * kTextRows - 1] = ' ' | 0x4E << 8;
    std::vector<uint32_t> rgb;
    renderScreen(screen, rgb);
    // Zero-based row 1 covers y 14 to 27 and column 2 covers x 16 to 23; the half block inks x 16
    // to 19.
    for (int y = 14; y < 28; ++y) {
        for (int x = 16; x < 24; ++x)
            EXPECT_EQ(rgb[y * kPageWidth + x], x < 20 ? 0xFF55FFu : 0x0000AAu) << x << "," << y;
        EXPECT_EQ(rgb[y * kPageWidth + 15], 0u);  // the cell before is black on black
        EXPECT_EQ(rgb[y * kPageWidth + 24], 0u);
    }
    // The last cell starts at x 79 * 8 = 632 and y 24 * 14 = 336. A blank has no ink, so only
    // background 4 shows.
    for (int y = 336; y < 350; ++y)
        for (int x = 632; x < 640; ++x) EXPECT_EQ(rgb[y * kPageWidth + x], 0xAA0000u);

    screen.palette[1] = 2;  // the text mode also shows through the palette
    renderScreen(screen, rgb);
    EXPECT_EQ(rgb[14 * kPageWidth + 23], 0x00AA00u);
}

// Any part of a text screen, cells cut by its edges included, comes out as
// pixel-by-pixel rendering of the cells makes it, and the rest of the
// pixels are left as they were.
TEST(RenderScreen, TextAreasMatchPixelByPixelRendering) {
    // A fixed seed gives the same cells in each run, so a failure can be repeated.
    std::mt19937 random(7);
    ScreenImage screen;  // text mode
    screen.palette = kDefaultPalette;
    // A changed entry makes rendering with the default palette show up as a difference.
    screen.palette[3] = 38;
    for (uint16_t& cell : screen.text) cell = static_cast<uint16_t>(random() & 0xFFFF);
    std::vector<uint32_t> want(kPagePixels);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const uint16_t cell = screen.text[(y / 14) * kTextColumns + x / 8];
            // The high bit of a glyph row is the leftmost pixel.
            const bool ink = kGlyphs14[cell & 0xFF][y % 14] & (0x80 >> (x % 8));
            // Ink takes attribute bits 8 to 11 of the cell, the rest bits 12 to 15: cell 0x1DDD
            // gives 13 for ink and 1 behind it. All four background bits choose a colour.
            want[y * kPageWidth + x] =
                rgbOfDisplayColour(screen.palette[(cell >> (ink ? 8 : 12)) & 15] & 63);
        }
    // The areas include a single pixel inside a cell, a 2 by 2 square at (7, 13) that touches four
    // cells, one exact cell, and strips ending at the right and bottom edges.
    const PageArea areas[] = {kWholePage,         {3, 5, 1, 1},     {7, 13, 2, 2},
                              {5, 20, 30, 41},    {0, 0, 8, 14},    {633, 340, 7, 10},
                              {100, 0, 437, 350}, {0, 349, 640, 1}, {9, 15, 6, 12}};
    for (const PageArea& area : areas) {
        // The filler cannot be a rendered colour, whose channels are only 0x00, 0x55, 0xAA or
        // 0xFF, so a pixel written outside the area is noticed.
        std::vector<uint32_t> rgb(kPagePixels, 0x123456);
        renderPageArea(screen, rgb, area);
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x) {
                const bool inside =
                    x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
                const uint32_t expected = inside ? want[y * kPageWidth + x] : 0x123456u;
                if (rgb[y * kPageWidth + x] != expected) {
                    ADD_FAILURE() << "area " << area.x << "," << area.y << " " << area.w << "x"
                                  << area.h << ": pixel (" << x << ", " << y << ")";
                    // One wrong pixel is enough; going on could report thousands.
                    return;
                }
            }
    }
}

TEST_F(ServicesTest, PngIsSixHundredFortyByThreeHundredFiftyEightBitRgb) {
    ScreenImage screen = graphicsScreen(1);
    // Opposite corners and a middle pixel with three different channel values would reveal flipped
    // rows or swapped channels.
    screen.page[0] = 13;
    screen.page[175 * kPageWidth + 320] = 6;
    screen.page[349 * kPageWidth + 639] = 15;
    std::vector<uint32_t> rgb;
    renderScreen(screen, rgb);
    ASSERT_TRUE(writePng(scratch.file("a.png"), rgb));

    PngFile png;
    ASSERT_TRUE(readPng(scratch.file("a.png"), png));
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 350u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2);  // RGB, no alpha, no palette
    EXPECT_EQ(png.at(0, 0), 0xFF55FFu);
    EXPECT_EQ(png.at(320, 175), 0xAA5500u);
    EXPECT_EQ(png.at(639, 349), 0xFFFFFFu);
    EXPECT_EQ(png.at(1, 0), 0x0000AAu);
}

TEST_F(ServicesTest, PngRefusesAWrongSizeOrAnUnwritablePath) {
    EXPECT_FALSE(writePng(scratch.file("small.png"), std::vector<uint32_t>(100)));
    EXPECT_FALSE(writePng(scratch.file("no/such/dir.png"), std::vector<uint32_t>(kPagePixels)));
}

// A file written safely (a shot, a contact sheet, any file through the
// safe writer) is readable by all, as a file the user makes with the usual
// umask is, not private to its owner as its temporary file was made.
TEST_F(ServicesTest, SafelyWrittenFilesGetModeSixFourFour) {
    const mode_t before = ::umask(022);
    ASSERT_EQ(writeFileSafely(scratch.file("notes.txt"), "some bytes\n"), "");
    ASSERT_TRUE(writePng(scratch.file("shot.png"), std::vector<uint32_t>(kPagePixels)));
    ::umask(before);
    for (const char* name : {"notes.txt", "shot.png"}) {
        struct stat st {};
        ASSERT_EQ(::stat(scratch.file(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
    }
}

TEST_F(ServicesTest, TraceAppendsOneLinePerEvent) {
    trace("not written anywhere");  // no VANTOREL_TRACE
    const std::string path = scratch.file("trace.txt");
    writeText(path, "earlier\n");
    setenv("VANTOREL_TRACE", path.c_str(), 1);
    trace("mode graphics");
    trace("bet 142 5");
    // The file is read straight after the call, so a line must have reached it by the time trace
    // returns.
    EXPECT_EQ(readText(path), "earlier\nmode graphics\nbet 142 5\n");
}

// Each trace line as the outside tests read it: a word and its values,
// single spaces between them, one line per call.
TEST_F(ServicesTest, TheTraceLinesAreTheWordsAndValuesOfTheEvents) {
    const std::string path = scratch.file("vocabulary.txt");
    setenv("VANTOREL_TRACE", path.c_str(), 1);
    traceStart("vntplay");
    traceMode(true);
    traceMode(false);
    traceBeep();
    traceRun("vnttour.exe");
    traceBet(142, 5);
    traceBet(0, 2'000'000'000);
    traceOutcome(41);
    traceBalance(99);
    traceBalance(0);
    EXPECT_EQ(traceEnd("vntplay", 3), "");
    EXPECT_EQ(readText(path),
              "start vntplay\nmode graphics\nmode text\nbeep\nrun vnttour.exe\nbet 142 5\n"
              "bet 0 2000000000\noutcome 41\nbalance 99\nbalance 0\nend vntplay 3\n");
    // The end line is written as the program ends: a file that cannot take
    // it is said, not thrown.
    const std::string blocked = scratch.file("plain") + "/trace.txt";
    // A plain file stands where the path needs a directory, so opening fails whatever the user's
    // permissions are.
    writeText(scratch.file("plain"), "");
    setenv("VANTOREL_TRACE", blocked.c_str(), 1);
    EXPECT_NE(traceEnd("vntplay", 0).find("cannot write " + blocked), std::string::npos);
    EXPECT_THROW(traceBeep(), ProgramError);
}

// The trace keeps its file open between lines; it must still follow the
// name: a file removed and made again, or another file named, gets the
// next lines, and a line written by someone else in between stays in order.
TEST_F(ServicesTest, TraceFollowsTheFileOfItsName) {
    const std::string first = scratch.file("first.txt"), second = scratch.file("second.txt");
    setenv("VANTOREL_TRACE", first.c_str(), 1);
    trace("start vntplay");
    // On POSIX systems an open file lives on after its name is removed, so writing on through the
    // old handle would lose the next line.
    std::filesystem::remove(first);
    trace("mode graphics");
    EXPECT_EQ(readText(first), "mode graphics\n");
    {
        // The inner scope closes the stream, which puts its line in the file before the next trace
        // call. That call must then write at the current end, not where its own last line ended.
        std::ofstream other(first, std::ios::app);
        other << "start vnttour\n";
    }
    trace("bet 1 1");
    EXPECT_EQ(readText(first), "mode graphics\nstart vnttour\nbet 1 1\n");
    // The variable is looked up again for the next line, so no restart is needed to change files.
    setenv("VANTOREL_TRACE", second.c_str(), 1);
    trace("outcome 7");
    EXPECT_EQ(readText(second), "outcome 7\n");
    EXPECT_EQ(readText(first), "mode graphics\nstart vnttour\nbet 1 1\n");
}

// The same when another program changes the name between two lines (the
// trace does not ask the file before every line, it is told of a change):
// a file removed, another renamed over it, or only its mode changed.
TEST_F(ServicesTest, TraceFollowsItsNameChangedByAnotherProgram) {
    const std::string path = scratch.file("trace.txt"), other = scratch.file("other.txt");
    const struct {
        const char* change;
        const char* afterwards;  // what the file of the name then holds
    } cases[] = {
        {"rm -f '%s'", "second\n"},
        {"echo other > '%o' && mv '%o' '%s'", "other\nsecond\n"},
        {"chmod 600 '%s'", "first\nsecond\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Another name each time, so that the trace opens it anew.
        const std::string named = path + std::to_string(&c - cases);
        setenv("VANTOREL_TRACE", named.c_str(), 1);
        trace("first");
        std::string command = c.change;
        for (size_t at; (at = command.find("%s")) != std::string::npos;)
            command.replace(at, 2, named);
        for (size_t at; (at = command.find("%o")) != std::string::npos;)
            command.replace(at, 2, other);
        ASSERT_EQ(std::system(command.c_str()), 0);
        trace("second");
        EXPECT_EQ(readText(named), c.afterwards);
    }
}

TEST_F(ServicesTest, DataFilesComeFromTheCurrentDirectoryThenBesideTheProgram) {
    const std::string name = "vantorel-services-test.dat";
    const std::string beside = programDirectory() + "/" + name;
    // This file lies outside the scratch directory, so the test has to remove it itself.
    writeText(beside, "beside");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path);

    EXPECT_EQ(findDataFile(name), beside);
    // The relative name now lands in the scratch directory. The current directory wins and the
    // bare name comes back, not a full path.
    writeText(name, "here");
    EXPECT_EQ(findDataFile(name), name);
    // A file in neither place gives back its own name instead of an error.
    EXPECT_EQ(findDataFile("vantorel-nowhere.dat"), "vantorel-nowhere.dat");

    // The current directory belongs to the whole process and must be restored before the scratch
    // directory goes away. The checks above are EXPECTs, so a failed one still reaches this
    // cleanup.
    std::filesystem::current_path(before);
    std::filesystem::remove(beside);
}

TEST_F(ServicesTest, ProgramMainTracesStartAndEndWithTheStatus) {
    const std::string path = scratch.file("trace.txt");
    setenv("VANTOREL_TRACE", path.c_str(), 1);
    setenv("VANTOREL_HOST", "headless", 1);
    // The three ways a body can end: returning gives 0, a ProgramEnd gives its own status, and a
    // ProgramError gives 2.
    const struct {
        const char* name;
        std::function<void(Host&)> body;
        int status;
    } cases[] = {
        {"plain", [](Host&) {}, 0},
        {"ended", [](Host&) { throw ProgramEnd{5}; }, 5},
        {"failed",
         [](Host&) {
             throw ProgramError{"drawLine", "colour 16"};
         },
         2},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(programMain(c.name, c.body), c.status) << c.name;
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // The leading "failed" is the program's name from the table, followed by the operation and
        // the detail. The other two endings print nothing.
        EXPECT_EQ(errors, c.status == 2 ? "failed: drawLine: colour 16\n" : "") << c.name;
    }
    // The runs share one trace file, and even the body that threw an error leaves its end line.
    EXPECT_EQ(readLines(path),
              (std::vector<std::string>{"start plain", "end plain 0", "start ended", "end ended 5",
                                        "start failed", "end failed 2"}));
}

TEST_F(ServicesTest, VantorelHostHeadlessSelectsTheVirtualClock) {
    setenv("VANTOREL_HOST", "headless", 1);
    const int status = programMain("clock", [](Host& host) {
        host.wait(90.0, WaitKind::Pause);  // takes no real time
        EXPECT_EQ(host.now(), 90.0);
        // With VANTOREL_CLOCK cleared the day starts at noon, and the 90 seconds waited do not
        // move the start time.
        EXPECT_EQ(host.startTimeOfDay(), 12 * 3600.0);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace vnt::platform
