// The recorder: a layer over the host that writes what the game read as a
// headless script (platform/recorder.h says what it keeps and why).
//
// It mirrors the headless host step by step, so that a replay gives the
// game the same answers at the same times:
// - the clock: a wait ends at its deadline or when input came, a poll that
//   finds nothing costs 1 ms, and an event lands on the time the game saw;
// - the keys: each one is written when it reaches the game's queue;
// - the pointer: at each reading the recorder writes the lines that make the
//   headless host's reading the same (position on the page, the buttons
//   held, a press and release between two readings as a `click`), and hands
//   the game that reading;
// - a wait that input from the pointer woke is taken back when the game
//   reads nothing new before it waits again: the headless host, which has
//   only the input the game read, would have slept on, so the polls in
//   between cost no time.
#include "platform/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "platform/handoff.h"
#include "platform/headless/script.h"
#include "platform/headless/wait_rules.h"
#include "platform/options.h"
#include "platform/program.h"
#include "platform/report.h"
#include "platform/screenshots.h"
#include "platform/timeofday.h"

namespace vnt::platform {

namespace {

constexpr double kPollStep = 0.001;
constexpr double kSecondsPerDay = 86400.0;

// The values a recording program gives its child and takes back.
constexpr const char* kFdValue = "recording.fd";
constexpr const char* kTimeOfDayValue = "recording.timeOfDay";
constexpr const char* kElapsedValue = "recording.elapsed";
constexpr const char* kDelayValue = "recording.delay";
constexpr const char* kKeysValue = "recording.keys";
constexpr const char* kPointerValue = "recording.pointer";  // "X Y HELD"

bool parseDouble(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::vector<long long> parseNumbers(const std::string& text) {
    std::vector<long long> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        long long n = 0;
        const auto result = std::from_chars(p, end, n);
        if (result.ec != std::errc()) throw ProgramError{"recording", "a hand-over is malformed"};
        numbers.push_back(n);
        p = result.ptr;
        if (p < end && *p++ != ' ') throw ProgramError{"recording", "a hand-over is malformed"};
    }
    return numbers;
}

std::string buttonsText(int buttons) {
    std::string text;
    const char* names[] = {"left", "right", "middle"};
    for (int bit = 0; bit < 3; ++bit)
        if (buttons & (1 << bit)) text += (text.empty() ? "" : "+") + std::string(names[bit]);
    return text;
}

// A page pixel, as the headless host's pointer lines can give it: a point
// off the page is the nearest point on it (the driver keeps the pointer
// inside limits on the page in either case).
int onPage(int v, int size) { return std::clamp(v, 0, size - 1); }

class RecordingHost final : public Host {
public:
    RecordingHost(std::unique_ptr<Host> inner, const std::string& program);
    ~RecordingHost() override;

    void attachScreen(const ScreenImage* screen) override { inner_->attachScreen(screen); }
    bool inheritedScreen(ScreenImage& screen) override { return inner_->inheritedScreen(screen); }

    bool keyAvailable() override { return pollKey() != kNoKey; }
    int peekKey() override { return pollKey(); }
    int takeKey() override;

    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void forgetPresses() override {
        inner_->forgetPresses();
        host_.pressed = 0;
    }
    void showPointer(bool shown) override { inner_->showPointer(shown); }

    double now() override { return now_; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void wait(double deadline, WaitKind kind) override;
    void frameStep() override {
        guarded([&] { inner_->frameStep(); });
    }
    void beep() override {
        guarded([&] { inner_->beep(); });
    }
    bool speaks() override { return inner_->speaks(); }
    void say(const std::string& utterance, Utterance kind) override {
        inner_->say(utterance, kind);
    }
    void showError(const std::string& message) override { inner_->showError(message); }
    void hideWhileChildRuns(bool hidden) override { inner_->hideWhileChildRuns(hidden); }
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override { return inner_->givenValue(name); }
    bool introWanted() override { return inner_->introWanted(); }
    std::string readmePointer() override { return inner_->readmePointer(); }
    void programEnds(int status) override;
    // A shot is no input: a wait it falls in goes on as before.
    void screenshotTaken(const std::string& name) {
        const bool woke = wokeForPointer_;
        event("shot " + name);
        wokeForPointer_ = woke;
    }
    // The listener before ours (a parent's, where a child runs in the same
    // process, as in the web page), put back at our end.
    ScreenshotListener previousListener_;

private:
    // Calls the host; a window closed meanwhile is written down as `close`.
    template <typename Call>
    void guarded(Call call) {
        try {
            call();
        } catch (const ProgramEnd& end) {
            if (end.status == 0 || end.status == kClosedStatus) {
                event("close");
                closed_ = true;
            }
            throw;
        }
    }

    int pollKey();
    bool takeInnerKeys();  // true when a key came
    void takeInnerPointer();
    void pollFoundNothing();
    void event(const std::string& line);
    void write(const std::string& text);

    std::unique_ptr<Host> inner_;
    std::string program_;
    int fd_ = -1;
    bool child_ = false;  // recording into a parent's file
    bool closed_ = false;

    double startTimeOfDay_ = 0;
    double now_ = 0;
    double lastEvent_ = 0;  // the time of the last line written (the replay's due time)
    bool mousePresent_ = true;
    bool wokeForPointer_ = false;  // the last wait ended on pointer news alone
    bool pointerNews_ = false;     // the replay would have pointer news unread by a wait

    std::deque<int> keys_;  // taken from the host, written, not yet taken by the game

    // The pointer as the host reports it, gathered between readings.
    PointerReport host_{kPageWidth / 2, kPageHeight / 2, 0, 0};
    // The replay's pointer: where it is and which buttons it holds, and the
    // last reading it gave.
    int x_ = kPageWidth / 2, y_ = kPageHeight / 2, held_ = 0;
    int readX_ = kPageWidth / 2, readY_ = kPageHeight / 2, readButtons_ = 0;
};

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, const std::string& program)
    : inner_(std::move(inner)), program_(program) {
    mousePresent_ = inner_->mousePresent();
    const std::string fd = inner_->givenValue(kFdValue);
    if (!fd.empty()) {
        // A parent of ours records: its file, its clock, its keys, its pointer.
        child_ = true;
        const std::vector<long long> n = parseNumbers(fd);
        struct stat info {};
        if (n.size() != 1 || n[0] < 0 || n[0] > 1 << 20 ||
            fstat(static_cast<int>(n[0]), &info) != 0 || !S_ISREG(info.st_mode))
            throw ProgramError{"recording", "the recording handed over is not an open file"};
        fd_ = static_cast<int>(n[0]);
#ifdef _WIN32
        // A descriptor is not handed on to a child on Windows (runChild
        // below refuses): a number given is none of ours.
        throw ProgramError{"recording", "the recording handed over is not an open file"};
#else
        fcntl(fd_, F_SETFD, FD_CLOEXEC);
#endif
        double timeOfDay = 0, delay = 0;
        if (!parseDouble(inner_->givenValue(kTimeOfDayValue), timeOfDay) ||
            !parseDouble(inner_->givenValue(kDelayValue), delay) || timeOfDay < 0 ||
            timeOfDay >= kSecondsPerDay)
            throw ProgramError{"recording", "the clock handed over is malformed"};
        startTimeOfDay_ = timeOfDay;
        lastEvent_ = delay;
        for (long long key : parseNumbers(inner_->givenValue(kKeysValue))) {
            if (key < 1 || key > kLargestKeyCode)
                throw ProgramError{"recording", "the key queue handed over is malformed"};
            keys_.push_back(static_cast<int>(key));
        }
        const std::vector<long long> p = parseNumbers(inner_->givenValue(kPointerValue));
        if (p.size() != 3 || p[0] < 0 || p[0] >= kPageWidth || p[1] < 0 || p[1] >= kPageHeight ||
            p[2] < 0 || p[2] > 7)
            throw ProgramError{"recording", "the pointer handed over is malformed"};
        x_ = host_.x = static_cast<int>(p[0]);
        y_ = host_.y = static_cast<int>(p[1]);
        held_ = host_.buttons = static_cast<int>(p[2]);
        write("# " + program_ + " starts\n");
        return;
    }

    const std::string& path = commandLineOptions().record;
    // A new file of our own: never one that is there, never through a link.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw ProgramError{"--record", "cannot create " + path + ": " + std::strerror(errno) +
                                           (errno == EEXIST ? " (a recording is a new file)" : "")};
    // The time of day as the script's clock line gives it, so that the
    // replay starts from the same moment to the last bit.
    const std::string clock =
        timeOfDayText(std::fmod(std::max(0.0, inner_->startTimeOfDay()), kSecondsPerDay));
    startTimeOfDay_ = parseTimeOfDay(clock);
    // A name with a line break in it must not break the comment.
    const std::string shown = printableText(path);
    write("# Vantorel: " + program_ +
          " recorded as a headless script. To see it again:\n"
          "#   VANTOREL_HOST=headless VANTOREL_SCRIPT=" +
          shown + " " + program_ + "\n#   " + program_ + " --replay " + shown + "\nclock " + clock +
          "\nmouse " + (mousePresent_ ? "1" : "0") + "\n" +
          (inner_->introWanted() ? "" : "intro 0\n"));
}

RecordingHost::~RecordingHost() {
    setScreenshotListener(std::move(previousListener_));
    if (child_) {
        // Back to the parent: where the clock, the keys and the pointer stand.
        std::map<std::string, std::string> back;
        back[kElapsedValue] = handoffNumberText(now_);
        back[kDelayValue] = handoffNumberText(lastEvent_ - now_);
        std::string keys;
        for (int key : keys_) keys += (keys.empty() ? "" : " ") + std::to_string(key);
        back[kKeysValue] = keys;
        back[kPointerValue] =
            std::to_string(x_) + " " + std::to_string(y_) + " " + std::to_string(held_);
        setExtraHandBackValues(std::move(back));
    } else if (fd_ >= 0) {
        ::close(fd_);
    }
    inner_.reset();  // a child hands back now, with the values above
}

void RecordingHost::write(const std::string& text) {
    // Written at once, so that a recording cut short by a crash keeps what
    // led to it.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t put = ::write(fd_, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw ProgramError{"recording", "cannot write the recording"};
        p += put;
        left -= static_cast<size_t>(put);
    }
}

// One event at the present time, after a wait for the time since the last.
void RecordingHost::event(const std::string& line) {
    std::string text;
    if (now_ > lastEvent_) {
        const std::string seconds = waitSeconds(lastEvent_, now_);
        double parsed = 0;
        std::from_chars(seconds.data(), seconds.data() + seconds.size(), parsed,
                        std::chars_format::fixed);
        // The replay adds the text's seconds: the game's clock stands on
        // the sum, as the replay's will.
        lastEvent_ += parsed;
        now_ = lastEvent_;
        text = "wait " + seconds + "\n";
    }
    write(text + line + "\n");
    wokeForPointer_ = false;
}

bool RecordingHost::takeInnerKeys() {
    bool came = false;
    for (;;) {
        int key = kNoKey;
        guarded([&] { key = inner_->takeKey(); });
        if (key == kNoKey) return came;
        if (key < 1 || key > kLargestKeyCode) continue;
        const std::string name = keyNameOfCode(key);
        event(name.empty() ? "code " + std::to_string(key) : "key " + name);
        keys_.push_back(key);
        came = true;
    }
}

void RecordingHost::takeInnerPointer() {
    if (!mousePresent_) return;
    PointerReport report;
    guarded([&] { report = inner_->readPointer(); });
    host_.x = report.x;
    host_.y = report.y;
    host_.buttons = report.buttons;
    host_.pressed |= report.pressed;
}

void RecordingHost::pollFoundNothing() {
    // After a wake for pointer news the game has not read, the replay is
    // still asleep in that wait: no time passes.
    if (!wokeForPointer_) now_ += kPollStep;
}

int RecordingHost::pollKey() {
    if (keys_.empty()) takeInnerKeys();
    if (!keys_.empty()) return keys_.front();
    pollFoundNothing();
    return kNoKey;
}

int RecordingHost::takeKey() {
    const int key = pollKey();
    if (key != kNoKey) keys_.pop_front();
    return key;
}

PointerReport RecordingHost::readPointer() {
    if (!mousePresent_) {
        pollFoundNothing();
        return PointerReport{};
    }
    takeInnerPointer();
    const int x = onPage(host_.x, kPageWidth), y = onPage(host_.y, kPageHeight);
    const int seen = (host_.buttons | host_.pressed) & 7;  // what the game is to see
    const int stillDown = host_.buttons & 7;
    host_.pressed = 0;

    // The lines that make the replay's reading the same.
    std::vector<std::string> lines;
    const int release = held_ & ~seen;
    const int press = seen & ~held_ & stillDown;
    const int click = seen & ~held_ & ~stillDown;
    if ((x != x_ || y != y_) && click == 0)
        lines.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    if (release) lines.push_back("release " + buttonsText(release));
    if (press) lines.push_back("press " + buttonsText(press));
    if (click)
        lines.push_back("click " + std::to_string(x) + " " + std::to_string(y) + " " +
                        buttonsText(click));
    for (const std::string& line : lines) event(line);
    x_ = x;
    y_ = y;
    held_ = (held_ | press) & ~release;

    const bool nothingNew = x == readX_ && y == readY_ && seen == readButtons_;
    readX_ = x;
    readY_ = y;
    readButtons_ = seen;
    pointerNews_ = click != 0;  // the release of a click is news to the next wait
    if (nothingNew && click == 0)
        pollFoundNothing();
    else
        wokeForPointer_ = false;
    return PointerReport{x, y, held_, click};
}

void RecordingHost::warpPointer(int x, int y) {
    guarded([&] { inner_->warpPointer(x, y); });
    x_ = host_.x = onPage(x, kPageWidth);
    y_ = host_.y = onPage(y, kPageHeight);
}

void RecordingHost::wait(double deadline, WaitKind kind) {
    wokeForPointer_ = false;
    if (std::isnan(deadline)) deadline = now_;
    const bool prompting = isPromptWait(deadline, kind);
    if (endsAtOnce(prompting, !keys_.empty())) return;
    if (endsAtOnce(prompting, pointerNews_)) {
        pointerNews_ = false;
        return;
    }
    for (;;) {
        if (takeInnerKeys()) return;
        if (mousePresent_) {
            const PointerReport before = host_;
            takeInnerPointer();
            const bool moved = onPage(host_.x, kPageWidth) != onPage(before.x, kPageWidth) ||
                               onPage(host_.y, kPageHeight) != onPage(before.y, kPageHeight);
            if (moved || host_.buttons != before.buttons || (host_.pressed & ~before.pressed)) {
                wokeForPointer_ = true;
                return;
            }
        }
        if (now_ >= deadline) return;
        const double start = inner_->now();
        const double innerDeadline = std::isinf(deadline) ? deadline : start + (deadline - now_);
        guarded([&] { inner_->wait(innerDeadline, kind); });
        const double end = inner_->now();
        now_ = end >= innerDeadline ? deadline : std::min(deadline, now_ + (end - start));
    }
}

int RecordingHost::runChild(const std::string& program, ScreenImage& screen,
                            const ChildValues& given) {
    takeInnerKeys();
    ChildValues out = given;
    out[kFdValue] = std::to_string(fd_);
    out[kTimeOfDayValue] = handoffNumberText(std::fmod(startTimeOfDay_ + now_, kSecondsPerDay));
    out[kDelayValue] = handoffNumberText(lastEvent_ - now_);
    std::string keys;
    for (int key : keys_) keys += (keys.empty() ? "" : " ") + std::to_string(key);
    out[kKeysValue] = keys;
    out[kPointerValue] =
        std::to_string(x_) + " " + std::to_string(y_) + " " + std::to_string(held_);

    // The child inherits the file for as long as it runs.
    int status = -1;
#ifdef _WIN32
    // Windows hands no descriptor of the C library on to a program started
    // by CreateProcessW: the child could not add to the recording.
    (void)screen;
    throw ProgramError{"recording", "cannot start " + program +
                                        " while recording: on Windows a recording holds one "
                                        "program only (record " +
                                        program + " on its own)"};
#else
    fcntl(fd_, F_SETFD, 0);
    try {
        status = inner_->runChild(program, screen, out);
    } catch (...) {
        fcntl(fd_, F_SETFD, FD_CLOEXEC);
        throw;
    }
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
#endif

    const std::map<std::string, std::string>& back = lastChildValues();
    double elapsed = 0, delay = 0;
    if (back.count(kElapsedValue) && parseDouble(back.at(kElapsedValue), elapsed) &&
        parseDouble(back.at(kDelayValue), delay) && elapsed >= 0) {
        now_ += elapsed;
        lastEvent_ = now_ + delay;
        keys_.clear();
        for (long long key : parseNumbers(back.at(kKeysValue)))
            if (key >= 1 && key <= kLargestKeyCode) keys_.push_back(static_cast<int>(key));
        const std::vector<long long> p = parseNumbers(back.at(kPointerValue));
        if (p.size() == 3) {
            x_ = host_.x = onPage(static_cast<int>(p[0]), kPageWidth);
            y_ = host_.y = onPage(static_cast<int>(p[1]), kPageHeight);
            held_ = static_cast<int>(p[2]) & 7;
        }
    }
    // What the host's pointer did meanwhile went to the child.
    host_.pressed = 0;
    host_.buttons = held_;
    return status;
}

void RecordingHost::programEnds(int status) {
    try {
        write("# " + program_ + " ends with status " + std::to_string(status) + "\n");
    } catch (const ProgramError&) {
        // The end of the program is no place to stop it.
    }
    inner_->programEnds(status);
}

}  // namespace

std::string waitSeconds(double from, double to) {
    double seconds = to - from;
    // The difference rounds; a neighbour of it may add up to `to` exactly.
    for (double candidate : {seconds, std::nextafter(seconds, 0.0),
                             std::nextafter(seconds, std::numeric_limits<double>::infinity())}) {
        if (candidate >= 0 && from + candidate == to) {
            seconds = candidate;
            break;
        }
    }
    seconds = std::max(seconds, 0.0);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::unique_ptr<Host> recordingHost(std::unique_ptr<Host> inner, const std::string& programName) {
    if (commandLineOptions().record.empty() && inner->givenValue(kFdValue).empty()) return inner;
    auto recorder = std::make_unique<RecordingHost>(std::move(inner), programName);
    // A screenshot is taken in the replay too, under the same name.
    RecordingHost* host = recorder.get();
    host->previousListener_ =
        setScreenshotListener([host](const std::string& name) { host->screenshotTaken(name); });
    return recorder;
}

}  // namespace vnt::platform
