// The key codes both keyboard hosts make: typed characters in the adapter's
// character set, UTF-8 text, Ctrl with a letter.
#include "platform/keycodes.h"

#include <gtest/gtest.h>

#include <string>

namespace vnt::platform {
namespace {

TEST(KeyCodes, CharactersHaveTheAdaptersCodes) {
    const struct {
        uint32_t codePoint;
        int code;
    } cases[] = {
        {' ', 32},      {'A', 65},      {'~', 126},       {0x00C7, 128},
        {0x00E9, 130},  {0x00F1, 164},  {0x00DF, 225},    {0x2591, 176},
        {0x00A0, 255},  {0x00B6, 20},   {0x00A7, 21},     {0x7F, kNoKey},
        {0x1F, kNoKey}, {0x0A, kNoKey}, {0x20AC, kNoKey}, {0x1F600, kNoKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOfCharacter(c.codePoint), c.code) << "U+" << std::hex << c.codePoint;
}

TEST(KeyCodes, EveryUpperCharacterComesBackAsItsOwnCode) {
    // A character twice in the table would give the second place the
    // first one's code.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(codeOfCharacter(kUpperHalf[i]), 128 + i) << i;
}

TEST(KeyCodes, TypedTextAsCodes) {
    const struct {
        std::string text;
        std::vector<int> codes;
    } cases[] = {
        {"", {}},
        {"ab1", {'a', 'b', '1'}},
        {"\xC3\xA9t\xC3\xA9", {130, 't', 130}},  // "été"
        {"\xE2\x82\xAC"
         "x",
         {'x'}},                   // the euro sign is not in the set
        {"\xF0\x9F\x98\x80", {}},  // nor an emoji
        {"\xE2\x96\x91", {176}},   // a shade block
        {"\xC3", {}},              // a lead byte at the end
        {"\xC3"
         "A",
         {'A'}},  // a lead byte without its follower
        {"\x80\xFF"
         "a",
         {'a'}},           // stray bytes
        {"\xE2\x82", {}},  // three bytes cut short
    };
    for (const auto& c : cases) EXPECT_EQ(codesOfText(c.text), c.codes) << c.text;
}

TEST(KeyCodes, ControlLetters) {
    EXPECT_EQ(codeOfControlLetter('a'), 1);
    EXPECT_EQ(codeOfControlLetter('C'), 3);
    EXPECT_EQ(codeOfControlLetter('z'), 26);
    EXPECT_EQ(codeOfControlLetter('Z'), 26);
    EXPECT_EQ(codeOfControlLetter('1'), kNoKey);
    EXPECT_EQ(codeOfControlLetter('@'), kNoKey);
    EXPECT_EQ(codeOfControlLetter(0x00E9), kNoKey);
}

}  // namespace
}  // namespace vnt::platform
