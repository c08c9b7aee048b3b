// The window host's voice: speech-dispatcher through its client library
// libspeechd, loaded (dlopen) only when speech is asked for, so that the
// game builds, starts and plays without it.
//
// The utterances go to a thread of their own, which connects and sends
// them; the game hands one over and goes on, and never waits for the
// speech server, however slow or stuck. An utterance that cuts short the
// one before it (platform/speech.h) goes as CANCEL, then SPEAK; any other
// as SPEAK, which speech-dispatcher says after the one before. The server is
// the one SPEECHD_ADDRESS names, or the user's own (started when it does
// not run, as libspeechd does it). VANTOREL_SPEECHD_LIBRARY names another
// library file to load instead of libspeechd.so.2 (for packagers and
// tests).
#pragma once

#include <memory>
#include <string>

namespace vnt::platform::window {

struct VoiceLine;  // the thread's side

class Voice {
public:
    // The voice of program `program`; nullptr when libspeechd cannot be
    // loaded, after one line on standard error that says why (unless
    // `quiet`: a child program keeps quiet about what its parent said).
    static std::unique_ptr<Voice> open(const std::string& program, bool quiet);

    // Gives the thread a moment to send what it holds, then lets it go.
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Hands the utterance over; never waits.
    void say(const std::string& utterance, bool cut);

private:
    explicit Voice(std::shared_ptr<VoiceLine> line) : line_(std::move(line)) {}
    std::shared_ptr<VoiceLine> line_;
};

}  // namespace vnt::platform::window
