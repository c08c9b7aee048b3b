// Starting a sibling program file as a child and waiting for it, and what
// becomes of both when a signal comes (the hand-over round trip on top of
// this is in platform/handoff.h).
#pragma once

#include <string>

namespace vnt::platform {

struct FileIdentity;  // platform/files.h

// Starts the program file `program` that lies beside the running one (no
// shell, no PATH search) with VANTOREL_HANDOFF=handoffPath added to its
// environment, and waits for it. Returns its exit status, or -1 when it
// could not be started (for example, no such file), or kEndedBySignal + the
// signal that ended it.
int spawnSibling(const std::string& program, const std::string& handoffPath);

// Sets up what SIGINT, SIGTERM and SIGHUP do (programMain calls it first):
// passed on to a running child, after which the program ends by the same
// signal; without a child the program ends at once. Either way the
// hand-over files that are still ours are removed. A child also ends when
// its parent dies.
void handleSignals();

// Why the parent named by VANTOREL_PARENT_PID is not this program's own
// (it is gone, or the value names no process); "" when it is, or when the
// variable is not set.
std::string parentIsGone();

// The hand-over file this program was given, read and found to be one a
// parent of ours wrote: a signal removes it while its name still leads to
// that very file.
void ownGivenHandoff(const std::string& path, const FileIdentity& identity);

// A new hand-over file in the temporary directory holding `bytes`, which
// a signal removes until removeHandoffFile does.
std::string makeHandoffFile(const std::string& bytes);
// The file that now stands at the made file's name (the one the child
// wrote back), read and found to be a hand-over of ours: it takes the made
// file's place.
void ownMadeHandoff(const std::string& path, const FileIdentity& identity);
// Removes the made file while its name still leads to it (or to the file
// that took its place); "" or why it was left alone, naming the path.
std::string removeHandoffFile(const std::string& path);

}  // namespace vnt::platform
