// The headless host: a memory frame buffer, scripted input and a virtual
// clock. Its behaviour is the contract that outside tests rely on:
//
// - The clock moves only while the program waits. A wait jumps to its
//   deadline or to the next scripted event, whichever is first; a poll that
//   finds nothing (an empty key queue, a mouse reading with nothing new)
//   moves it by 1 ms, never past the next scripted event.
// - `wait S` counts from the moment the script reached the line: the event
//   before it, the release of a click, or the opening of an `idle`.
// - A wait that only input can end (WaitKind::Prompt, or no deadline) with
//   nothing queued opens an `idle`; never the wait that has just delivered
//   input, so a `move` followed by `idle` waits until the program has seen it.
// - The pointer starts at the centre of the page (320, 175), hidden. The
//   host keeps where the script put it and which buttons are down; the
//   mouse driver's rules (counted show and hide, limits, motion counters)
//   are the display library's.
// - A `click` presses its buttons and releases them at once with the press
//   latched, so the program's next reading sees them held and the one after
//   sees them up; the script goes on only after that first reading. A
//   `press` and a `release` change the buttons as they come: with nothing
//   between them, no reading sees the press.
// - When the script can give no more input and the program waits for input,
//   last.png is written (when shots are on), "script ended while waiting for
//   input" goes to standard error and the program ends with status 3. A
//   program that only polls, never waits, ends so after an hour of program
//   time without input.
// - A child program gets the screen, the time of day, the key queue, the
//   pointer and the rest of the script through the hand-over file, and gives
//   them back when it ends (the round trip itself is platform/handoff.h's).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/errors.h"
#include "platform/handoff.h"
#include "platform/headless/script.h"
#include "platform/headless/wait_rules.h"
#include "platform/png.h"
#include "platform/render.h"
#include "platform/report.h"
#include "platform/speech.h"
#include "platform/speech_log.h"
#include "platform/timeofday.h"

namespace vnt::platform {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kPollStep = 0.001;
constexpr double kPollOnlyLimit = 3600.0;
constexpr double kDefaultTimeOfDay = 12 * 3600.0;

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A value of the hand-over file; a missing or malformed one is refused.
template <typename T>
T requiredNumber(const Handoff& handoff, const std::string& key) {
    if (const std::optional<T> value = handoffNumber<T>(handoff, key)) return *value;
    throw ProgramError{"hand-over", "value \"" + key + "\" is missing or malformed"};
}

class HeadlessHost final : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    void attachScreen(const ScreenImage* screen) override { screen_ = screen; }
    bool inheritedScreen(ScreenImage& screen) override;

    bool keyAvailable() override { return pollKey() != kNoKey; }
    int peekKey() override { return pollKey(); }
    int takeKey() override;

    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void forgetPresses() override;
    void showPointer(bool /*shown*/) override {}  // the pointer is never in a shot

    double now() override { return now_; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void wait(double deadline, WaitKind kind) override;
    void frameStep() override { present(); }
    void beep() override {}
    bool speaks() override { return !speechLog_.empty(); }
    void say(const std::string& utterance, Utterance kind) override {
        if (speaks()) speech_.add(utterance, kind);
    }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        return platform::givenValue(given_, name);
    }
    // A recording's intro line beats the command line: the replay plays
    // the intro as the recorded run did.
    bool introWanted() override { return intro_ ? *intro_ : Host::introWanted(); }

private:
    bool applyDueEvents(bool prompting);
    bool applyEvent(const ScriptLine& line);
    double nextEventTime(bool prompting) const;
    int pollKey();
    void pollFoundNothing();
    void present();
    void sayPending();
    void writeShot(const std::string& name);
    [[noreturn]] void endScript();

    void exportState(Handoff& handoff) const;
    void importState(const Handoff& handoff, bool fromParent);

    std::vector<ScriptLine> script_;
    std::string shotsDirectory_;
    bool mousePresent_ = true;
    std::optional<bool> intro_;  // the script's intro line
    double startTimeOfDay_ = kDefaultTimeOfDay;
    std::string handoffPath_;  // set when this program runs as a child
    ChildValues given_;        // what the parent program gave

    // Virtual clock and script position.
    double now_ = 0;
    size_t next_ = 0;     // the next script line
    double due_ = 0;      // when the next event may happen
    int clickLatch_ = 0;  // buttons of a click that the program has not read yet
    double pollOnlySince_ = -1;

    std::deque<int> keys_;
    PointerReport pointer_{kPageWidth / 2, kPageHeight / 2, 0, 0};
    PointerReport lastReading_{kPageWidth / 2, kPageHeight / 2, 0, 0};
    bool mouseNews_ = false;  // a mouse event that no wait or reading has noticed

    const ScreenImage* screen_ = nullptr;
    ScreenImage shown_;  // the screen as last presented (kept for the parent)
    bool inherited_ = false;

    // VANTOREL_SPEECH_LOG: where the utterances go, one a line.
    std::string speechLog_;
    SpeechQueue speech_;
};

HeadlessHost::HeadlessHost() {
    const std::string scriptPath = environmentValue("VANTOREL_SCRIPT");
    if (!scriptPath.empty()) script_ = readScript(scriptPath);
    shotsDirectory_ = environmentValue("VANTOREL_SHOTS");
    mousePresent_ = environmentValue("VANTOREL_MOUSE") != "0";
    const std::string clock = environmentValue("VANTOREL_CLOCK");
    if (!clock.empty()) startTimeOfDay_ = parseTimeOfDay(clock);
    speechLog_ = environmentValue("VANTOREL_SPEECH_LOG");
    // A script's own clock and mouse lines (a recording's) beat the
    // variables: the script says how the run it replays began.
    for (const ScriptLine& line : script_) {
        if (line.step == ScriptStep::Clock) startTimeOfDay_ = line.seconds;
        if (line.step == ScriptStep::Mouse) mousePresent_ = line.buttons != 0;
        if (line.step == ScriptStep::Intro) intro_ = line.buttons != 0;
    }

    ParentHandoff parent = readParentHandoff();
    handoffPath_ = parent.path;
    given_ = std::move(parent.given);
    if (!handoffPath_.empty()) {
        importState(parent.handoff, true);
        shown_ = parent.handoff.screen;
        inherited_ = true;
    }
}

HeadlessHost::~HeadlessHost() {
    try {
        sayPending();
    } catch (const ProgramError& error) {
        report(error.operation + ": " + error.detail);
    }
    if (handoffPath_.empty()) return;
    Handoff handoff;
    handoff.screen = shown_;
    exportState(handoff);
    handBack(handoffPath_, std::move(handoff));
}

bool HeadlessHost::inheritedScreen(ScreenImage& screen) {
    if (inherited_) screen = shown_;
    return inherited_;
}

// Applies every script line whose time has come. Returns true when input
// arrived (a key, a pointer move, a button change).
bool HeadlessHost::applyDueEvents(bool prompting) {
    bool arrived = false;
    while (next_ < script_.size() && clickLatch_ == 0) {
        const ScriptLine& line = script_[next_];
        if (line.step == ScriptStep::Wait) {
            due_ += line.seconds;
            ++next_;
            continue;
        }
        if (line.step == ScriptStep::Clock || line.step == ScriptStep::Mouse ||
            line.step == ScriptStep::Intro) {
            ++next_;  // read at the start
            continue;
        }
        if (now_ < due_) break;
        if (line.step == ScriptStep::Idle) {
            // The program must come back to a prompt after the input just
            // delivered before an idle opens, so that it has seen that input.
            if (!prompting || !keys_.empty() || arrived) break;
            due_ = now_;
            ++next_;
            continue;
        }
        ++next_;
        if (applyEvent(line)) arrived = true;
    }
    if (arrived) pollOnlySince_ = -1;
    return arrived;
}

bool HeadlessHost::applyEvent(const ScriptLine& line) {
    switch (line.step) {
        case ScriptStep::Keys: {
            // While speech is on the speech keys are the host's: said at
            // once, never queued for the game.
            bool queued = false;
            for (const int key : line.keys) {
                const std::optional<std::string> answer =
                    speaks() ? speech_.answerKey(key) : std::nullopt;
                if (answer) {
                    if (!answer->empty()) appendSpeechLine(speechLog_, *answer);
                    continue;
                }
                keys_.push_back(key);
                queued = true;
            }
            return queued;
        }
        case ScriptStep::Shot:
            writeShot(line.name);
            return false;
        case ScriptStep::Close:
            // The player closed the window: the top program ends with 0, a
            // child tells its parent, which ends too.
            throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
        default:
            break;
    }
    if (!mousePresent_) return false;  // no driver: pointer lines do nothing
    switch (line.step) {
        case ScriptStep::Move:
            pointer_.x = line.x;
            pointer_.y = line.y;
            break;
        case ScriptStep::Press:
            pointer_.buttons |= line.buttons;
            break;
        case ScriptStep::Release:
            pointer_.buttons &= ~line.buttons;
            break;
        case ScriptStep::Click:
            pointer_.x = line.x;
            pointer_.y = line.y;
            pointer_.buttons &= ~line.buttons;
            pointer_.pressed |= line.buttons;
            clickLatch_ = line.buttons;
            break;
        default:
            break;
    }
    mouseNews_ = true;
    return true;
}

// When the script can next act on its own; forever when it waits for the
// program (a held click, an idle outside a prompt) or is used up.
double HeadlessHost::nextEventTime(bool prompting) const {
    if (clickLatch_ != 0 || next_ >= script_.size()) return kForever;
    if (script_[next_].step == ScriptStep::Idle && !prompting) return kForever;
    return std::max(due_, now_);
}

int HeadlessHost::pollKey() {
    applyDueEvents(false);
    if (!keys_.empty()) return keys_.front();
    pollFoundNothing();
    return kNoKey;
}

int HeadlessHost::takeKey() {
    const int key = pollKey();
    if (key != kNoKey) keys_.pop_front();
    return key;
}

void HeadlessHost::pollFoundNothing() {
    const double next = nextEventTime(false);
    if (std::isinf(next)) {
        if (pollOnlySince_ < 0)
            pollOnlySince_ = now_;
        else if (now_ - pollOnlySince_ >= kPollOnlyLimit)
            endScript();
        now_ += kPollStep;
    } else {
        now_ = next > now_ ? std::min(now_ + kPollStep, next) : now_ + kPollStep;
    }
}

PointerReport HeadlessHost::readPointer() {
    applyDueEvents(false);
    if (!mousePresent_) {
        pollFoundNothing();
        return PointerReport{};
    }
    const PointerReport reading = pointer_;
    pointer_.pressed = 0;
    mouseNews_ = false;
    const bool nothingNew =
        reading.x == lastReading_.x && reading.y == lastReading_.y &&
        (reading.buttons | reading.pressed) == (lastReading_.buttons | lastReading_.pressed);
    lastReading_ = reading;
    if (clickLatch_ != 0) {
        // The program has seen the click: its release is news, and the
        // script goes on from here.
        clickLatch_ = 0;
        due_ = now_;
        mouseNews_ = true;
        pollOnlySince_ = -1;
    } else if (nothingNew) {
        pollFoundNothing();
    }
    return reading;
}

void HeadlessHost::warpPointer(int x, int y) {
    pointer_.x = std::clamp(x, 0, kPageWidth - 1);
    pointer_.y = std::clamp(y, 0, kPageHeight - 1);
}

void HeadlessHost::forgetPresses() {
    pointer_.pressed = 0;
    if (clickLatch_ != 0) {
        // The click is gone unread: its release is news, and the script
        // goes on from here.
        clickLatch_ = 0;
        due_ = now_;
        mouseNews_ = true;
        pollOnlySince_ = -1;
    }
}

void HeadlessHost::wait(double deadline, WaitKind kind) {
    present();
    sayPending();
    pollOnlySince_ = -1;
    if (std::isnan(deadline)) deadline = now_;
    const bool prompting = isPromptWait(deadline, kind);
    // Input already there ends a prompt at once (platform/headless/wait_rules.h).
    if (endsAtOnce(prompting, !keys_.empty())) return;
    if (endsAtOnce(prompting, mouseNews_)) {
        mouseNews_ = false;
        return;
    }
    for (;;) {
        if (applyDueEvents(prompting)) {
            mouseNews_ = false;
            return;
        }
        if (now_ >= deadline) return;
        const double next = nextEventTime(prompting);
        if (std::isinf(next) && prompting) endScript();
        now_ = wakeTime(now_, deadline, next);
    }
}

void HeadlessHost::present() {
    if (!handoffPath_.empty() && screen_ != nullptr) shown_ = *screen_;
}

void HeadlessHost::sayPending() {
    if (const std::optional<Spoken> spoken = speech_.take())
        appendSpeechLine(speechLog_, spoken->text);
}

void HeadlessHost::writeShot(const std::string& name) {
    if (shotsDirectory_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(shotsDirectory_, error);
    const std::string path = shotsDirectory_ + "/" + name + ".png";
    static const ScreenImage blank;
    std::vector<uint32_t> rgb;
    renderScreen(screen_ != nullptr ? *screen_ : blank, rgb);
    std::string fault;
    if (!writePng(path, rgb, &fault)) throw ProgramError{"shot", fault};
}

void HeadlessHost::endScript() {
    writeShot("last");
    report("script ended while waiting for input");
    throw ProgramEnd{kScriptEndedStatus};
}

void HeadlessHost::exportState(Handoff& handoff) const {
    auto& v = handoff.values;
    v["clock.timeOfDay"] = handoffNumberText(std::fmod(startTimeOfDay_ + now_, kSecondsPerDay));
    v["clock.elapsed"] = handoffNumberText(now_);
    v["script.next"] = std::to_string(next_);
    v["script.delay"] = handoffNumberText(due_ - now_);
    v["script.held"] = std::to_string(clickLatch_);
    std::string keys;
    for (int key : keys_) keys += (keys.empty() ? "" : " ") + std::to_string(key);
    v["keys"] = keys;
    // The buttons as a reading would see them, the latched click's with them.
    v["mouse.x"] = std::to_string(pointer_.x);
    v["mouse.y"] = std::to_string(pointer_.y);
    v["mouse.buttons"] = std::to_string(pointer_.buttons | pointer_.pressed);
}

// A child starts its clock where the parent's time of day stood; the parent
// goes on by the time the child ran.
void HeadlessHost::importState(const Handoff& handoff, bool fromParent) {
    if (fromParent) {
        startTimeOfDay_ = requiredNumber<double>(handoff, "clock.timeOfDay");
        if (!(startTimeOfDay_ >= 0 && startTimeOfDay_ < kSecondsPerDay))
            throw ProgramError{"hand-over", "the time of day is out of range"};
    } else {
        const double elapsed = requiredNumber<double>(handoff, "clock.elapsed");
        if (!(elapsed >= 0 && std::isfinite(elapsed)))
            throw ProgramError{"hand-over", "the child's running time is out of range"};
        now_ += elapsed;
    }
    const long long next = requiredNumber<long long>(handoff, "script.next");
    const double delay = requiredNumber<double>(handoff, "script.delay");
    const long long held = requiredNumber<long long>(handoff, "script.held");
    const long long x = requiredNumber<long long>(handoff, "mouse.x");
    const long long y = requiredNumber<long long>(handoff, "mouse.y");
    const long long buttons = requiredNumber<long long>(handoff, "mouse.buttons");
    if (next < 0 || static_cast<size_t>(next) > script_.size() || !std::isfinite(delay) ||
        held < 0 || held > 7 || x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight ||
        buttons < 0 || buttons > 7)
        throw ProgramError{"hand-over", "the script position or the pointer is out of range"};
    next_ = static_cast<size_t>(next);
    due_ = now_ + delay;
    clickLatch_ = static_cast<int>(held);
    pointer_.x = static_cast<int>(x);
    pointer_.y = static_cast<int>(y);
    pointer_.pressed = clickLatch_ & static_cast<int>(buttons);
    pointer_.buttons = static_cast<int>(buttons) & ~clickLatch_;

    keys_.clear();
    const auto found = handoff.values.find("keys");
    const std::string keys = found != handoff.values.end() ? found->second : "";
    const char* p = keys.data();
    const char* end = keys.data() + keys.size();
    while (p < end) {
        int key = 0;
        const auto result = std::from_chars(p, end, key);
        if (result.ec != std::errc() || key < 1 || key >= 2 * kExtended)
            throw ProgramError{"hand-over", "the key queue is malformed"};
        keys_.push_back(key);
        p = result.ptr;
        if (p < end && *p++ != ' ') throw ProgramError{"hand-over", "the key queue is malformed"};
    }
}

// The child gets the script where it stands and the time of day; the
// parent takes the rest of the script, the pointer and the time the child
// ran back.
int HeadlessHost::runChild(const std::string& program, ScreenImage& screen,
                           const ChildValues& given) {
    sayPending();
    applyDueEvents(false);
    Handoff out;
    out.screen = screen;
    exportState(out);
    const ChildReturn back = runChildProgram(program, std::move(out), given);
    if (back.returned) {
        importState(back.back, false);
        screen = back.back.screen;
        shown_ = screen;
    }
    if (back.status == kScriptEndedStatus) throw ProgramEnd{back.status};
    // A closed window ends the whole game; the top program ends with 0.
    if (back.status == kClosedStatus) throw ProgramEnd{handoffPath_.empty() ? 0 : kClosedStatus};
    return back.status;
}

}  // namespace

std::unique_ptr<Host> makeHeadlessHost(const std::string& /*programName*/) {
    return std::make_unique<HeadlessHost>();
}

}  // namespace vnt::platform
