// Headless runs of the built vntplay, and pixel checks on their shots
// against the screen's numbers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "expected_digits.h"
#include "game/rules.h"
#include "game/spin.h"
#include "platform/glyphs.h"
#include "tests/support/program_run.h"

namespace vnt::scenario {

using testing::linesOf;
using testing::ProgramRun;
using testing::readShot;
using testing::rgbOf;
using testing::RunOptions;
using testing::Shot;
using testing::valuesOf;

// Plays vntplay with the script; from the keyboard alone (VANTOREL_MOUSE=0)
// unless `options` say otherwise. `name` names the run's folder.
inline ProgramRun runGame(const std::string& name, const std::string& script,
                          RunOptions options = {}) {
    options.name = name;
    if (!options.mouse) options.mouse = false;
    return testing::runProgram("vntplay", script, options);
}

// The options of a run that plays with the pointer.
inline RunOptions withMouse() { return RunOptions().withMouse(true); }

// The run ended cleanly: status 0, back in text mode, the game's end line last.
inline void expectCleanEnd(const ProgramRun& run) {
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[run.trace.size() - 2], "mode text");
    EXPECT_EQ(run.trace.back(), "end vntplay 0");
}

inline bool anyIn(const Shot& s, int x1, int y1, int x2, int y2, int attribute) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (s.at(x, y) == rgbOf(attribute)) return true;
    return false;
}

// Text drawn in mode 1 with an 8 x 8 glyph: glyph pixels in `ink`, the rest black.
inline void expectOpaqueText8(const Shot& s, const std::string& text, int x, int y, int ink) {
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool on =
                    (platform::kGlyphs8[static_cast<unsigned char>(text[i])][r] & (0x80 >> c)) != 0;
                EXPECT_EQ(s.at(x + 8 * static_cast<int>(i) + c, y + r), rgbOf(on ? ink : 0))
                    << "\"" << text << "\" character " << i << " row " << r << " column " << c;
            }
}

// Text drawn in mode 2: only the glyph pixels are checked.
inline void expectGlyphPixels(const Shot& s, const std::string& text, int x, int y, int ink,
                              int height) {
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < 8; ++c) {
                const unsigned char code = static_cast<unsigned char>(text[i]);
                const uint8_t bits =
                    height == 8 ? platform::kGlyphs8[code][r] : platform::kGlyphs14[code][r];
                if (bits & (0x80 >> c)) {
                    EXPECT_EQ(s.at(x + 8 * static_cast<int>(i) + c, y + r), rgbOf(ink))
                        << "\"" << text << "\" character " << i << " row " << r;
                }
            }
}

inline void expectChipAt(const Shot& s, int x, int y) {
    EXPECT_EQ(s.at(x + 8, y), rgbOf(14)) << "rim of the chip at (" << x << ", " << y << ")";
    EXPECT_EQ(s.at(x - 8, y), rgbOf(14));
    EXPECT_EQ(s.at(x + 7, y), rgbOf(2));
    EXPECT_EQ(s.at(x + 5, y), rgbOf(2));
    EXPECT_EQ(s.at(x + 4, y), rgbOf(14));
    EXPECT_EQ(s.at(x, y), rgbOf(14)) << "the cross";
}

// The outcome's dot digits, their frame and the marker on the layout, as a
// spin leaves them.
inline void expectOutcomeShown(const Shot& s, int outcome) {
    int ink = 14;
    if (colourOf(outcome) == "GREEN")
        ink = 10;
    else if (outcome == 0 || outcome == 41)
        ink = 3;
    std::vector<std::pair<int, int>> digits;
    if (outcome == 41)
        digits = {{0, 540}, {0, 590}};
    else if (outcome <= 9)
        digits = {{outcome, 565}};
    else
        digits = {{outcome / 10, 540}, {outcome % 10, 590}};
    for (auto [digit, x] : digits)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                int dx = 9 * col;
                if (digit == 0 && col == 4 && row >= 1 && row <= 5) dx = 35;
                const bool set = expected::kBigDigits[digit][row][col] == '#';
                EXPECT_EQ(s.at(x + dx + 3, 70 + 7 * row), rgbOf(set ? ink : 0))
                    << "outcome " << outcome << " digit " << digit << " at " << x << " col " << col
                    << " row " << row;
            }
    EXPECT_EQ(s.at(532, 90), rgbOf(2));
    EXPECT_EQ(s.at(533, 90), rgbOf(14));
    EXPECT_EQ(s.at(534, 90), rgbOf(2));
    EXPECT_EQ(s.at(633, 90), rgbOf(14));
    EXPECT_EQ(s.at(600, 65), rgbOf(14));
    EXPECT_EQ(s.at(600, 117), rgbOf(14));

    const MarkPoint m = markPointOf(outcome);
    const int y = m.y + 15;
    EXPECT_EQ(s.at(m.x + 13, y), rgbOf(2)) << "marker of " << outcome;
    EXPECT_EQ(s.at(m.x + 14, y), rgbOf(10));
    EXPECT_EQ(s.at(m.x + 15, y), rgbOf(14));
    EXPECT_EQ(s.at(m.x + 16, y), rgbOf(10));
    EXPECT_EQ(s.at(m.x + 42, y), rgbOf(2));
    EXPECT_EQ(s.at(m.x + 41, y), rgbOf(10));
    EXPECT_EQ(s.at(m.x + 28, m.y + 9), rgbOf(2));
    EXPECT_EQ(s.at(m.x + 28, m.y + 10), rgbOf(10));
    EXPECT_EQ(s.at(m.x + 28, m.y + 11), rgbOf(14));
    EXPECT_EQ(s.at(m.x + 28, m.y + 20), rgbOf(2));
}

// Checks the settlement in the trace: after "outcome N" one balance line per
// winning placed bet, in the order of placement, each the balance so far.
// Returns the balance after the settlement.
inline long expectSettlement(const ProgramRun& run, bool playAgainRefresh = true) {
    long balance = -1;
    size_t i = 0;
    std::vector<std::pair<int, long>> placed;
    for (; i < run.trace.size(); ++i) {
        const std::string& l = run.trace[i];
        if (l.rfind("bet ", 0) == 0) {
            int bet = 0;
            long stake = 0;
            std::sscanf(l.c_str(), "bet %d %ld", &bet, &stake);
            placed.push_back({bet, stake});
        } else if (l.rfind("balance ", 0) == 0) {
            balance = std::atol(l.c_str() + 8);
        } else if (l.rfind("outcome ", 0) == 0) {
            break;
        }
    }
    EXPECT_LT(i, run.trace.size()) << "no outcome in the trace";
    if (i >= run.trace.size()) return balance;
    const int outcome = std::atoi(run.trace[i].c_str() + 8);
    EXPECT_GE(outcome, 0);
    EXPECT_LE(outcome, 41);
    ++i;
    for (auto [bet, stake] : placed) {
        if (!covers(bet, outcome)) continue;
        balance += stake * (oddsOf(bet) + 1);
        EXPECT_LT(i, run.trace.size());
        if (i >= run.trace.size()) return balance;
        EXPECT_EQ(run.trace[i], "balance " + std::to_string(balance))
            << "win of bet " << bet << " stake " << stake << " on outcome " << outcome;
        ++i;
    }
    if (playAgainRefresh) {
        EXPECT_LT(i, run.trace.size());
        if (i < run.trace.size()) {
            EXPECT_EQ(run.trace[i], "balance " + std::to_string(balance))
                << "the next line is the play-again refresh with the same balance";
        }
    }
    return balance;
}

inline int outcomeOf(const ProgramRun& run) {
    auto v = valuesOf(run, "outcome");
    return v.empty() || v[0].empty() ? -1 : static_cast<int>(v[0][0]);
}

}  // namespace vnt::scenario
