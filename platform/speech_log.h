// The headless host's speech: each utterance a line of the file named by
// VANTOREL_SPEECH_LOG, so that tests read the words without a voice.
#pragma once

#include <string>
#include <string_view>

namespace vnt::platform {

// Appends `utterance` as one line to the log at `path`, in one write, so
// that a program and its child write their lines in the order they speak.
// The file is made when missing and only ever added to; it is opened
// without following a symbolic link, and must be a plain file (or a
// character device such as /dev/null). A log that cannot be written stops
// the program with a report (ProgramError) naming it.
void appendSpeechLine(const std::string& path, std::string_view utterance);

}  // namespace vnt::platform
