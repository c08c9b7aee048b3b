// Speech: what the speaking hosts share. The announcer above the host
// (display/announce.h) makes the utterances; a host that speaks gathers
// them here and sends them on its own way: the headless host into the file
// named by VANTOREL_SPEECH_LOG (platform/speech_log.h), the window host to
// speech-dispatcher (platform/window/speech.h), the web host to the page's
// live region and the browser's voice (platform/web/speech.cpp).
//
// Speech is off unless the player asks for it: --speech, VANTOREL_SPEECH=1
// or speech=1 in the settings file (the option beats the variable, which
// beats the file; VANTOREL_SPEECH=0 turns the file's speech=1 off). The
// headless host speaks whenever VANTOREL_SPEECH_LOG names a file.
//
// An utterance follows the one being said, unless the player pressed a key
// since that one was given: then it cuts it short, as a screen reader does
// (a typed digit's echo cuts the prompt, the spin's result and the question
// after it are both heard).
//
// While speech is on, two keys belong to the host and never reach the
// game: F2 says the last utterance again, F3 says the balance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace vnt::platform {

constexpr int kSayAgainKey = kExtended + 60;    // F2
constexpr int kSayBalanceKey = kExtended + 61;  // F3

// VANTOREL_SPEECH as an option: "1" on, "0" off, anything else not given.
std::optional<bool> speechFromEnvironment();

// The utterances of one moment, joined as they come: "17, GREEN." and
// "Balance 120 chips." make "17, GREEN. Balance 120 chips."; a piece that
// ends without a stop gets one ("5" and "Bet number?" make "5. Bet
// number?").
std::string joinUtterances(std::string_view first, std::string_view next);

// What a host sends: the text, and whether it cuts short the one before.
struct Spoken {
    std::string text;
    bool cut = false;
};

// A speaking host's utterances between two waits, and what the two keys
// say again.
class SpeechQueue {
public:
    // An utterance of the announcer; blank ones are dropped.
    void add(std::string_view utterance, Utterance kind);
    // The player pressed a key: the next utterance cuts the one being said.
    void keyPressed() { cut_ = true; }
    // The utterances added since the last take, as one (nullopt when none),
    // which becomes the last utterance.
    std::optional<Spoken> take();
    // For a key the host read: what to say for it when it is one of the
    // two speech keys ("" when there is nothing to say again yet), nullopt
    // for every other key, which goes to the game.
    std::optional<std::string> answerKey(int key) const;

    const std::string& last() const { return last_; }
    const std::string& balance() const { return balance_; }

private:
    std::string pending_;
    std::string last_;
    std::string balance_;
    bool cut_ = false;
};

}  // namespace vnt::platform
