// Picture files: loading into a word buffer, drawing with the raster
// operations, placement against the viewport and the window.
#include "display/picture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/surface.h"
#include "platform/program.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;

// A word buffer holding the given image bytes (width, height, rows).
std::vector<uint16_t> wordsOf(const std::vector<uint8_t>& bytes, size_t words = 0) {
    // An odd byte count is rounded up to a whole word, and words can ask for a larger buffer;
    // everything beyond the bytes is zero.
    std::vector<uint16_t> out(std::max(words, (bytes.size() + 1) / 2), 0);
    // The even byte goes into the low half of a word and the odd byte into the high half: bytes
    // 0x2C, 0x01 become 0x012C.
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i / 2] = static_cast<uint16_t>(out[i / 2] | (bytes[i] << (i % 2 ? 8 : 0)));
    return out;
}

// Image bytes: width, height, then the plane rows as given.
std::vector<uint8_t> image(int width, int height, const std::vector<uint8_t>& rows) {
    // The four leading bytes are width and height, low byte first; a width of 300 is stored as
    // 0x2C, 0x01. The rows are not checked against the size, so a test can pass padding bits of
    // its choice.
    std::vector<uint8_t> out(4 + rows.size());
    out[0] = static_cast<uint8_t>(width & 0xFF);
    out[1] = static_cast<uint8_t>(width >> 8);
    out[2] = static_cast<uint8_t>(height & 0xFF);
    out[3] = static_cast<uint8_t>(height >> 8);
    std::copy(rows.begin(), rows.end(), out.begin() + 4);
    return out;
}

// A picture of one colour.
std::vector<uint16_t> solid(int width, int height, uint8_t attribute) {
    std::vector<uint8_t> attrs(static_cast<size_t>(width * height), attribute);
    std::vector<uint8_t> file = encodePictureFile(width, height, attrs.data());
    // The first 7 bytes are the file header, which is no part of the image that putPicture
    // expects.
    return wordsOf(std::vector<uint8_t>(file.begin() + 7, file.end()));
}

struct PictureTest : ::testing::Test {
    Display d;
    void SetUp() override { setScreenMode(d, ScreenMode::Graphics); }
    // Takes page coordinates, so a test with a viewport has to add its corner.
    uint8_t at(int x, int y) const { return d.state.screen.page[y * kPageWidth + x]; }
    void fill(uint8_t a) { d.state.screen.page.fill(a); }
};

// Turns a refusal into text that a test can search; an empty string means that no ProgramError was
// thrown. Exceptions of other types pass through and fail the test.
std::string errorDetail(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::ProgramError& e) {
        return e.operation + ": " + e.detail;
    }
    return "";
}

TEST_F(PictureTest, OneByOneOfPlaneBytes128_0_128_128IsLightMagenta) {
    const auto buf = wordsOf(image(1, 1, {128, 0, 128, 128}));
    putPicture(d, 10, 20, buf, PutCopy);
    // The four bytes are planes 0 to 3 of the one row, and the top bit is the leftmost pixel.
    // Planes 0, 2 and 3 are set: 1 + 4 + 8 = 13.
    EXPECT_EQ(at(10, 20), 13);
    EXPECT_EQ(at(11, 20), 0);
    EXPECT_EQ(at(10, 21), 0);
}

TEST_F(PictureTest, Width13LeavesThePaddingBitsUndrawn) {
    // Two bytes per plane row, every bit set, the three padding bits included.
    const auto buf = wordsOf(image(13, 1, std::vector<uint8_t>(8, 0xFF)));
    // A background of 5 differs from both 0 and 15, so a padding pixel would show whichever of the
    // two was written.
    fill(5);
    putPicture(d, 100, 50, buf, PutCopy);
    for (int x = 100; x < 113; ++x) EXPECT_EQ(at(x, 50), 15) << x;
    for (int x = 113; x < 116; ++x) EXPECT_EQ(at(x, 50), 5) << x;
    EXPECT_EQ(at(99, 50), 5);
}

TEST_F(PictureTest, RowsArePlaneRowsInOrderTopToBottom) {
    // 2 x 2: row 0 = (1, 2), row 1 = (4, 8); planes 0..3 per row.
    const auto buf = wordsOf(image(2, 2, {0x80, 0x40, 0, 0, /* row 1 */ 0, 0, 0x80, 0x40}));
    putPicture(d, 0, 0, buf, PutCopy);
    // In row 0, 0x80 in plane 0 makes the left pixel 1 and 0x40 in plane 1 makes the right pixel
    // 2. Row 1 uses planes 2 and 3 the same way for 4 and 8. Were the planes stored one after
    // another for the whole picture, the values would differ.
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(0, 1), 4);
    EXPECT_EQ(at(1, 1), 8);
}

TEST_F(PictureTest, TheFiveRasterOperations) {
    // Page attribute 6 (0110) under picture attribute 3 (0011).
    struct Case {
        int action;
        uint8_t expected;
    };
    // On four bits: 6 | 3 = 7, 6 & 3 = 2, the inverse of 3 is 12, copying gives 3, and 6 ^ 3 = 5.
    for (const Case c : {Case{PutOr, 7}, Case{PutAnd, 2}, Case{PutInvertedCopy, 12},
                         Case{PutCopy, 3}, Case{PutXor, 5}}) {
        // Three of the operations combine with what is on the page, so each case needs the 6 back.
        fill(6);
        putPicture(d, 40, 40, solid(3, 2, 3), c.action);
        EXPECT_EQ(at(40, 40), c.expected) << "action " << c.action;
        EXPECT_EQ(at(42, 41), c.expected) << "action " << c.action;
        EXPECT_EQ(at(43, 40), 6) << "action " << c.action;
    }
}

TEST_F(PictureTest, RightEdgeOnColumn639IsDrawnOneFurtherIsAnError) {
    const auto buf = solid(8, 4, 9);
    // Eight columns from 632 end at 632 + 7 = 639; from 633 they would end at 640. In the same way
    // four rows from 346 end at 349.
    putPicture(d, 632, 0, buf, PutCopy);
    EXPECT_EQ(at(639, 0), 9);
    // The first picture covered column 633 too, so without clearing, the check for an untouched
    // page would find its 9.
    fill(0);
    EXPECT_NE(errorDetail([&] { putPicture(d, 633, 0, buf, PutCopy); }), "");
    EXPECT_EQ(at(633, 0), 0) << "nothing is drawn by a refused call";
    putPicture(d, 0, 346, buf, PutCopy);
    EXPECT_EQ(at(0, 349), 9);
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 347, buf, PutCopy); }), "");
    EXPECT_NE(errorDetail([&] { putPicture(d, -1, 0, buf, PutCopy); }), "");
}

TEST_F(PictureTest, BothCornersMustLieInTheViewport) {
    setViewport(d, 100, 100, 200, 200);
    const auto buf = solid(8, 4, 9);
    putPicture(d, 0, 0, buf, PutCopy);  // viewport-relative
    EXPECT_EQ(at(100, 100), 9);
    EXPECT_EQ(at(107, 103), 9);
    // 100 + 93 + 7 = 200 and 100 + 97 + 3 = 200. One more in either direction puts the far corner
    // on 201, outside the viewport.
    putPicture(d, 93, 97, buf, PutCopy);  // far corner exactly on (200, 200)
    EXPECT_EQ(at(200, 200), 9);
    EXPECT_NE(errorDetail([&] { putPicture(d, 94, 0, buf, PutCopy); }), "");
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 98, buf, PutCopy); }), "");
}

TEST_F(PictureTest, WindowMapsOnlyTheTopLeftCorner) {
    // Over the full screen this window maps each point to itself, so the picture lands on (320,
    // 175).
    setWindow(d, 0, 0, 639, 349);
    const auto buf = solid(4, 2, 12);
    putPicture(d, 320, 175, buf, PutCopy);
    EXPECT_EQ(at(320, 175), 12);
    EXPECT_EQ(at(323, 176), 12);
    EXPECT_EQ(at(324, 175), 0);

    // A window squeezed into a smaller viewport moves the corner, never the size.
    fill(0);
    setViewport(d, 17, 13, 633, 335);
    putPicture(d, 20, 30, solid(16, 2, 12),
               PutCopy);  // 20 x 616 / 639 = 19.28, 30 x 322 / 349 = 27.68
    EXPECT_EQ(at(35, 41), 0);
    // The mapped offsets are rounded to the nearest pixel and added to the viewport corner: 17 +
    // 19 = 36 and 13 + 28 = 41. The picture keeps its 16 columns, 36 to 51, though the window's
    // scale is below 1.
    EXPECT_EQ(at(36, 41), 12);
    EXPECT_EQ(at(51, 42), 12);
    EXPECT_EQ(at(52, 41), 0);
}

TEST_F(PictureTest, CursorEndsAtTheTopLeftWithHalfFractions) {
    setViewport(d, 10, 10, 300, 300);
    // Values other than 128 show that drawing sets the fractions anew.
    d.state.fracX = 3;
    d.state.fracY = 200;
    putPicture(d, 5, 6, solid(3, 3, 1), PutCopy);
    // The stored cursor is in page coordinates, 10 + 5 and 10 + 6, while graphicsCursor gives x
    // relative to the viewport again.
    EXPECT_EQ(d.state.cursorX, 15);
    EXPECT_EQ(d.state.cursorY, 16);
    EXPECT_EQ(d.state.fracX, 128);
    EXPECT_EQ(d.state.fracY, 128);
    EXPECT_FLOAT_EQ(graphicsCursor(d, 0), 5.0f);
}

TEST_F(PictureTest, BadCallsAreRefused) {
    const auto buf = solid(2, 2, 1);
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 0, buf, 5); }), "");
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 0, buf, -1); }), "");
    // An image larger than the buffer it lies in.
    std::vector<uint16_t> truncated(buf.begin(), buf.begin() + 3);
    // A 2 x 2 picture takes 4 + 2 x 4 = 12 bytes, or 6 words. Three words keep the size fields
    // intact but cut off the rows, so the refusal has to come from comparing size and buffer.
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 0, truncated, PutCopy); }), "");
    EXPECT_NE(errorDetail([&] {
                  // A width and height of zero are refused as well.
                  putPicture(d, 0, 0, std::vector<uint16_t>{0, 0, 0}, PutCopy);
              }),
              "");
    // Comes last because the calls before it must fail for their own reasons and not for the mode.
    setScreenMode(d, ScreenMode::Text);
    EXPECT_NE(errorDetail([&] { putPicture(d, 0, 0, buf, PutCopy); }), "");
}

TEST(PictureFormat, EncodedFileHasItsHeaderAndImageSize) {
    const uint8_t attrs[] = {13, 0, 1, 15, 0, 2, 4, 8, 0, 3};
    const std::vector<uint8_t> f = encodePictureFile(10, 1, attrs);
    // Ten pixels need 2 bytes in each of the 4 planes: a 7-byte header, 4 bytes of size and 8 of
    // rows make 19.
    ASSERT_EQ(f.size(), 7u + 4 + 4 * 2);
    EXPECT_EQ(pictureImageBytes(10, 1), 12);
    // Thirteen pixels also take 2 bytes per plane row, so two rows give 4 + 16 = 20 bytes.
    EXPECT_EQ(pictureImageBytes(13, 2), 4 + 2 * 4 * 2);
    EXPECT_EQ(f[0], 253);
    EXPECT_EQ(f[5] | (f[6] << 8), 12);  // length = image size
    EXPECT_EQ(f[7] | (f[8] << 8), 10);  // width
    EXPECT_EQ(f[9] | (f[10] << 8), 1);  // height
    // Plane 0 row: pixels 0 (13), 2 (1), 3 (15), 9 (3) -> 1011 0000, 01.. padding 0.
    EXPECT_EQ(f[11], 0xB0);
    // The second byte holds pixels 8 and 9, with values 0 and 3. Pixel 9 alone has bit 0 set,
    // which gives 0100 0000.
    EXPECT_EQ(f[12], 0x40);
}

// Files in a fresh directory.
struct PictureFileTest : PictureTest {
    fs::path dir;
    void SetUp() override {
        // The base class selects graphics mode, without which putPicture refuses to draw.
        PictureTest::SetUp();
        dir = fs::temp_directory_path() /
              ("vnt-picture-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, so that a missing file really is
        // missing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
};

TEST_F(PictureFileTest, WrittenFileLoadsAndDrawsItsAttributes) {
    uint8_t attrs[13 * 3];
    for (int i = 0; i < 13 * 3; ++i) attrs[i] = static_cast<uint8_t>(i % 16);
    std::vector<uint8_t> file = encodePictureFile(13, 3, attrs);
    file.push_back(0xEE);  // trailing bytes are allowed
    // The length must count the extra byte to have it loaded: 4 + 3 x 8 + 1 = 29. That is below
    // 256, so the low byte of the field is enough.
    file[5] = static_cast<uint8_t>(file.size() - 7);
    const std::string path = write("t.bax", file);
    // The pattern shows where loading stops, both within a word and in the words after it.
    std::vector<uint16_t> buf(40, 0xABCD);
    loadPicture(d, path, buf);
    putPicture(d, 200, 100, buf, PutCopy);
    for (int i = 0; i < 13 * 3; ++i) EXPECT_EQ(at(200 + i % 13, 100 + i / 13), i % 16) << i;
    // 29 bytes loaded: word 14 keeps its high byte.
    EXPECT_EQ(buf[14], 0xAB00 | 0xEE);
    EXPECT_EQ(buf[15], 0xABCD);
}

TEST_F(PictureFileTest, MissingShortAndOversizedFilesAreErrorsNamingTheFile) {
    std::vector<uint16_t> buf(8, 0x1234);
    const std::string missing = (dir / "nothere.bax").string();
    EXPECT_NE(errorDetail([&] { loadPicture(d, missing, buf); }).find("nothere.bax"),
              std::string::npos);

    // Four bytes are fewer than the 7-byte header.
    const std::string tiny = write("tiny.bax", {253, 0, 0, 0});
    EXPECT_NE(errorDetail([&] { loadPicture(d, tiny, buf); }).find("tiny.bax"), std::string::npos);

    // Header says 12 bytes follow, only 5 do.
    const std::string shortFile = write("short.bax", {253, 0, 0, 0, 0, 12, 0, 1, 0, 1, 0, 0});
    const std::string shortErr = errorDetail([&] { loadPicture(d, shortFile, buf); });
    EXPECT_NE(shortErr.find("short.bax"), std::string::npos) << shortErr;

    // 17 bytes announced for a buffer of 16: refused before anything is read.
    std::vector<uint8_t> big = {253, 0, 0, 0, 0, 17, 0};
    big.resize(7 + 17, 1);
    const std::string bigFile = write("big.bax", big);
    const std::string bigErr = errorDetail([&] { loadPicture(d, bigFile, buf); });
    EXPECT_NE(bigErr.find("big.bax"), std::string::npos) << bigErr;
    // Holds after all four refused loads, the short file included: a failed load leaves the
    // caller's buffer as it was.
    for (const uint16_t w : buf) EXPECT_EQ(w, 0x1234);

    // Exactly the buffer's size is fine.
    big[5] = 16;
    // The file still has 17 bytes after its header; the announced length decides, so 16 are loaded
    // and the last one is ignored.
    loadPicture(d, write("fits.bax", big), buf);
    EXPECT_EQ(buf[7], 0x0101);
}

// A picture file whose image says 0 x 0 (or is too large for its buffer)
// is refused when it is put, with the file's name beside the fault.
TEST_F(PictureFileTest, AnEmptyOrOversizedImageIsPutWithTheFilesNameInTheReport) {
    std::vector<uint16_t> buf(8, 0);
    const std::string empty = write("empty.bax", {253, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0});
    loadPicture(d, empty, buf);
    const std::string emptyErr = errorDetail([&] { putPicture(d, 0, 0, buf, PutCopy); });
    EXPECT_NE(emptyErr.find("\"" + empty + "\": the picture is 0 x 0 pixels"), std::string::npos)
        << emptyErr;
    // 40 x 40 needs far more than the 16 bytes of the buffer.
    const std::string wide = write("wide.bax", {253, 0, 0, 0, 0, 4, 0, 40, 0, 40, 0});
    loadPicture(d, wide, buf);
    const std::string wideErr = errorDetail([&] { putPicture(d, 0, 0, buf, PutCopy); });
    EXPECT_NE(wideErr.find("\"" + wide + "\": a 40 x 40 picture needs"), std::string::npos)
        << wideErr;
}

// A picture path that is a FIFO is refused at once, by path and kind; it is
// never opened for a read that waits for a writer. Should the read wait all
// the same, a writer comes after a few seconds, so that a wrong loader ends
// with another message instead of hanging the test.
TEST_F(PictureFileTest, AFifoIsReportedByKindWithoutWaitingForAWriter) {
    const std::string fifo = (dir / "vntm.bax").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    // Sleeps for about 2 s, then tries once every 10 ms for another second.
    std::thread rescue([&] {
        for (int i = 0; i < 300 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (i < 200) continue;
            // With O_NONBLOCK, opening a FIFO for writing fails as long as no reader has it open,
            // so the loop tries again. Once a reader is there, opening and closing gives it an end
            // of file.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
                return;
            }
        }
    });
    std::vector<uint16_t> buf(8);
    const std::string error = errorDetail([&] { loadPicture(d, fifo, buf); });
    // Must be set before the join; otherwise the thread would run through its 3 seconds even when
    // the loader returned at once.
    done = true;
    rescue.join();
    EXPECT_EQ(error, "loadPicture: picture file " + fifo + " is a FIFO, not a regular file");
}

TEST_F(PictureFileTest, ADirectoryIsReportedAsOneNotAsAShortFile) {
    fs::create_directories(dir / "sub.bax");
    std::vector<uint16_t> buf(8);
    const std::string error = errorDetail([&] { loadPicture(d, (dir / "sub.bax").string(), buf); });
    // Comparing the whole text rules out an error about a short file, which could name the same
    // path.
    EXPECT_EQ(error, "loadPicture: picture file " + (dir / "sub.bax").string() +
                         " is a directory, not a regular file");
}

}  // namespace
}  // namespace vnt
