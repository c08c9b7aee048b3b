// Keyboard, clock, random numbers, beep, child programs and the end of a
// program.
#pragma once

#include <cstdint>
#include <string>

#include "display/display.h"
#include "platform/timeofday.h"

namespace vnt {

// The next key without waiting: "" when none, one character for an ordinary
// key, two (code 0, then the scan code) for an extended key.
std::string readKey(Display& d);
// Waits for a key and returns its first character (0 for an extended key).
int waitKey(Display& d);
// The machine's clock: an oscillator of 1,193,180 Hz divided by 65,536,
// about 18.2 ticks a second.
constexpr std::int64_t kClockOscillatorHz = 1'193'180;
constexpr std::int64_t kClockDivisor = 65'536;
constexpr double kTicksPerSecond = double(kClockOscillatorHz) / double(kClockDivisor);
constexpr double kSecondsPerTick = double(kClockDivisor) / double(kClockOscillatorHz);
// The clock starts again at midnight (platform/timeofday.h).
using platform::kSecondsPerDay;

// Waits n seconds (n x 18.2 clock ticks) or until a key is pressed; the key
// stays queued. n = 0 waits for a key only.
void sleepSeconds(Display& d, uint32_t n);
// Seconds since midnight, advancing in clock ticks of 65536 / 1193180 s.
float timerSeconds(Display& d);

void seedRandom(Display& d, double v);
float randomUnit(Display& d);

void beep(Display& d);
// Runs the program file beside this one ("vnttour.exe" runs vnttour) as a
// child, handing the screen over both ways and `given` to it (the child's
// host gives them out); returns when it has ended.
void runProgram(Display& d, const std::string& file, const platform::ChildValues& given = {});
// Ends the program, leaving the screen as it is: shows it once more, for
// the host to keep (a parent takes it back), and returns; the program's own
// code then returns to its entry, which ends with status 0. Only a child's
// status passed up (runProgram) or a stop with a report ends a program
// from deeper down.
void endProgram(Display& d);
// Whether the player wants the launcher's intro (the host says: not after
// --no-intro or with intro=0 in the settings).
bool introWanted(Display& d);

// The closing notice's pointer to the README, as the host words it.
std::string readmePointer(Display& d);

// One step of an animation that runs at drawing speed.
void frameStep(Display& d);

}  // namespace vnt
