#pragma once

// Colour values of a 16-bit colour depth (5 bits red and blue, 6 bits green),
// and the ordered dither that mixes two neighbouring values so that a 4 x 4
// block averages to a value in between. The greys of the panel, the chart and
// the circle are drawn with these, so that they look the same on a 16-bit
// display as on a 24-bit one.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace gen::depth16 {

constexpr int k_red_steps = 32;
constexpr int k_green_steps = 64;

// The 8-bit value of 5-bit step k: 8k + k/4, so that 31 gives 255.
constexpr std::uint8_t red_level(int k) { return static_cast<std::uint8_t>(8 * k + k / 4); }

// The 8-bit value of 6-bit step k: 4k + k/16, so that 63 gives 255.
constexpr std::uint8_t green_level(int k) { return static_cast<std::uint8_t>(4 * k + k / 16); }

// Every row and every column of this matrix holds one threshold from each
// quarter of the range, so that even four pixels of one column average close
// to the wanted value; a plain Bayer matrix is worse there, and the chart's
// level is read over narrow columns.
constexpr std::array<std::array<int, 4>, 4> k_dither = { {
    { 0, 9, 6, 15 },
    { 13, 4, 11, 2 },
    { 7, 14, 1, 8 },
    { 10, 3, 12, 5 },
} };

// Picks step floor(step) or the one above it for pixel (x, y), so that over a
// 4 x 4 block the share of the upper step follows the fraction of `step`.
// A fraction within rounding noise of zero or one gives a plain colour.
inline int dithered_step(double step, int x, int y, int max_step)
{
    if (step <= 0.0)
        return 0;
    if (step >= max_step)
        return max_step;
    double lower = std::floor(step);
    double fraction = step - lower;
    double threshold = (k_dither[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)] + 0.5) / 16.0;
    return static_cast<int>(lower) + (fraction > threshold ? 1 : 0);
}

// The 8-bit value that 5-bit step `step` stands for when steps are mixed
// evenly: the straight line between the two neighbouring values.
inline double red_value_of_step(double step)
{
    if (step <= 0.0)
        return 0.0;
    if (step >= k_red_steps - 1)
        return 255.0;
    int lower = static_cast<int>(std::floor(step));
    return red_level(lower) + (step - lower) * (red_level(lower + 1) - red_level(lower));
}

inline double green_value_of_step(double step)
{
    if (step <= 0.0)
        return 0.0;
    if (step >= k_green_steps - 1)
        return 255.0;
    int lower = static_cast<int>(std::floor(step));
    return green_level(lower) + (step - lower) * (green_level(lower + 1) - green_level(lower));
}

// The nearest 5-bit and 6-bit values to an 8-bit value, for pictures that
// are quantised without dither.
inline std::uint8_t nearest_red(double value)
{
    int best = 0;
    for (int k = 1; k < k_red_steps; ++k) {
        if (std::abs(red_level(k) - value) < std::abs(red_level(best) - value))
            best = k;
    }
    return red_level(best);
}

inline std::uint8_t nearest_green(double value)
{
    int best = 0;
    for (int k = 1; k < k_green_steps; ++k) {
        if (std::abs(green_level(k) - value) < std::abs(green_level(best) - value))
            best = k;
    }
    return green_level(best);
}

}

namespace gen::depth16 {

// The greys of the panel and the chart are neutral on a 16-bit display: one
// step of red and blue is two steps of green, so a grey at 5-bit step s has
// green at 6-bit step 2s. Beyond step 31 only green still climbs, from
// (255, 251, 255) to white at s = 31.5. A step that falls between whole
// steps is mixed by the dither, channel by channel.
constexpr double k_white_step = 31.5;

// The mean of red, green and blue that grey step s shows over a 4 x 4 block.
inline double level_of_grey_step(double step)
{
    double red = red_value_of_step(std::min(step, double(k_red_steps - 1)));
    double green = green_value_of_step(std::min(2.0 * step, double(k_green_steps - 1)));
    return (2.0 * red + green) / 3.0;
}

// The grey step whose level is `level`. The level grows with the step, so a
// bisection finds it; whole steps come back whole to within rounding noise,
// which the dither reads as a plain colour.
inline double grey_step_for_level(double level)
{
    double low = 0.0;
    double high = k_white_step;
    if (level <= 0.0)
        return low;
    if (level >= 255.0)
        return high;
    for (int i = 0; i < 80; ++i) {
        double middle = (low + high) / 2.0;
        if (level_of_grey_step(middle) < level)
            low = middle;
        else
            high = middle;
    }
    return (low + high) / 2.0;
}

// Pixel (x, y) of a grey at step s, as 0xAARRGGBB.
inline std::uint32_t grey_pixel(double step, int x, int y)
{
    std::uint8_t red = red_level(dithered_step(std::min(step, double(k_red_steps - 1)), x, y, k_red_steps - 1));
    std::uint8_t green = green_level(dithered_step(std::min(2.0 * step, double(k_green_steps - 1)), x, y, k_green_steps - 1));
    return 0xFF000000u | (std::uint32_t { red } << 16) | (std::uint32_t { green } << 8) | red;
}

}
