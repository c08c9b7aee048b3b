// The command line of the three programs: parsing, the texts, and the
// options handed from the launcher to the programs it starts.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace vnt::platform {
namespace {

// Builds an argv the way a program receives it, with the program name first and a null pointer
// last. Cases therefore list just the arguments, and the string literals they point at outlive the
// vector, which is gone on return.
Options parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv = {"vntplay"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    // The closing null is not counted: {"--scale", "3"} makes four pointers and an argc of 3.
    return parseOptions(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(Options, NoArgumentsLeaveEverythingToTheEnvironmentAndTheFile) {
    const Options o = parse({});
    EXPECT_TRUE(o.error.empty());
    // These fields are optionals, so the test asks whether a value is present, not whether it is
    // true. An option set to false would fail here as well.
    EXPECT_FALSE(o.fullScreen || o.scale || o.aspect || o.mute);
    EXPECT_FALSE(o.help || o.version);
}

TEST(Options, EachOptionSetsItsField) {
    // The struct has to stay a plain aggregate: the arrays behind its initializer_list members
    // then live as long as cases does. With a constructor taking the list they would be gone
    // before the loop reads them.
    const struct {
        std::initializer_list<const char*> args;
        // An empty optional in a row means the option must stay unset. That differs from false,
        // which is what --window gives.
        std::optional<bool> fullScreen;
        std::optional<int> scale;
        std::optional<Aspect> aspect;
        std::optional<bool> mute;
    } cases[] = {
        {{"--fullscreen"}, true, {}, {}, {}},
        {{"--window"}, false, {}, {}, {}},
        {{"--fullscreen", "--window"}, false, {}, {}, {}},  // the last one wins
        {{"--window", "--fullscreen"}, true, {}, {}, {}},
        {{"--scale", "3"}, {}, 3, {}, {}},
        {{"--scale=3"}, {}, 3, {}, {}},
        {{"--scale", "1"}, {}, 1, {}, {}},
        {{"--scale=16"}, {}, 16, {}, {}},
        {{"--scale=2", "--scale", "5"}, {}, 5, {}, {}},
        {{"--aspect", "square"}, {}, {}, Aspect::Square, {}},
        {{"--aspect=4:3"}, {}, {}, Aspect::FourThree, {}},
        {{"--mute"}, {}, {}, {}, true},
        {{"--full", "--sc=2", "--asp", "square", "--m"}, true, 2, Aspect::Square, true},
        {{"--mute", "--"}, {}, {}, {}, true},
    };
    // All four fields are compared in every row, so an option that also sets a neighbour's field
    // fails here. The last rows cover shortened names, where --m is enough for --mute, and a
    // closing -- that adds nothing.
    for (const auto& c : cases) {
        const Options o = parse(c.args);
        std::string line;
        // The joined arguments serve only to name the failing row in the message.
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(o.error, "") << line;
        EXPECT_EQ(o.fullScreen, c.fullScreen) << line;
        EXPECT_EQ(o.scale, c.scale) << line;
        EXPECT_EQ(o.aspect, c.aspect) << line;
        EXPECT_EQ(o.mute, c.mute) << line;
    }
}

TEST(Options, WrongCommandLinesSayWhatIsWrong) {
    // Each row expects the complete message, so a change of wording in the parser must be made
    // here too. The value is judged by its text and not just its number: 0002 is refused although
    // 2 is in range. After -- even --help counts as a plain argument.
    const struct {
        std::initializer_list<const char*> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-x"}, "unrecognized option '-x'"},
        {{"-h"}, "unrecognized option '-h'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--scale"}, "option '--scale' requires an argument"},
        {{"--aspect"}, "option '--aspect' requires an argument"},
        {{"--scale", "0"}, "invalid scale '0' (a whole number from 1 to 16)"},
        {{"--scale", "17"}, "invalid scale '17' (a whole number from 1 to 16)"},
        {{"--scale=-1"}, "invalid scale '-1' (a whole number from 1 to 16)"},
        {{"--scale=2x"}, "invalid scale '2x' (a whole number from 1 to 16)"},
        {{"--scale="}, "invalid scale '' (a whole number from 1 to 16)"},
        {{"--scale", " 2"}, "invalid scale ' 2' (a whole number from 1 to 16)"},
        {{"--scale=0002"}, "invalid scale '0002' (a whole number from 1 to 16)"},
        {{"--aspect", "wide"}, "invalid aspect 'wide' (4:3 or square)"},
        {{"--aspect=Square"}, "invalid aspect 'Square' (4:3 or square)"},
        {{"--mute=1"}, "option '--mute' doesn't allow an argument"},
        {{"--fullscreen=yes"}, "option '--fullscreen' doesn't allow an argument"},
        {{"--help=me"}, "option '--help' doesn't allow an argument"},
        {{"--mute", "--sound"}, "unrecognized option '--sound'"},
        {{"--=3"}, "ambiguous option '--'"},
    };
    for (const auto& c : cases) {
        const Options o = parse(c.args);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        // The fault is reported even when good options came before it, as in --mute --sound.
        EXPECT_EQ(o.error, c.error) << line;
    }
}

TEST(Options, ScalingAndNoIntro) {
    // Comparing an optional with a plain value fails when the optional is empty, so this also
    // proves that the option was stored.
    EXPECT_EQ(parse({"--scaling", "integer"}).scaling, ScalingMode::Integer);
    EXPECT_EQ(parse({"--scaling=scanlines"}).scaling, ScalingMode::Scanlines);
    EXPECT_EQ(parse({"--scali=sharp"}).scaling, ScalingMode::Sharp);
    EXPECT_EQ(parse({"--scaling", "pixel"}).error,
              "invalid scaling 'pixel' (sharp, integer or scanlines)");
    // An explicit false, not an unset field: the merge below depends on the difference.
    EXPECT_EQ(parse({"--no-intro"}).intro, false);
    EXPECT_EQ(parse({"--no"}).intro, false);
    EXPECT_EQ(parse({"--no-intro=1"}).error, "option '--no-intro' doesn't allow an argument");
    // A beginning of both --scale and --scaling is --scale, as before
    // --scaling came; past "scale" it is --scaling.
    EXPECT_EQ(parse({"--sc=2"}).scale, 2);
    // --scal is a beginning of both names and goes to --scale; --scalin below fits --scaling
    // alone.
    EXPECT_EQ(parse({"--scal=2"}).scale, 2);
    EXPECT_EQ(parse({"--scale=2"}).scale, 2);
    EXPECT_EQ(parse({"--scalin", "integer"}).scaling, ScalingMode::Integer);
    // Handed on to the children and back.
    std::map<std::string, std::string> values;
    // The options travel as text in a string map under keys starting with "options.", and
    // optionsFromValues turns them back into fields.
    addOptionValues(parse({"--scaling=integer", "--no-intro"}), values);
    EXPECT_EQ(values.at("options.scaling"), "integer");
    EXPECT_EQ(values.at("options.intro"), "0");
    const Options back = optionsFromValues(values);
    EXPECT_EQ(back.scaling, ScalingMode::Integer);
    EXPECT_EQ(back.intro, false);
    // An unknown word in the map leaves the field empty, unlike on the command line, where it is
    // an error.
    EXPECT_EQ(optionsFromValues({{"options.scaling", "blur"}}).scaling, std::nullopt);
    Options own;
    own.scaling = ScalingMode::Sharp;
    // Both sides have a scaling here, Sharp and Integer, and the first argument wins.
    EXPECT_EQ(mergedOptions(own, back).scaling, ScalingMode::Sharp);
    // The first argument has no intro, so the handed false comes through. The merge must go by
    // presence: a test for truth would lose it.
    EXPECT_EQ(mergedOptions(Options{}, back).intro, false);
}

TEST(Options, AnAmbiguousBeginningIsRefused) {
    // --scale and --speech share their first letter; a beginning of
    // nothing is ambiguous among all of them.
    EXPECT_EQ(parse({"--"}).error, "");
    // Three names begin with --s, counting --scaling, so the preference for --scale does not
    // settle it. One more letter does, as the next two lines show.
    EXPECT_EQ(parse({"--s"}).error, "ambiguous option '--s'");
    EXPECT_EQ(parse({"--sc=2"}).scale, 2);
    EXPECT_EQ(parse({"--sp"}).speech, true);
    EXPECT_EQ(parse({"--w"}).fullScreen, false);
    EXPECT_EQ(parse({"--v"}).version, true);
}

TEST(Options, SpeechIsAskedForOnTheCommandLineAndHandedOn) {
    EXPECT_FALSE(parse({}).speech);
    EXPECT_EQ(parse({"--speech"}).speech, true);
    EXPECT_EQ(parse({"--speech=1"}).error, "option '--speech' doesn't allow an argument");
    std::map<std::string, std::string> values;
    addOptionValues(parse({"--speech"}), values);
    EXPECT_EQ(values.at("options.speech"), "1");
    EXPECT_EQ(optionsFromValues(values).speech, true);
    // Where 1 is accepted, yes is not: the value is dropped without a message.
    EXPECT_FALSE(optionsFromValues({{"options.speech", "yes"}}).speech);
    EXPECT_EQ(mergedOptions(parse({}), parse({"--speech"})).speech, true);
    for (const char* program : {"vntstart", "vntplay", "vnttour"}) {
        EXPECT_NE(helpText(program).find("--speech"), std::string::npos) << program;
        EXPECT_NE(helpText(program).find("VANTOREL_SPEECH"), std::string::npos) << program;
        EXPECT_NE(shortUsage(program).find("[--speech]"), std::string::npos) << program;
    }
}

TEST(Options, HelpAndVersionStopTheParsingWhereTheyStand) {
    // Parsing ends at --help, so the unknown option behind it is never reached and leaves no
    // error.
    EXPECT_TRUE(parse({"--help", "--bogus"}).help);
    EXPECT_EQ(parse({"--help", "--bogus"}).error, "");
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_TRUE(parse({"--he"}).help);
    // A fault before --help is reported.
    const Options o = parse({"--bogus", "--help"});
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.error, "unrecognized option '--bogus'");
    // The value of --scale is taken even when it looks like an option.
    EXPECT_EQ(parse({"--scale", "--help"}).error,
              "invalid scale '--help' (a whole number from 1 to 16)");
}

TEST(Options, TextsNameTheProgramAndEveryOption) {
    for (const char* program : {"vntstart", "vntplay", "vnttour"}) {
        const std::string help = helpText(program);
        // rfind with position 0 can match only at the very start, so this checks that the text
        // begins with the usage line.
        EXPECT_EQ(help.rfind(std::string("Usage: ") + program + " [OPTION]...\n", 0), 0u) << help;
        for (const char* option : {"--fullscreen", "--window", "--scale N", "--aspect 4:3|square",
                                   "--mute", "--scaling MODE", "--no-intro", "--help", "--version"})
            EXPECT_NE(help.find(option), std::string::npos) << program << " " << option;
        EXPECT_NE(help.find("~/.config/vantorel/settings"), std::string::npos);
        EXPECT_EQ(versionText(program).rfind(std::string(program) + " (Vantorel) 1.0\n", 0), 0u);
        const std::string usage = shortUsage(program);
        EXPECT_NE(usage.find(std::string("Try '") + program + " --help'"), std::string::npos);
        // Fewer than four line ends keeps the short usage to at most three lines, since it is
        // printed below an error message.
        EXPECT_LT(std::count(usage.begin(), usage.end(), '\n'), 4);
    }
}

TEST(Options, HandleCommandLineGivesTheExitStatusAndKeepsTheOptions) {
    // handleCommandLine stores its result where commandLineOptions finds it, shared by the whole
    // process. It is cleared here and again at the end, so that no other test sees these options.
    setCommandLineOptions(Options{});
    const char* run[] = {"vntplay", "--scale=2", "--mute", nullptr};
    // -1 tells the caller to go on running. The other results in this test are exit statuses: 0
    // after the help, 2 after a fault.
    EXPECT_EQ(handleCommandLine("vntplay", 3, run), -1);
    EXPECT_EQ(commandLineOptions().scale, 2);
    EXPECT_EQ(commandLineOptions().mute, true);

    const char* help[] = {"vntplay", "--help", nullptr};
    ::testing::internal::CaptureStdout();
    // Help goes to standard output and faults go to standard error, so each call captures the
    // stream it expects.
    EXPECT_EQ(handleCommandLine("vntplay", 2, help), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), helpText("vntplay"));

    const char* wrong[] = {"vntplay", "--scale", "x", nullptr};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(handleCommandLine("vntplay", 3, wrong), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vntplay: invalid scale 'x' (a whole number from 1 to 16)\n" + shortUsage("vntplay"));
    // A run that ended in a fault keeps the options it had.
    EXPECT_EQ(commandLineOptions().scale, 2);
    setCommandLineOptions(Options{});
}

TEST(Options, TheHandOverCarriesOnlyWhatWasGiven) {
    const Options given = parse({"--window", "--scale", "3", "--aspect", "square", "--mute"});
    // The map already holds a key that is no option, so reading the options back must pass over
    // it.
    std::map<std::string, std::string> values = {{"window.x", "10"}};
    addOptionValues(given, values);
    // --window is written as 0 and not left out; otherwise the child could not tell it from no
    // option at all.
    EXPECT_EQ(values.at("options.fullscreen"), "0");
    EXPECT_EQ(values.at("options.scale"), "3");
    EXPECT_EQ(values.at("options.aspect"), "square");
    EXPECT_EQ(values.at("options.mute"), "1");
    const Options back = optionsFromValues(values);
    EXPECT_EQ(back.fullScreen, false);
    EXPECT_EQ(back.scale, 3);
    EXPECT_EQ(back.aspect, Aspect::Square);
    EXPECT_EQ(back.mute, true);

    std::map<std::string, std::string> none;
    // With nothing given not even a key is written, so a child does not mistake a default for a
    // choice.
    addOptionValues(parse({}), none);
    EXPECT_TRUE(none.empty());

    // One bad value for each field: a word for a flag, a scale above 16, an unknown aspect and an
    // empty text. All are dropped, and the fields stay unset.
    const Options bad = optionsFromValues({{"options.fullscreen", "yes"},
                                           {"options.scale", "99"},
                                           {"options.aspect", "16:9"},
                                           {"options.mute", ""}});
    EXPECT_FALSE(bad.fullScreen || bad.scale || bad.aspect || bad.mute);
}

TEST(Options, AChildsOwnOptionsBeatTheHandedOnes) {
    const Options handed = parse({"--fullscreen", "--scale", "3", "--mute"});
    const Options own = parse({"--window", "--aspect", "square"});
    const Options merged = mergedOptions(own, handed);
    // The child's explicit false beats the handed true. Scale and mute were only handed and aspect
    // was only the child's own, so those come through from whichever side has them.
    EXPECT_EQ(merged.fullScreen, false);
    EXPECT_EQ(merged.scale, 3);
    EXPECT_EQ(merged.aspect, Aspect::Square);
    EXPECT_EQ(merged.mute, true);
    const Options none = mergedOptions(parse({}), parse({}));
    EXPECT_FALSE(none.fullScreen || none.scale || none.aspect || none.mute);
}

}  // namespace
}  // namespace vnt::platform
