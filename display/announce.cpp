// The announcer's way to the host and its text helpers.
#include "display/announce.h"

#include "platform/speech.h"

namespace vnt {

namespace {

// Blanks run together; none at the ends.
std::string collapsed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank) {
            // A tab goes out as a space too, so this one test ends a mixed run; the empty test
            // drops leading blanks.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Expects a collapsed line, since a blank at either end would make the test fail. A single dash
// counts; "- -" does not.
bool isUnderline(const std::string& line) {
    return !line.empty() && line.find_first_not_of('-') == std::string::npos;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "Pairs . . . 19 to 1" as "Pairs: 19 to 1": a run of " ." said as a pause.
std::string withoutLeaders(const std::string& line) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = i;
        int dots = 0;
        while (j < line.size() && (line[j] == '.' || line[j] == ' ')) {
            dots += line[j] == '.';
            ++j;
        }
        // With "Pairs . . . 19 to 1" the run starts at i = 5 and ends at j = 12 with three dots,
        // so the copy resumes at "19". A lone dot, as in "3.5", is copied as it stands.
        if (dots >= 2 && j > i) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += ": ";
            i = j;
            continue;
        }
        out += line[i];
        ++i;
    }
    return collapsed(out);
}

}  // namespace

// The null test comes first, so a display without a host is silent.
bool speaking(const Display& d) { return d.host != nullptr && d.host->speaks(); }

void say(Display& d, std::string_view utterance) {
    if (speaking(d)) d.host->say(std::string(utterance), platform::Utterance::Said);
}

void sayBalanceText(Display& d, std::string_view utterance) {
    if (speaking(d)) d.host->say(std::string(utterance), platform::Utterance::Balance);
}

std::string spokenText(const std::vector<std::string_view>& lines) {
    std::string text;
    for (const std::string_view raw : lines) {
        const std::string line = collapsed(raw);
        // Skipped lines leave text untouched, so a word broken across an empty line still joins.
        // It also makes line[0] below valid.
        if (line.empty() || isUnderline(line)) continue;
        // "col-" at a line's end and "umns" at the next one's start.
        if (text.size() >= 2 && text.back() == '-' && isLetter(text[text.size() - 2]) &&
            line[0] >= 'a' && line[0] <= 'z') {
            // Only a letter before the hyphen and a small letter after it get here: "19-" then
            // "to" gives "19- to".
            text.pop_back();
            text += line;
            continue;
        }
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

std::string spokenList(const std::vector<std::string_view>& lines) {
    std::string text;
    for (const std::string_view raw : lines) {
        const std::string line = collapsed(raw);
        if (line.empty() || isUnderline(line)) continue;
        text = platform::joinUtterances(text, withoutLeaders(line));
    }
    // A last line that ends in leaders ends in a colon by now and gets no stop.
    if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!' &&
        text.back() != ':')
        text += '.';
    return text;
}

// Only exactly 1 is singular: 0 and -1 give "chips".
std::string chipsText(long long chips) {
    return std::to_string(chips) + (chips == 1 ? " chip" : " chips");
}

}  // namespace vnt
