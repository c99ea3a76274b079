// What a screen draws: the stacking of controls, pictures at their own size
// and stretched, icons through their mask, lines, and how twips land on pixels.

#include "tests/layer_scene.h"

#include <cmath>

namespace {

using namespace layer_testing;

class Drawing : public LayerTest { };

TEST_F(Drawing, FirstStoredLiesOnTopAndHiddenControlsAreNotDrawn)
{
    // Three 10 x 10 squares overlapping at their corners, red stored first.
    Image red = solid(10, 10, k_red), green = solid(10, 10, k_green), blue = solid(10, 10, k_blue);
    auto& screen = open({
        { .id = { "Image1", ControlKind::Picture }, .box = { 1500, 1500, 150, 150 }, .picture = &red },
        { .id = { "Image2", ControlKind::Picture }, .box = { 1575, 1575, 150, 150 }, .picture = &green },
        { .id = { "Image3", ControlKind::Picture }, .box = { 1650, 1650, 150, 150 }, .picture = &blue },
    });
    // At 15 twips a pixel the squares span 100..110, 105..115 and 110..120: 105, 105 lies in red
    // and green, 112, 112 in green and blue.
    EXPECT_TRUE(pixel_is(frame(), 105, 105, k_red)); // red over green and blue
    EXPECT_TRUE(pixel_is(frame(), 112, 112, k_green)); // green over blue
    EXPECT_TRUE(pixel_is(frame(), 117, 117, k_blue));

    ASSERT_TRUE(screen.at("Image1").set_visible(false));
    ASSERT_TRUE(screen.at("Image2").set_visible(false));
    desktop().render_if_needed();
    // With red and green hidden, 102, 102, under red alone, shows the white screen and 112, 112
    // the blue beneath.
    EXPECT_TRUE(pixel_is(frame(), 102, 102, k_white));
    EXPECT_TRUE(pixel_is(frame(), 112, 112, k_blue));

    ASSERT_TRUE(screen.at("Image2").set_visible(true));
    desktop().render_if_needed();
    // Shown again, green returns above blue: a hidden control keeps its place in the stack.
    EXPECT_TRUE(pixel_is(frame(), 112, 112, k_green));
}

TEST_F(Drawing, ABackgroundChangeRepaintsTheWholeScreenUnderItsControls)
{
    Image green = solid(4, 4, k_green);
    // 60 twips make the picture 4 x 4 pixels at the corner; all right of it turns red while it
    // stays green.
    auto& screen = open({ { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 60, 60 }, .picture = &green } });
    screen.set_background(colours::red);
    desktop().render_if_needed();
    EXPECT_EQ(screen.background(), colours::red);
    EXPECT_TRUE(area_is(frame(), { 4, 0, 800, 600 }, k_red));
    EXPECT_TRUE(area_is(frame(), { 0, 0, 4, 4 }, k_green));
}

TEST_F(Drawing, APictureTakesItsOwnSizeFromTheTopLeftOfItsBox)
{
    // The stored box is bigger than the picture; the picture's size wins.
    Image picture = solid(7, 5, k_blue);
    // 300, 450 twips is pixel 20, 30; the 7 x 5 picture covers 20..27 by 30..35 and gives the
    // control 7 * 15 by 5 * 15 twips.
    auto& screen = open({ { .id = { "Image1", ControlKind::Picture }, .box = { 300, 450, 3000, 3000 }, .picture = &picture } });
    const Control& control = screen.at("Image1");
    EXPECT_EQ(control.width(), 7 * 15.0);
    EXPECT_EQ(control.height(), 5 * 15.0);
    EXPECT_TRUE(area_is(frame(), { 20, 30, 27, 35 }, k_blue));
    // One pixel past each edge stays white: the 3000-twip box is not filled.
    EXPECT_TRUE(pixel_is(frame(), 19, 30, k_white));
    EXPECT_TRUE(pixel_is(frame(), 27, 30, k_white));
    EXPECT_TRUE(pixel_is(frame(), 20, 29, k_white));
    EXPECT_TRUE(pixel_is(frame(), 20, 35, k_white));
}

TEST_F(Drawing, AStretchedPictureAveragesTheSourceRowsEachDestinationRowCovers)
{
    // 57 x 23 squeezed into 57 x 15: black and white rows alternate, so a
    // nearest-row scaler would show only black and white where an area
    // average shows the share of each. Columns keep their width, and each
    // carries its own red value so that a column shift shows as well.
    constexpr int k_width = 57, k_source_rows = 23, k_rows = 15;
    // Red is four times the column; odd rows set green and blue to 255, even rows leave 0.
    Image picture = Image::filled(k_width, k_source_rows, 0);
    for (int y = 0; y < k_source_rows; ++y) {
        for (int x = 0; x < k_width; ++x)
            picture.at(x, y) = argb(static_cast<std::uint8_t>(x * 4), y % 2 ? 255 : 0, y % 2 ? 255 : 0);
    }
    // 57 * 15 by 15 * 15 twips at 1500, 750 make a 57 x 15 pixel box at 100, 50.
    auto& screen = open({ { .id = { "Image11", ControlKind::Picture }, .box = { 1500, 750, k_width * 15, k_rows * 15 }, .picture = &picture, .stretched = true } });
    EXPECT_EQ(screen.at("Image11").pixel_rect().height(), k_rows);

    const double scale = static_cast<double>(k_source_rows) / k_rows;
    for (int row = 0; row < k_rows; ++row) {
        double top = row * scale, bottom = (row + 1) * scale, white = 0;
        // Sums the share of the row's span covered by odd source rows. Row 0 covers 0..1.53: row 0
        // is black and row 1 adds 0.53 white, so green is 255 * 0.53 / 1.53, rounded 89.
        for (int s = static_cast<int>(top); s < bottom && s < k_source_rows; ++s) {
            if (s % 2)
                white += std::min<double>(s + 1, bottom) - std::max<double>(s, top);
        }
        const int expected = static_cast<int>(std::lround(255 * white / scale));
        // The red check catches a column shift; equal green and blue catch a channel mix.
        for (int x : { 0, 28, 56 }) {
            SCOPED_TRACE("destination row " + std::to_string(row) + ", column " + std::to_string(x));
            std::uint32_t actual = pixel(100 + x, 50 + row);
            EXPECT_EQ(static_cast<int>(red_of(actual)), x * 4);
            EXPECT_NEAR(green_of(actual), expected, 1) << "colour " << hex(actual);
            EXPECT_EQ(green_of(actual), blue_of(actual));
        }
    }
    EXPECT_TRUE(pixel_is(frame(), 100, 50 + k_rows, k_white));
    EXPECT_TRUE(pixel_is(frame(), 100 + k_width, 50, k_white));
}

TEST_F(Drawing, AnIconShowsOnlyWhereItsMaskIsOpaque)
{
    // A 32 x 32 icon: an opaque blue square in its middle, transparent all
    // round, over a red picture and the screen's green background.
    Image icon = Image::filled(32, 32, argb(255, 255, 255, 0));
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x)
            icon.at(x, y) = argb(0, 0, 255);
    }
    Image red = solid(16, 32, k_red);
    // The icon is stored first, so it lies above the 16 x 32 red picture; both start at pixel 100,
    // 100.
    auto& screen = open({
        { .id = { "Image1", ControlKind::Picture }, .box = { 1500, 1500, 480, 480 }, .picture = &icon },
        { .id = { "Image2", ControlKind::Picture }, .box = { 1500, 1500, 240, 480 }, .picture = &red },
    });
    screen.set_background(colours::green);
    desktop().render_if_needed();
    // Icon pixels 8..24 land on display 108..124.
    EXPECT_TRUE(area_is(frame(), { 108, 108, 124, 124 }, k_blue));
    EXPECT_TRUE(area_is(frame(), { 100, 100, 108, 132 }, k_red)); // through the mask onto the picture
    EXPECT_TRUE(area_is(frame(), { 116, 100, 132, 108 }, k_green)); // through the mask onto the background
    EXPECT_TRUE(area_is(frame(), { 124, 108, 132, 132 }, k_green));
}

TEST_F(Drawing, ALineIsOnePixelOfSolidBlackWithoutItsEndPoint)
{
    // Two lines given in twips: 3240..8520 across at 5160, 9000 down from 3360 to 7440.
    auto& screen = open({
        { .id = { "Line1", ControlKind::Line }, .ends = { 3240, 5160, 8520, 5160 } },
        { .id = { "Line2", ControlKind::Line }, .ends = { 9000, 3360, 9000, 7440 } },
    });
    // 3240, 8520 and 5160 twips are pixels 216, 568 and 344: the row runs 216..567, leaving its
    // end, column 568, white, with white rows on either side.
    EXPECT_TRUE(area_is(frame(), { 216, 344, 568, 345 }, k_black));
    EXPECT_TRUE(pixel_is(frame(), 215, 344, k_white));
    EXPECT_TRUE(pixel_is(frame(), 568, 344, k_white));
    EXPECT_TRUE(area_is(frame(), { 216, 343, 568, 344 }, k_white));
    EXPECT_TRUE(area_is(frame(), { 216, 345, 568, 346 }, k_white));

    // 3360..7440 twips are rows 224..496 on column 600, the end row 496 left white.
    EXPECT_TRUE(area_is(frame(), { 600, 224, 601, 496 }, k_black));
    EXPECT_TRUE(pixel_is(frame(), 600, 223, k_white));
    EXPECT_TRUE(pixel_is(frame(), 600, 496, k_white));
    EXPECT_TRUE(area_is(frame(), { 599, 224, 600, 496 }, k_white));
    EXPECT_TRUE(area_is(frame(), { 601, 224, 602, 496 }, k_white));

    ASSERT_TRUE(screen.at("Line1").set_visible(false));
    desktop().render_if_needed();
    EXPECT_TRUE(area_is(frame(), { 216, 344, 568, 345 }, k_white));
    EXPECT_TRUE(pixel_is(frame(), 600, 300, k_black));
}

TEST_F(Drawing, ASlantedLineHasOnePixelInEachColumnAndStopsBeforeItsEnd)
{
    // The line drops 20 rows over 100 columns, so columns 100..199 each hold one black pixel and
    // the five either side none.
    open({ { .id = { "Line1", ControlKind::Line }, .ends = { 1500, 1500, 3000, 1800 } } }); // (100,100) to (200,120)
    for (int x = 95; x < 205; ++x) {
        int black = 0;
        for (int y = 95; y < 125; ++y)
            black += pixel(x, y) == k_black ? 1 : 0;
        // Any blended shade fails: only pure black or white is allowed.
        for (int y = 95; y < 125; ++y)
            EXPECT_TRUE(pixel(x, y) == k_black || pixel(x, y) == k_white) << "grey at (" << x << ", " << y << "): " << hex(pixel(x, y));
        EXPECT_EQ(black, x >= 100 && x < 200 ? 1 : 0) << "column " << x;
    }
    EXPECT_TRUE(pixel_is(frame(), 100, 100, k_black));
    EXPECT_TRUE(pixel_is(frame(), 200, 120, k_white));
}

// How boxes in twips land on whole pixels, checked on what is drawn.
struct SnapCase {
    const char* name;
    Twips left;
    int first_column;
};

class Snapping : public LayerTest, public ::testing::WithParamInterface<SnapCase> { };

TEST_P(Snapping, ControlsAWholeNumberOfPixelsApartInTwipsStayThatFarApart)
{
    // A half twip left by a centring step, and one 240 twips (16 pixels) further right.
    const SnapCase& c = GetParam();
    // Blue sits 240 twips, 16 pixels, right of red; both 60-twip boxes show 4 x 4 pictures, so
    // white lies between them.
    Image red = solid(4, 4, k_red), blue = solid(4, 4, k_blue);
    open({
        { .id = { "Image1", ControlKind::Picture }, .box = { c.left, 1500, 60, 60 }, .picture = &red },
        { .id = { "Image2", ControlKind::Picture }, .box = { c.left + 240, 1500, 60, 60 }, .picture = &blue },
    });
    if (c.first_column > 0) {
        EXPECT_TRUE(pixel_is(frame(), c.first_column - 1, 101, k_white));
    }
    // Red may begin at column -1, so the checked area starts at 0.
    EXPECT_TRUE(area_is(frame(), { std::max(0, c.first_column), 100, c.first_column + 4, 104 }, k_red));
    EXPECT_TRUE(pixel_is(frame(), c.first_column + 4, 101, k_white));
    EXPECT_TRUE(pixel_is(frame(), c.first_column + 15, 101, k_white));
    EXPECT_TRUE(area_is(frame(), { c.first_column + 16, 100, c.first_column + 20, 104 }, k_blue));
    EXPECT_TRUE(pixel_is(frame(), c.first_column + 20, 101, k_white));
}

// Over 15: 5227.5 is 348.5 and goes to 349, 5227.4 stays 348, 7.5 goes to 1 and -22.5, -1.5, goes
// to -1: halves round up.
INSTANTIATE_TEST_SUITE_P(Layer, Snapping,
    ::testing::Values(
        SnapCase { "half_pixel_goes_right", 5227.5, 349 },
        SnapCase { "just_under_half", 5227.4, 348 },
        SnapCase { "whole_pixel", 5220, 348 },
        SnapCase { "half_twip_on_a_whole_pixel", 5220.5, 348 },
        SnapCase { "near_the_left_edge", 7.5, 1 },
        // Centring a control wider than the display leaves it partly left of it.
        SnapCase { "half_pixel_left_of_the_display", -22.5, -1 }),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(Drawing, BoxesThatTouchInTwipsTouchInPixels)
{
    // Stretched pictures take any box, so fractional widths show where each edge lands.
    struct Case {
        Twips left, first_width, second_width;
    };
    // Each second box starts where the first ends. Left 7.5 with 22.5 and 37.5 puts edges at 0.5,
    // 2 and 4.5 pixels: red column 1, blue 2..4; left 0 with 7.4 gives red no column, so last_red
    // stays -1 and blue must start at 0.
    const Case cases[] = { { 100.3, 1000.4, 500 }, { 7.5, 22.5, 37.5 }, { 1507.4, 15.2, 29.9 }, { 0, 7.4, 7.7 } };
    Image red = solid(1, 1, k_red), blue = solid(1, 1, k_blue);
    for (const Case& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + ", widths " + std::to_string(c.first_width) + " and " + std::to_string(c.second_width));
        auto& screen = open({
            { .id = { "Image1", ControlKind::Picture }, .box = { c.left, 0, c.first_width, 150 }, .picture = &red, .stretched = true },
            { .id = { "Image2", ControlKind::Picture }, .box = { c.left + c.first_width, 0, c.second_width, 150 }, .picture = &blue, .stretched = true },
        });
        int last_red = -1, first_blue = -1;
        for (int x = 0; x < 200; ++x) {
            if (pixel(x, 5) == k_red)
                last_red = x;
            if (pixel(x, 5) == k_blue && first_blue < 0)
                first_blue = x;
        }
        // The column left of the first box, by the same half-up rounding, must stay white.
        int before = static_cast<int>(std::floor(c.left / 15 + 0.5)) - 1;
        if (before >= 0) {
            EXPECT_TRUE(pixel_is(frame(), before, 5, k_white));
        }
        EXPECT_EQ(first_blue, last_red + 1) << "a gap or an overlap where the boxes meet; frame " << save_frame();
        screen.close();
        desktop().dispatch({ Event::Type::Exposed });
    }
}

TEST_F(Drawing, ControlsReachingPastTheDisplayAreCutOffAtItsEdge)
{
    // Image1 at 780, 580 is cut to 20 x 20; stretched Image2 at -20, -20 shows only 0..20; the
    // line on row 599 runs -100 to 2000 pixels.
    Image red = solid(40, 40, k_red);
    open({
        { .id = { "Image1", ControlKind::Picture }, .box = { 780 * 15, 580 * 15, 600, 600 }, .picture = &red },
        { .id = { "Image2", ControlKind::Picture }, .box = { -20 * 15, -20 * 15, 600, 600 }, .picture = &red, .stretched = true },
        { .id = { "Line1", ControlKind::Line }, .ends = { -1500, 599 * 15, 30000, 599 * 15 } },
    });
    EXPECT_TRUE(area_is(frame(), { 780, 580, 800, 600 }, k_red));
    EXPECT_TRUE(area_is(frame(), { 0, 0, 20, 20 }, k_red));
    EXPECT_TRUE(pixel_is(frame(), 20, 20, k_white));
    // Only 0..780 is checked: past it Image1, stored before the line, lies above it.
    EXPECT_TRUE(area_is(frame(), { 0, 599, 780, 600 }, k_black));
}

}
