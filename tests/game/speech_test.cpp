// Playing by ear: what the player hears, read from the headless host's
// speech log (VANTOREL_SPEECH_LOG), one line for all that was said between
// two waits. A keyboard game from the first bet to the closing notice, the
// pointer's questions, the menu's screens and charts, the speech keys, the
// tour and the launcher; speech on or off gives the same trace and shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checks.h"
#include "tests/support/files.h"

namespace vnt::scenario {
namespace {

using testing::readLines;
using testing::readText;
using testing::ScratchDirectory;
using testing::writeText;

// What one run leaves for a test to check: the run's own results, such as trace and status, and
// beside them the spoken text, which comes from a separate file.
struct Heard {
    ProgramRun run;
    std::vector<std::string> lines;  // the speech log
};

// Runs `program` with the speech log in a scratch folder of its own.
Heard runHeard(const std::string& name, const std::string& script, RunOptions options = {},
               const std::string& program = "vntplay") {
    ScratchDirectory scratch;
    const std::string log = scratch.file("speech.txt");
    // options is a copy, so setting the name and the log here leaves the caller's object as it
    // was.
    options.name = name;
    if (!options.mouse) options.mouse = false;
    options.with("VANTOREL_SPEECH_LOG", log);
    Heard heard;
    heard.run = testing::runProgram(program, script, options);
    // The lines are copied into heard while scratch is still alive; the caller gets the text, not
    // a path to the file.
    heard.lines = readLines(log);
    return heard;
}

// Joins the lines into one text, each ended by a newline. Comparing two such texts checks number,
// order and wording at once, and a failure prints both in full. A search can put a newline at
// either end of its words to pin them to the start or end of a spoken line.
std::string all(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The last "balance N" of the trace before the line that starts with `before`.
long lastBalanceBefore(const ProgramRun& run, const std::string& before) {
    // Stays -1 when no balance comes before the stop line. The stop line may itself be a balance
    // line: the break is tested first, so its own number is not taken.
    long balance = -1;
    for (const std::string& l : run.trace) {
        if (l.starts_with(before)) break;
        if (l.starts_with("balance ")) balance = std::stol(l.substr(8));
    }
    return balance;
}

// What the spin's result says for two stakes of 5 on GREEN (41) and YELLOW
// (42) and a stake of 2 on number 1: the outcome as the table shows it, the
// bet that wins with what it pays (stake x (odds + 1)), the balance.
std::string resultOf(int outcome, long balance) {
    // Outcome 7 with a balance of 98 gives "7, YELLOW. Bet 42, YELLOW, 5 chips, pays 10. Balance
    // 98 chips." Outcome 1 with 178 gives "1, GREEN. Bet 41, GREEN, 5 chips, pays 10. Bet 1,
    // number 1, 2 chips, pays 80. Balance 178 chips."
    static const int kGreen[] = {1,  3,  6,  8,  9,  11, 14, 16, 17, 19,
                                 21, 23, 26, 28, 29, 31, 34, 36, 37, 39};
    bool green = false;
    for (int n : kGreen) green = green || n == outcome;
    // 00 is outcome 41 and brings its full stop along, since neither branch below adds to it; 0
    // gets its stop there. Neither is given a colour, but green stays false for both, so the
    // sentence goes on with bet 42.
    std::string text = outcome == 41 ? "00." : std::to_string(outcome);
    if (outcome != 0 && outcome != 41)
        text += green ? ", GREEN." : ", YELLOW.";
    else if (outcome == 0)
        text += ".";
    text += green ? " Bet 41, GREEN, 5 chips, pays 10." : " Bet 42, YELLOW, 5 chips, pays 10.";
    if (outcome == 1) text += " Bet 1, number 1, 2 chips, pays 80.";
    return text + " Balance " + std::to_string(balance) + " chips.";
}

// Expected both as a line of its own and joined to another sentence, after a purchase or a closed
// menu, so a change of wording here reaches several tests.
const char* const kKeys = "Keys: b to bet, m for the menu, c to buy chips, Esc to leave.";

// Two bets, a bet number out of range, a stake above the balance with the
// stop sign and the chip bank's N, a digit taken back, the spin from the bet
// field, play again, the menu down to the charts and the quatres, buying 50
// chips, and leaving. Shots along the way for the on-and-off comparison.
const char* const kKeyboardGame =
    "idle\nshot table\nkey b\n"
    "idle\ntype 41\nkey Enter\nidle\ntype 5\nkey Enter\n"
    "idle\ntype 42\nkey Enter\nidle\ntype 5\nkey Enter\n"
    "idle\ntype 181\nkey Enter\n"
    "idle\ntype 1\nkey Enter\nidle\ntype 500\nkey Enter\n"
    "idle\nshot stop\nkey x\n"
    "idle\nkey N\n"
    "idle\ntype 3\nkey Backspace\ntype 2\nkey Enter\n"
    "idle\nkey s\n"
    "idle\nshot spun\nkey Y\n"
    "idle\nkey m\n"
    "idle\nkey Down\nidle\nkey Down\nidle\nkey Down\nidle\nkey Down\nidle\nkey Down\n"
    "idle\nkey Down\nidle\nshot menu\nkey Enter\n"
    "idle\nkey 2\nidle\nshot chart\nkey 5\n"
    "idle\nkey c\nidle\nkey Y\nidle\ntype 50\nkey Enter\n"
    "idle\nshot bought\nkey Esc\nidle\nkey Y\n";

TEST(PlayByEar, AKeyboardGameIsHeardInOrder) {
    const Heard h = runHeard("ear-keyboard", kKeyboardGame);
    expectCleanEnd(h.run);
    // The script does not fix where the spin ends, so the expected result is built from the
    // outcome in the trace; without one there is nothing to compare with.
    const int outcome = outcomeOf(h.run);
    ASSERT_GE(outcome, 0);
    // Buying 50 chips makes 148 of the 98 that an outcome other than 1 leaves: 100 - 5 - 5 - 2 +
    // 10 = 98. Stopping at that line gives the balance as it was before the purchase.
    const long afterSpin = lastBalanceBefore(h.run, "balance 148");
    ASSERT_EQ(afterSpin, outcome == 1 ? 178 : 98) << all(h.run.trace);

    // Typed digits stand at the front of a line because no wait lies between them and what Enter
    // brings: "4. 1." and then the bet's name. The refused 500 leaves the 90 chips alone, and
    // after the bank's N the same bet asks for its stake again, so bet 1 is not typed twice.
    const std::vector<std::string> expected = {
        "Betting is open now! Balance 100 chips.",
        kKeys,
        "Bet number?",
        "4. 1. Bet 41, GREEN. Chips?",
        "5. Bet 41, GREEN, 5 chips. Balance 95 chips. Bet number?",
        "4. 2. Bet 42, YELLOW. Chips?",
        "5. Bet 42, YELLOW, 5 chips. Balance 90 chips. Bet number?",
        "1. 8. 1. 181 is no bet: the bets are 1 to 180. Bet number?",
        "1. Bet 1, number 1. Chips?",
        "5. 0. 0. Error! You don't have enough chips to cover this bet: 500 asked, 90 left. "
        "Press a key.",
        "Chips remaining: 90. Want to buy more chips, yes or no?",
        "Bet 1, number 1. Chips?",
        "3. Backspace, empty. 2. Bet 1, number 1, 2 chips. Balance 88 chips. Bet number?",
        "Spinning.",
        resultOf(outcome, afterSpin),
        "Play again, yes or no?",
        kKeys,
        "Menu: Information, 1 of 8.",
        "About Game, 2 of 8.",
        "Buy Chips, 3 of 8.",
        "Keys, 4 of 8.",
        "Guided Tour, 5 of 8.",
        "Layout Odds, 6 of 8.",
        "Charts, 7 of 8.",
        "CHARTS. 1. Special Bets. 2. Quatres. 3. Pairs. 4. Carre. 5. Exit Charts. Make Choice:",
        "Quatres: bet 127, 1, 2, 3 and 4; bet 128, 5, 6, 7 and 8; bet 129, 9, 10, 11 and 12; "
        "bet 130, 13, 14, 15 and 16; bet 131, 17, 18, 19 and 20; bet 132, 21, 22, 23 and 24; "
        "bet 133, 25, 26, 27 and 28; bet 134, 29, 30, 31 and 32; bet 135, 33, 34, 35 and 36; "
        "bet 136, 37, 38, 39 and 40. Make Choice:",
        kKeys,
        "Chips remaining: " + std::to_string(afterSpin) + ". Want to buy more chips, yes or no?",
        "Chips to buy, up to 9999?",
        "5. 0. Balance " + std::to_string(afterSpin + 50) + " chips. " + kKeys,
        "Exit from Vantorel, yes or no?",
        "Bye! Bye!",
        "Vantorel is free software: copy it, share it, enjoy it. The Vantorel developers. "
        "Source, news and bug reports: see the README of your copy.",
    };
    EXPECT_EQ(all(h.lines), all(expected));
    // The balance heard after the spin is the one the status panel showed.
    EXPECT_EQ(valuesOf(h.run, "bet"), (std::vector<std::vector<long>>{{41, 5}, {42, 5}, {1, 2}}));
}

// The runs share one script and one clock setting, so that speech is the one thing that differs
// between them. They need different names, because the name picks the folder of a run's files.
TEST(PlayByEar, SpeechOnOrOffGivesTheSameTraceAndTheSameShots) {
    const Heard on = runHeard("ear-on", kKeyboardGame, RunOptions().atClock("08:15:42.00"));
    const ProgramRun off = runGame("ear-off", kKeyboardGame, RunOptions().atClock("08:15:42.00"));
    expectCleanEnd(on.run);
    expectCleanEnd(off);
    // Shows that the first run really spoke; with an empty log the comparison below would set two
    // silent runs side by side and prove nothing.
    EXPECT_GT(on.lines.size(), 20u);
    EXPECT_EQ(all(on.run.trace), all(off.trace));
    for (const char* name : {"table", "stop", "spun", "menu", "chart", "bought"}) {
        const Shot a = readShot(on.run, name), b = readShot(off, name);
        // A shot that could not be read has no pixels, and two empty ones would compare as equal,
        // so both must be there before the pixels are looked at.
        ASSERT_TRUE(a.ok && b.ok) << name;
        EXPECT_EQ(a.rgb, b.rgb) << "the shot " << name << " differs with speech on";
    }
    // VANTOREL_SPEECH asks for speech but gives the headless host no log:
    // nothing changes either.
    const ProgramRun asked =
        runGame("ear-asked", kKeyboardGame,
                RunOptions().atClock("08:15:42.00").with("VANTOREL_SPEECH", "1"));
    expectCleanEnd(asked);
    EXPECT_EQ(all(asked.trace), all(off.trace));
}

// Only the start of the log is the same for every outcome, so the first six lines are compared
// whole and the seventh, the spin's result, is checked in parts.
TEST(PlayByEar, ThePointersQuestionsAndTheSpinBox) {
    const std::string script =
        "idle\nclick 150 44\n"                     // the spot of number 1
        "idle\nkey Y\nidle\ntype 10\nkey Enter\n"  // a stake of 10
        "idle\nclick 582 150\n"                    // the spin box
        "idle\nkey N\nidle\nkey Y\n";              // no more play; leave
    const Heard h = runHeard("ear-pointer", script, withMouse());
    expectCleanEnd(h.run);
    const int outcome = outcomeOf(h.run);
    ASSERT_GE(outcome, 0);
    const std::string pick =
        "Click a spot on the layout to bet, the spin box to spin or the menu box for the menu; a "
        "right click bets from the keyboard.";
    // Just the beginning of the result: "00." and "0." are complete, while for the other numbers
    // the full stop is left out because more may follow the number.
    std::string result = outcome == 41 ? "00." : std::to_string(outcome);
    if (outcome == 0) result += ".";
    const std::vector<std::string> expected = {
        "Betting is open now! Balance 100 chips.",
        pick,
        "Bet 1, number 1. More chips, yes or no?",
        "How many?",
        "1. 0. Bet 1, number 1, 10 chips. Balance 90 chips. " + pick,
        "Spinning.",
    };
    // Six fixed lines and four more make ten, which the slice of six and the indexes up to 9 below
    // need.
    ASSERT_GE(h.lines.size(), expected.size() + 4) << all(h.lines);
    EXPECT_EQ(all(std::vector<std::string>(h.lines.begin(), h.lines.begin() + 6)), all(expected));
    const std::string& heard = h.lines[6];
    EXPECT_TRUE(heard.starts_with(result)) << heard;
    // A stake of 10 at 39 to 1 pays 10 x 40 = 400, and 90 + 400 = 490. With any other outcome the
    // single bet is lost and the balance stays at the 90 left after placing it.
    if (outcome == 1)
        EXPECT_NE(heard.find("Bet 1, number 1, 10 chips, pays 400. Balance 490 chips."),
                  std::string::npos)
            << heard;
    else
        EXPECT_TRUE(heard.ends_with(" No win. Balance 90 chips.")) << heard;
    EXPECT_EQ(h.lines[7], "Play again, yes or no?");
    EXPECT_EQ(h.lines[8], "Exit from Vantorel, yes or no?");
    EXPECT_EQ(h.lines[9], "Bye! Bye!");
}

TEST(PlayByEar, TheSpeechKeysSayAgainAndTellTheBalanceWithoutReachingTheGame) {
    const std::string script =
        "idle\nkey F3\nkey F2\n"
        "idle\nkey b\nidle\ntype 7\nkey Enter\nidle\ntype 3\nkey Enter\n"
        "idle\nkey F3\nidle\nkey F2\n"
        "idle\nkey s\nidle\nkey Y\nidle\nkey Esc\nidle\nkey Y\n";
    const Heard h = runHeard("ear-keys", script);
    expectCleanEnd(h.run);
    ASSERT_GE(h.lines.size(), 8u) << all(h.lines);
    // F3 brings the balance and F2 the line before it: after "Balance 97 chips." F2 gives the
    // whole bet line again, typed digit included, and not the balance just told. So an answer to
    // F3 does not become the text that F2 repeats.
    const std::vector<std::string> expected = {
        "Betting is open now! Balance 100 chips.",
        kKeys,
        "Balance 100 chips.",
        kKeys,
        "Bet number?",
        "7. Bet 7, number 7. Chips?",
        "3. Bet 7, number 7, 3 chips. Balance 97 chips. Bet number?",
        "Balance 97 chips.",
        "3. Bet 7, number 7, 3 chips. Balance 97 chips. Bet number?",
        "Spinning.",
    };
    EXPECT_EQ(all(std::vector<std::string>(h.lines.begin(), h.lines.begin() + 10)), all(expected));
    // F2 and F3 never reached the fields: one bet, and it stands.
    EXPECT_EQ(linesOf(h.run, "bet"), std::vector<std::string>{"bet 7 3"});
}

TEST(PlayByEar, TheInformationScreensAndTheChartsAreRead) {
    // Each visit starts at the keyboard commands with m, and a letter moves to the item that Enter
    // then opens. The charts opened here are 1, 3 and 4; the quatres under 2 are heard in the
    // keyboard game above. Key 9 is no choice there, and 5 leaves the charts.
    const std::string script =
        "idle\nkey m\nidle\nkey Enter\nidle\nkey x\n"  // Information
        "idle\nkey m\nidle\nkey A\nidle\nkey Enter\nidle\nkey x\n"
        "idle\nkey m\nidle\nkey L\nidle\nkey Enter\nidle\nkey x\n"
        "idle\nkey m\nidle\nkey C\nidle\nkey Enter\n"
        "idle\nkey 1\nidle\nkey 3\nidle\nkey 4\nidle\nkey 9\nidle\nkey 5\n"
        "idle\nkey m\nidle\nkey Esc\n"
        "idle\nkey Esc\nidle\nkey Y\n";
    const Heard h = runHeard("ear-screens", script);
    expectCleanEnd(h.run);
    const std::string heard = all(h.lines);
    // Pieces of the log in the order they must be heard. The long charts are given by their
    // beginning, some bets from the middle and their end; a newline at the edge of a piece ties it
    // to the start or end of a line.
    const std::vector<std::string> wanted = {
        "Game: VANTOREL. Version 1.0. Press a key.\n",
        "About Vantorel. This game, of course, is an outshoot from the original 36-number game. "
        "This is a gambling game on which the player makes bets by placing chips on the "
        "designated spots on the Roulette layout. The bets range from 2 to 1 (in even bets) to "
        "39 to 1 (for 1 number). After the bets are placed, a spinner is commenced, and the "
        "winning number is determined, so payoffs are made with the winning bets. There are "
        "many types of bets to make, and this game provides great entertainment to the player. "
        "Press a key.\n",
        "Layout Odds. 1 to 40, 0, 00: 39 to 1. Pairs: 19 to 1. Trio: 12 to 1. Quatres, Cartes: "
        "9 to 1. Columns, Dizaines: 3 to 1. Green, Yellow: 1 to 1. Odd, Even: 1 to 1. 1-20, "
        "21-40: 1 to 1. Press a key.\n",
        "\nSpecial Bets: bet 167, pair 0 and 00; bet 55, number 0; bet 56, number 00; bet 41, "
        "GREEN; bet 42, YELLOW; bet 43, 1 to 20; bet 44, 21 to 40; bet 45, odd; bet 46, even; "
        "bet 47, dizaine 1 to 10;",
        "bet 165, trio 0, 1 and 2; bet 166, trio 00, 3 and 4; bet 168, huit 1 to 8;",
        "bet 176, huit 33 to 40; bet 177, columns 1 and 2; bet 178, columns 2 and 3; bet 179, "
        "columns 3 and 4; bet 180, special 0 and 00; bet 51, column 1; bet 52, column 2; bet "
        "53, column 3; bet 54, column 4. Make Choice:\n",
        "Pairs: bet 57, 1 and 2; bet 58, 2 and 3;",
        "bet 86, 39 and 40; bet 87, 1 and 5; bet 96, 2 and 6; bet 105, 3 and 7; bet 114, 4 and 8; "
        "bet 88, 5 and 9;",
        "bet 122, 36 and 40; bet 123, 0 and 1; bet 124, 0 and 2; bet 125, 00 and 3; bet 126, 00 "
        "and 4. Make Choice:\n",
        "Carre: bet 137, 0, 00, 2 and 3; bet 138, 1, 2, 5 and 6; bet 139, 2, 3, 6 and 7;",
        "bet 164, 35, 36, 39 and 40. Make Choice:\nMake Choice: 1 to 5.\n",
        "Menu: Information, 1 of 8.\nMenu closed. " + std::string(kKeys) + "\n",
    };
    // Each search begins where the last match ended, so a piece heard too early does not count. A
    // missing piece leaves the position as it was, and the remaining ones are still looked for and
    // reported.
    size_t at = 0;
    for (const std::string& w : wanted) {
        const size_t found = heard.find(w, at);
        EXPECT_NE(found, std::string::npos) << "not heard after " << at << ": " << w << "\n"
                                            << heard;
        if (found != std::string::npos) at = found + w.size();
    }
    EXPECT_EQ(linesOf(h.run, "beep").size(), 1u) << "the key 9 in the charts menu";
}

TEST(PlayByEar, TheHundredAndFirstBetIsRefusedAloud) {
    // The purchase raises 100 chips to 150. Without it the hundred bets of 1 would use up the
    // balance, and the next one could be refused for want of chips instead of for the full table.
    std::string script = "idle\nkey c\nidle\nkey Y\nidle\ntype 50\nkey Enter\nidle\nkey b\n";
    for (int i = 0; i < 101; ++i) script += "idle\ntype 43\nkey Enter\nidle\ntype 1\nkey Enter\n";
    script += "idle\nkey s\nidle\nkey Y\nidle\nkey Esc\nidle\nkey Y\n";
    const Heard h = runHeard("ear-101", script);
    expectCleanEnd(h.run);
    int placed = 0, refused = 0;
    for (const std::string& l : h.lines) {
        // A comparison adds 1 when it holds. The prefix ends before the number because the balance
        // falls with each bet, from 149 after the first to 50 after the hundredth.
        placed += l.starts_with("1. Bet 43, 1 to 20, 1 chip. Balance ");
        // The line begins with the typed stake: the refusal comes once the stake is entered, not
        // at the bet number, and the game then asks for the next bet.
        refused += l == "1. No bet: the table holds 100 bets a spin. Bet number?";
    }
    EXPECT_EQ(placed, 100) << all(h.lines);
    EXPECT_EQ(refused, 1) << all(h.lines);
}

TEST(PlayByEar, TheLauncherTheTourAndTheGameSpeakInOneLog) {
    // G moves to the guided tour in the menu and Enter starts it; the eight spaces answer its
    // prompts. Esc and Y then leave the game, which the last piece checked below relies on.
    const std::string script =
        "idle\nkey m\nidle\nkey G\nkey Enter\n"
        "idle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\nkey Space\n"
        "idle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\nkey Space\n"
        "idle\nkey Esc\nidle\nkey Y\n";
    const Heard h = runHeard("ear-chain", script, {}, "vntstart");
    EXPECT_EQ(h.run.status, 0) << h.run.errors;
    ASSERT_GE(h.lines.size(), 6u) << all(h.lines);
    EXPECT_EQ(h.lines[0], "ROULETTE. The 40-number version.");
    EXPECT_EQ(h.lines[1],
              "CAUTION. The program you are about to play must be handled with care. The creator "
              "assumes no responsiblity whatsoever to anyone becoming an eligible member for GA "
              "(Gamblers Anonymous) or any side effects for playing this game. Good luck! The "
              "Author.");
    EXPECT_EQ(h.lines[2], "Betting is open now! Balance 100 chips.");
    // Each piece is looked for from the start of the log, so the loop shows that it was heard but
    // not in which order. Pieces without a newline at the front may stand in the middle of a line.
    const std::string heard = all(h.lines);
    // The tour's pages, each when its prompt shows (the keyboard pages:
    // the game was played from the keyboard).
    for (const char* page :
         {"\nThe Guided Tour. This is the Vantorel layout, with 4 x 10 numbers, the 0 and 00 "
          "figures. At the bottom are the spots representing the 1st, 2nd, 3rd and 4th columns. "
          "At the right of the 4x10 there is a small layout for the special bets. There are two "
          "boxes for the player to access - the menu box for choices and the spin box to start "
          "the spinner to determine the winning number for the player. Press any key.\n",
          "\nThe purpose of playing Vantorel is to win more chips by betting on the layouts, "
          "with the mouse or keys to place chips on designated spots for each type of bet. "
          "Press any key.\n",
          "By pressing the key 'b' betting starts and you then enter the bet number. Then "
          "enter the amount of chips you want to bet.",
          "Here are the types of bets: The trio 00,3,4 bet. The single number bet.",
          "\nThis ends the tour. Enjoy playing! Press any key.\n",
          "Exit from Vantorel, yes or no?\nBye! Bye!\n"}) {
        EXPECT_NE(heard.find(page), std::string::npos) << page << "\n" << heard;
    }
}

// Calls runGame directly, since runHeard would name a log of its own. The link has to be in place
// before the start, so that the program finds the name taken.
TEST(PlayByEar, ALinkInTheLogsPlaceIsNotFollowed) {
    ScratchDirectory scratch;
    const std::string target = scratch.file("not-ours.txt");
    writeText(target, "keep me\n");
    const std::string link = scratch.file("speech.txt");
    std::filesystem::create_symlink(target, link);
    const ProgramRun run = runGame("ear-link", "idle\nkey Esc\nidle\nkey Y\n",
                                   RunOptions().with("VANTOREL_SPEECH_LOG", link));
    // A log that cannot be written ends the run with status 2 and a message naming the path; the
    // game does not carry on without its log.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("speech log: cannot write " + link + ": it is a symbolic link"),
              std::string::npos)
        << run.errors;
    // The message alone would not show that the file behind the link was left alone, so its text
    // is read back: opening it for writing could have emptied it before the refusal.
    EXPECT_EQ(readText(target), "keep me\n");
}

}  // namespace
}  // namespace vnt::scenario
