// The instruction panel's banner, read from the stored bitmap with the
// program's decoder: margins, frame, rule, the title bar's dithered gradient,
// the checkered body and the green arrow row by row.

#include "tests/stored_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using stored_picture::pixel_is;
using stored_picture::Rgb;

// The solid colours of the banner: white margins, black frame and the arrow's green.
constexpr Rgb k_white { 255, 255, 255 };
constexpr Rgb k_black { 0, 0, 0 };
constexpr Rgb k_green { 0, 130, 0 };

// The box that holds the arrow and its shadow.
constexpr int k_arrow_left = 634;
// Bounds are inclusive; the body test skips this box and the shadow test scans it.
constexpr int k_arrow_right = 657;
constexpr int k_arrow_top = 122;
constexpr int k_arrow_bottom = 144;

// A three-colour pattern: e.g. (8, 28) has an even sum and gives (239, 235, 239), (7, 28) is odd
// on an even row and gives (239, 239, 239), and (8, 29) is odd on an odd row and gives (247, 239,
// 247).
Rgb checker(int x, int y)
{
    if ((x + y) % 2 == 0)
        return { 239, 235, 239 };
    return y % 2 == 0 ? Rgb { 239, 239, 239 } : Rgb { 247, 239, 247 };
}

bool is_soft_green(Rgb colour)
{
    // The arrow's softened edge: not the solid green, red equal to blue, green at least 130 and
    // more than 20 above red.
    return colour != k_green && colour.red == colour.blue && colour.green > colour.red + 20 && colour.green >= 130;
}

bool is_shadow_grey(Rgb colour)
{
    // A near-neutral grey from 181 to 231, green within 3 of red; both (181, 178, 181) and (231,
    // 231, 231), checked as the darkest and lightest, pass.
    return colour.red == colour.blue && std::abs(colour.green - colour.red) <= 3 && colour.red >= 181 && colour.red <= 231;
}

class Banner : public stored_picture::Suite<asset::shell_banner_bmp, 668, 154> {
protected:
    // Reads a pixel of the decoded banner that the Suite base holds in s_picture.
    static Rgb at(int x, int y) { return stored_picture::rgb_at(s_picture, x, y); }
};

TEST_F(Banner, MarginsAreWhite)
{
    // Everything outside the frame's box is white; the box's right and bottom are exclusive, so it
    // covers columns 6 to 662 and rows 5 to 145, the same as the frame lines below.
    EXPECT_TRUE(testing_support::margins_are(s_picture, { 6, 5, 663, 146 }, k_white));
}

TEST_F(Banner, FrameAndRuleAreBlackButForSixNearBlackPixels)
{
    struct Line {
        const char* name;
        int left, top, right, bottom;
    };
    // Unlike the pixel boxes elsewhere, these ends are inclusive; the rule is the row that splits
    // the title bar from the body.
    constexpr std::array<Line, 5> k_lines = { {
        { "top side", 6, 5, 662, 5 },
        { "bottom side", 6, 145, 662, 145 },
        { "left side", 6, 5, 6, 145 },
        { "right side", 662, 5, 662, 145 },
        { "rule", 6, 27, 662, 27 },
    } };
    int near_black = 0;
    for (const Line& line : k_lines) {
        for (int y = line.top; y <= line.bottom; ++y) {
            for (int x = line.left; x <= line.right; ++x) {
                Rgb colour = at(x, y);
                if (colour == k_black)
                    continue;
                // Any pixel that is not pure black must stay at or below (49, 48, 49).
                EXPECT_TRUE(colour.red <= 49 && colour.green <= 48 && colour.blue <= 49)
                    << line.name << ": pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour) << ", lighter than (49, 48, 49)";
                // Corners count once though two sides meet there.
                bool corner = (x == 6 || x == 662) && (y == 5 || y == 145 || y == 27);
                // A pixel where a side meets the top, the bottom or the rule is visited twice and
                // counted only by the vertical side; e.g. (6, 5) counts once, in the left side.
                if (!corner || line.left == line.right)
                    ++near_black;
            }
        }
    }
    // Six distinct pixels in all, after the double visits are removed.
    EXPECT_EQ(near_black, 6);
    // The near-black pixels stand only at corners, at the ends of the rule
    // and under the arrow's shadow; the rest of each line is black.
    EXPECT_TRUE(pixel_is(s_picture, 662, 145, k_black)) << "one corner stays black";
    // The bottom side is black from column 7 to 644; from 645 on, the arrow's shadow lies just
    // above it.
    for (int x = 7; x < 645; ++x)
        EXPECT_TRUE(pixel_is(s_picture, x, 145, k_black)) << "bottom side away from the shadow";
    for (int x = 7; x < 662; ++x) {
        EXPECT_TRUE(pixel_is(s_picture, x, 5, k_black)) << "top side";
        EXPECT_TRUE(pixel_is(s_picture, x, 27, k_black)) << "rule";
    }
}

TEST_F(Banner, BodyIsTheCheckerAroundTheArrow)
{
    // The body lies inside the frame, rows 28 to 144 and columns 7 to 661; ASSERT stops at the
    // first wrong pixel rather than reporting thousands of them.
    for (int y = 28; y <= 144; ++y) {
        for (int x = 7; x <= 661; ++x) {
            bool in_arrow_box = x >= k_arrow_left && x <= k_arrow_right && y >= k_arrow_top && y <= k_arrow_bottom;
            if (!in_arrow_box) {
                ASSERT_TRUE(pixel_is(s_picture, x, y, checker(x, y))) << "body";
            }
        }
    }
}

TEST_F(Banner, TitleBarIsASixteenBitGreyDitherThatRepeatsEveryFourRows)
{
    // The box is exclusive at right and bottom: columns 7 to 21 of rows 6 to 26 are black.
    EXPECT_TRUE(area_is(s_picture, { 7, 6, 22, 27 }, k_black)) << "black start of the title bar";
    for (int y = 6; y <= 26; ++y) {
        for (int x = 7; x <= 661; ++x) {
            Rgb colour = at(x, y);
            // Each pixel is a grey that 16-bit colour can hold, with red equal to blue, and no
            // lighter than 82.
            ASSERT_TRUE(stored_picture::is_16_bit_colour(colour) && colour.red == colour.blue && colour.red <= 82)
                << "title bar pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
            // Only rows whose copy four rows down is still within the bar, 6 to 22, are compared.
            if (y + 4 <= 26) {
                ASSERT_TRUE(pixel_is(s_picture, x, y + 4, colour)) << "four rows below (" << x << ", " << y << ")";
            }
        }
    }
    // Its columns differ, so the bar is dithered rather than plain.
    EXPECT_NE(at(300, 6), at(300, 7));
}

// The mean of a 4 x 4 block whose top-left pixel is (x, 6), per channel.
struct BlockMean {
    double red = 0;
    double green = 0;
    double blue = 0;
    // The plain average of the three channels, which the level table is given in.
    double level() const { return (red + green + blue) / 3.0; }
};

BlockMean block_mean(const platform::Image& image, int x)
{
    BlockMean mean;
    for (int y = 6; y < 10; ++y) {
        for (int column = x; column < x + 4; ++column) {
            Rgb colour = stored_picture::rgb_at(image, column, y);
            // Each of the 16 pixels adds one sixteenth, so the sums are means.
            mean.red += colour.red / 16.0;
            mean.green += colour.green / 16.0;
            mean.blue += colour.blue / 16.0;
        }
    }
    return mean;
}

TEST_F(Banner, TitleBarLevelsFollowTheTable)
{
    struct LevelCase {
        int x;
        double level;
    };
    // Sample columns mostly 64 apart, with the level rising fast at first and levelling out near
    // 79.
    constexpr std::array<LevelCase, 11> k_levels = { {
        { 23, 10 }, { 71, 18 }, { 135, 27 }, { 199, 38 }, { 263, 48 }, { 327, 57 },
        { 391, 65 }, { 455, 71 }, { 519, 75 }, { 583, 77 }, { 640, 79 },
    } };
    for (const LevelCase& entry : k_levels)
        EXPECT_NEAR(block_mean(s_picture, entry.x).level(), entry.level, 1.0) << "4 x 4 block from column " << entry.x;
    // The flat end of the bar: every block from column 640 to 658, whose last block reaches column
    // 661, stays near 79.
    for (int x = 640; x <= 658; ++x)
        EXPECT_NEAR(block_mean(s_picture, x).level(), 79.0, 1.0) << "4 x 4 block from column " << x;

    // The grey is neutral on average and never falls back as it climbs.
    double previous = 0.0;
    for (int x = 22; x <= 658; ++x) {
        BlockMean mean = block_mean(s_picture, x);
        EXPECT_LE(std::abs(mean.green - mean.red), 2.0) << "4 x 4 block from column " << x;
        // Half a level of slack allows for the dither, since neighbouring blocks share only three
        // of their four columns.
        EXPECT_GE(mean.level(), previous - 0.5) << "4 x 4 block from column " << x;
        previous = mean.level();
    }
    // At the end the red and green means must be near 79 and 78.
    BlockMean end = block_mean(s_picture, 658);
    EXPECT_NEAR(end.red, 79, 1.0);
    EXPECT_NEAR(end.green, 78, 1.0);
}

TEST_F(Banner, ArrowRowsEndAtTheirColumns)
{
    // The last solid green column of each head row from 123 to 141.
    constexpr std::array<int, 19> k_head_ends = {
        644, 645, 646, 647, 648, 649, 650, 652, 653, 654, 653, 652, 651, 650, 649, 648, 647, 646, 644,
    };
    // Row index 0 is y 123, so the 19 ends cover rows 123 to 141; the tip, 654, is at row 132.
    for (std::size_t row = 0; row < k_head_ends.size(); ++row) {
        int y = 123 + static_cast<int>(row);
        // Shaft rows start solid at column 635; head rows above and below the shaft start at 644.
        bool shaft_row = y >= 128 && y <= 136;
        int first = shaft_row ? 635 : 644;
        SCOPED_TRACE(::testing::Message() << "arrow row " << y);
        // Right and bottom are exclusive, hence the + 1; e.g. row 123 is solid only at column 644,
        // with the softened pixel at 645.
        EXPECT_TRUE(area_is(s_picture, { first, y, k_head_ends[row] + 1, y + 1 }, k_green));
        Rgb after = at(k_head_ends[row] + 1, y);
        EXPECT_TRUE(is_soft_green(after)) << "softened edge at (" << k_head_ends[row] + 1 << ", " << y << ") is " << stored_picture::describe(after);
        if (!shaft_row) {
            EXPECT_NE(at(643, y), k_green) << "the head's base stands at column 644";
        }
    }
    // Column 634, left of the shaft's solid start, is a half-tone column.
    for (int y = 128; y <= 136; ++y)
        EXPECT_TRUE(is_soft_green(at(634, y))) << "half-tone column at (634, " << y << ") is " << stored_picture::describe(at(634, y));
    // Row 137, just below the shaft, is half-tone from column 635 to 643.
    for (int x = 635; x <= 643; ++x)
        EXPECT_TRUE(is_soft_green(at(x, 137))) << "half-tone row at (" << x << ", 137) is " << stored_picture::describe(at(x, 137));
    EXPECT_NE(at(644, 122), k_green) << "nothing solid above the head";
    EXPECT_NE(at(644, 142), k_green) << "nothing solid below the head";
}

TEST_F(Banner, ArrowShadowIsSoftGreyBelowAndRightOfTheArrow)
{
    struct ShadowPixel {
        int x;
        int y;
    };
    // The shadow's farthest pixels to the right of the arrow and below it.
    constexpr std::array<ShadowPixel, 4> k_reaches = { { { 657, 134 }, { 657, 135 }, { 645, 144 }, { 646, 144 } } };
    for (const ShadowPixel& pixel : k_reaches)
        EXPECT_TRUE(is_shadow_grey(at(pixel.x, pixel.y))) << "shadow at (" << pixel.x << ", " << pixel.y << ") is " << stored_picture::describe(at(pixel.x, pixel.y));
    // The shaft's shadow is two rows deep, under the half-tone row.
    for (int y = 138; y <= 139; ++y) {
        for (int x = 635; x <= 642; ++x)
            EXPECT_TRUE(is_shadow_grey(at(x, y))) << "shaft shadow at (" << x << ", " << y << ") is " << stored_picture::describe(at(x, y));
    }

    // Inside the arrow's box every pixel is body, arrow or shadow; the
    // shadow takes its darkest and lightest grey, and lies on the lower
    // half only.
    bool darkest = false;
    bool lightest = false;
    for (int y = k_arrow_top; y <= k_arrow_bottom; ++y) {
        for (int x = k_arrow_left; x <= k_arrow_right; ++x) {
            Rgb colour = at(x, y);
            bool shadow = is_shadow_grey(colour);
            EXPECT_TRUE(colour == checker(x, y) || colour == k_green || is_soft_green(colour) || shadow)
                << "arrow box pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
            if (shadow) {
                // No shadow pixel lies above row 133.
                EXPECT_GE(y, 133) << "shadow at (" << x << ", " << y << ") above the arrow's middle";
            }
            darkest = darkest || colour == Rgb { 181, 178, 181 };
            lightest = lightest || colour == Rgb { 231, 231, 231 };
        }
    }
    EXPECT_TRUE(darkest) << "no shadow pixel in (181, 178, 181)";
    EXPECT_TRUE(lightest) << "no shadow pixel in (231, 231, 231)";
}

}
