// The hand-over file between a program and its child.
//
// Layout, all integers little-endian:
//   "VNTHAND1"                       8 bytes
//   textMode, cursorVisible          1 byte each, 0 or 1
//   cursorRow, cursorColumn          1 byte each, 1..25 and 1..80
//   page                             640 x 350 bytes, attributes 0..15
//   palette                          16 bytes, display colours 0..63
//   text cells                       80 x 25 x 2 bytes
//   value count                      4 bytes
//   per value: key length (4), key, value length (4), value
// and nothing after the last value.
//
// The values are the hosts' own ("clock.elapsed", "window.x", ...), the
// mark of who wrote the file ("from": "parent" or "child") and what the
// parent program gives its child ("given.NAME").
#include "platform/handoff.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/child.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/report.h"

namespace vnt::platform {

namespace {
constexpr char kMagic[8] = {'V', 'N', 'T', 'H', 'A', 'N', 'D', '1'};
constexpr uint32_t kMaxValues = 4096;
// The screen takes some 228 KB; the values are a few short lines.
constexpr size_t kLongestHandoff = 1024 * 1024;

constexpr const char* kFrom = "from";

// The hand-over file this program was given, as it read it, by its path
// (in the web build the programs run one inside the other in one module,
// each with a file of its own).
std::map<std::string, FileIdentity> givenFiles;
constexpr std::string_view kGiven = "given.";

// The values a parent gives that a program started on its own takes from
// the environment instead, so that a test or a demo can start it directly.
constexpr std::pair<const char*, const char*> kStandIns[] = {
    {kInputModeValue, "VANTOREL_INPUT_MODE"},
};

bool markedAs(const Handoff& handoff, const char* writer) {
    const auto found = handoff.values.find(kFrom);
    return found != handoff.values.end() && found->second == writer;
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putString(std::string& out, const std::string& s) {
    putU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Reads from a byte buffer; every read checks the length that is left first.
struct Reader {
    const std::string& bytes;
    size_t at = 0;

    bool take(size_t n, const char*& p) {
        if (bytes.size() - at < n) return false;
        p = bytes.data() + at;
        at += n;
        return true;
    }
    bool u8(uint8_t& v) {
        const char* p;
        if (!take(1, p)) return false;
        v = static_cast<uint8_t>(*p);
        return true;
    }
    bool u32(uint32_t& v) {
        const char* p;
        if (!take(4, p)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
        return true;
    }
    bool string(std::string& s) {
        uint32_t n;
        const char* p;
        if (!u32(n) || !take(n, p)) return false;
        s.assign(p, n);
        return true;
    }
};
}  // namespace

std::string handoffBytes(const Handoff& handoff) {
    const ScreenImage& s = handoff.screen;
    std::string out(kMagic, sizeof kMagic);
    out += static_cast<char>(s.textMode ? 1 : 0);
    out += static_cast<char>(s.cursorVisible ? 1 : 0);
    out += static_cast<char>(s.cursorRow);
    out += static_cast<char>(s.cursorColumn);
    out.append(reinterpret_cast<const char*>(s.page.data()), s.page.size());
    out.append(reinterpret_cast<const char*>(s.palette.data()), s.palette.size());
    for (uint16_t cell : s.text) {
        out += static_cast<char>(cell & 0xFF);
        out += static_cast<char>(cell >> 8);
    }
    putU32(out, static_cast<uint32_t>(handoff.values.size()));
    for (const auto& [key, value] : handoff.values) {
        putString(out, key);
        putString(out, value);
    }
    return out;
}

bool writeHandoff(const std::string& path, const Handoff& handoff, std::string* fault) {
    const std::string failure = writeFileSafely(path, handoffBytes(handoff));
    if (fault) *fault = failure;
    return failure.empty();
}

bool readHandoff(const std::string& path, Handoff& handoff, std::string* fault,
                 FileIdentity* identity) {
    const FileContents file = readRegularFile(path, kLongestHandoff);
    if (identity) *identity = file.identity;
    if (file.fault != FileFault::None) {
        if (fault) *fault = file.message;
        return false;
    }
    if (fault) *fault = path + " is not a hand-over file of ours";
    const std::string& bytes = file.bytes;

    Reader in{bytes};
    Handoff result;
    ScreenImage& s = result.screen;
    const char* p;
    if (!in.take(sizeof kMagic, p) || std::memcmp(p, kMagic, sizeof kMagic) != 0) return false;
    uint8_t textMode, cursorVisible, row, column;
    if (!in.u8(textMode) || !in.u8(cursorVisible) || !in.u8(row) || !in.u8(column)) return false;
    if (textMode > 1 || cursorVisible > 1) return false;
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return false;
    s.textMode = textMode == 1;
    s.cursorVisible = cursorVisible == 1;
    s.cursorRow = row;
    s.cursorColumn = column;

    if (!in.take(s.page.size(), p)) return false;
    std::memcpy(s.page.data(), p, s.page.size());
    for (uint8_t a : s.page)
        if (a > 15) return false;
    if (!in.take(s.palette.size(), p)) return false;
    std::memcpy(s.palette.data(), p, s.palette.size());
    for (uint8_t d : s.palette)
        if (d > 63) return false;
    if (!in.take(s.text.size() * 2, p)) return false;
    for (size_t i = 0; i < s.text.size(); ++i)
        s.text[i] = static_cast<uint16_t>(static_cast<uint8_t>(p[2 * i]) |
                                          static_cast<uint8_t>(p[2 * i + 1]) << 8);

    uint32_t count;
    if (!in.u32(count) || count > kMaxValues) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!in.string(key) || !in.string(value)) return false;
        if (!result.values.emplace(std::move(key), std::move(value)).second) return false;
    }
    if (in.at != bytes.size()) return false;
    handoff = std::move(result);
    if (fault) fault->clear();
    return true;
}

namespace {
std::map<std::string, std::string> gExtraHandBack;
std::map<std::string, std::string> gLastChildValues;
}  // namespace

// A child that runs in the parent's process (the web page's) hands them
// straight over as well.
void setExtraHandBackValues(std::map<std::string, std::string> values) {
    gLastChildValues = values;
    gExtraHandBack = std::move(values);
}

const std::map<std::string, std::string>& lastChildValues() { return gLastChildValues; }

namespace {
// Reads what stands at the made file's name once the child has ended: a
// hand-over of ours (the parent's, or the child's written back in its
// place) is taken for the made file. "" or why it is none.
std::string readBack(const std::string& path, Handoff& back) {
    std::string fault;
    FileIdentity identity;
    if (!readHandoff(path, back, &fault, &identity)) return fault;
    if (!markedAs(back, "parent") && !markedAs(back, "child"))
        return path + " is not one a parent or a child wrote";
    // The very file that was read, if nothing took its place meanwhile.
    if (identityOfName(path) == identity) ownMadeHandoff(path, identity);
    return "";
}
}  // namespace

void takeBackHandoff(const std::string& path) {
    Handoff ignored;
    readBack(path, ignored);
}

ChildReturn runChildProgram(const std::string& program, Handoff&& out, const ChildValues& given,
                            const std::function<void()>& starting) {
    out.values[kFrom] = "parent";
    for (const auto& [name, value] : given) out.values[std::string(kGiven) + name] = value;
    const std::string path = makeHandoffFile(handoffBytes(out));
    if (starting) starting();
    // What comes back is made once the child has ended: a parent that waits
    // for its child holds one screen the less.
    const int status = spawnSibling(program, path);
    ChildReturn result;
    result.status = status;
    // A child that a signal ended handed nothing back; one that ended by
    // itself marked what it wrote as its own.
    const bool byItself = result.status >= 0 && result.status < kEndedBySignal;
    const std::string fault = readBack(path, result.back);
    result.returned = byItself && fault.empty() && markedAs(result.back, "child");
    // What did not come back is said: a file that is no longer a hand-over
    // of ours, or a child that ended well without writing its screen back
    // (one that failed has said why itself).
    if (byItself && !result.returned && (!fault.empty() || result.status == 0))
        report(program + " handed nothing back through the hand-over file (" +
               (fault.empty() ? "it holds what this program wrote" : fault) +
               "): its last screen and its host's values are lost");
    if (const std::string left = removeHandoffFile(path); !left.empty()) report(left);
    if (!result.returned) result.back = Handoff{};
    gLastChildValues = result.back.values;
    return result;
}

ChildValues givenByEnvironment() {
    ChildValues given;
    for (const auto& [name, variable] : kStandIns)
        if (const char* value = std::getenv(variable); value != nullptr) given[name] = value;
    return given;
}

ParentHandoff readParentHandoff() {
    ParentHandoff parent;
    const char* path = std::getenv("VANTOREL_HANDOFF");
    if (path == nullptr || *path == '\0') {
        parent.given = givenByEnvironment();
        return parent;
    }
    parent.path = path;
    // A parent that is gone left a file that is not ours to read, nor to
    // remove: whatever now stands at that name is left alone.
    if (const std::string gone = parentIsGone(); !gone.empty())
        throw ProgramError{"hand-over", parent.path + " is left alone: " + gone};
    std::string fault;
    FileIdentity identity;
    if (!readHandoff(parent.path, parent.handoff, &fault, &identity))
        throw ProgramError{"hand-over", fault};
    if (!markedAs(parent.handoff, "parent"))
        throw ProgramError{"hand-over", parent.path + " is not one a parent wrote"};
    givenFiles[parent.path] = identity;
    // Only a child of a parent of ours removes the file when a signal ends it.
    if (std::getenv("VANTOREL_PARENT_PID") != nullptr) ownGivenHandoff(parent.path, identity);
    for (const auto& [key, value] : parent.handoff.values)
        if (std::string_view(key).starts_with(kGiven))
            parent.given[key.substr(kGiven.size())] = value;
    return parent;
}

void handBack(const std::string& path, Handoff handoff) {
    for (const auto& [key, value] : gExtraHandBack) handoff.values.emplace(key, value);
    handoff.values[kFrom] = "child";
    // The name must still lead to the file the parent gave: anything put
    // in its place (a link, a FIFO, another file) is left alone.
    std::string fault;
    const FileIdentity now = identityOfName(path);
    const auto given = givenFiles.find(path);
    if (!now.known())
        fault = path + " is gone";
    else if (given == givenFiles.end() || now != given->second)
        fault = path + " is no longer the hand-over file the parent gave; it is left alone";
    else if (writeHandoff(path, handoff, &fault)) {
        // The file written back took the name: it is ours now, for a later
        // hand-back of this run (a replay's two hosts) and for a signal.
        const FileIdentity written = identityOfName(path);
        given->second = written;
        if (std::getenv("VANTOREL_PARENT_PID") != nullptr) ownGivenHandoff(path, written);
    }
    if (!fault.empty()) report("cannot hand the last screen back: " + fault);
}

std::string givenValue(const ChildValues& given, const std::string& name) {
    const auto found = given.find(name);
    return found != given.end() ? found->second : "";
}

}  // namespace vnt::platform
