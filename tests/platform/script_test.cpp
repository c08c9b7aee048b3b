// The input script as a file: key names, typed text, and bad lines, which
// are reported with the file name and line number.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/program.h"
#include "tests/platform/test_support.h"

namespace vnt::platform {
namespace {

using namespace testing;

// Writes a script to a file in a scratch directory, names the file in VANTOREL_SCRIPT and makes a
// headless host from it. Good scripts are judged by the codes takeKey hands back in order until
// kNoKey, bad ones by the ProgramError thrown while the host is being made. The environment is
// cleared around each test, since a variable left set would steer the next host.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { clearVantorelEnvironment(); }
    void TearDown() override { clearVantorelEnvironment(); }

    // The file and the variable must be in place before the host is made, because the script is
    // parsed there; a bad line therefore throws out of this helper.
    std::unique_ptr<Host> hostWithScript(const std::string& text) {
        writeText(scriptPath(), text);
        setenv("VANTOREL_SCRIPT", scriptPath().c_str(), 1);
        return makeHeadlessHost("test");
    }
    std::string scriptPath() const { return scratch.file("script.txt"); }
    ScratchDirectory scratch;
};

TEST_F(ScriptTest, KeyNamesGiveTheCodesTheGameReads) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"Enter", 13},
        {"Esc", 27},
        {"Backspace", 8},
        {"Tab", 9},
        {"Space", 32},
        {"Ctrl+C", 3},
        {"Up", kExtended + 72},
        {"Down", kExtended + 80},
        {"Left", kExtended + 75},
        {"Right", kExtended + 77},
        {"PgUp", kExtended + 73},
        {"PgDn", kExtended + 81},
        {"Home", kExtended + 71},
        {"End", kExtended + 79},
        {"Ins", kExtended + 82},
        {"Del", kExtended + 83},
        {"F1", kExtended + 59},
        {"F10", kExtended + 68},
        {"F11", kExtended + 133},
        {"F12", kExtended + 134},
        {"s", 's'},
        {"S", 'S'},
        {"#", '#'},
        {"7", '7'},
    };
    // With no wait lines between them the keys are all due at the start, so they can be taken one
    // after another in table order.
    std::string script;
    for (const auto& c : cases) script += std::string("key ") + c.name + "\n";
    auto host = hostWithScript(script);
    for (const auto& c : cases) EXPECT_EQ(host->takeKey(), c.code) << c.name;
    // A name that queued two codes would shift the ones after it and leave a key over here.
    EXPECT_EQ(host->takeKey(), kNoKey);
}

TEST_F(ScriptTest, TypePressesEveryCharacterOfTheRestOfTheLine) {
    // Only the first blank after "type" is a separator. The second line has two, so it types "
    // Ab", and "12 x" + " Ab" gives the expected text; the indent and the carriage return type
    // nothing.
    auto host = hostWithScript("type 12 x\n  type  Ab\r\n");
    std::string typed;
    for (int key; (key = host->takeKey()) != kNoKey;) typed += static_cast<char>(key);
    EXPECT_EQ(typed, "12 x Ab");
}

TEST_F(ScriptTest, CommentsAndBlankLinesAreSkipped) {
    auto host = hostWithScript("# a comment\n\n   \n  # indented comment\nkey a\n");
    EXPECT_EQ(host->takeKey(), 'a');
    EXPECT_EQ(host->takeKey(), kNoKey);
}

TEST_F(ScriptTest, BadLinesNameTheFileTheLineAndTheFault) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 1", "unknown command \"jump\""},
        {"wait", "expected \"wait SECONDS\""},
        {"wait -1", "decimal number"},
        {"wait 1s", "decimal number"},
        {"wait nan", "decimal number"},
        {"idle now", "expected \"idle\""},
        {"key", "expected \"key KEY\""},
        {"key Enterr", "unknown key \"Enterr\""},
        {"key ab", "unknown key \"ab\""},
        {"type", "expected \"type TEXT\""},
        {"type caf\xc3\xa9", "plain ASCII"},
        {"move 640 0", "x 640 is outside 0..639"},
        {"move 0 350", "y 350 is outside 0..349"},
        {"move 1", "expected \"move X Y\""},
        {"move a 1", "x \"a\" is not a whole number"},
        {"click 1 2 thumb", "unknown button \"thumb\""},
        {"click 1 2 left+", "unknown button \"\""},
        {"press", "expected \"press BUTTONS\""},
        {"release left right", "expected \"release BUTTONS\""},
        {"shot", "expected \"shot NAME\""},
        {"shot a/b", "plain file name"},
    };
    for (const auto& c : cases) {
        try {
            hostWithScript(std::string("# first\n\nkey a\n") + c.line + "\nkey b\n");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.operation, "script");
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the detail begins with this text.
            EXPECT_EQ(error.detail.rfind(scriptPath() + " line 4: ", 0), 0u) << error.detail;
            EXPECT_NE(error.detail.find(c.says), std::string::npos) << error.detail;
        }
    }
}

TEST_F(ScriptTest, AMissingScriptFileIsReported) {
    setenv("VANTOREL_SCRIPT", scratch.file("absent.txt").c_str(), 1);
    try {
        makeHeadlessHost("test");
        ADD_FAILURE() << "a missing script was accepted";
    } catch (const ProgramError& error) {
        // No line was read, so the detail carries the path without a line number.
        EXPECT_EQ(error.detail, "cannot open " + scratch.file("absent.txt"));
    }
}

}  // namespace
}  // namespace vnt::platform
