// The web host's speech: the utterances go to the page (page.js), which
// writes each into its live region, for the player's own screen reader, and
// has the browser's voice say it while the page's speech switch is on. The
// programs of the chain share the page, and so one queue.
#include "platform/speech.h"

#include <emscripten.h>

#include "platform/web/host.h"

// clang-format off
// The page's side: Module.onSpeech(text, cut).
EM_JS(void, vnt_web_say, (const char* text, int length, int cut), {
    if (!Module['onSpeech']) return;
    let words = '';
    for (let i = 0; i < length; ++i) words += String.fromCharCode(HEAPU8[text + i]);
    Module['onSpeech'](words, cut !== 0);
});
// clang-format on

namespace vnt::platform::web {

namespace {

void send(const std::string& text, bool cut) {
    vnt_web_say(text.data(), static_cast<int>(text.size()), cut ? 1 : 0);
}

}  // namespace

SpeechQueue& pageSpeech() {
    static SpeechQueue queue;
    return queue;
}

void sayPending() {
    if (const std::optional<Spoken> spoken = pageSpeech().take()) send(spoken->text, spoken->cut);
}

bool answerSpeechKey(int code) {
    const std::optional<std::string> answer = pageSpeech().answerKey(code);
    if (!answer) return false;
    if (!answer->empty()) send(*answer, true);
    return true;
}

}  // namespace vnt::platform::web
