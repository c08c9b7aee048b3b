// What the speaking hosts share: the variable, joining an instant's
// utterances and the two speech keys.
#include "platform/speech.h"

#include <cstdlib>

#include "platform/options.h"

namespace vnt::platform {

namespace {

// Gathers utterances into one text and remembers what the speech keys repeat. SpeechQueue::add
// trims each piece and joins it to the pending text; take hands that over whole and keeps it as
// the last utterance. answerKey only reads what those two stored, so repeating changes nothing in
// the queue.
bool endsWithStop(std::string_view text) {
    if (text.empty()) return true;
    const char last = text.back();
    return last == '.' || last == '?' || last == '!' || last == ':' || last == ';' || last == ',';
}

// The text without blanks at its ends.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<bool> speechFromEnvironment() {
    const char* value = std::getenv("VANTOREL_SPEECH");
    if (value == nullptr) return std::nullopt;
    return flagFromText(value);
}

std::string joinUtterances(std::string_view first, std::string_view next) {
    first = trimmed(first);
    next = trimmed(next);
    if (first.empty()) return std::string(next);
    if (next.empty()) return std::string(first);
    std::string joined(first);
    // A comma or colon counts as a stop too: "Bets:" and "5" make "Bets: 5".
    if (!endsWithStop(first)) joined += '.';
    joined += ' ';
    joined += next;
    return joined;
}

void SpeechQueue::add(std::string_view utterance, Utterance kind) {
    const std::string_view text = trimmed(utterance);
    if (text.empty()) return;
    pending_ = joinUtterances(pending_, text);
    if (kind == Utterance::Balance) balance_ = std::string(text);
}

std::optional<Spoken> SpeechQueue::take() {
    // Leaves `cut_` set, so a key press still counts for the next utterance that comes.
    if (pending_.empty()) return std::nullopt;
    last_ = std::move(pending_);
    // A moved-from string may hold anything; without this, old words could be said again.
    pending_.clear();
    const bool cut = cut_;
    cut_ = false;
    return Spoken{last_, cut};
}

std::optional<std::string> SpeechQueue::answerKey(int key) const {
    if (key == kSayAgainKey) return last_;
    if (key == kSayBalanceKey) return balance_;
    return std::nullopt;
}

}  // namespace vnt::platform
