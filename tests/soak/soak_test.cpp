// The soak: random sessions of the game, played from the keyboard and with
// the pointer (bets, stakes, chip purchases, menu visits, play-again and
// exit answers), thousands of spins on the headless host. The balance is
// replayed spin by spin from the trace against the tests' own model of the
// table (tests/rules/layout_model), never the game's catalogue: every stake
// leaves the balance, every winning bet pays stake x (odds + 1), every
// purchase adds what was typed, and each balance the status panel shows
// must be one of those sums in order.
//
// The sessions are fixed by their seeds and clocks, so a failure comes back
// the same way every time; VNT_SOAK_SPINS changes the spins per session.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/rules/layout_model.h"
#include "tests/support/program_run.h"

namespace vnt {
namespace {

using testing::ProgramRun;
using testing::RunOptions;

// What the script of a session makes the game do, for the replay.
struct Purchase {
    int afterSpins;  // the spins settled before it
    long chips;
};
struct Session {
    std::string script;
    int spins = 0;
    std::vector<std::pair<int, long>> bets;  // bet number (0: any), stake, in order
    std::vector<Purchase> purchases;
};

// Points of the layout and the bet a click there picks.
struct Spot {
    int x, y, bet;
};
constexpr Spot kSpots[] = {
    {244, 86, 142},  {450, 110, 43}, {450, 116, 44}, {450, 318, 50}, {180, 44, 57},
    {180, 332, 177}, {125, 330, 51}, {125, 44, 127}, {150, 44, 1},   {330, 102, 12},
    {450, 189, 46},  {402, 44, 41},  {402, 73, 42},
};

class Generator {
public:
    Generator(unsigned seed, bool pointer) : random_(seed), pointer_(pointer) {}

    Session session(int spins) {
        buy(9999);  // enough for any run of losses
        for (int spin = 0; spin < spins; ++spin) {
            if (chance(8)) buy(between(1, 400));
            if (chance(4)) declineToBuy();
            if (chance(6)) visitMenu();
            if (pointer_)
                pointerBets();
            else
                keyboardBets();
            line(pointer_ ? "click 582 150" : "key s");
            ++s_.spins;
            const bool last = spin + 1 == spins;
            if (!last && chance(10)) {
                line("key N");  // no more play ...
                line("key N");  // ... but stay at the table
            } else {
                line(last ? "key N" : "key Y");
            }
        }
        line("key Y");  // leave
        return s_;
    }

private:
    bool chance(int percent) { return between(1, 100) <= percent; }
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    void line(const std::string& text) { s_.script += "idle\n" + text + "\n"; }
    void typed(const std::string& text) { s_.script += "idle\ntype " + text + "\nkey Enter\n"; }

    void openMenu() { line(pointer_ ? "click 14 12" : "key m"); }
    void buy(long chips) {
        if (pointer_) {
            openMenu();
            s_.script += "idle\nkey B\nkey Enter\n";
        } else {
            line("key c");
        }
        line("key Y");
        typed(std::to_string(chips));
        s_.purchases.push_back({s_.spins, chips});
    }
    void declineToBuy() {
        if (pointer_) {
            openMenu();
            s_.script += "idle\nkey B\nkey Enter\n";
        } else {
            line("key c");
        }
        line("key N");
    }
    void visitMenu() {
        openMenu();
        line("key Esc");
    }
    void keyboardBets() {
        line("key b");
        const int bets = between(0, 4);
        for (int i = 0; i < bets; ++i) {
            const int bet = between(1, 180);
            const int stake = between(1, 25);  // a stake of 0 places no bet
            typed(std::to_string(bet));
            typed(std::to_string(stake));
            s_.bets.push_back({bet, stake});
        }
    }
    // The spin box spins only once a bet is on the table.
    void pointerBets() {
        const int bets = between(1, 4);
        for (int i = 0; i < bets; ++i) {
            const Spot& spot = kSpots[between(0, std::size(kSpots) - 1)];
            line("click " + std::to_string(spot.x) + " " + std::to_string(spot.y));
            if (chance(50)) {
                line("key N");  // one chip
                s_.bets.push_back({spot.bet, 1});
            } else {
                const int stake = between(1, 25);
                line("key Y");
                typed(std::to_string(stake));
                s_.bets.push_back({spot.bet, stake});
            }
        }
    }

    std::mt19937 random_;
    bool pointer_;
    Session s_;
};

// Replays the trace of a session against the model; "" when every balance
// agrees, else the first disagreement.
std::string replay(const Session& s, const ProgramRun& run, const testing::LayoutModel& model) {
    long balance = 100;
    std::deque<long> wins;  // balances after each winning bet of the last spin
    std::vector<std::pair<int, long>> placed;
    size_t nextBet = 0, nextPurchase = 0;
    int spins = 0, lineNumber = 0;
    auto where = [&] {
        return " (trace line " + std::to_string(lineNumber) + ", spin " +
               std::to_string(spins + 1) + ")";
    };
    for (const std::string& text : run.trace) {
        ++lineNumber;
        std::istringstream in(text);
        std::string word;
        in >> word;
        if (word == "bet" || word == "outcome" || word == "end") {
            if (!wins.empty()) return "a win was not shown before: " + text + where();
        }
        if (word == "bet") {
            int bet = 0;
            long stake = 0;
            in >> bet >> stake;
            if (nextBet >= s.bets.size())
                return "a bet the script did not place: " + text + where();
            const auto [wantedBet, wantedStake] = s.bets[nextBet++];
            if ((wantedBet != 0 && bet != wantedBet) || stake != wantedStake)
                return "expected bet " + std::to_string(wantedBet) + " " +
                       std::to_string(wantedStake) + ", not " + text + where();
            balance -= stake;
            placed.push_back({bet, stake});
        } else if (word == "outcome") {
            int outcome = -1;
            in >> outcome;
            if (outcome < 0 || outcome > 41) return "outcome out of range: " + text + where();
            long after = balance;
            for (const auto& [bet, stake] : placed) {
                const testing::ModelBet& b = model.bets[static_cast<size_t>(bet)];
                if (b.covered.count(outcome) != 0) {
                    after += stake * (b.odds + 1);
                    wins.push_back(after);
                }
            }
            placed.clear();
            ++spins;
        } else if (word == "balance") {
            long shown = -1;
            in >> shown;
            if (shown == balance) continue;
            if (!wins.empty() && shown == wins.front()) {
                balance = shown;
                wins.pop_front();
                continue;
            }
            if (nextPurchase < s.purchases.size() &&
                s.purchases[nextPurchase].afterSpins == spins &&
                shown == balance + s.purchases[nextPurchase].chips) {
                balance = shown;
                ++nextPurchase;
                continue;
            }
            return "the panel shows " + std::to_string(shown) + ", the model has " +
                   std::to_string(balance) + where();
        }
    }
    if (spins != s.spins)
        return std::to_string(spins) + " of " + std::to_string(s.spins) + " spins";
    if (nextBet != s.bets.size()) return "not every bet was placed";
    if (nextPurchase != s.purchases.size()) return "not every purchase was shown";
    return "";
}

int spinsPerSession() {
    const char* set = std::getenv("VNT_SOAK_SPINS");
    return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 600;
}

TEST(Soak, RandomSessionsKeepTheBalanceOfTheModel) {
    const testing::LayoutModel model = testing::buildLayoutModel();
    constexpr int kSessions = 12;  // half from the keyboard, half with the pointer
    const int spins = spinsPerSession();
    const auto started = std::chrono::steady_clock::now();

    struct Result {
        Session session;
        ProgramRun run;
    };
    auto play = [spins](int i) {
        const bool pointer = i % 2 == 1;
        Result r{Generator(1000u + static_cast<unsigned>(i), pointer).session(spins), {}};
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d:17.%02d", (9 + i) % 24, (7 * i) % 60, i);
        r.run = testing::runProgram(
            "vntplay", r.session.script,
            RunOptions().named("soak-" + std::to_string(i)).withMouse(pointer).atClock(clock));
        return r;
    };
    // Four sessions at a time: each is one single-threaded program.
    std::vector<Result> results;
    for (int first = 0; first < kSessions; first += 4) {
        std::vector<std::future<Result>> running;
        for (int i = first; i < first + 4 && i < kSessions; ++i)
            running.push_back(std::async(std::launch::async, play, i));
        for (auto& f : running) results.push_back(f.get());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int totalSpins = 0, totalBets = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        SCOPED_TRACE("session " + std::to_string(i) + (i % 2 ? " (pointer)" : " (keyboard)") +
                     ", folder " + r.run.folder);
        ASSERT_EQ(r.run.status, 0) << r.run.errors;
        EXPECT_EQ(replay(r.session, r.run, model), "");
        totalSpins += r.session.spins;
        totalBets += static_cast<int>(r.session.bets.size());
    }
    std::printf("soak: %d sessions, %d spins, %d bets in %.2f s\n", kSessions, totalSpins,
                totalBets, seconds);
}

}  // namespace
}  // namespace vnt
