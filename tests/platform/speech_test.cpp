// What the speaking hosts share: joining an instant's utterances, the cut,
// the two speech keys and the variable; and the headless host's speech log,
// which is only ever added to and never written through a link.
#include "platform/speech.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/program.h"
#include "platform/speech_log.h"
#include "tests/support/files.h"

namespace vnt::platform {
namespace {

using vnt::testing::readText;
using vnt::testing::ScratchDirectory;
using vnt::testing::writeText;
namespace fs = std::filesystem;

TEST(Speech, UtterancesOfOneMomentJoinWithAStopBetweenThem) {
    const struct {
        const char* first;
        const char* next;
        const char* joined;
    } cases[] = {
        {"17, GREEN.", "Balance 120 chips.", "17, GREEN. Balance 120 chips."},
        {"5", "Bet number?", "5. Bet number?"},
        {"Make Choice:", "1", "Make Choice: 1"},
        {"Play again, yes or no?", "4", "Play again, yes or no? 4"},
        {"", "Bet number?", "Bet number?"},
        {"  Bye!  ", "", "Bye!"},
        {"", "   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(joinUtterances(c.first, c.next), c.joined) << c.first;
}

TEST(Speech, TheQueueGivesAMomentAsOneAndRemembersItAndTheBalance) {
    SpeechQueue q;
    EXPECT_FALSE(q.take());
    EXPECT_EQ(q.answerKey(kSayAgainKey), "") << "nothing to say again yet";
    EXPECT_EQ(q.answerKey(kSayBalanceKey), "");
    q.add("Bet 44, 21 to 40, 5 chips.", Utterance::Said);
    q.add("Balance 95 chips.", Utterance::Balance);
    q.add("  ", Utterance::Said);  // a blank one is no utterance
    q.add("Bet number?", Utterance::Said);
    const auto first = q.take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "Bet 44, 21 to 40, 5 chips. Balance 95 chips. Bet number?");
    EXPECT_FALSE(first->cut) << "no key was pressed: it follows what is being said";
    EXPECT_FALSE(q.take()) << "taken once";
    EXPECT_EQ(q.answerKey(kSayAgainKey), first->text);
    EXPECT_EQ(q.answerKey(kSayBalanceKey), "Balance 95 chips.");
    EXPECT_FALSE(q.answerKey(kExtended + 59)) << "F1 is the game's";
    EXPECT_FALSE(q.answerKey('s'));

    // A key pressed since: the next utterance cuts, and only that one.
    q.keyPressed();
    q.add("4", Utterance::Said);
    const auto echo = q.take();
    ASSERT_TRUE(echo);
    EXPECT_TRUE(echo->cut);
    q.add("Spinning.", Utterance::Said);
    EXPECT_FALSE(q.take()->cut);
    EXPECT_EQ(q.answerKey(kSayAgainKey), "Spinning.");
    EXPECT_EQ(q.answerKey(kSayBalanceKey), "Balance 95 chips.") << "the balance stays";
}

TEST(Speech, TheVariableTurnsSpeechOnOrOff) {
    const char* old = std::getenv("VANTOREL_SPEECH");
    const std::string kept = old ? old : "";
    const struct {
        const char* value;
        std::optional<bool> speech;
    } cases[] = {{"1", true}, {"0", false}, {"", std::nullopt}, {"yes", std::nullopt}};
    for (const auto& c : cases) {
        setenv("VANTOREL_SPEECH", c.value, 1);
        EXPECT_EQ(speechFromEnvironment(), c.speech) << c.value;
    }
    unsetenv("VANTOREL_SPEECH");
    EXPECT_EQ(speechFromEnvironment(), std::nullopt);
    if (old) setenv("VANTOREL_SPEECH", kept.c_str(), 1);
}

TEST(SpeechLog, LinesAreAddedNeverTruncated) {
    ScratchDirectory scratch;
    const std::string log = scratch.file("speech.txt");
    writeText(log, "from before\n");
    appendSpeechLine(log, "Bet number?");
    appendSpeechLine(log, "two\nlines");  // one utterance, one line
    EXPECT_EQ(readText(log), "from before\nBet number?\ntwo lines\n");
    // A log removed meanwhile is made again.
    fs::remove(log);
    appendSpeechLine(log, "again");
    EXPECT_EQ(readText(log), "again\n");
    appendSpeechLine("/dev/null", "into a character device");
}

TEST(SpeechLog, NoLinkIsFollowedAndNothingButAFileIsWritten) {
    ScratchDirectory scratch;
    const std::string target = scratch.file("not-ours");
    writeText(target, "keep me\n");
    const std::string link = scratch.file("link");
    fs::create_symlink(target, link);
    try {
        appendSpeechLine(link, "Bet number?");
        ADD_FAILURE() << "a link was written through";
    } catch (const ProgramError& e) {
        EXPECT_NE(e.detail.find(link), std::string::npos) << e.detail;
        EXPECT_NE(e.detail.find("symbolic link"), std::string::npos) << e.detail;
    }
    EXPECT_EQ(readText(target), "keep me\n");

    // A pipe with no reader: refused at once, not waited on.
    const std::string pipe = scratch.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(appendSpeechLine(pipe, "x"), ProgramError);
    fs::create_directory(scratch.file("dir"));
    EXPECT_THROW(appendSpeechLine(scratch.file("dir"), "x"), ProgramError);
    // A link to a directory that does not exist makes nothing there.
    fs::create_symlink(scratch.file("nowhere/log"), scratch.file("dangling"));
    EXPECT_THROW(appendSpeechLine(scratch.file("dangling"), "x"), ProgramError);
    EXPECT_FALSE(fs::exists(scratch.file("nowhere")));
}

}  // namespace
}  // namespace vnt::platform
