// Keyboard, clock, random numbers, the beep, child programs and the end of
// a program, all through the host the display is attached to.
//
// The clock of the machine ticks 1193180 / 65536 (about 18.2) times a
// second. timerSeconds reads the time of day in whole ticks, and
// sleepSeconds counts ticks, so both keep the pace the game was made for.
// Waiting never spins: every wait hands a deadline to the host.
#include "display/system.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/awaited.h"
#include "platform/errors.h"
#include "platform/report.h"
#include "platform/trace.h"

namespace vnt {
namespace {

// A hair of a tick, so that a deadline computed for a tick's first moment
// reads as that tick in spite of rounding.
constexpr double kTickSlack = 1e-7;

// Ticks counted from the midnight of the day the program started, without
// wrapping, so that a pause across midnight lasts as long as any other.
int64_t tickAt(double timeOfDay) {
    return int64_t(std::floor(timeOfDay * kTicksPerSecond + kTickSlack));
}

double startOfTick(int64_t tick) {
    return double(tick) * double(kClockDivisor) / double(kClockOscillatorHz);
}

}  // namespace

void attachHost(Display& display, platform::Host& host) {
    display.host = &host;
    // A child program shows at first the screen its parent handed over, and
    // its mode follows that screen until it selects one of its own.
    if (host.inheritedScreen(display.state.screen)) {
        DisplayState& s = display.state;
        noteRowsDrawn(s, 0, kPageHeight - 1);
        s.mode = s.screen.textMode ? ScreenMode::Text : ScreenMode::Graphics;
        s.textRow = s.screen.cursorRow;
        s.textColumn = s.screen.cursorColumn;
        s.textCursorVisible = s.screen.cursorVisible;
    }
    host.attachScreen(&display.state.screen);
}

void stopWithError(const std::string& operation, const std::string& detail) {
    throw platform::ProgramError{operation, detail};
}

bool introWanted(Display& d) { return hostOf(d, "introWanted").introWanted(); }

std::string readmePointer(Display& d) { return hostOf(d, "readmePointer").readmePointer(); }

platform::Host& hostOf(Display& d, const char* operation) {
    if (d.host == nullptr) stopWithError(operation, "no host is attached to the display");
    return *d.host;
}

std::string readKey(Display& d) {
    const int key = hostOf(d, "readKey").takeKey();
    if (key == platform::kNoKey) return {};
    if (key >= platform::kExtended) {
        std::string extended(2, '\0');
        extended[1] = char(uint8_t(key - platform::kExtended));
        return extended;
    }
    return std::string(1, char(uint8_t(key)));
}

int waitKey(Display& d) {
    platform::Host& host = hostOf(d, "waitKey");
    const platform::AwaitScope awaiting(platform::takeExpected(platform::Awaited::AnyKey));
    for (;;) {
        const int key = host.takeKey();
        if (key != platform::kNoKey) return key >= platform::kExtended ? 0 : key;
        host.wait(std::numeric_limits<double>::infinity(), platform::WaitKind::Prompt);
    }
}

void sleepSeconds(Display& d, uint32_t n) {
    platform::Host& host = hostOf(d, "sleepSeconds");
    const platform::AwaitScope awaiting(platform::Awaited::AnyKey);
    if (n == 0) {
        while (!host.keyAvailable()) {
            host.wait(std::numeric_limits<double>::infinity(), platform::WaitKind::Prompt);
        }
        return;
    }
    // n x 18.2 ticks, to the nearest tick (n x 18.2 never ends in a half).
    const int64_t ticks = (int64_t(n) * 182 + 5) / 10;
    const double startOfDay = host.startTimeOfDay();
    const int64_t lastTick = tickAt(startOfDay + host.now()) + ticks;
    const double deadline = startOfTick(lastTick) - startOfDay;
    while (!host.keyAvailable()) {
        if (tickAt(startOfDay + host.now()) >= lastTick) return;
        host.wait(deadline, platform::WaitKind::Pause);
    }
}

float timerSeconds(Display& d) {
    platform::Host& host = hostOf(d, "timerSeconds");
    double t = host.startTimeOfDay() + host.now();
    // Within the day already, as nearly always (fmod would give t itself).
    if (!(t >= 0 && t < kSecondsPerDay)) t = std::fmod(t, kSecondsPerDay);
    if (t < 0) t += kSecondsPerDay;
    const int64_t tick = tickAt(t);
    // The clock's hundredths, truncated, in exact integer arithmetic.
    const int64_t hundredths = tick * (kClockDivisor * 100) / kClockOscillatorHz;
    return float(double(hundredths / 100) + double(hundredths % 100) / 100.0);
}

void seedRandom(Display& d, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t w2 = uint32_t(bits >> 32) & 0xFFFF;
    const uint32_t w3 = uint32_t(bits >> 48) & 0xFFFF;
    d.seed = ((w2 ^ w3) << 8) | (d.seed & 0xFF);
}

float randomUnit(Display& d) {
    d.seed = uint32_t((uint64_t(d.seed & 0xFFFFFF) * 16598013 + 12820163) & 0xFFFFFF);
    return float(d.seed) / 16777216.0f;
}

void beep(Display& d) {
    platform::Host& host = hostOf(d, "beep");
    platform::traceBeep();
    host.beep();
}

void runProgram(Display& d, const std::string& file, const platform::ChildValues& given) {
    platform::Host& host = hostOf(d, "runProgram");
    platform::traceRun(file);
    std::string program = file;
    if (program.size() > 4) {
        std::string suffix = program.substr(program.size() - 4);
        for (char& c : suffix) c = char(std::tolower(uint8_t(c)));
        if (suffix == ".exe") program.resize(program.size() - 4);
    }
    const int status = host.runChild(program, d.state.screen, given);
    // The screen is the child's last one; everything else is as it was.
    DisplayState& s = d.state;
    noteRowsDrawn(s, 0, kPageHeight - 1);
    s.mode = s.screen.textMode ? ScreenMode::Text : ScreenMode::Graphics;
    s.screen.cursorRow = s.textRow;
    s.screen.cursorColumn = s.textColumn;
    s.screen.cursorVisible = s.textCursorVisible;
    // A child that could not be started is reported and lets the caller go
    // on; one whose window the player closed ends the caller too, and so
    // does one whose script ended. A child that failed or that a signal
    // ended is reported, and the caller ends with its status (a signal n
    // as 128 + n), so whoever started the game learns it too.
    if (status < 0) platform::report(file + " cannot be started");
    if (status == platform::kClosedStatus || status == platform::kScriptEndedStatus)
        throw platform::ProgramEnd{status};
    if (status >= platform::kEndedBySignal) {
        const int signal = status - platform::kEndedBySignal;
        platform::report(program + " ended by signal " + std::to_string(signal));
        throw platform::ProgramEnd{128 + signal};
    }
    if (status > 0) {
        platform::report(program + " ended with status " + std::to_string(status));
        throw platform::ProgramEnd{status};
    }
}

// The host keeps the last screen it was shown, which goes back to a parent
// program; show it once more so nothing drawn since the last wait is lost.
void endProgram(Display& d) {
    if (d.host) d.host->frameStep();
}

void frameStep(Display& d) { hostOf(d, "frameStep").frameStep(); }

}  // namespace vnt
