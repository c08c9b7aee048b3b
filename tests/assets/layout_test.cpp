// The drawn layouts against the geometry the game clicks and marks on: the
// hit regions, the chip spots and the outcome marker's frames.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/pictures/catalogue.h"
#include "display/picture.h"
#include "display/surface.h"
#include "tests/assets/assets_data.h"

namespace {

constexpr int kGrid = 7;  // the colour of the layout's lines (light grey)

// The table screen's pictures put where the screen puts them, nothing else.
class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = assets_test::canvas().release();
        for (const vnt::pictures::PicturePlace& p : vnt::pictures::kCatalogue) {
            if (!p.name.starts_with("table: ")) continue;
            std::vector<uint16_t> buffer(12000);
            vnt::loadPicture(*display, assets_test::dataPath(p.file), buffer);
            vnt::putPicture(*display, p.x, p.y, buffer, vnt::PutCopy);
        }
    }
    static void TearDownTestSuite() { delete display; }

    static int at(int x, int y) {
        return display->state.screen.page[static_cast<size_t>(y) * vnt::kPageWidth + x];
    }
    // Pixels of a colour strictly inside an open rectangle (x1 < x < x2, y1 < y < y2).
    static int count(int x1, int x2, int y1, int y2, int colour) {
        int n = 0;
        for (int y = y1 + 1; y < y2; ++y)
            for (int x = x1 + 1; x < x2; ++x) n += at(x, y) == colour;
        return n;
    }

    static vnt::Display* display;
};
vnt::Display* Layout::display = nullptr;

struct Band {
    int lo, hi;  // exclusive bounds, as the hit regions use them
};
// Column bands L, C1, G1, C2, G2, C3, G3, C4, R and the row bands of the numbers.
const Band kColumn[4] = {{135, 165}, {197, 228}, {260, 288}, {320, 348}};
const Band kGap[3] = {{165, 197}, {228, 260}, {288, 320}};
const Band kLeft{110, 135}, kRight{348, 375};
const Band kRow[10] = {{37, 50},   {64, 79},   {93, 108},  {122, 136}, {150, 166},
                       {180, 194}, {208, 222}, {236, 251}, {265, 280}, {294, 314}};
const Band kLine[9] = {{50, 64},   {79, 93},   {108, 122}, {136, 150}, {166, 180},
                       {194, 208}, {222, 236}, {251, 265}, {280, 294}};
const Band kTop{23, 37}, kZero{4, 23}, kBottom{315, 345};

const int kGreen[] = {1, 3, 6, 8, 9, 11, 14, 16, 17, 19, 21, 23, 26, 28, 29, 31, 34, 36, 37, 39};
bool green(int n) { return std::find(std::begin(kGreen), std::end(kGreen), n) != std::end(kGreen); }

// The outcome marker's reference point for n (41 = 00).
std::pair<int, int> marker(int n) {
    if (n == 0) return {153, 2};
    if (n == 41) return {278, 2};
    const int c = (n - 1) % 4, r = (n - 1) / 4;
    const int xs[4] = {124, 184, 248, 308};
    int y = (c == 0 ? 29 : 30) + 28 * r;
    y += (n > 12) + (n > 16) + 2 * (n > 20) + (n > 32) + (n > 36);
    return {xs[c], y};
}

// The chip spot of every bet.
std::map<int, std::pair<int, int>> chipSpots() {
    std::map<int, std::pair<int, int>> s;
    const int cellX[4] = {150, 210, 270, 330},
              cellY[10] = {44, 73, 102, 131, 160, 188, 217, 246, 275, 304};
    const int rowY[10] = {44, 73, 102, 131, 160, 187, 216, 245, 274, 303};
    const int pairX[3] = {180, 244, 305}, lineX[4] = {150, 210, 272, 330};
    const int lineY[9] = {57, 86, 115, 144, 173, 200, 229, 258, 287};
    const int carreX[3] = {180, 244, 304}, carreY[9] = {56, 85, 114, 143, 172, 199, 228, 257, 286};
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 4; ++c) s[4 * r + c + 1] = {cellX[c], cellY[r]};
        for (int g = 0; g < 3; ++g) s[57 + 3 * r + g] = {pairX[g], rowY[r]};
        s[127 + r] = {120, rowY[r]};
    }
    for (int h = 0; h < 9; ++h) {
        for (int c = 0; c < 4; ++c) s[87 + 9 * c + h] = {lineX[c], lineY[h]};
        for (int g = 0; g < 3; ++g) s[138 + 3 * h + g] = {carreX[g], carreY[h]};
        s[168 + h] = {364, lineY[h]};
    }
    for (int c = 0; c < 4; ++c) s[123 + c] = {lineX[c], 31};
    for (int k = 0; k < 10; ++k) s[41 + k] = {402, 44 + 29 * k};
    const std::map<int, std::pair<int, int>> single = {
        {4, {334, 44}},    {20, {331, 160}},  {24, {331, 188}},  {32, {332, 246}},
        {35, {273, 275}},  {40, {332, 303}},  {51, {148, 332}},  {52, {206, 332}},
        {53, {270, 332}},  {54, {330, 332}},  {165, {180, 31}},  {137, {244, 31}},
        {166, {304, 31}},  {55, {162, 15}},   {167, {244, 16}},  {56, {282, 14}},
        {177, {180, 332}}, {178, {244, 332}}, {179, {304, 332}}, {180, {364, 332}}};
    for (const auto& [bet, spot] : single) s[bet] = spot;
    return s;
}

TEST_F(Layout, NoChipSpotFallsOnALine) {
    const auto spots = chipSpots();
    ASSERT_EQ(spots.size(), 180u);
    for (const auto& [bet, spot] : spots)
        EXPECT_NE(at(spot.first, spot.second), kGrid)
            << "bet " << bet << " at (" << spot.first << ", " << spot.second << ")";
}

// A number's cell is clear of lines; every line band between cells holds its line.
TEST_F(Layout, LinesRunThroughTheLineBandsOnly) {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(count(kColumn[c].lo, kColumn[c].hi, kRow[r].lo, kRow[r].hi, kGrid), 0)
                << "a line crosses the cell of " << 4 * r + c + 1;
    auto lined = [&](Band x, Band y) { return count(x.lo, x.hi, y.lo, y.hi, kGrid) > 0; };
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(lined(kColumn[c], kTop)) << "no line under 0 and 00 above column " << c + 1;
        for (int h = 0; h < 9; ++h)
            EXPECT_TRUE(lined(kColumn[c], kLine[h])) << "column " << c + 1 << " line " << h + 1;
        EXPECT_FALSE(lined(kColumn[c], kBottom)) << "the spot of column " << c + 1 << " is crossed";
        EXPECT_FALSE(lined(kColumn[c], kZero))
            << "the 0 or 00 box is crossed above column " << c + 1;
    }
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 10; ++r)
            EXPECT_TRUE(lined(kGap[g], kRow[r])) << "gap " << g + 1 << " row " << r + 1;
        EXPECT_TRUE(lined(kGap[g], kBottom))
            << "between the column spots " << g + 1 << " and " << g + 2;
    }
    EXPECT_TRUE(lined(kGap[1], kZero)) << "0 and 00 need their dividing line";
    for (int r = 0; r < 10; ++r) {
        EXPECT_TRUE(lined(kLeft, kRow[r]));
        EXPECT_TRUE(lined(kRight, kLine[r < 9 ? r : 8]));
    }
}

// Each number sits in the box that the outcome marker frames: its ink inside
// the marker's inner box, centred on it, in the number's colour; and the
// centre of the frame lies in the number's own cell.
TEST_F(Layout, NumbersSitCentredInTheirMarkerFrames) {
    for (int n = 0; n <= 41; ++n) {
        const auto [mx, my] = marker(n);
        const int colour = (n == 0 || n == 41) ? 3 : green(n) ? 10 : 14;
        SCOPED_TRACE("number " + (n == 41 ? std::string("00") : std::to_string(n)));
        const int cx = mx + 27, cy = my + 14;
        if (n >= 1 && n <= 40) {
            const Band col = kColumn[(n - 1) % 4], row = kRow[(n - 1) / 4];
            EXPECT_TRUE(col.lo < cx && cx < col.hi && row.lo < cy && cy < row.hi)
                << "the frame's centre (" << cx << ", " << cy << ") is outside the cell";
        } else {
            // 0 and 00 are picked in their own regions, bets 55 and 56.
            const Band col = n == 0 ? Band{135, 197} : Band{260, 320};
            EXPECT_TRUE(col.lo < cx && cx < col.hi && kZero.lo < cy && cy < kZero.hi);
        }
        EXPECT_NE(at(cx, cy), kGrid);

        // All of the colour around the frame is the number, inside the inner box.
        int x1 = 640, y1 = 350, x2 = -1, y2 = -1;
        for (int y = my + 5; y <= my + 24; ++y)
            for (int x = mx + 8; x <= mx + 47; ++x)
                if (y >= 0 && at(x, y) == colour) {
                    x1 = std::min(x1, x), x2 = std::max(x2, x);
                    y1 = std::min(y1, y), y2 = std::max(y2, y);
                }
        ASSERT_GE(x2, 0) << "no number drawn in colour " << colour;
        EXPECT_GE(x1, mx + 15);
        EXPECT_LE(x2, mx + 40);
        EXPECT_GE(y1, my + 11);
        EXPECT_LE(y2, my + 18);
        EXPECT_NEAR((x1 + x2) / 2.0, mx + 27.5, 1.0);
        EXPECT_NEAR((y1 + y2) / 2.0, my + 14.5, 1.0);
        EXPECT_GE(y2 - y1, 5) << "too small to read";
    }
}

// The screen draws its rules and frames over the pictures: nothing of the
// pictures may need those pixels.
TEST_F(Layout, NothingLiesUnderTheScreensOwnRulesAndFrames) {
    for (int y = 1; y <= 346; ++y) {
        EXPECT_EQ(at(118, y), 0) << "under the rule at x 118, y " << y;
        EXPECT_EQ(at(370, y), 0) << "under the rule at x 370, y " << y;
    }
    for (int x = 0; x <= 638; ++x) {
        EXPECT_EQ(at(x, 0), 0) << "under the dotted frame at x " << x;
        EXPECT_EQ(at(x, 347), 0) << "under the dotted frame at x " << x;
    }
    // The special-bets frame (382, 26)-(528, 321), the menu frame (15, 12)-(92, 43)
    // and the spin frame (549, 135)-(615, 168): the pictures keep inside them.
    auto insideOnly = [&](int px1, int py1, int px2, int py2, int fx1, int fy1, int fx2, int fy2) {
        for (int y = py1; y <= py2; ++y)
            for (int x = px1; x <= px2; ++x)
                if (!(fx1 < x && x < fx2 && fy1 < y && y < fy2)) {
                    EXPECT_EQ(at(x, y), 0) << "(" << x << ", " << y << ") outside the frame";
                }
    };
    insideOnly(380, 25, 529, 325, 382, 26, 528, 321);
    insideOnly(14, 10, 93, 45, 15, 12, 92, 43);
    insideOnly(544, 132, 619, 172, 549, 135, 615, 168);
}

// The special bets: each label inside the rows that pick its spot, and the
// strip where the charts write the bet numbers left free.
TEST_F(Layout, SpecialBetsLabelsStayInTheirSpots) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("bet " + std::to_string(41 + k));
        const int top = 29 + 29 * k, bottom = 58 + 29 * k;  // the spot's lines
        int inked = 0;
        for (int y = 27; y <= 320; ++y)
            for (int x = 412; x <= 500; ++x) {
                const int c = at(x, y);
                if (c == 0 || c == kGrid || c == 8) continue;
                if (y > top && y < bottom) ++inked;
            }
        EXPECT_GT(inked, 20) << "no label";
        for (int y = top + 1; y < bottom; ++y)
            for (int x = 412; x <= 500; ++x) {
                const int c = at(x, y);
                if (c == 0 || c == kGrid || c == 8) continue;
                EXPECT_TRUE(y > top + 2 && y < bottom - 2) << "label touches its lines at y " << y;
            }
        for (int y = 30 + 29 * k; y <= 37 + 29 * k; ++y)
            for (int x = 501; x <= 523; ++x) EXPECT_EQ(at(x, y), 0) << "(" << x << ", " << y << ")";
    }
    EXPECT_EQ(at(402, 44), 0) << "the chip spot of bet 41 is clear";
}

}  // namespace
