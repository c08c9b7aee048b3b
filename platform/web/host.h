// The web host's link to the module it lives in: the three programs are
// linked into one WebAssembly module, and a program starts a sibling by
// calling its entry, not by starting a file.
#pragma once

#include <string>

#include "platform/speech.h"

namespace vnt::platform::web {

// The entry of a program of this module (its main function, renamed); it
// runs the program to its end and returns the exit status.
using ProgramEntry = int (*)(int argc, char** argv);

// The entry of the program with the bare name `name` (vntstart, vntplay,
// vnttour); nullptr when the module has none of that name. Defined beside
// the module's main function.
ProgramEntry programEntry(const std::string& name);

// The page's speech (speech.cpp): the queue every program of the page
// says into, what it holds going to the page, and the two speech keys
// answered (true: the key was one of them, and the game does not see it).
SpeechQueue& pageSpeech();
void sayPending();
bool answerSpeechKey(int code);

}  // namespace vnt::platform::web
