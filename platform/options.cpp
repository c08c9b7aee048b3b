// The command line shared by the three programs: parsing, texts and the
// options kept for the window host.
#include "platform/options.h"

#include <array>
#include <cstdio>

#ifndef VANTOREL_VERSION
// The fallback for a build that passes no version. versionText joins this macro to the string
// literals beside it, so a definition given by the build must be a quoted literal too.
#define VANTOREL_VERSION "unknown"
#endif

namespace vnt::platform {

namespace {

// What the switch in parseOptions works on, so that an option is told apart by its table row and
// not by the text typed, which may be shortened.
enum class Name {
    Help,
    Version,
    FullScreen,
    Window,
    Scale,
    Aspect,
    Mute,
    Speech,
    Record,
    Replay,
    Scaling,
    NoIntro
};

struct OptionName {
    std::string_view text;
    Name name;
    // Whether parseOptions must find a value for it, after '=' or in the next argument; without
    // this flag an '=' is refused.
    bool takesValue;
};

// Every option accepted after "--". A new one needs a row here, the array size raised, a Name and
// a case in parseOptions. It also changes which shortened forms are clear: "--re" begins both
// record and replay and is refused, while "--rec" names one row.
constexpr std::array<OptionName, 12> kOptionNames = {{
    {"help", Name::Help, false},
    {"version", Name::Version, false},
    {"fullscreen", Name::FullScreen, false},
    {"window", Name::Window, false},
    {"scale", Name::Scale, true},
    {"aspect", Name::Aspect, true},
    {"mute", Name::Mute, false},
    {"speech", Name::Speech, false},
    {"record", Name::Record, true},
    {"replay", Name::Replay, true},
    {"scaling", Name::Scaling, true},
    {"no-intro", Name::NoIntro, false},
}};

// The option a name stands for: the exact name, or the only option whose
// name begins with it. A beginning shared by --scale and --scaling ("--s",
// "--scal") stands for --scale, as it did before --scaling came. Sets
// `fault` when there is none or more than one.
const OptionName* findOption(std::string_view given, std::string& fault) {
    // The last row that `given` begins; with several matches it is just the latest in table order,
    // so it is used only when the count is 1.
    const OptionName* found = nullptr;
    int beginnings = 0;
    bool scaleBegun = false;
    for (const OptionName& option : kOptionNames) {
        // An exact name wins over any count of beginnings, so a name stays usable even if a longer
        // one starts with it. The comparison below cannot overrun: substr stops at the end of the
        // shorter table text, which then differs from `given`.
        if (option.text == given) return &option;
        if (option.text.substr(0, given.size()) == given) {
            found = &option;
            ++beginnings;
            scaleBegun = scaleBegun || option.name == Name::Scale;
        }
    }
    if (beginnings == 1) return found;
    // The tie between scale and scaling. "--sc" begins both, so the count is 2 and scaleBegun is
    // set; the last test makes sure that the other match is scaling. "--re" also counts 2 but
    // never touches scale, so it falls through to the ambiguous message.
    if (beginnings == 2 && scaleBegun && !given.empty() &&
        std::string_view("scaling").substr(0, given.size()) == given) {
        // `found` points at the scaling row here, as it comes later in the table, so the scale row
        // is looked up by its Name.
        for (const OptionName& option : kOptionNames)
            if (option.name == Name::Scale) return &option;
    }
    fault = std::string(beginnings == 0 ? "unrecognized" : "ambiguous") + " option '--" +
            std::string(given) + "'";
    return nullptr;
}

// The options of this run: default-made until setCommandLineOptions fills it, and read through
// commandLineOptions.
Options gCommandLine;

}  // namespace

// Takes one or two plain digits, so the sum stays at 99 or less and cannot overflow. "12" goes 1,
// then 1 * 10 + 2 = 12; "07" reads as 7; "", "+2", "2x" and "100" give nothing, and so does 0.
std::optional<int> scaleFromText(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxOptionScale) return std::nullopt;
    return n;
}

// Accepts exactly the "1" and "0" that addOptionValues writes; other text counts as not given, not
// as false.
std::optional<bool> flagFromText(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

std::optional<Aspect> aspectFromText(std::string_view text) {
    if (text == "4:3") return Aspect::FourThree;
    if (text == "square") return Aspect::Square;
    return std::nullopt;
}

// The inverse of aspectFromText: the text must be one that function reads back, as a child program
// gets the aspect in this form.
const char* aspectText(Aspect aspect) { return aspect == Aspect::Square ? "square" : "4:3"; }

std::optional<ScalingMode> scalingFromText(std::string_view text) {
    if (text == "sharp") return ScalingMode::Sharp;
    if (text == "integer") return ScalingMode::Integer;
    if (text == "scanlines") return ScalingMode::Scanlines;
    return std::nullopt;
}

const char* scalingText(ScalingMode mode) {
    // The switch names each mode and has no default, so a compiler can warn when a mode is added;
    // Sharp leaves it to share the final return, which also covers a value outside the enum.
    switch (mode) {
        case ScalingMode::Integer:
            return "integer";
        case ScalingMode::Scanlines:
            return "scanlines";
        case ScalingMode::Sharp:
            break;
    }
    return "sharp";
}

// Reads the arguments from left to right and stops at the first error, --help or --version. So
// "--help --bogus" asks for help, while "--bogus --help" is an error. When an option is repeated,
// the last one holds. After an error the fields set earlier keep their values, so a caller must
// look at `error` first.
Options parseOptions(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--") {
            // The options end here; what follows would be an operand, and
            // the programs take none.
            if (i + 1 < argc)
                options.error = "unexpected argument '" + std::string(argv[i + 1]) + "'";
            return options;
        }
        // A bare "--" was dealt with above, so anything this short or without two dashes is no
        // long option. "-x" is reported as an unrecognized option; "-", "file" and an empty
        // argument as unexpected arguments.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            options.error = arg.size() >= 2 && arg[0] == '-'
                                ? "unrecognized option '" + std::string(arg) + "'"
                                : "unexpected argument '" + std::string(arg) + "'";
            return options;
        }
        const std::string_view body = arg.substr(2);
        const size_t equals = body.find('=');
        // Without '=' the position is npos and the whole body is the name. Only the first '='
        // splits: "--record=a=b" gives the name "record" and the value "a=b".
        const std::string_view given = body.substr(0, equals);
        const OptionName* option = findOption(given, options.error);
        if (option == nullptr) return options;
        // The table's full name, so that a message about "--rec" speaks of '--record'.
        const std::string full = "--" + std::string(option->text);

        std::string_view value;
        if (option->takesValue) {
            if (equals != std::string_view::npos) {
                value = body.substr(equals + 1);
            } else if (i + 1 < argc && argv[i + 1] != nullptr) {
                // Takes the next argument whatever it looks like, even one starting with "--", and
                // moves `i` so that the loop does not read it again as an option.
                value = argv[++i];
            } else {
                options.error = "option '" + full + "' requires an argument";
                return options;
            }
        } else if (equals != std::string_view::npos) {
            // Even an empty value is refused: "--mute=" fails just as "--mute=1" does.
            options.error = "option '" + full + "' doesn't allow an argument";
            return options;
        }

        switch (option->name) {
            case Name::Help:
                options.help = true;
                return options;
            case Name::Version:
                options.version = true;
                return options;
            case Name::FullScreen:
                options.fullScreen = true;
                break;
            case Name::Window:
                // Stores false, which is not the same as leaving the field unset: mergedOptions
                // and addOptionValues treat it as a choice made, so --window can beat a full
                // screen handed down.
                options.fullScreen = false;
                break;
            case Name::Mute:
                options.mute = true;
                break;
            case Name::Speech:
                options.speech = true;
                break;
            case Name::NoIntro:
                options.intro = false;
                break;
            case Name::Scaling:
                options.scaling = scalingFromText(value);
                // An unset result means that the text was not understood. This also catches the
                // empty value of "--scaling=", as the check for a missing value passes it.
                if (!options.scaling) {
                    options.error = "invalid scaling '" + std::string(value) +
                                    "' (sharp, integer or scanlines)";
                    return options;
                }
                break;
            case Name::Scale:
                options.scale = scaleFromText(value);
                if (!options.scale) {
                    options.error = "invalid scale '" + std::string(value) +
                                    "' (a whole number from 1 to " +
                                    std::to_string(kMaxOptionScale) + ")";
                    return options;
                }
                break;
            case Name::Record:
            case Name::Replay:
                // Catches "--record=" and an empty next argument, both of which got past the check
                // for a missing value.
                if (value.empty()) {
                    options.error = "option '" + full + "' requires a file name";
                    return options;
                }
                (option->name == Name::Record ? options.record : options.replay) =
                    std::string(value);
                break;
            case Name::Aspect:
                options.aspect = aspectFromText(value);
                if (!options.aspect) {
                    options.error = "invalid aspect '" + std::string(value) + "' (4:3 or square)";
                    return options;
                }
                break;
        }
    }
    return options;
}

std::string helpText(std::string_view program) {
    const std::string p(program);
    std::string what;
    // Only the sentence on what the program does depends on its name; a name other than these two
    // gets the game's.
    if (program == "vntstart")
        what = "Plays the title and the caution notice, then starts the game.";
    else if (program == "vnttour")
        what = "The guided tour of the table and the kinds of bets.";
    else
        what = "Roulette on a 40-number table: 0, 00 and 180 numbered bets.";
    // The largest scale comes from the constant that scaleFromText checks and the error message
    // quotes, so the three agree.
    return "Usage: " + p + " [OPTION]...\n" + what +
           "\n"
           "\n"
           "  --fullscreen         start in full screen\n"
           "  --window             start in a window\n"
           "  --scale N            start with the window N times the page (1 to " +
           std::to_string(kMaxOptionScale) +
           ")\n"
           "  --aspect 4:3|square  the screen's 4:3 shape (the default), or square pixels\n"
           "  --mute               no beep\n"
           "  --speech             say what the screen shows, for playing by ear\n"
           "  --record FILE        write what happens to the new FILE, a script that\n"
           "                       VANTOREL_HOST=headless VANTOREL_SCRIPT=FILE replays\n"
           "  --replay FILE        show a recording again in the window (a key ends it)\n"
           "  --scaling MODE       how the page fills the window: sharp (the default, any\n"
           "                       size), integer (each pixel a whole block, black around)\n"
           "                       or scanlines (a dark gap under each line when a line\n"
           "                       is at least 3 pixels tall)\n"
           "  --no-intro           go straight to the game, without the title and the\n"
           "                       caution notice (vntstart; about half a minute)\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "An option beats the environment variables VANTOREL_FULLSCREEN, VANTOREL_SCALE,\n"
           "VANTOREL_ASPECT, VANTOREL_SPEECH and VANTOREL_SCALING, and both beat the\n"
           "settings file for this run only: $XDG_CONFIG_HOME/vantorel/settings (by\n"
           "default ~/.config/vantorel/settings; intro=0 there skips the intro, as\n"
           "--no-intro).\n"
           "Options given to vntstart reach the game and the tour it starts.\n"
           "Speech goes to speech-dispatcher; while it is on, F2 says the last words again\n"
           "and F3 says the balance.\n"
           "Alt+Enter or F11 toggles full screen. PrintScreen or Ctrl+F12 saves the\n"
           "screen in $XDG_PICTURES_DIR/Vantorel. The keys of the game: see " +
           p + "(6).\n";
}

std::string versionText(std::string_view program) {
    return std::string(program) + " (Vantorel) " VANTOREL_VERSION
                                  "\n"
                                  "Copyright (C) 2026 The Vantorel developers\n"
                                  "Licence MIT: you may copy, change and share it freely.\n";
}

std::string shortUsage(std::string_view program) {
    const std::string p(program);
    return "Usage: " + p +
           " [--fullscreen | --window] [--scale N] [--aspect 4:3|square] [--mute]\n"
           "       [--speech] [--scaling MODE] [--no-intro] [--record FILE | --replay FILE]\n"
           "Try '" +
           p + " --help' for more information.\n";
}

// Returns the exit status when the command line settles the run: 2 after a bad one, 0 after the
// help or version text, 1 when that text could not be written. Returns -1 when the program is to
// go on, and only then are the options stored.
int handleCommandLine(std::string_view program, int argc, const char* const* argv) {
    const Options options = parseOptions(argc, argv);
    // The error comes first, since the other fields may be half filled by then.
    if (!options.error.empty()) {
        const std::string report =
            std::string(program) + ": " + options.error + '\n' + shortUsage(program);
        std::fputs(report.c_str(), stderr);
        std::fflush(stderr);
        return 2;
    }
    if (options.help || options.version) {
        // Plain stdio: the programs carry no stream library for two texts.
        const std::string text = options.help ? helpText(program) : versionText(program);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // Output is buffered, so a full disk may show only at the flush; without checking it, a
        // lost text would still end with 0.
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    setCommandLineOptions(options);
    return -1;
}

const Options& commandLineOptions() { return gCommandLine; }

void setCommandLineOptions(const Options& options) { gCommandLine = options; }

// Writes the options that are set as named texts for a child program; optionsFromValues reads the
// same keys back, so the two must change together. An unset option adds no entry, which lets the
// child tell "not given" from "off". The record and replay files are not among them.
void addOptionValues(const Options& options, std::map<std::string, std::string>& values) {
    if (options.fullScreen) values["options.fullscreen"] = *options.fullScreen ? "1" : "0";
    if (options.scale) values["options.scale"] = std::to_string(*options.scale);
    if (options.aspect) values["options.aspect"] = aspectText(*options.aspect);
    if (options.mute) values["options.mute"] = *options.mute ? "1" : "0";
    if (options.speech) values["options.speech"] = *options.speech ? "1" : "0";
    if (options.scaling) values["options.scaling"] = scalingText(*options.scaling);
    if (options.intro) values["options.intro"] = *options.intro ? "1" : "0";
}

Options optionsFromValues(const std::map<std::string, std::string>& values) {
    Options options;
    // A missing key and a text other than "1" or "0" both leave the option unset.
    auto flag = [&values](const char* key) -> std::optional<bool> {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return flagFromText(it->second);
    };
    options.fullScreen = flag("options.fullscreen");
    options.mute = flag("options.mute");
    options.speech = flag("options.speech");
    options.intro = flag("options.intro");
    if (auto it = values.find("options.scaling"); it != values.end())
        options.scaling = scalingFromText(it->second);
    if (auto it = values.find("options.scale"); it != values.end())
        options.scale = scaleFromText(it->second);
    if (auto it = values.find("options.aspect"); it != values.end())
        options.aspect = aspectFromText(it->second);
    return options;
}

// Each option set in `own` stands, and `handed` fills only the gaps. The tests ask whether a value
// is there, not whether it is true: an own fullScreen of false stays false against a handed true.
// Fields not named below, such as the record file, come from `own` alone, so a new option to be
// handed down needs a line here too.
Options mergedOptions(const Options& own, const Options& handed) {
    Options out = own;
    if (!out.fullScreen) out.fullScreen = handed.fullScreen;
    if (!out.scale) out.scale = handed.scale;
    if (!out.aspect) out.aspect = handed.aspect;
    if (!out.mute) out.mute = handed.mute;
    if (!out.speech) out.speech = handed.speech;
    if (!out.scaling) out.scaling = handed.scaling;
    if (!out.intro) out.intro = handed.intro;
    return out;
}

}  // namespace vnt::platform
