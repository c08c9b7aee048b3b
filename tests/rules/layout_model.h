// A second reading of the bets, from the drawing of the table rather than
// from the catalogue's rules: each bet is a spot on the layout (a cell, a
// line, a crossing or an edge) and covers the boxes that spot touches.
#pragma once

#include <array>
#include <set>

namespace vnt::testing {

struct ModelBet {
    std::set<int> covered;  // outcomes 0..41, 41 = 00
    int odds = 0;
};

// Index 0 is unused; every bet 1..180 is filled in exactly once.
struct LayoutModel {
    std::array<ModelBet, 181> bets{};
    std::array<int, 181> timesFilled{};
};

LayoutModel buildLayoutModel();

}  // namespace vnt::testing
