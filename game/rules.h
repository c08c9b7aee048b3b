// The rules of the game as data: the 42 outcomes and their colours, the
// catalogue of the 180 numbered bets with their odds, and the one table
// state of the game program (balance, placed bets, last outcome). Nothing
// here draws or reads input.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

// One way of betting on the layout, 1..180.
using BetNumber = std::int16_t;
// One outcome of the wheel, 0..41; 41 stands for 00 everywhere in the game.
using WinningNumber = std::int16_t;

constexpr WinningNumber kDoubleZero = 41;
constexpr int kOutcomeCount = 42;  // 0..40 and 00
constexpr int kBetCount = 180;
constexpr int kMostPlacedBets = 100;  // room in the stake store per spin
constexpr std::int32_t kStartingChips = 100;
constexpr std::int32_t kBalanceLimit = 99'999'999;

enum class BetCategory {
    None,  // not a bet: a number outside 1..180 covers nothing and pays nothing
    Single,
    SpecialZeros,
    Pair,
    Trio,
    Quatre,
    Carre,
    Huit,
    Dizaine,
    Column,
    Green,
    Yellow,
    OneToTwenty,
    TwentyOneToForty,
    Odd,
    Even,
    TwoColumns
};

// What a bet of the category pays to 1: 39, 19, 12, 9, 4, 3 or 1 (0 for None).
int oddsOfCategory(BetCategory category);

// "GREEN" for the twenty green numbers, "YELLOW" for every other outcome,
// 0 and 00 included.
std::string_view colourOf(int outcome);

// "00" for 41, otherwise the decimal number without leading zeros.
std::string outcomeText(int outcome);

// One row of the catalogue: the bet's category and the outcomes it covers,
// bit w of `covered` standing for outcome w (0..41).
struct BetRow {
    BetCategory category = BetCategory::None;
    std::uint64_t covered = 0;
};

// The 180 bets; row n is bet n, row 0 stays empty.
struct BetCatalogue {
    std::array<BetRow, kBetCount + 1> rows{};
};

// Builds the catalogue from the layout's rules (rows, columns, lines and
// crossings of the 4 x 10 grid, plus the bets around 0 and 00).
BetCatalogue buildBetCatalogue();

// The catalogue the game uses, built once.
const BetCatalogue& betCatalogue();

// BetCategory::None for a number outside 1..180.
BetCategory categoryOf(int bet);
// 0 for a number outside 1..180.
int oddsOf(int bet);
// True when the bet's row holds the outcome. GREEN and YELLOW bets compare
// the outcome's colour name. False for any bet or outcome out of range.
bool covers(int bet, int outcome);

// One bet placed for the coming spin.
struct PlacedBet {
    BetNumber bet = 0;
    std::int32_t stake = 0;
    bool operator==(const PlacedBet&) const = default;
};

// 0 when the bet loses, otherwise stake + stake x odds.
std::int32_t payoutOf(const PlacedBet& placed, int outcome);

// The one player's table.
struct TableState {
    std::int32_t chipsLeft = kStartingChips;
    // Placed bet i sits at index i; index 0 stays empty.
    std::array<PlacedBet, kMostPlacedBets + 1> placedBets{};
    // Number of the next placed bet to be written; 1 when none is placed.
    std::int32_t nextPlaced = 1;
    // The stake of the bet being placed (labels its chip).
    std::int32_t currentStake = 0;
    // The last outcome; meaningless until the first spin.
    WinningNumber winningNumber = 0;
    std::string winningColour;
    // Set by the spin; the next bet entry clears the placed bets.
    bool spinSettled = false;
};

// Stores placed bet number nextPlaced, takes the stake from the balance and
// moves nextPlaced on. The caller has checked the stake against the balance.
// Returns false and changes nothing when all 100 places are taken (the
// stake store has no room for a 101st bet before one spin) or the stake is
// negative.
bool addPlacedBet(TableState& table, int bet, std::int32_t stake);

// Forgets the placed bets (nextPlaced = 1).
void clearPlacedBets(TableState& table);

// Cuts a balance above 99,999,999 back to 99,999,999.
void capBalance(TableState& table);

// The balance as the status panel shows it: cut to 99,999,999 when above,
// otherwise split into whole stacks of 10,000 (when above 9,999) and the
// rest below 10,000. The balance itself is `balance`; stacks x 10,000 +
// shown gives it back.
struct BalanceSplit {
    std::int32_t balance = 0;  // the balance after the cut
    std::int32_t stacks = 0;   // stacks of 10,000 split off; 0 when no split is made
    std::int32_t shown = 0;    // what the digits show
};
BalanceSplit splitBalance(std::int32_t chipsLeft);

// Placed bet i (1..100) as stored; an empty bet for any other i.
PlacedBet placedBetAt(const TableState& table, int i);

// The spin's settlement of placed bet i against winningNumber: a winning bet
// adds stake x (odds + 1) to chipsLeft. Returns whether it won, so that the
// caller refreshes the status panel. An index outside 1..100 settles nothing.
bool settleOne(TableState& table, int i);

// The settlement of placed bets 1 .. nextPlaced - 1 against winningNumber,
// in the order they were placed: the balance after each winning bet (a
// winning stake of 0 included), as the status panel is to get it. A win
// that goes past 99,999,999 is left for the panel to cut, so that it shows
// the cut balance as it does after a purchase; the next win adds to the cut
// balance. Losing bets leave no entry; without a win the list is empty and
// the balance stays as it is.
std::vector<std::int32_t> settlePlacedBets(const TableState& table);

}  // namespace vnt
