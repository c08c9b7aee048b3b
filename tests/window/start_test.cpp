// The window host's start-up arithmetic, without a window: the run's
// settings from the options, the variables and the file, and the first
// window size in the usable area of a display.
#include "platform/window/start.h"

#include <gtest/gtest.h>

#include <optional>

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
    Options none, window, fullScreen, scale2, square, fourThree;
    window.fullScreen = false;
    fullScreen.fullScreen = true;
    scale2.scale = 2;
    square.aspect = Aspect::Square;
    fourThree.aspect = Aspect::FourThree;

    EXPECT_EQ(runSettings(file, none, none), file);
    EXPECT_FALSE(runSettings(file, window, none).fullScreen);
    EXPECT_FALSE(runSettings(file, none, window).fullScreen);
    EXPECT_FALSE(runSettings(file, window, fullScreen).fullScreen);
    EXPECT_TRUE(runSettings(file, fullScreen, window).fullScreen);
    EXPECT_EQ(runSettings(file, square, fourThree).aspect, Aspect::Square);
    EXPECT_EQ(runSettings(file, none, square).aspect, Aspect::Square);
    // A scale asked for decides the size, not the remembered window's.
    const Settings scaled = runSettings(file, none, scale2);
    EXPECT_EQ(scaled.scale, 2);
    EXPECT_EQ(scaled.windowWidth, 0);
    EXPECT_EQ(scaled.windowHeight, 0);
    EXPECT_TRUE(scaled.mute);
}

}  // namespace
}  // namespace vnt::platform::window
