// The hand-over file: what is written comes back exactly, and a malformed
// file is refused without touching the caller's record.
#include "platform/handoff.h"

#include <gtest/gtest.h>

#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using namespace testing;

// Sits on the edges of what the reader takes: 15 on the page, 63 in the palette and column 80 are
// each one below a value that MalformedFilesAreRefused expects to be refused.
Handoff sampleHandoff() {
    Handoff h;
    h.screen = graphicsScreen(3);
    h.screen.page[12345] = 15;
    h.screen.palette[5] = 63;
    // The shift binds tighter than the OR, so the cell is 0x1E41: character in the low byte,
    // attribute in the high byte.
    h.screen.text[0] = 'A' | 0x1E << 8;
    h.screen.text[1999] = 0xFFFF;
    h.screen.cursorRow = 25;
    h.screen.cursorColumn = 80;
    h.screen.cursorVisible = true;
    h.values["clock.timeOfDay"] = "43200.5";
    // An empty value must survive as an entry of its own, not vanish from the map.
    h.values["keys"] = "";
    h.values["from"] = "parent";
    return h;
}

// Offsets into the file: the magic, four flag bytes, the page, the palette,
// the text cells, then the values.
constexpr size_t kFlags = 8, kPage = 12, kPalette = kPage + kPagePixels, kText = kPalette + 16,
                 kValues = kText + 2 * kTextColumns * kTextRows;

TEST(Handoff, WhatIsWrittenComesBackExactly) {
    ScratchDirectory scratch;
    const Handoff written = sampleHandoff();
    ASSERT_TRUE(writeHandoff(scratch.file("h"), written));
    Handoff read;
    ASSERT_TRUE(readHandoff(scratch.file("h"), read));
    // A fresh ScreenImage starts in text mode, so false here shows that the flag really came from
    // the file.
    EXPECT_EQ(read.screen.textMode, false);
    EXPECT_EQ(read.screen.page, written.screen.page);
    EXPECT_EQ(read.screen.palette, written.screen.palette);
    EXPECT_EQ(read.screen.text, written.screen.text);
    EXPECT_EQ(read.screen.cursorRow, 25);
    EXPECT_EQ(read.screen.cursorColumn, 80);
    EXPECT_TRUE(read.screen.cursorVisible);
    EXPECT_EQ(read.values, written.values);
}

TEST(Handoff, MalformedFilesAreRefused) {
    ScratchDirectory scratch;
    ASSERT_TRUE(writeHandoff(scratch.file("good"), sampleHandoff()));
    const std::string good = readText(scratch.file("good"));
    // The cuts below need a file that reaches past the value count: substr with a length beyond
    // the end would return the whole, well-formed file.
    ASSERT_GT(good.size(), kValues + 4);

    // Changes one byte in a copy, so each case carries a single fault and `good` stays intact for
    // the next. Offset kValues + 4 skips the four-byte value count and lands on the first key's
    // length.
    auto withByte = [&good](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the magic", good.substr(0, 5)},
        {"cut after the flags", good.substr(0, kPage)},
        {"cut in the page", good.substr(0, kPage + 1000)},
        {"cut in the text cells", good.substr(0, kText + 7)},
        {"cut before the value count", good.substr(0, kValues + 2)},
        {"cut in the last value", good.substr(0, good.size() - 1)},
        {"bytes after the last value", good + "x"},
        {"wrong magic", withByte(0, 'X')},
        {"text mode flag 2", withByte(kFlags, 2)},
        {"cursor row 0", withByte(kFlags + 2, 0)},
        {"cursor column 81", withByte(kFlags + 3, 81)},
        {"attribute 16 on the page", withByte(kPage + 99, 16)},
        {"display colour 64", withByte(kPalette + 3, 64)},
        {"value count too large", withByte(kValues + 3, 0x7F)},
        {"key length beyond the end", withByte(kValues + 4 + 3, 0x10)},
    };
    for (const auto& c : cases) {
        writeText(scratch.file("bad"), c.bytes);
        Handoff read;
        // The marker shows that a refused file leaves the record alone, even when the fault comes
        // only after a valid screen.
        read.values["untouched"] = "yes";
        EXPECT_FALSE(readHandoff(scratch.file("bad"), read)) << c.what;
        EXPECT_EQ(read.values.at("untouched"), "yes") << c.what;
    }
    // A path with no file is also answered with false, not with an exception.
    Handoff read;
    EXPECT_FALSE(readHandoff(scratch.file("absent"), read));
}

}  // namespace
}  // namespace vnt::platform
