// The sixteen attributes of the palette by name, as the programs use them
// (the default palette shows each attribute in the colour of its name).
#pragma once

namespace vnt {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kDarkGrey = 8;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

}  // namespace vnt
