// The trace (VANTOREL_TRACE): one line per event, a word and its values
// separated by single spaces, in the order the events happen. Outside tests
// read these lines as they stand; every line the programs write is made
// here, by the function named for it.
#pragma once

#include <string>
#include <string_view>

namespace vnt::platform {

// "start PROGRAM": a program begins (vntstart, vntplay, vnttour).
void traceStart(std::string_view program);
// "end PROGRAM STATUS": it ends. Written as the program ends, so it never
// throws: returns "" or what went wrong, naming the file.
std::string traceEnd(std::string_view program, int status);
// "mode graphics" / "mode text": the screen mode changes.
void traceMode(bool graphics);
// "beep": a beep sounds.
void traceBeep();
// "run FILE": runProgram is called with FILE.
void traceRun(std::string_view file);
// "bet NUMBER STAKE": a bet is placed (after the stake left the balance).
void traceBet(int number, long long stake);
// "outcome N": a spin has drawn N (0..41, 41 being 00).
void traceOutcome(int number);
// "balance CHIPS": the status panel was refreshed, showing CHIPS.
void traceBalance(long long chips);

// A line of a test program's own; the programs of the game write theirs
// with the functions above.
void trace(std::string_view line);

// Every function above but traceEnd appends its line to the file named by
// VANTOREL_TRACE, if set; a line that cannot be written stops the program
// with a report (ProgramError) naming the file.

}  // namespace vnt::platform
