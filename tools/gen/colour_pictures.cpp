// The grey-scale chart that ends the colour sequence: three ramps in a black
// frame. The top one climbs from a light grey to white, the middle one falls
// from white to near black, the bottom one climbs from black to a dark grey;
// the two outer ones let the user see whether the monitor still tells the
// greys next to white and next to black apart.

#include "embedded/asset.h"
#include "tools/gen/depth16.h"
#include "tools/gen/registry.h"
#include "tools/gen/smooth_curve.h"
#include "tools/imgwrite/imgwrite.h"

#include <array>
#include <cstdint>

namespace {

using platform::argb;

constexpr int k_width = 668;
constexpr int k_height = 172;

using gen::k_black;
using gen::k_white;

constexpr int k_frame_left = 6;
constexpr int k_frame_right = 662;
constexpr int k_frame_top = 6;
constexpr int k_frame_bottom = 167;
constexpr std::array<int, 2> k_rule_rows = { 28, 146 };

// The corners of the frame are a little lighter than its sides.
constexpr std::uint32_t k_corner_top_left = argb(41, 40, 41);
constexpr std::uint32_t k_corner_top_right = argb(41, 44, 41);
constexpr std::uint32_t k_corner_bottom = argb(16, 16, 16);

// Plain greys of whole 16-bit steps, which some stretches of the ramps hold.
const double k_level_of_step_31 = gen::depth16::level_of_grey_step(31.0); // (255, 251, 255)
const double k_level_of_step_5 = gen::depth16::level_of_grey_step(5.0); // (41, 40, 41)

// Each ramp's level (the mean of red, green and blue) at a few columns; the
// smooth curve through them gives every other column. Two equal neighbours
// hold a plain stretch.
const std::array<gen::CurvePoint, 12> k_light_ramp = { {
    { 7, 240 }, { 54, 240 }, { 63, 241 }, { 100, 241 }, { 150, 243 }, { 200, 244 },
    { 250, 246 }, { 300, 249 }, { 350, 252 }, { 400, 254 }, { 450, 254 }, { 479, 255 },
} };

// The middle ramp falls slowly next to white and fast next to black, ending
// with a steep last few columns so that the last one is nearly black.
const std::array<gen::CurvePoint, 18> k_falling_ramp = { {
    { 7, 255 }, { 67, 255 }, { 99, k_level_of_step_31 }, { 107, k_level_of_step_31 },
    { 150, 247 }, { 200, 237 }, { 250, 223 }, { 300, 205 }, { 350, 183 }, { 400, 159 },
    { 450, 133 }, { 500, 106 }, { 550, 80 }, { 600, 53 }, { 650, 22 }, { 656, 16 },
    { 659, 11 }, { 661, 5 },
} };

// The dark ramp is black up to column 60, steps up over three columns and
// then climbs slowly to a dark grey with a plain stretch near its end.
constexpr int k_dark_black_until = 60;
constexpr std::array<double, 3> k_dark_first_levels = { 4, 8, 11 };
const std::array<gen::CurvePoint, 14> k_dark_ramp = { {
    { 63, 11 }, { 100, 11 }, { 150, 15 }, { 200, 20 }, { 250, 23 }, { 300, 28 }, { 350, 32 },
    { 400, 35 }, { 450, 37 }, { 500, 40 }, { 527, k_level_of_step_5 }, { 579, k_level_of_step_5 },
    { 600, 42 }, { 661, 42 },
} };

void fill_band(platform::Image& image, int top, int bottom, auto level_at)
{
    for (int x = k_frame_left + 1; x < k_frame_right; ++x) {
        double step = gen::depth16::grey_step_for_level(level_at(x));
        for (int y = top; y <= bottom; ++y)
            image.at(x, y) = gen::depth16::grey_pixel(step, x, y);
    }
}

platform::Image draw_chart()
{
    platform::Image image = platform::Image::filled(k_width, k_height, k_white);

    gen::SmoothCurve light(k_light_ramp);
    gen::SmoothCurve falling(k_falling_ramp);
    gen::SmoothCurve dark(k_dark_ramp);
    fill_band(image, k_frame_top + 1, k_rule_rows[0] - 1, [&](int x) { return light.at(x); });
    fill_band(image, k_rule_rows[0] + 1, k_rule_rows[1] - 1, [&](int x) { return falling.at(x); });
    fill_band(image, k_rule_rows[1] + 1, k_frame_bottom - 1, [&](int x) {
        if (x <= k_dark_black_until)
            return 0.0;
        if (x <= k_dark_black_until + static_cast<int>(k_dark_first_levels.size()))
            return k_dark_first_levels[static_cast<std::size_t>(x - k_dark_black_until - 1)];
        return dark.at(x);
    });

    for (int x = k_frame_left; x <= k_frame_right; ++x) {
        image.at(x, k_frame_top) = k_black;
        image.at(x, k_frame_bottom) = k_black;
        for (int rule : k_rule_rows)
            image.at(x, rule) = k_black;
    }
    for (int y = k_frame_top; y <= k_frame_bottom; ++y) {
        image.at(k_frame_left, y) = k_black;
        image.at(k_frame_right, y) = k_black;
    }
    image.at(k_frame_left, k_frame_top) = k_corner_top_left;
    image.at(k_frame_right, k_frame_top) = k_corner_top_right;
    image.at(k_frame_left, k_frame_bottom) = k_corner_bottom;
    image.at(k_frame_right, k_frame_bottom) = k_corner_bottom;
    return image;
}

gen::Registrar registrar("colour", [] {
    return std::vector<gen::OutputFile> { { asset::colour_chart_wmf.path, imgwrite::encode_wmf_bitmap(draw_chart()) } };
});

}
