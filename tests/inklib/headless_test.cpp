// The list menu and the waits on the headless host, driven by its script:
// the click hand-over (held until read once) and absolute pointer moves.
// A short wait before each idle line keeps every event in a wait of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/inklib.h"
#include "platform/host.h"

namespace vnt {
namespace {

struct HeadlessRig {
    std::unique_ptr<platform::Host> host;
    std::unique_ptr<Display> d = std::make_unique<Display>();

    explicit HeadlessRig(const std::string& script) {
        // One script file per test: the tests run side by side.
        const std::string path = ::testing::TempDir() + "inklib_script_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".txt";
        std::ofstream(path) << script;
        setenv("VANTOREL_SCRIPT", path.c_str(), 1);
        unsetenv("VANTOREL_MOUSE");
        unsetenv("VANTOREL_HANDOFF");
        host = platform::makeHeadlessHost("inklib_tests");
        attachHost(*d, *host);
        unsetenv("VANTOREL_SCRIPT");
    }
};

TEST(HeadlessListMenu, PointerMovesAndAClickCloseTheMenu) {
    HeadlessRig r(
        "idle\nmove 96 87\n"  // 9 pixels up from where the menu put the pointer
        "wait 0.1\nidle\nkey Down\n"
        "wait 0.1\nidle\nmove 96 104\n"  // 8 pixels down
        "wait 0.1\nidle\nclick 300 200\n");
    const std::vector<std::string> items = {"Information", "About Game",   "Buy Chips",
                                            "Keys",        "Guided Tour",  "Layout Odds ",
                                            "Charts",      "Exit Vantorel"};
    selectBitmapFont(*r.d, 14);
    int selection = 3;
    EXPECT_EQ(runListMenu(*r.d, items, 0, 0, selection), 769);
    EXPECT_EQ(selection, 4);
    int x = 0, y = 0, buttons = -1;
    readPointer(*r.d, x, y, buttons);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 96);
}

TEST(HeadlessWaits, YesNoAndButtonOrKey) {
    HeadlessRig r("idle\nkey X\nkey Enter\nidle\nkey n\nidle\nkey Right\nidle\npress right\n");
    EXPECT_EQ(waitYesNo(*r.d), 78);
    int buttons = -1, key = -1;
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(key, 333);
    EXPECT_EQ(buttons, 0);
    waitButtonOrKey(*r.d, buttons, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(buttons, 2);
}

}  // namespace
}  // namespace vnt
