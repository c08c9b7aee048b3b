// The game program's utterances: the texts the player hears, made from the
// table state and the bet catalogue, and handed to the announcer.
#include "game/announce.h"

#include <algorithm>

#include "display/announce.h"
#include "game/rules.h"
#include "platform/speech.h"

namespace vnt {

namespace {

// "1", "1 and 2", "1, 2 and 3".
std::string listed(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // The separator goes in front of each word after the first, so one word stands alone and
        // an empty list gives an empty string. With three words, i = 1 adds ", " and i = 2, the
        // last, adds " and ".
        if (i > 0) out += i + 1 == words.size() ? " and " : ", ";
        out += words[i];
    }
    return out;
}

// The outcomes a bet's row holds, 0 and 00 first, then the numbers.
std::vector<int> coveredOutcomes(int bet) {
    std::vector<int> out;
    // The zeros are asked for ahead of the numbers, so a list that holds one has it at the front.
    // betCovers relies on this order when it looks for runs.
    for (int outcome : {0, static_cast<int>(kDoubleZero)})
        if (covers(bet, outcome)) out.push_back(outcome);
    for (int n = 1; n <= 40; ++n)
        if (covers(bet, n)) out.push_back(n);
    return out;
}

// The result goes in front of what the bet covers. BetCategory::None also ends in the default, so
// betName is empty for a number that is no bet.
const char* kindOf(BetCategory category) {
    switch (category) {
        case BetCategory::Single:
            return "number";
        case BetCategory::SpecialZeros:
            return "special";
        case BetCategory::Pair:
            return "pair";
        case BetCategory::Trio:
            return "trio";
        case BetCategory::Quatre:
            return "quatre";
        case BetCategory::Carre:
            return "carre";
        case BetCategory::Huit:
            return "huit";
        case BetCategory::Dizaine:
            return "dizaine";
        case BetCategory::Column:
            return "column";
        case BetCategory::TwoColumns:
            return "columns";
        default:
            return "";  // the even chances are named by what they cover
    }
}

// Every utterance here goes out through this call except the balance, which has its own in
// sayBalance.
void sayIt(GameProgram& g, const std::string& text) { say(g.display, text); }

}  // namespace

std::string betCovers(int bet) {
    const BetCategory category = categoryOf(bet);
    switch (category) {
        case BetCategory::None:
            return "";
        case BetCategory::Green:
            return "GREEN";
        case BetCategory::Yellow:
            return "YELLOW";
        case BetCategory::OneToTwenty:
            return "1 to 20";
        case BetCategory::TwentyOneToForty:
            return "21 to 40";
        case BetCategory::Odd:
            return "odd";
        case BetCategory::Even:
            return "even";
        case BetCategory::Column:
            // The column's number comes from the bet number: bet 51 gives "1", bet 54 gives "4".
            return std::to_string(bet - 50);
        case BetCategory::TwoColumns:
            // The two columns are neighbours, so bet 177 gives "1 and 2" and bet 179 gives "3 and
            // 4".
            return std::to_string(bet - 176) + " and " + std::to_string(bet - 175);
        default:
            break;
    }
    const std::vector<int> outcomes = coveredOutcomes(bet);
    // A run of more than four numbers: its ends.
    const bool run = outcomes.size() > 4 && outcomes.front() >= 1 &&
                     outcomes.back() - outcomes.front() + 1 == static_cast<int>(outcomes.size());
    if (run) return std::to_string(outcomes.front()) + " to " + std::to_string(outcomes.back());
    std::vector<std::string> words;
    for (int outcome : outcomes) words.push_back(outcomeText(outcome));
    return listed(words);
}

std::string betName(int bet) {
    const std::string kind = kindOf(categoryOf(bet));
    const std::string covered = betCovers(bet);
    // An even chance has no kind, and joining it anyway would leave a leading space.
    return kind.empty() ? covered : kind + " " + covered;
}

std::string betTitle(int bet) {
    const std::string name = betName(bet);
    return "Bet " + std::to_string(bet) + (name.empty() ? "" : ", " + name);
}

void sayBettingOpen(GameProgram& g) {
    sayIt(g, "Betting is open now!");
    sayBalance(g);
}

void sayBalance(GameProgram& g) {
    if (!speaking(g.display)) return;

    // Noted only when the balance is really spoken, so one passed over in silence still counts as
    // unsaid for sayBalanceIfChanged.
    g.spokenBalance = g.table.chipsLeft;
    sayBalanceText(g.display, "Balance " + chipsText(g.table.chipsLeft) + ".");
}

void sayBalanceIfChanged(GameProgram& g) {
    // A change during settlement is held back, not lost: spokenBalance keeps its old value, so the
    // first call after settling speaks the final balance. If the chips are back at the number last
    // said, nothing is spoken.
    if (!g.settling && g.table.chipsLeft != g.spokenBalance) sayBalance(g);
}

void sayCommands(GameProgram& g) {
    // These keys must match the cases in the betting loop's commands state, which takes the
    // letters in lower case only.
    sayIt(g, "Keys: b to bet, m for the menu, c to buy chips, Esc to leave.");
}

void sayPointerPick(GameProgram& g) {
    sayIt(g,
          "Click a spot on the layout to bet, the spin box to spin or the menu box for the "
          "menu; a right click bets from the keyboard.");
}

void sayBetPrompt(GameProgram& g) { sayIt(g, "Bet number?"); }

void sayNoSuchBet(GameProgram& g, long value) {
    if (!speaking(g.display)) return;

    // The limit in this text must agree with the one betEntry tests. A 0 is not reported there;
    // the loop just asks again.
    sayIt(g, std::to_string(value) + " is no bet: the bets are 1 to 180.");
}

void sayStakePrompt(GameProgram& g, int bet) {
    // Tested before the title is built, because betTitle may ask covers() about 42 outcomes.
    if (!speaking(g.display)) return;
    sayIt(g, betTitle(bet) + ". Chips?");
}

void sayMoreChips(GameProgram& g, int bet) {
    if (!speaking(g.display)) return;
    sayIt(g, betTitle(bet) + ". More chips, yes or no?");
}

// After a refused pointer stake this question comes again on its own, without sayMoreChips before
// it.
void sayHowMany(GameProgram& g) { sayIt(g, "How many?"); }

void sayNotEnoughChips(GameProgram& g, long stake) {
    if (!speaking(g.display)) return;

    // stakeCheck speaks before showing the refusal screen, where chips may be bought, so the
    // number left is the one that refused the stake.
    sayIt(g, "Error! You don't have enough chips to cover this bet: " + std::to_string(stake) +
                 " asked, " + std::to_string(g.table.chipsLeft) + " left. Press a key.");
}

void sayBetPlaced(GameProgram& g, int bet, long stake) {
    if (!speaking(g.display)) return;

    // place() calls this before it refreshes the status panel, so the bet is heard ahead of the
    // new balance.
    sayIt(g, betTitle(bet) + ", " + chipsText(stake) + ".");
}

void sayTableFull(GameProgram& g) {
    if (!speaking(g.display)) return;

    sayIt(g, "No bet: the table holds " + std::to_string(kMostPlacedBets) + " bets a spin.");
}

void saySpinning(GameProgram& g) { sayIt(g, "Spinning."); }

void sayOutcome(GameProgram& g, int outcome) {
    if (!speaking(g.display)) return;

    // Only the numbers are followed by a colour; the zeros are said alone.
    if (outcome == 0 || outcome == kDoubleZero)
        sayIt(g, outcomeText(outcome) + ".");
    else
        sayIt(g, outcomeText(outcome) + ", " + std::string(colourOf(outcome)) + ".");
}

void sayWinningBets(GameProgram& g) {
    if (!speaking(g.display)) return;

    const TableState& t = g.table;
    bool won = false;
    // Placed bets count from 1 and nextPlaced is one past the last, so nextPlaced = 4 reads bets
    // 1, 2 and 3. The second bound stops at the table's capacity. This must run before nextPlaced
    // is set back to 1, or no bet is found.
    for (int i = 1; i < t.nextPlaced && i <= kMostPlacedBets; ++i) {
        const PlacedBet placed = placedBetAt(t, i);
        if (!covers(placed.bet, t.winningNumber)) continue;
        won = true;
        sayIt(g, betTitle(placed.bet) + ", " + chipsText(placed.stake) + ", pays " +
                     std::to_string(payoutOf(placed, t.winningNumber)) + ".");
    }
    // With nextPlaced at 1 there was no bet to lose, so nothing is said.
    if (!won && t.nextPlaced > 1) sayIt(g, "No win.");
}

void sayChipBank(GameProgram& g) {
    if (!speaking(g.display)) return;

    sayIt(g, "Chips remaining: " + std::to_string(g.table.chipsLeft) +
                 ". Want to buy more chips, yes or no?");
}

void sayChipsToBuy(GameProgram& g) { sayIt(g, "Chips to buy, up to 9999?"); }

void sayPlayAgain(GameProgram& g) { sayIt(g, "Play again, yes or no?"); }

void sayExitQuestion(GameProgram& g) { sayIt(g, "Exit from Vantorel, yes or no?"); }

void sayBye(GameProgram& g) { sayIt(g, "Bye! Bye!"); }

void sayMenuClosed(GameProgram& g) { sayIt(g, "Menu closed."); }

namespace {

// Indexed by choice - 1, so the order must match the menu text in sayChartsMenu and the cases in
// chartBets.
const char* const kChartNames[] = {"Special Bets", "Quatres", "Pairs", "Carre"};

}  // namespace

std::vector<int> chartBets(int choice) {
    std::vector<int> bets;
    auto span = [&bets](int first, int last) {
        for (int b = first; b <= last; ++b) bets.push_back(b);
    };
    switch (choice) {
        case 1:
            // This assignment replaces the whole list, so it has to come before the spans, which
            // append.
            bets = {167, 55, 56};
            span(41, 50);
            span(165, 166);
            span(168, 180);
            span(51, 54);
            break;
        case 2:
            span(127, 136);
            break;
        case 3:
            span(57, 86);
            // The inner loop steps across four blocks of nine: 87, 96, 105, 114, then 88, 97 and
            // so on to 122. Each bet from 87 to 122 comes once, but not in numeric order.
            for (int h = 0; h <= 8; ++h)
                for (int c = 1; c <= 4; ++c) bets.push_back(87 + 9 * (c - 1) + h);
            span(123, 126);
            break;
        case 4:
            span(137, 164);
            break;
        default:
            break;
    }
    return bets;
}

void sayChartsMenu(GameProgram& g) {
    if (!speaking(g.display)) return;

    sayIt(g, spokenList({"CHARTS", "1. Special Bets", "2. Quatres", "3. Pairs", "4. Carre",
                         "5. Exit Charts", " Make Choice:"}));
}

void sayChart(GameProgram& g, int choice) {
    // The range test keeps the name index within the four charts; 5, the menu's exit, says
    // nothing.
    if (!speaking(g.display) || choice < 1 || choice > 4) return;
    std::string text = std::string(kChartNames[choice - 1]) + ": ";
    const std::vector<int> bets = chartBets(choice);
    for (size_t i = 0; i < bets.size(); ++i) {
        // Semicolons part the bets because a bet's own text may hold commas.
        if (i > 0) text += "; ";
        // The special bets are of many kinds; the other charts' are of one.
        text += "bet " + std::to_string(bets[i]) + ", " +
                (choice == 1 ? betName(bets[i]) : betCovers(bets[i]));
    }
    sayIt(g, text + ". Make Choice:");
}

void sayNoSuchChart(GameProgram& g) { sayIt(g, "Make Choice: 1 to 5."); }

void sayScreen(GameProgram& g, std::string_view title, const std::vector<std::string_view>& lines,
               bool list) {
    if (!speaking(g.display)) return;
    const std::string text = list ? spokenList(lines) : spokenText(lines);
    // The key prompt is joined last, so it is heard after the whole text.
    sayIt(g, platform::joinUtterances(platform::joinUtterances(title, text), "Press a key."));
}

void sayClosingNotice(GameProgram& g, const std::vector<std::string_view>& lines) {
    if (!speaking(g.display)) return;

    // Unlike sayScreen, this adds neither a title nor a key prompt.
    sayIt(g, spokenList(lines));
}

}  // namespace vnt
