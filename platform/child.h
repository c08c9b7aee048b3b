// Starting a sibling program file as a child and waiting for it, and what
// becomes of both when a signal comes (the hand-over round trip on top of
// this is in platform/handoff.h).
#pragma once

#include <string>

namespace vnt::platform {

// Starts the program file `program` that lies beside the running one (no
// shell, no PATH search) with VANTOREL_HANDOFF=handoffPath added to its
// environment, and waits for it. Returns its exit status, or -1 when it
// could not be started (for example, no such file), or kEndedBySignal + the
// signal that ended it.
int spawnSibling(const std::string& program, const std::string& handoffPath);

// Sets up what SIGINT, SIGTERM and SIGHUP do (programMain calls it first):
// passed on to a running child, after which the program ends by the same
// signal; without a child the program ends at once. Either way the
// hand-over files are removed. A child also ends when its parent dies.
void handleSignals();

// A new, empty hand-over file in the temporary directory, which a signal
// removes until removeHandoffFile does.
std::string makeHandoffFile();
void removeHandoffFile(const std::string& path);

}  // namespace vnt::platform
