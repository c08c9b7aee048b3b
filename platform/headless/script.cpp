/*
 * Turns the text of an input script into the list of steps that the headless host replays.
 * readScript loads the file, parseScript cuts it into lines and parseLine turns one line into one
 * ScriptLine. The helpers below parseLine's level throw a LineError that says only what is wrong;
 * parseScript adds the file name and line number and throws it on as a ProgramError, so one bad
 * line refuses the whole script before any step runs. Key names are looked up in both directions
 * through the shared table kKeyNames.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keycodes.h"
#include "platform/timeofday.h"

namespace vnt::platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The sizes are compared first because std::equal takes its length from `a` alone and would read
// past a shorter `b`. The casts keep a negative char away from std::tolower, which is undefined
// for it.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The words are views into `line`, so they are good only as long as its text is.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Trailing blanks end the scan with i == start; without this test they would add an empty
        // word and upset the word counts.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A bad line: says where it is and what is wrong.
struct LineError {
    std::string what;
};

// Both bounds are allowed values. The end test refuses "12a", where reading stops early; a number
// too large for an int also comes back as an error and is reported as not a whole number.
int parseInteger(std::string_view word, int low, int high, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        throw LineError{std::string(what) + " \"" + std::string(word) + "\" is not a whole number"};
    if (value < low || value > high)
        throw LineError{std::string(what) + " " + std::string(word) + " is outside " +
                        std::to_string(low) + ".." + std::to_string(high)};
    return value;
}

double parseSeconds(std::string_view word) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
    // The fixed format stops "1e3" at the "e", so the end test refuses it. "inf" and "nan" do
    // parse as doubles, hence the separate test for a finite value.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        value < 0)
        throw LineError{"wait needs seconds as a decimal number of 0 or more, not \"" +
                        std::string(word) + "\""};
    if (value > kLongestWait)
        throw LineError{"wait " + std::string(word) + " is longer than a day (" +
                        std::to_string(static_cast<long>(kLongestWait)) + " seconds)"};
    return value;
}

// Joins button names into a bit mask: "left+middle" gives 1 | 4 = 5. A repeated name changes
// nothing, and an empty part, as in "left+", is refused as unknown.
int parseButtons(std::string_view word) {
    int buttons = 0;
    size_t start = 0;
    for (;;) {
        const size_t plus = word.find('+', start);
        // With no further '+', `plus` is npos and the count is huge; substr cuts it at the end of
        // the word.
        const std::string_view part = word.substr(start, plus - start);
        int bit = 0;
        if (part == "left")
            bit = 1;
        else if (part == "right")
            bit = 2;
        else if (part == "middle")
            bit = 4;
        else
            throw LineError{"unknown button \"" + std::string(part) + "\" (left, right, middle)"};
        buttons |= bit;
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return buttons;
}

// The counts include the command word itself, so "move X Y" is 3.
void expectWords(const std::vector<std::string_view>& words, size_t low, size_t high,
                 const char* usage) {
    if (words.size() < low || words.size() > high)
        throw LineError{std::string("expected \"") + usage + "\""};
}

ScriptLine parseLine(std::string_view line) {
    const std::vector<std::string_view> words = splitWords(line);
    // Needs a line with at least one word; parseScript skips blank lines before it calls. Commands
    // must match in case, unlike the names of keys.
    const std::string_view command = words[0];
    ScriptLine out;
    if (command == "wait") {
        expectWords(words, 2, 2, "wait SECONDS");
        out.step = ScriptStep::Wait;
        out.seconds = parseSeconds(words[1]);
    } else if (command == "idle") {
        expectWords(words, 1, 1, "idle");
        out.step = ScriptStep::Idle;
    } else if (command == "key") {
        expectWords(words, 2, 2, "key KEY");
        out.step = ScriptStep::Keys;
        const int code = keyCodeOfName(words[1]);
        if (code == kNoKey) throw LineError{"unknown key \"" + std::string(words[1]) + "\""};
        out.keys.push_back(code);
    } else if (command == "type") {
        // The rest of the line after "type" and one blank, blanks included.
        const size_t at = line.find_first_not_of(" \t");
        // The 5 is "type" and one blank: in "  type hi", `at` is 2 and the text starts at 7.
        // Further blanks are typed. The size test keeps substr from throwing when nothing follows
        // the command.
        const std::string_view text = line.size() > at + 5 ? line.substr(at + 5) : "";
        if (text.empty()) throw LineError{"expected \"type TEXT\""};
        out.step = ScriptStep::Keys;
        for (char c : text) {
            const auto code = static_cast<unsigned char>(c);
            // Going through unsigned char puts the bytes of non-ASCII text above 126, so they are
            // refused and not taken as negative codes.
            if (code != '\t' && (code < 32 || code > 126))
                throw LineError{"type takes plain ASCII characters only"};
            out.keys.push_back(code);
        }
    } else if (command == "move" || command == "click") {
        if (command == "move")
            expectWords(words, 3, 3, "move X Y");
        else
            expectWords(words, 3, 4, "click X Y [BUTTONS]");
        out.step = command == "move" ? ScriptStep::Move : ScriptStep::Click;
        out.x = parseInteger(words[1], 0, kPageWidth - 1, "x");
        out.y = parseInteger(words[2], 0, kPageHeight - 1, "y");
        // A click without buttons is a left click. A move gets the 1 as well, but the host doesn't
        // read it there.
        out.buttons = words.size() == 4 ? parseButtons(words[3]) : 1;
    } else if (command == "press" || command == "release") {
        expectWords(words, 2, 2, command == "press" ? "press BUTTONS" : "release BUTTONS");
        out.step = command == "press" ? ScriptStep::Press : ScriptStep::Release;
        out.buttons = parseButtons(words[1]);
    } else if (command == "code") {
        expectWords(words, 2, 2, "code N");
        out.step = ScriptStep::Keys;
        out.keys.push_back(parseInteger(words[1], 1, kLargestKeyCode, "key code"));
    } else if (command == "clock") {
        expectWords(words, 2, 2, "clock HH:MM:SS.hh");
        out.step = ScriptStep::Clock;
        // parseScript catches only LineError, so the error is changed here; otherwise it would
        // leave without the file name and line number.
        try {
            out.seconds = parseTimeOfDay(std::string(words[1]));
        } catch (const ProgramError&) {
            throw LineError{"\"" + std::string(words[1]) + "\" is not a time of day HH:MM:SS.hh"};
        }
    } else if (command == "mouse") {
        expectWords(words, 2, 2, "mouse 0|1");
        out.step = ScriptStep::Mouse;
        // The flag travels in `buttons`, as it does for intro; the host tests it against 0.
        out.buttons = parseInteger(words[1], 0, 1, "mouse");
    } else if (command == "intro") {
        expectWords(words, 2, 2, "intro 0|1");
        out.step = ScriptStep::Intro;
        out.buttons = parseInteger(words[1], 0, 1, "intro");
    } else if (command == "close") {
        expectWords(words, 1, 1, "close");
        out.step = ScriptStep::Close;
    } else if (command == "shot") {
        expectWords(words, 2, 2, "shot NAME");
        // The host joins the name to the shots directory, so a '/' would lead to another
        // directory.
        if (words[1].find('/') != std::string_view::npos || words[1] == "." || words[1] == "..")
            throw LineError{"a shot name is a plain file name, without '/'"};
        out.step = ScriptStep::Shot;
        out.name = std::string(words[1]);
    } else {
        throw LineError{"unknown command \"" + std::string(command) + "\""};
    }
    return out;
}

}  // namespace

// A single character stands for itself, case kept: "a" is 97, "A" is 65. It never reaches the
// table, where case is ignored.
int keyCodeOfName(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        return c > 32 && c < 127 ? c : kNoKey;
    }
    for (const NamedKey& key : kKeyNames)
        if (equalsIgnoringCase(name, key.name)) return key.code;
    return kNoKey;
}

// Gives "" for a code without a name, which callers must expect. When several names share a code,
// the first in the table is used.
std::string keyNameOfCode(int code) {
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
    for (const NamedKey& key : kKeyNames)
        if (key.code == code) return std::string(key.name);
    return "";
}

std::vector<ScriptLine> parseScript(std::string_view text, const std::string& fileName) {
    std::vector<ScriptLine> script;
    int lineNumber = 0;
    bool eventSeen = false;  // clock and mouse lines come before every event
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // After a last line without a newline this steps past the end of the text, which ends the
        // loop.
        start = end + 1;
        ++lineNumber;
        // Drops the carriage return of a CRLF file, which would otherwise stick to the last word
        // or be refused by `type`.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first non-blank character; "type a # b" types it.
        // Skipped lines are still counted, so reported numbers match the file.
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            ScriptLine parsed = parseLine(line);
            parsed.lineNumber = lineNumber;
            const bool setting = parsed.step == ScriptStep::Clock ||
                                 parsed.step == ScriptStep::Mouse ||
                                 parsed.step == ScriptStep::Intro;
            // The host applies these settings before the replay starts and passes over them later,
            // so one placed further down would act earlier than it reads. Even a `wait` counts as
            // an event here.
            if (setting && eventSeen)
                throw LineError{"clock, mouse and intro lines come before the first event"};
            if (!setting) eventSeen = true;
            script.push_back(std::move(parsed));
        } catch (const LineError& error) {
            throw ProgramError{
                "script", fileName + " line " + std::to_string(lineNumber) + ": " + error.what};
        }
    }
    return script;
}

std::string timeOfDayText(double secondsSinceMidnight) {
    // The small addition makes up for binary rounding: 0.29 * 100 comes out just below 29 and
    // would be cut to 28.
    long long hundredths = static_cast<long long>(std::floor(secondsSinceMidnight * 100 + 1e-6));
    // A full day or more becomes 23:59:59.99 rather than wrapping to midnight, and a negative time
    // becomes 0. This also keeps the text at 11 characters, within the buffer.
    hundredths = std::clamp(hundredths, 0LL, 24LL * 3600 * 100 - 1);
    char text[16];
    // 4529678 hundredths, for example, give 12, 34, 56 and 78: "12:34:56.78".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::vector<ScriptLine> readScript(const std::string& path) {
    const FileContents file = readRegularFile(path, kLongestScript);
    if (file.fault == FileFault::Missing) throw ProgramError{"script", "cannot open " + path};
    if (file.fault != FileFault::None) throw ProgramError{"script", file.message};
    return parseScript(file.bytes, path);
}

}  // namespace vnt::platform
