// The circle picture of the geometry test, read from the stored bitmap with
// the program's decoder. Each pixel's darkness is compared with the share of
// its area that the line covers, worked out here exactly, so a wrong centre,
// radius or width shows as a band of pixels that are too light or too dark.

#include "tests/stored_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

namespace {

using stored_picture::Rgb;

constexpr int k_width = 246;
constexpr int k_height = 250;
constexpr double k_centre_x = 122.0;
constexpr double k_centre_y = 127.0;
constexpr double k_inner_radius = 117.3;
constexpr double k_outer_radius = 119.1;

// Area of the part of a disc of radius r about the origin that lies in
// 0 <= t <= x, 0 <= s <= y, for x, y >= 0.
double quadrant_area(double x, double y, double r)
{
    x = std::min(x, r);
    y = std::min(y, r);
    if (x * x + y * y <= r * r)
        return x * y;
    auto under_arc = [r](double t) { return 0.5 * (t * std::sqrt(std::max(0.0, r * r - t * t)) + r * r * std::asin(t / r)); };
    double crossing = std::sqrt(r * r - y * y);
    return y * crossing + under_arc(x) - under_arc(crossing);
}

// The same area measured from the origin with signs, so that differences of
// it give the area in any rectangle, whichever quadrants it spans.
double signed_area(double x, double y, double r)
{
    double sign = (x < 0 ? -1.0 : 1.0) * (y < 0 ? -1.0 : 1.0);
    return sign * quadrant_area(std::abs(x), std::abs(y), r);
}

double disc_area_in_pixel(int x, int y, double r)
{
    double left = x - k_centre_x;
    double top = y - k_centre_y;
    return signed_area(left + 1, top + 1, r) - signed_area(left, top + 1, r) - signed_area(left + 1, top, r) + signed_area(left, top, r);
}

double line_coverage(int x, int y)
{
    return disc_area_in_pixel(x, y, k_outer_radius) - disc_area_in_pixel(x, y, k_inner_radius);
}

TEST(CircleCoverage, ExactAreaAddsUpToTheRing)
{
    // The exact area that the darkness is measured against must itself be
    // right: over the whole picture it sums to the ring's area.
    double sum = 0.0;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x)
            sum += line_coverage(x, y);
    }
    double ring = std::numbers::pi * (k_outer_radius * k_outer_radius - k_inner_radius * k_inner_radius);
    EXPECT_NEAR(sum, ring, 1e-6);
    EXPECT_NEAR(disc_area_in_pixel(121, 126, 0.5), std::numbers::pi * 0.25 / 4, 1e-12) << "a quarter disc in one pixel";
}

class Circle : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_circle = stored_picture::load(asset::pattern_circle_bmp); }
    static void TearDownTestSuite() { s_circle = {}; }

    void SetUp() override
    {
        ASSERT_EQ(s_circle.width, k_width) << "circle width";
        ASSERT_EQ(s_circle.height, k_height) << "circle height";
    }

    static Rgb at(int x, int y) { return stored_picture::rgb_at(s_circle, x, y); }
    static double darkness(int x, int y) { return 1.0 - at(x, y).red / 255.0; }

    static inline platform::Image s_circle;
};

TEST_F(Circle, DarknessIsTheCoveredShareOfEachPixel)
{
    int line_pixels = 0;
    int loose_pixels = 0;
    double worst = 0.0;
    int worst_x = 0;
    int worst_y = 0;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            double coverage = line_coverage(x, y);
            double error = std::abs(darkness(x, y) - coverage);
            if (coverage > 0.0 || darkness(x, y) > 0.0)
                ++line_pixels;
            if (error > 0.13)
                ++loose_pixels;
            if (error > worst) {
                worst = error;
                worst_x = x;
                worst_y = y;
            }
        }
    }
    EXPECT_LE(worst, 0.21) << "pixel (" << worst_x << ", " << worst_y << ") is " << stored_picture::describe(at(worst_x, worst_y))
                           << ", expected a darkness of " << line_coverage(worst_x, worst_y);
    EXPECT_LE(loose_pixels * 100, line_pixels) << loose_pixels << " of " << line_pixels << " line pixels are more than 0.13 off";
}

TEST_F(Circle, ExtentOfTheLine)
{
    int left = k_width, right = -1, top = k_height, bottom = -1;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            if (darkness(x, y) < 0.5)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 240);
    EXPECT_EQ(top, 8);
    EXPECT_EQ(bottom, 245);

    constexpr Rgb k_white { 255, 255, 255 };
    // The line's outer edge lies at y 7.9, inside row 7, as it lies at x 2.9
    // inside column 2; both hold faint pixels, and the rows and columns
    // beyond them are pure white.
    EXPECT_TRUE(area_is(s_circle, { 0, 0, 246, 7 }, k_white)) << "rows above the circle";
    EXPECT_TRUE(area_is(s_circle, { 0, 247, 246, 250 }, k_white)) << "rows below the circle";
    EXPECT_TRUE(area_is(s_circle, { 0, 0, 2, 250 }, k_white)) << "columns left of the circle";
    EXPECT_TRUE(area_is(s_circle, { 242, 0, 246, 250 }, k_white)) << "columns right of the circle";
    EXPECT_NE(at(2, 127), k_white) << "faint pixel in column 2";
    EXPECT_NE(at(241, 127), k_white) << "faint pixel in column 241";
    EXPECT_NE(at(122, 246), k_white) << "faint pixel in row 246";
}

TEST_F(Circle, ProfileThroughTheCentre)
{
    // Red values across the line on the rows and columns through the
    // centre. Greys may differ from the listed ones by the allowed 0.21 of
    // darkness, but must be greys: neither black nor white.
    struct ProfilePixel {
        int x;
        int y;
        int red;
    };
    constexpr std::array<ProfilePixel, 11> k_profile = { {
        { 2, 127, 222 }, { 3, 127, 0 }, { 4, 127, 95 },
        { 241, 127, 222 }, { 240, 127, 0 }, { 239, 127, 66 },
        { 122, 8, 0 }, { 122, 9, 62 },
        { 122, 245, 0 }, { 122, 244, 62 }, { 122, 246, 189 },
    } };
    constexpr double k_tolerance = 0.21 * 255;
    for (int offset : { 0, -1 }) {
        for (const ProfilePixel& pixel : k_profile) {
            // The picture is symmetric about the centre lines, so rows 126
            // and 127 and columns 121 and 122 read alike.
            int x = pixel.x == 122 ? 122 + offset : pixel.x;
            int y = pixel.y == 127 ? 127 + offset : pixel.y;
            Rgb colour = at(x, y);
            SCOPED_TRACE(::testing::Message() << "pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour));
            if (pixel.red == 0) {
                EXPECT_EQ(colour, (Rgb { 0, 0, 0 }));
            } else {
                EXPECT_NEAR(colour.red, pixel.red, k_tolerance);
                EXPECT_GT(colour.red, 0);
                EXPECT_LT(colour.red, 255);
            }
        }
        int row = 127 + offset;
        int column = 122 + offset;
        EXPECT_TRUE(area_is(s_circle, { 5, row, 239, row + 1 }, Rgb { 255, 255, 255 })) << "white inside, row " << row;
        EXPECT_TRUE(area_is(s_circle, { column, 10, column + 1, 244 }, Rgb { 255, 255, 255 })) << "white inside, column " << column;
    }
}

TEST_F(Circle, GreysAreSixteenBitColours)
{
    std::set<int> reds;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            Rgb colour = at(x, y);
            ASSERT_TRUE(stored_picture::is_16_bit_colour(colour) && colour.red == colour.blue && std::abs(colour.green - colour.red) <= 8)
                << "pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
            reds.insert(colour.red);
        }
    }
    EXPECT_EQ(reds, stored_picture::red_levels()) << "every red level of the 16-bit depth occurs";
}

}
