// The announcer: what a sighted player reads, said for a player who plays
// by ear. The programs say each prompt, question, screen and outcome here,
// at the places where their trace lines are written; the host says it (or
// not: speech is off unless the player asks for it, platform/speech.h).
// Saying never draws, never traces and never waits, so speech on or off
// gives the same screens, the same trace and the same timing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace vnt {

// Whether the host speaks; callers need not make texts that nobody hears.
bool speaking(const Display& d);

// One utterance. What is said with no wait between goes out as one.
void say(Display& d, std::string_view utterance);
// The balance as said, which the host's say-balance key says again.
void sayBalanceText(Display& d, std::string_view utterance);

// The lines of a screen's running text as one text: each line's blanks
// run together, a word broken at a line's end with a hyphen is whole again
// ("col-" and "umns." make "columns."), and a line of dashes alone (an
// underline) is left out.
std::string spokenText(const std::vector<std::string_view>& lines);

// A table's lines said one by one: each line as spokenText makes it, dot
// leaders (". . .") said as a pause, and a stop after each line ("Pairs
// . . . 19 to 1" says "Pairs: 19 to 1.").
std::string spokenList(const std::vector<std::string_view>& lines);

// "1 chip", "5 chips".
std::string chipsText(long long chips);

}  // namespace vnt
