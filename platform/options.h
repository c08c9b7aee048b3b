// The command line shared by vntstart, vntplay and vnttour.
//
// GNU style: long options only, "--scale N" and "--scale=N" alike, an
// unambiguous beginning of an option name stands for it ("--full"), and
// "--" ends the options. The programs take no other arguments.
//
//   --help               the usage on standard output, exit 0
//   --version            the version on standard output, exit 0
//   --fullscreen         start in full screen
//   --window             start in a window
//   --scale N            start N times the page size (1 to kMaxOptionScale)
//   --aspect 4:3|square  the screen's 4:3 shape, or square pixels
//   --mute               no beep
//   --speech             say what the screen shows (platform/speech.h)
//   --record FILE        write the game as a headless script to the new FILE
//   --replay FILE        play a recording back in the window
//   --scaling sharp|integer|scanlines  how the page is scaled to the window
//   --no-intro           vntstart: straight to the game, without the intro
//
// A wrong option or value: a short usage on standard error, exit 2.
// Parsing is pure; handleCommandLine() does the printing for main() and
// keeps the parsed options for the window host (commandLineOptions()).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vnt::platform {

constexpr int kMaxOptionScale = 16;

enum class Aspect { FourThree, Square };

// How the page meets the window's pixels: `Sharp` blows it up by a whole
// factor and brings it down with linear filtering to any size; `Integer`
// shows each page pixel as a whole block of device pixels, centred in
// black; `Scanlines` draws a darker gap under each of the 350 lines where
// a line is at least 3 device pixels tall (else it is `Sharp`).
enum class ScalingMode { Sharp, Integer, Scanlines };

// What the command line asked for. An unset field means "not given": the
// environment variable, then the settings file, then the default decide.
struct Options {
    std::optional<bool> fullScreen;      // --fullscreen: true, --window: false (the last one wins)
    std::optional<int> scale;            // --scale N
    std::optional<Aspect> aspect;        // --aspect
    std::optional<bool> mute;            // --mute: true
    std::optional<bool> speech;          // --speech: true
    std::optional<ScalingMode> scaling;  // --scaling
    std::optional<bool> intro;           // --no-intro: false
    std::string record;                  // --record FILE: "" when not given
    std::string replay;                  // --replay FILE: "" when not given
    bool help = false;
    bool version = false;
    std::string error;  // not empty: the command line is wrong, this says why
};

// Parses argv[1..argc-1]. Stops at the first --help, --version or fault.
Options parseOptions(int argc, const char* const* argv);

// The one reading of each value, shared by the command line, the
// environment variables, the settings file and the hand-over file, so that
// the same values are taken everywhere; nullopt for any other text.
// A scale: a whole number 1..kMaxOptionScale in plain decimal digits.
std::optional<int> scaleFromText(std::string_view text);
// A flag: "1" or "0".
std::optional<bool> flagFromText(std::string_view text);
// "4:3" / "square" and back.
std::optional<Aspect> aspectFromText(std::string_view text);
const char* aspectText(Aspect aspect);

// "sharp" / "integer" / "scanlines" and back; nullopt for any other text.
std::optional<ScalingMode> scalingFromText(std::string_view text);
const char* scalingText(ScalingMode mode);

// The texts the programs print. `program` is vntstart, vntplay or vnttour.
std::string helpText(std::string_view program);     // --help, to standard output
std::string versionText(std::string_view program);  // --version, to standard output
std::string shortUsage(std::string_view program);   // after a fault, to standard error

// For main(): parses the command line and keeps the options for the host.
// Returns -1 when the program should run; otherwise the exit status after
// printing: 0 after --help or --version, 2 after a fault ("PROGRAM: FAULT"
// and the short usage on standard error).
int handleCommandLine(std::string_view program, int argc, const char* const* argv);

// The options the running program was given: its own command line, or for
// a child program the ones its parent handed over (see below). Empty until
// handleCommandLine() or setCommandLineOptions() has run.
const Options& commandLineOptions();
void setCommandLineOptions(const Options& options);

// The options as values of the hand-over file ("options.fullscreen",
// "options.scale", "options.aspect", "options.mute", "options.speech",
// "options.scaling", "options.intro"; only those given), so
// that the game and the tour started by the launcher run with the
// launcher's options; and read back, ignoring values that are not valid.
void addOptionValues(const Options& options, std::map<std::string, std::string>& values);
Options optionsFromValues(const std::map<std::string, std::string>& values);

// A child's options: its own command line where it gave one, else what its
// parent handed over.
Options mergedOptions(const Options& own, const Options& handed);

}  // namespace vnt::platform
