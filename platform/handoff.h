// The hand-over between a program and the child program it starts: the
// file that carries the screen and the hosts' values, and both sides of its
// round trip, which both hosts share. The parent writes the file, starts the
// child with VANTOREL_HANDOFF naming it, and reads back what the child wrote
// at its end; the child reads it at its start and writes its last screen
// back. Each host adds only its own values: the headless host its clock,
// key queue, pointer and the rest of its script, the window host its
// window's place and size and its time of day.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/host.h"

namespace vnt::platform {

struct FileIdentity;  // platform/files.h

struct Handoff {
    ScreenImage screen;
    std::map<std::string, std::string> values;
};

// A value of the hand-over file as a number of type T, its whole text and
// nothing else; none when it is missing or malformed.
template <typename T>
std::optional<T> handoffNumber(const Handoff& handoff, const std::string& key) {
    const auto found = handoff.values.find(key);
    if (found == handoff.values.end()) return std::nullopt;
    const std::string& text = found->second;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number as a value of the hand-over file: the shortest text that reads
// back as the same double.
inline std::string handoffNumberText(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}
// The file's bytes for `handoff`.
std::string handoffBytes(const Handoff& handoff);
// Writes the file safely (writeFileSafely: a temporary file beside it,
// renamed over the name); false with `fault` naming the path and the reason.
bool writeHandoff(const std::string& path, const Handoff& handoff, std::string* fault = nullptr);
// false: absent, not a regular file, or malformed; `fault` then says which,
// naming the path. `identity`: the file that was read.
bool readHandoff(const std::string& path, Handoff& handoff, std::string* fault = nullptr,
                 FileIdentity* identity = nullptr);

// What a child program handed back to its parent.
struct ChildReturn {
    // The child's exit status, kEndedBySignal + the signal that ended it,
    // or -1 when it could not be started (as Host::runChild answers).
    int status = -1;
    // Whether the child ended by itself and handed its last screen back:
    // only then does `back` hold what it wrote.
    bool returned = false;
    Handoff back;
};

// The parent's side: starts the program file `program` beside the running
// one (spawnSibling) with a new hand-over file that holds `out` (the screen
// and the host's own values) and the values `given` to the child, waits for
// it, reads back what it handed back and removes the file while it is
// still ours (the made file, or a hand-over of ours in its place; anything
// else is left alone and reported). A child that ended by itself without
// handing back is reported with what was lost. `starting` is called once
// the file is written, just before the child starts (the window host hides
// its window then). A hand-over file that cannot be made or written stops
// the program with a report, before `starting`.
ChildReturn runChildProgram(const std::string& program, Handoff&& out, const ChildValues& given,
                            const std::function<void()>& starting = {});

// The child's side at its start: what the parent handed over.
struct ParentHandoff {
    std::string path;   // VANTOREL_HANDOFF; empty when no parent of ours started us
    Handoff handoff;    // the parent's screen and its host's values
    ChildValues given;  // the values the parent program gave
};
// Reads the hand-over file named by VANTOREL_HANDOFF; one that is missing,
// malformed or not written by a parent, or one that VANTOREL_PARENT_PID
// says a parent that is gone made, stops the program with a report and is
// left alone. A
// program started on its own is given what the environment says in place
// of a parent (VANTOREL_INPUT_MODE for kInputModeValue), so that tests and
// demos can start a child program directly.
ParentHandoff readParentHandoff();

// What a program started on its own is given in place of a parent: the
// environment's stand-ins (VANTOREL_INPUT_MODE for kInputModeValue).
ChildValues givenByEnvironment();

// The child's side at its end: writes `handoff` (its last screen and its
// host's values) back to the parent's file at `path`, safely, while the
// name still leads to the file it read; otherwise, or when the write
// fails, the fault is reported on standard error and nothing is written.
void handBack(const std::string& path, Handoff handoff);

// For a parent that a signal ends once its child is gone: the file at the
// made file's name, when it is a hand-over of ours, becomes the one to
// remove.
void takeBackHandoff(const std::string& path);

// Values that ride along with a host's own across the hand-over, for a
// layer over the host (the recorder, platform/recorder.h): the child sets
// the ones handBack adds to what it writes; the parent reads the ones the
// last child it ran handed back (empty when that child handed nothing back;
// a child in the same process, as in the web page, gives them at once).
void setExtraHandBackValues(std::map<std::string, std::string> values);
const std::map<std::string, std::string>& lastChildValues();

// The value `name` of `given`; "" when it is not there.
std::string givenValue(const ChildValues& given, const std::string& name);

}  // namespace vnt::platform
