// What the library's waits say they await (platform/awaited.h), as a host
// with keys of its own reads it during the wait; the hint is gone after.

#include "platform/awaited.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/inklib.h"
#include "display/system.h"
#include "tests/support/fake_host.h"

namespace vnt {
namespace {

using platform::Awaited;
using testing::FakeHost;

// One row of the table: the lambda gives waits with different parameters and results one
// signature, so a single loop can run them all.
struct Case {
    const char* name;
    std::function<void(Display&)> wait;
    int key;  // the key that ends it
    Awaited awaited;
};

TEST(Awaited, EachWaitSaysWhatItAwaitsAndForgetsItAfter) {
    const std::vector<std::string> items = {"First", "Second", ""};
    const Case cases[] = {
        {"waitKey", [](Display& d) { waitKey(d); }, ' ', Awaited::AnyKey},
        {"waitKey after expectNext",
         [](Display& d) {
             // Set just before the wait, this replaces the AnyKey that the same waitKey call
             // reports in the row above.
             platform::expectNext(Awaited::Choice);
             waitKey(d);
         },
         '1', Awaited::Choice},
        {"sleepSeconds 0", [](Display& d) { sleepSeconds(d, 0); }, ' ', Awaited::AnyKey},
        {"sleepSeconds 3", [](Display& d) { sleepSeconds(d, 3); }, ' ', Awaited::AnyKey},
        {"waitYesNo", [](Display& d) { waitYesNo(d); }, 'y', Awaited::YesNo},
        {"waitButtonOrKey",
         [](Display& d) {
             // A key ends this wait too, yet the hint must be Pointer; the two results are not
             // checked here.
             int buttons = 0, key = 0;
             waitButtonOrKey(d, buttons, key);
         },
         'a', Awaited::Pointer},
        {"runListMenu",
         [&items](Display& d) {
             int selection = 0;
             runListMenu(d, items, 100, 100, selection);
         },
         testing::kEnter, Awaited::Menu},
    };
    // Each case gets its own host and display, but the hint is reached through free functions and
    // would carry over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        auto d = std::make_unique<Display>();
        d->host = &host;
        std::vector<Awaited> seen;
        // Reads the hint while the wait is still running, then supplies the key that lets it
        // return.
        host.then([&seen, &c](FakeHost& h) {
            seen.push_back(platform::awaited());
            h.keyNow(c.key);
        });
        ASSERT_EQ(platform::awaited(), Awaited::Nothing);
        c.wait(*d);
        // Must stop the test on failure, since seen[0] is read next.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.awaited);
        EXPECT_EQ(platform::awaited(), Awaited::Nothing);
        // expectNext holds once: the next waitKey is AnyKey again.
        EXPECT_EQ(platform::takeExpected(Awaited::AnyKey), Awaited::AnyKey);
    }
}

TEST(Awaited, AnInnerScopeGivesBackTheOuterHint) {
    const platform::AwaitScope outer(Awaited::Commands);
    {
        const platform::AwaitScope inner(Awaited::Menu);
        EXPECT_EQ(platform::awaited(), Awaited::Menu);
    }
    // The inner scope's end must restore Commands, not reset the hint to Nothing, because the
    // outer scope is still alive.
    EXPECT_EQ(platform::awaited(), Awaited::Commands);
}

}  // namespace
}  // namespace vnt
