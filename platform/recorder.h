// Recording a game as a headless script (--record FILE).
//
// The recorder is a layer over any host. What the game reads through it, it
// writes down in the headless host's script language, so that
// VANTOREL_HOST=headless VANTOREL_SCRIPT=FILE gives the game the same input
// at the same times and the game does what it did: the same trace, the same
// screens. The file opens with the time of day and the mouse setting
// (`clock`, `mouse`); then come the keys the game took, the pointer
// readings that told it something new (`move`, `press`, `release`,
// `click`) and a closed window (`close`), each after a `wait` for the time
// since the event before.
//
// While it records, the game runs on the headless host's clock: the time
// moves while the game waits (as long as the wait lasted, up to its
// deadline), and a poll that finds nothing moves it by 1 ms; drawing takes
// no time. Waits still last as long as they say, so the game plays as ever.
//
// The launcher, the game and the tour make one recording: a program that
// records hands its child the open file (an inherited descriptor, never a
// path) and where its clock, its keys and its pointer stand, and takes them
// back when the child ends, as the headless host hands its script on.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

// `inner` with the recorder over it when this program records: the command
// line asked for it (--record FILE: a new file, never one that is there,
// never through a link), or a parent of ours records (the chain's file).
// Otherwise `inner` itself. A file that cannot be made stops the program
// with a report (ProgramError).
std::unique_ptr<Host> recordingHost(std::unique_ptr<Host> inner, const std::string& programName);

// The text of a `wait` line's seconds that, added to `from` as the headless
// host adds it, gives `to` exactly where a double can: the shortest decimal
// in plain notation.
std::string waitSeconds(double from, double to);

}  // namespace vnt::platform
