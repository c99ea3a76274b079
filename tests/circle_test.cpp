// The circle picture of the geometry test, read from the stored bitmap with
// the program's decoder and from the display as the test draws it, so that
// every figure holds on the screen the user sees. Each pixel's darkness is compared with the share of
// its area that the line covers, worked out here exactly, so a wrong centre,
// radius or width shows as a band of pixels that are too light or too dark.

#include "tests/stored_picture.h"
#include "tests/support/harness.h"

#include "screens/pattern/Geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <tuple>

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

// Where a circle is read from: the committed bitmap, or one of the five
// pictures as the geometry test draws them on a display large enough that
// nothing overlaps them.
struct CircleSource {
    const char* name;
    const char* picture; // the picture control, or null for the stored bitmap
    platform::Size display;
};

const CircleSource k_sources[] = {
    { "stored", nullptr, {} },
    { "screen_Image1", "Image1", { 1024, 768 } },
    { "screen_Image2", "Image2", { 1024, 768 } },
    { "screen_Image3", "Image3", { 1024, 768 } },
    { "screen_Image4", "Image4", { 1024, 768 } },
    { "screen_Image5", "Image5", { 1024, 768 } },
    { "screen_1600x900_Image5", "Image5", { 1600, 900 } },
};

// The display's pixels in a picture control's box, as a picture of its own.
platform::Image drawn_circle(const CircleSource& source)
{
    testing_support::Program program(source.display);
    auto& screen = program.open_from_menu<Geometrie>(Menu::Image5);
    platform::PixelRect box = testing_support::picture_of(screen, source.picture).pixel_rect();
    platform::Image drawn = platform::Image::filled(box.width(), box.height(), 0);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x)
            drawn.at(x, y) = program.pixel(box.left + x, box.top + y) | 0xFF000000u;
    }
    return drawn;
}

class Circle : public ::testing::TestWithParam<CircleSource> {
protected:
    void SetUp() override
    {
        m_circle = GetParam().picture ? drawn_circle(GetParam()) : stored_picture::load(asset::pattern_circle_bmp);
        ASSERT_EQ(m_circle.width, k_width) << "circle width";
        ASSERT_EQ(m_circle.height, k_height) << "circle height";
    }

    Rgb at(int x, int y) const { return stored_picture::rgb_at(m_circle, x, y); }
    double darkness(int x, int y) const { return 1.0 - at(x, y).red / 255.0; }

    platform::Image m_circle;
};

std::string source_name(const ::testing::TestParamInfo<CircleSource>& source)
{
    return source.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sources, Circle, ::testing::ValuesIn(k_sources), source_name);

TEST_P(Circle, DarknessIsTheCoveredShareOfEachPixel)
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

TEST_P(Circle, ExtentOfTheLine)
{
    const testing_support::Extent line = testing_support::extent_of(k_width, k_height, [&](int x, int y) { return darkness(x, y) >= 0.5; });
    EXPECT_EQ(line.left, 3);
    EXPECT_EQ(line.right, 240);
    EXPECT_EQ(line.top, 8);
    EXPECT_EQ(line.bottom, 245);

    constexpr Rgb k_white { 255, 255, 255 };
    // The outer edge lies 0.1 pixel into column 2, column 241, row 7 and row
    // 246; faint pixels stand in the two columns and the bottom row, while
    // the top eight rows are pure white.
    EXPECT_TRUE(testing_support::margins_are(m_circle, { 2, 8, 242, 247 }, k_white));
    EXPECT_NE(at(2, 127), k_white) << "faint pixel in column 2";
    EXPECT_NE(at(241, 127), k_white) << "faint pixel in column 241";
    EXPECT_NE(at(122, 246), k_white) << "faint pixel in row 246";
}

TEST_P(Circle, ProfileThroughTheCentre)
{
    // Red values across the line on the rows through the centre (126 and
    // 127) and the columns through it (121 and 122), outside to inside; where
    // two values are given, either may stand.
    struct ProfilePixel {
        int x; // -1: the column through the centre
        int y; // -1: the row through the centre
        std::set<int> reds;
    };
    const ProfilePixel k_profile[] = {
        { 1, -1, { 255 } }, { 2, -1, { 222 } }, { 3, -1, { 0 } }, { 4, -1, { 90, 99 } }, { 5, -1, { 255 } },
        { 242, -1, { 255 } }, { 241, -1, { 222 } }, { 240, -1, { 0 } }, { 239, -1, { 66 } }, { 238, -1, { 255 } },
        { -1, 7, { 255 } }, { -1, 8, { 0 } }, { -1, 9, { 57, 66 } }, { -1, 10, { 255 } },
        { -1, 247, { 255 } }, { -1, 246, { 189 } }, { -1, 245, { 0 } }, { -1, 244, { 57, 66 } }, { -1, 243, { 255 } },
    };
    for (int offset : { 0, -1 }) {
        for (const ProfilePixel& pixel : k_profile) {
            int x = pixel.x < 0 ? 122 + offset : pixel.x;
            int y = pixel.y < 0 ? 127 + offset : pixel.y;
            Rgb colour = at(x, y);
            SCOPED_TRACE(::testing::Message() << "pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour));
            EXPECT_TRUE(pixel.reds.contains(colour.red));
            if (colour.red == 0 || colour.red == 255) {
                EXPECT_EQ(colour, (Rgb { colour.red, colour.red, colour.red })) << "pure black or white";
            }
        }
        int row = 127 + offset;
        int column = 122 + offset;
        EXPECT_TRUE(area_is(m_circle, { 5, row, 239, row + 1 }, Rgb { 255, 255, 255 })) << "white inside, row " << row;
        EXPECT_TRUE(area_is(m_circle, { column, 10, column + 1, 244 }, Rgb { 255, 255, 255 })) << "white inside, column " << column;
    }
}

TEST_P(Circle, BlackGreysAndColours)
{
    std::set<int> reds;
    std::set<std::tuple<int, int, int>> colours;
    int black = 0;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            Rgb colour = at(x, y);
            ASSERT_TRUE(stored_picture::is_16_bit_colour(colour) && colour.red == colour.blue && std::abs(colour.green - colour.red) <= 8)
                << "pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
            reds.insert(colour.red);
            colours.insert({ colour.red, colour.green, colour.blue });
            black += colour == Rgb { 0, 0, 0 } ? 1 : 0;
        }
    }
    EXPECT_EQ(black, 570) << "pure black pixels";
    EXPECT_EQ(colours.size(), 71u) << "colours in the picture";
    EXPECT_EQ(reds, stored_picture::red_levels()) << "every red level of the 16-bit depth occurs";
}

// The line's middle where it crosses the rows (or columns) within 30 pixels
// of the centre: the darkness-weighted mean position on each side. From the
// two sides of each row come a radius and a centre; the means over the rows
// are the horizontal radius and centre, over the columns the vertical ones.
struct Crossings {
    double radius = 0.0;
    double centre = 0.0;
};

TEST_P(Circle, CentreRadiusAndWidth)
{
    auto crossings = [&](bool across_rows) {
        Crossings mean;
        constexpr int k_band = 30;
        double centre_along = across_rows ? k_centre_x : k_centre_y;
        double centre_across = across_rows ? k_centre_y : k_centre_x;
        int length = across_rows ? k_width : k_height;
        int count = 0;
        for (int n = static_cast<int>(centre_across) - k_band; n <= static_cast<int>(centre_across) + k_band; ++n) {
            double sum[2] = { 0, 0 }, weighted[2] = { 0, 0 };
            for (int m = 0; m < length; ++m) {
                double d = across_rows ? darkness(m, n) : darkness(n, m);
                int side = m + 0.5 < centre_along ? 0 : 1;
                sum[side] += d;
                weighted[side] += d * (m + 0.5);
            }
            double near_side = weighted[0] / sum[0], far_side = weighted[1] / sum[1];
            mean.radius += std::hypot((far_side - near_side) / 2, n + 0.5 - centre_across);
            mean.centre += (near_side + far_side) / 2;
            ++count;
        }
        mean.radius /= count;
        mean.centre /= count;
        return mean;
    };
    Crossings horizontal = crossings(true);
    Crossings vertical = crossings(false);
    EXPECT_NEAR(horizontal.centre, k_centre_x, 0.01);
    EXPECT_NEAR(vertical.centre, k_centre_y, 0.01);
    constexpr double k_middle_radius = (k_inner_radius + k_outer_radius) / 2;
    EXPECT_NEAR(horizontal.radius, k_middle_radius, 0.02);
    EXPECT_NEAR(vertical.radius, k_middle_radius, 0.02);
    EXPECT_NEAR(horizontal.radius, vertical.radius, 0.01) << "the same radius both ways";

    // The width: the darkness of each eighth of the circle over that eighth
    // of the middle circumference, all the way around.
    std::array<double, 8> eighths {};
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            double angle = std::atan2(y + 0.5 - k_centre_y, x + 0.5 - k_centre_x) + std::numbers::pi;
            auto eighth = static_cast<std::size_t>(angle / (std::numbers::pi / 4)) % 8;
            eighths[eighth] += darkness(x, y);
        }
    }
    double arc = 2 * std::numbers::pi * k_middle_radius / 8;
    for (std::size_t i = 0; i < eighths.size(); ++i)
        EXPECT_NEAR(eighths[i] / arc, k_outer_radius - k_inner_radius, 0.02) << "width in eighth " << i;
}

}
