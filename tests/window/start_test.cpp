// The window host's start-up arithmetic, without a window: the run's
// settings from the options, the variables and the file, and the first
// window size in the usable area of a display.
#include "platform/window/start.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace vnt::platform::window {
namespace {

struct SizeCase {
    const char* name;
    int scale;  // the run's scale; 0: as large as fits
    bool square;
    int rememberedWidth, rememberedHeight;
    int usableWidth, usableHeight;
    int width, height, scaleUsed, reducedFrom;
    ScalingMode scaling = ScalingMode::Sharp;
    std::optional<FrameExtents> frame = std::nullopt;  // what the window manager reported
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class FirstSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FirstSize, FitsTheUsableArea) {
    const SizeCase& c = GetParam();
    Settings run;
    run.scale = c.scale;
    run.aspect = c.square ? Aspect::Square : Aspect::FourThree;
    run.windowWidth = c.rememberedWidth;
    run.windowHeight = c.rememberedHeight;
    run.scaling = c.scaling;
    const StartSize size =
        startSize(run, c.usableWidth, c.usableHeight, c.frame ? &*c.frame : nullptr);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.scale, c.scaleUsed);
    EXPECT_EQ(size.reducedFrom, c.reducedFrom);
    // Never larger than the display, down to the window's smallest size.
    const int frameWidth = c.frame ? c.frame->left + c.frame->right : 0;
    const int frameHeight = c.frame ? c.frame->top + c.frame->bottom : kFrameAllowance;
    if (c.usableWidth >= kPageWidth / 2 && c.usableHeight >= kPageHeight / 2 + frameHeight) {
        EXPECT_LE(size.width, c.usableWidth - frameWidth);
        EXPECT_LE(size.height, c.usableHeight - frameHeight);
    }
    // As large as fits: the page's exact shape, or whole blocks.
    if (c.scaleUsed == 0 && c.rememberedWidth == 0 && c.scaling != ScalingMode::Integer) {
        EXPECT_EQ(size.width * (c.square ? 350 : 480), size.height * 640);
    }
    if (c.scaling == ScalingMode::Integer && c.scaleUsed == 0 && c.usableWidth >= 640) {
        EXPECT_EQ(size.width % 640, 0);
        EXPECT_EQ(size.height % 350, 0);
    }
}

constexpr FrameExtents kThinBorder{1, 1, 1, 1};  // as evilwm draws it
constexpr FrameExtents kTitleBar{2, 2, 30, 2};

INSTANTIATE_TEST_SUITE_P(
    Start, FirstSize,
    ::testing::Values(
        SizeCase{"LargestThatFits", 0, false, 0, 0, 1920, 1080, 1352, 1014, 0, 0},
        SizeCase{"RoomForTheFrameIsLeft", 0, false, 0, 0, 1920, 1000, 1248, 936, 0, 0},
        SizeCase{"WideDisplay", 0, false, 0, 0, 3840, 2160, 2792, 2094, 0, 0},
        SizeCase{"SquarePixels", 0, true, 0, 0, 1280, 1024, 1280, 700, 0, 0},
        SizeCase{"AScaleThatFits", 1, false, 0, 0, 1920, 1080, 640, 480, 1, 0},
        SizeCase{"AScaleTooLargeIsReduced", 9, false, 0, 0, 1920, 1080, 1280, 960, 2, 9},
        SizeCase{"TheWidthDecidesToo", 3, false, 0, 0, 1600, 2000, 1280, 960, 2, 3},
        SizeCase{"TheRememberedSize", 0, false, 800, 600, 1920, 1080, 800, 600, 0, 0},
        SizeCase{"ARememberedSizeTooLarge", 0, false, 2000, 1500, 1920, 1080, 1352, 1014, 0, 0},
        SizeCase{"ARememberedSizeTooSmall", 0, false, 100, 80, 1920, 1080, 1352, 1014, 0, 0},
        SizeCase{"ADisplaySmallerThanThePage", 0, false, 0, 0, 600, 400, 448, 336, 0, 0},
        SizeCase{"ATinyDisplay", 2, false, 0, 0, 200, 150, 320, 240, 1, 2},
        SizeCase{"ALaptopWithAThinFrame", 0, false, 0, 0, 1366, 768, 1020, 765, 0, 0,
                 ScalingMode::Sharp, kThinBorder},
        SizeCase{"ALaptopWithATitleBar", 0, false, 0, 0, 1366, 768, 980, 735, 0, 0,
                 ScalingMode::Sharp, kTitleBar},
        SizeCase{"ARememberedSizeThatFitsTheReportedFrame", 0, false, 1000, 740, 1366, 768, 1000,
                 740, 0, 0, ScalingMode::Sharp, kThinBorder},
        SizeCase{"ARememberedSizeWithoutAReportedFrame", 0, false, 1000, 740, 1366, 768, 936, 702,
                 0, 0},
        SizeCase{"ScanLinesAsLargeAsFits", 0, false, 0, 0, 1920, 1080, 1352, 1014, 0, 0,
                 ScalingMode::Scanlines},
        SizeCase{"IntegerWholeBlocks", 0, false, 0, 0, 3840, 2160, 1920, 1400, 0, 0,
                 ScalingMode::Integer, kThinBorder},
        SizeCase{"IntegerOnAFullHdDisplay", 0, false, 0, 0, 1920, 1080, 1280, 700, 0, 0,
                 ScalingMode::Integer},
        SizeCase{"IntegerSquare", 0, true, 0, 0, 1920, 1080, 1280, 700, 0, 0, ScalingMode::Integer},
        SizeCase{"IntegerOnADisplaySmallerThanThePage", 0, false, 0, 0, 600, 400, 448, 336, 0, 0,
                 ScalingMode::Integer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunSettings, TheOptionThenTheVariableThenTheFile) {
    Settings file;
    file.fullScreen = true;
    file.scale = 3;
    file.windowWidth = 700;
    file.windowHeight = 400;
    file.mute = true;
    // A field left unset in an Options defers to the next layer, so none changes nothing.
    Options none, window, fullScreen, scale2, square, fourThree;
    window.fullScreen = false;
    fullScreen.fullScreen = true;
    scale2.scale = 2;
    square.aspect = Aspect::Square;
    fourThree.aspect = Aspect::FourThree;

    EXPECT_EQ(runSettings(file, none, none), file);
    // An explicit false counts as given and overrides the file's true.
    EXPECT_FALSE(runSettings(file, window, none).fullScreen);
    EXPECT_FALSE(runSettings(file, none, window).fullScreen);
    // This line and the next swap the same two layers, so the result must follow the order of the
    // arguments, not the value.
    EXPECT_FALSE(runSettings(file, window, fullScreen).fullScreen);
    EXPECT_TRUE(runSettings(file, fullScreen, window).fullScreen);
    EXPECT_EQ(runSettings(file, square, fourThree).aspect, Aspect::Square);
    EXPECT_EQ(runSettings(file, none, square).aspect, Aspect::Square);
    // A scale asked for decides the size, not the remembered window's.
    const Settings scaled = runSettings(file, none, scale2);
    EXPECT_EQ(scaled.scale, 2);
    // The file's 700 x 400 is cleared to 0 x 0, which startSize reads as no remembered size;
    // unrelated fields such as mute survive.
    EXPECT_EQ(scaled.windowWidth, 0);
    EXPECT_EQ(scaled.windowHeight, 0);
    EXPECT_TRUE(scaled.mute);
}

// Each value is read once, the same way, whether it comes as an option, a
// variable, a line of the settings file or a value of the hand-over file;
// a bad variable is passed over with one warning naming it and its value.
struct ValueCase {
    const char* option;    // --scale, --aspect; or "" for the full-screen flag
    const char* variable;  // VANTOREL_SCALE, ...
    const char* key;       // the settings file's key
    const char* text;
    bool good;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.variable << "='" << c.text << "'"; }

class OneReading : public ::testing::TestWithParam<ValueCase> {
protected:
    void TearDown() override {
        unsetenv("VANTOREL_SCALE");
        unsetenv("VANTOREL_ASPECT");
        unsetenv("VANTOREL_FULLSCREEN");
    }
};

TEST_P(OneReading, TheOptionTheVariableTheFileAndTheHandOverAgree) {
    const ValueCase& c = GetParam();
    const std::string name = c.key;
    // The option (the full-screen flag has no value on the command line).
    if (*c.option != '\0') {
        const char* argv[] = {"vntplay", c.option, c.text};
        const Options options = parseOptions(3, argv);
        EXPECT_EQ(options.error.empty(), c.good) << options.error;
    }
    // The variable: taken, or passed over with one warning.
    setenv(c.variable, c.text, 1);
    std::vector<std::string> warnings;
    const Options fromVariable = environmentOptions(&warnings);
    const bool taken = name == "scale"    ? fromVariable.scale.has_value()
                       : name == "aspect" ? fromVariable.aspect.has_value()
                                          : fromVariable.fullScreen.has_value();
    EXPECT_EQ(taken, c.good);
    ASSERT_EQ(warnings.size(), c.good ? 0u : 1u);
    if (!c.good) {
        EXPECT_NE(warnings[0].find(c.variable), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::string("'") + c.text + "'"), std::string::npos)
            << warnings[0];
    }
    // The settings file (its blanks around values are the file's own).
    std::string fault;
    parseSettings(name + "=" + c.text + "\n", fault);
    EXPECT_EQ(fault.empty(), c.good) << fault;
    // The hand-over of the options to a child.
    const Options handed = optionsFromValues({{"options." + name, c.text}});
    const bool handedTaken = name == "scale"    ? handed.scale.has_value()
                             : name == "aspect" ? handed.aspect.has_value()
                                                : handed.fullScreen.has_value();
    EXPECT_EQ(handedTaken, c.good);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OneReading,
    ::testing::Values(ValueCase{"--scale", "VANTOREL_SCALE", "scale", "3", true},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "16", true},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "17", false},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "abc", false},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "+3", false},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "-3", false},
                      ValueCase{"--scale", "VANTOREL_SCALE", "scale", "3x", false},
                      ValueCase{"--aspect", "VANTOREL_ASPECT", "aspect", "square", true},
                      ValueCase{"--aspect", "VANTOREL_ASPECT", "aspect", "4:3", true},
                      ValueCase{"--aspect", "VANTOREL_ASPECT", "aspect", "foo", false},
                      ValueCase{"", "VANTOREL_FULLSCREEN", "fullscreen", "1", true},
                      ValueCase{"", "VANTOREL_FULLSCREEN", "fullscreen", "0", true},
                      ValueCase{"", "VANTOREL_FULLSCREEN", "fullscreen", "2", false},
                      ValueCase{"", "VANTOREL_FULLSCREEN", "fullscreen", "yes", false},
                      ValueCase{"", "VANTOREL_FULLSCREEN", "fullscreen", "true", false}));

// Blanks are no part of a value given as an option or a variable (the
// settings file trims them as part of its own layout).
TEST(OneReadingOfBlanks, AScaleWithABlankIsRefusedAsOptionAndVariable) {
    const char* argv[] = {"vntplay", "--scale", " 3"};
    EXPECT_FALSE(parseOptions(3, argv).error.empty());
    setenv("VANTOREL_SCALE", " 3", 1);
    std::vector<std::string> warnings;
    EXPECT_FALSE(environmentOptions(&warnings).scale.has_value());
    EXPECT_EQ(warnings.size(), 1u);
    // The settings file's scale 0 (as large as fits) is the file's own.
    std::string fault;
    EXPECT_EQ(parseSettings("scale=0\n", fault).scale, 0);
    EXPECT_TRUE(fault.empty()) << fault;
    unsetenv("VANTOREL_SCALE");
}

}  // namespace
}  // namespace vnt::platform::window
