// The rules of the game: outcomes, colours, the bet catalogue and the table.
#include "game/rules.h"

#include <algorithm>
#include <limits>

namespace vnt {

namespace {

// The twenty GREEN numbers; everything else, 0 and 00 included, is YELLOW.
constexpr std::array<int, 20> kGreenNumbers = {1,  3,  6,  8,  9,  11, 14, 16, 17, 19,
                                               21, 23, 26, 28, 29, 31, 34, 36, 37, 39};

constexpr std::uint64_t bit(int outcome) { return std::uint64_t{1} << outcome; }

// The numbers 1..40 stand in 10 rows of 4: row r (0..9) holds 4r+1..4r+4,
// column c (1..4) holds c, c+4, ..., c+36.
constexpr std::uint64_t rowOf(int r) {
    return bit(4 * r + 1) | bit(4 * r + 2) | bit(4 * r + 3) | bit(4 * r + 4);
}

constexpr std::uint64_t columnOf(int c) {
    std::uint64_t m = 0;
    for (int n = c; n <= 40; n += 4) m |= bit(n);
    return m;
}

constexpr std::uint64_t rangeOf(int first, int last, int step = 1) {
    std::uint64_t m = 0;
    for (int n = first; n <= last; n += step) m |= bit(n);
    return m;
}

std::int32_t clampToChips(std::int64_t v) {
    // Stakes of at most six digits and a capped balance keep every sum far
    // inside 32 bits; the clamp only keeps a stray value from wrapping round.
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

int oddsOfCategory(BetCategory category) {
    switch (category) {
        case BetCategory::Single:
        case BetCategory::SpecialZeros:
            return 39;
        case BetCategory::Pair:
            return 19;
        case BetCategory::Trio:
            return 12;
        case BetCategory::Quatre:
        case BetCategory::Carre:
            return 9;
        case BetCategory::Huit:
            return 4;
        case BetCategory::Dizaine:
        case BetCategory::Column:
            return 3;
        case BetCategory::Green:
        case BetCategory::Yellow:
        case BetCategory::OneToTwenty:
        case BetCategory::TwentyOneToForty:
        case BetCategory::Odd:
        case BetCategory::Even:
        case BetCategory::TwoColumns:
            return 1;
        case BetCategory::None:
            break;
    }
    return 0;
}

std::string_view colourOf(int outcome) {
    for (int n : kGreenNumbers)
        if (n == outcome) return "GREEN";
    return "YELLOW";
}

std::string outcomeText(int outcome) {
    if (outcome == kDoubleZero) return "00";
    return std::to_string(outcome);
}

BetCatalogue buildBetCatalogue() {
    BetCatalogue cat;
    auto set = [&cat](int bet, BetCategory category, std::uint64_t covered) {
        cat.rows[static_cast<size_t>(bet)] = BetRow{category, covered};
    };
    const int zero = 0, doubleZero = kDoubleZero;

    // Single numbers.
    for (int n = 1; n <= 40; ++n) set(n, BetCategory::Single, bit(n));

    // The special-bets layout. The colour bets are decided by the colour
    // name; their rows list the same outcomes for whoever reads the table.
    std::uint64_t green = 0, yellow = 0;
    for (int w = 0; w < kOutcomeCount; ++w) (colourOf(w) == "GREEN" ? green : yellow) |= bit(w);
    set(41, BetCategory::Green, green);
    set(42, BetCategory::Yellow, yellow);
    set(43, BetCategory::OneToTwenty, rangeOf(1, 20));
    set(44, BetCategory::TwentyOneToForty, rangeOf(21, 40));
    set(45, BetCategory::Odd, rangeOf(1, 39, 2));
    set(46, BetCategory::Even, rangeOf(2, 40, 2));
    for (int j = 0; j <= 3; ++j)
        set(47 + j, BetCategory::Dizaine, rangeOf(10 * j + 1, 10 * j + 10));

    // Columns, and the two zeros on their own.
    for (int c = 1; c <= 4; ++c) set(51 + (c - 1), BetCategory::Column, columnOf(c));
    set(55, BetCategory::Single, bit(zero));
    set(56, BetCategory::Single, bit(doubleZero));

    // Pairs side by side within a row.
    for (int r = 0; r <= 9; ++r)
        for (int k = 0; k <= 2; ++k)
            set(57 + 3 * r + k, BetCategory::Pair, bit(4 * r + k + 1) | bit(4 * r + k + 2));

    // Pairs one above the other within a column.
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r <= 8; ++r)
            set(87 + 9 * (c - 1) + r, BetCategory::Pair, bit(4 * r + c) | bit(4 * r + c + 4));

    // Pairs of the top row with the zero box above them.
    set(123, BetCategory::Pair, bit(zero) | bit(1));
    set(124, BetCategory::Pair, bit(zero) | bit(2));
    set(125, BetCategory::Pair, bit(doubleZero) | bit(3));
    set(126, BetCategory::Pair, bit(doubleZero) | bit(4));

    // Rows of four.
    for (int r = 0; r <= 9; ++r) set(127 + r, BetCategory::Quatre, rowOf(r));

    // Squares of four: the crossing of 0, 00, 2 and 3, then the crossings
    // inside the grid.
    set(137, BetCategory::Carre, bit(zero) | bit(doubleZero) | bit(2) | bit(3));
    for (int r = 0; r <= 8; ++r)
        for (int k = 1; k <= 3; ++k) {
            const int n = 4 * r + k;
            set(138 + 3 * r + (k - 1), BetCategory::Carre,
                bit(n) | bit(n + 1) | bit(n + 4) | bit(n + 5));
        }

    // Trios with a zero, and the pair of the two zeros.
    set(165, BetCategory::Trio, bit(zero) | bit(1) | bit(2));
    set(166, BetCategory::Trio, bit(doubleZero) | bit(3) | bit(4));
    set(167, BetCategory::Pair, bit(zero) | bit(doubleZero));

    // Eights: two neighbouring rows.
    for (int j = 0; j <= 8; ++j) set(168 + j, BetCategory::Huit, rangeOf(4 * j + 1, 4 * j + 8));

    // Two neighbouring columns.
    for (int j = 0; j <= 2; ++j)
        set(177 + j, BetCategory::TwoColumns, columnOf(j + 1) | columnOf(j + 2));

    // Both zeros at the odds of a single number.
    set(180, BetCategory::SpecialZeros, bit(zero) | bit(doubleZero));
    return cat;
}

const BetCatalogue& betCatalogue() {
    static const BetCatalogue catalogue = buildBetCatalogue();
    return catalogue;
}

BetCategory categoryOf(int bet) {
    if (bet < 1 || bet > kBetCount) return BetCategory::None;
    return betCatalogue().rows[static_cast<size_t>(bet)].category;
}

int oddsOf(int bet) { return oddsOfCategory(categoryOf(bet)); }

bool covers(int bet, int outcome) {
    if (bet < 1 || bet > kBetCount || outcome < 0 || outcome >= kOutcomeCount) return false;
    const BetRow& row = betCatalogue().rows[static_cast<size_t>(bet)];
    switch (row.category) {
        case BetCategory::Green:
            return colourOf(outcome) == "GREEN";
        case BetCategory::Yellow:
            return colourOf(outcome) == "YELLOW";
        default:
            return (row.covered & bit(outcome)) != 0;
    }
}

std::int32_t payoutOf(const PlacedBet& placed, int outcome) {
    if (!covers(placed.bet, outcome)) return 0;
    const std::int64_t stake = placed.stake;
    return clampToChips(stake + stake * oddsOf(placed.bet));
}

bool addPlacedBet(TableState& table, int bet, std::int32_t stake) {
    // The stake store has places 1..100 only. A 101st bet before one spin
    // is refused: nothing is stored and the balance keeps the stake, so the
    // caller can tell the player and carry on.
    if (table.nextPlaced < 1 || table.nextPlaced > kMostPlacedBets || stake < 0) return false;
    const auto i = static_cast<size_t>(table.nextPlaced);
    table.placedBets[i] = PlacedBet{static_cast<BetNumber>(bet), stake};
    table.chipsLeft = clampToChips(std::int64_t{table.chipsLeft} - stake);
    ++table.nextPlaced;
    return true;
}

void clearPlacedBets(TableState& table) { table.nextPlaced = 1; }

void capBalance(TableState& table) {
    if (table.chipsLeft > kBalanceLimit) table.chipsLeft = kBalanceLimit;
}

BalanceSplit splitBalance(std::int32_t chipsLeft) {
    if (chipsLeft > kBalanceLimit) return {kBalanceLimit, 0, kBalanceLimit};  // all eight digits
    if (chipsLeft <= 9'999) return {chipsLeft, 0, chipsLeft};
    // Whole stacks of 10,000, the same as taking 10,000 at a time while more
    // than 9,999 is left; below the cut there are at most 9,999 of them.
    const std::int32_t stacks = chipsLeft / 10'000;
    return {chipsLeft, stacks, chipsLeft - stacks * 10'000};
}

PlacedBet placedBetAt(const TableState& table, int i) {
    if (i < 1 || i > kMostPlacedBets) return {};
    return table.placedBets[static_cast<size_t>(i)];
}

bool settleOne(TableState& table, int i) {
    if (i < 1 || i > kMostPlacedBets) return false;
    const PlacedBet placed = placedBetAt(table, i);
    // A winning stake of 0 still counts as a win; it adds nothing.
    if (!covers(placed.bet, table.winningNumber)) return false;
    table.chipsLeft =
        clampToChips(std::int64_t{table.chipsLeft} + payoutOf(placed, table.winningNumber));
    return true;
}

std::vector<std::int32_t> settlePlacedBets(const TableState& table) {
    std::vector<std::int32_t> balances;
    std::int32_t balance = table.chipsLeft;
    for (int i = 1; i < table.nextPlaced && i <= kMostPlacedBets; ++i) {
        const PlacedBet placed = placedBetAt(table, i);
        if (!covers(placed.bet, table.winningNumber)) continue;
        // Each win adds to the balance that the panel's refresh after the
        // win before left: cut to 99,999,999 when it went past.
        balance = clampToChips(std::int64_t{std::min(balance, kBalanceLimit)} +
                               payoutOf(placed, table.winningNumber));
        balances.push_back(balance);
    }
    return balances;
}

}  // namespace vnt
