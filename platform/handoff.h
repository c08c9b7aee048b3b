// The hand-over between a program and the child program it starts: the
// file that carries the screen and the hosts' values, and both sides of its
// round trip, which both hosts share. The parent writes the file, starts the
// child with VANTOREL_HANDOFF naming it, and reads back what the child wrote
// at its end; the child reads it at its start and writes its last screen
// back. Each host adds only its own values: the headless host its clock,
// key queue, pointer and the rest of its script, the window host its
// window's place and size and its time of day.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

struct Handoff {
    ScreenImage screen;
    std::map<std::string, std::string> values;
};
bool writeHandoff(const std::string& path, const Handoff& handoff);
// false: absent, not a regular file, or malformed; `fault` then says which,
// naming the path.
bool readHandoff(const std::string& path, Handoff& handoff, std::string* fault = nullptr);

// What a child program handed back to its parent.
struct ChildReturn {
    // The child's exit status, kEndedBySignal + the signal that ended it,
    // or -1 when it could not be started (as Host::runChild answers).
    int status = -1;
    // Whether the child ended by itself and handed its last screen back:
    // only then does `back` hold what it wrote.
    bool returned = false;
    Handoff back;
};

// The parent's side: starts the program file `program` beside the running
// one (spawnSibling) with a new hand-over file that holds `out` (the screen
// and the host's own values) and the values `given` to the child, waits for
// it, reads back what it handed back and removes the file. `starting` is
// called once the file is written, just before the child starts (the window
// host hides its window then). A hand-over file that cannot be made or
// written stops the program with a report, before `starting`.
ChildReturn runChildProgram(const std::string& program, Handoff&& out, const ChildValues& given,
                            const std::function<void()>& starting = {});

// The child's side at its start: what the parent handed over.
struct ParentHandoff {
    std::string path;   // VANTOREL_HANDOFF; empty when no parent of ours started us
    Handoff handoff;    // the parent's screen and its host's values
    ChildValues given;  // the values the parent program gave
};
// Reads the hand-over file named by VANTOREL_HANDOFF; one that is missing,
// malformed or not written by a parent stops the program with a report. A
// program started on its own is given what the environment says in place
// of a parent (VANTOREL_INPUT_MODE for kInputModeValue), so that tests and
// demos can start a child program directly.
ParentHandoff readParentHandoff();

// What a program started on its own is given in place of a parent: the
// environment's stand-ins (VANTOREL_INPUT_MODE for kInputModeValue).
ChildValues givenByEnvironment();

// The child's side at its end: writes `handoff` (its last screen and its
// host's values) back to the parent's file at `path`; a file that cannot be
// written is reported on standard error.
void handBack(const std::string& path, Handoff handoff);

// The value `name` of `given`; "" when it is not there.
std::string givenValue(const ChildValues& given, const std::string& name);

}  // namespace vnt::platform
