// The pictures of the pattern tests: the circle that the geometry test shows
// five times, and the black-and-white line pattern of the convergence test.

#include "embedded/asset.h"
#include "tools/gen/depth16.h"
#include "tools/gen/registry.h"
#include "tools/imgwrite/imgwrite.h"

#include <cmath>
#include <cstdint>

namespace {

using platform::argb;

using gen::k_black;
using gen::k_white;

// The circle: a black line 1.8 pixels wide around a centre that lies on a
// pixel corner, one pixel left of and two below the picture's middle.
constexpr int k_circle_width = 246;
constexpr int k_circle_height = 250;
constexpr double k_centre_x = 122.0;
constexpr double k_centre_y = 127.0;
constexpr double k_inner_radius = 117.3;
constexpr double k_outer_radius = 119.1;

// Each pixel is darkened by the share of its area that the line covers,
// counted on a fine grid of samples inside it.
constexpr int k_samples = 64;

double line_coverage(int x, int y)
{
    // A pixel's points lie within half a diagonal of its middle; pixels that
    // far from the line on either side are skipped.
    double middle = std::hypot(x + 0.5 - k_centre_x, y + 0.5 - k_centre_y);
    constexpr double k_half_diagonal = 0.7072;
    if (middle + k_half_diagonal < k_inner_radius || middle - k_half_diagonal > k_outer_radius)
        return 0.0;
    constexpr double k_inner_squared = k_inner_radius * k_inner_radius;
    constexpr double k_outer_squared = k_outer_radius * k_outer_radius;
    int covered = 0;
    for (int j = 0; j < k_samples; ++j) {
        double dy = y + (j + 0.5) / k_samples - k_centre_y;
        for (int i = 0; i < k_samples; ++i) {
            double dx = x + (i + 0.5) / k_samples - k_centre_x;
            double squared = dx * dx + dy * dy;
            if (squared >= k_inner_squared && squared <= k_outer_squared)
                ++covered;
        }
    }
    return covered / double(k_samples * k_samples);
}

platform::Image draw_circle()
{
    platform::Image image = platform::Image::filled(k_circle_width, k_circle_height, k_white);
    for (int y = 0; y < k_circle_height; ++y) {
        for (int x = 0; x < k_circle_width; ++x) {
            double coverage = line_coverage(x, y);
            if (coverage == 0.0)
                continue;
            // The grey is the nearest 16-bit colour, as the picture would
            // look on a 16-bit display; red and blue share their levels.
            double value = 255.0 * (1.0 - coverage);
            std::uint8_t red = gen::depth16::nearest_red(value);
            std::uint8_t green = gen::depth16::nearest_green(value);
            image.at(x, y) = argb(red, green, red);
        }
    }
    return image;
}

// The convergence pattern: four fields of one-pixel black lines on white.
constexpr int k_pattern_width = 366;
constexpr int k_pattern_height = 302;

void horizontal_line(platform::Image& image, int y, int first_x, int last_x)
{
    for (int x = first_x; x <= last_x; ++x)
        image.at(x, y) = k_black;
}

void vertical_line(platform::Image& image, int x, int first_y, int last_y)
{
    for (int y = first_y; y <= last_y; ++y)
        image.at(x, y) = k_black;
}

platform::Image draw_convergence()
{
    platform::Image image = platform::Image::filled(k_pattern_width, k_pattern_height, k_white);

    // Top left: horizontal lines on every second row.
    for (int y = 6; y <= 144; y += 2)
        horizontal_line(image, y, 5, 176);

    // Top right: vertical lines on every second column.
    for (int x = 189; x <= 359; x += 2)
        vertical_line(image, x, 6, 145);

    // Bottom left: a grid of 3 x 3 white cells. The horizontal lines start
    // three pixels left of the first vertical line and stop on the last one.
    for (int x = 8; x <= 176; x += 4)
        vertical_line(image, x, 157, 295);
    for (int y = 160; y <= 292; y += 4)
        horizontal_line(image, y, 5, 176);

    // Bottom right: a grid of 7 x 7 white cells. The horizontal lines start
    // on the first vertical line and run three pixels past the last one.
    for (int x = 188; x <= 356; x += 8)
        vertical_line(image, x, 157, 295);
    for (int y = 164; y <= 292; y += 8)
        horizontal_line(image, y, 188, 359);

    return image;
}

gen::Registrar registrar("pattern", [] {
    return std::vector<gen::OutputFile> {
        { asset::pattern_circle_bmp.path, imgwrite::encode_bmp24(draw_circle()) },
        { asset::pattern_convergence_bmp.path, imgwrite::encode_bmp24(draw_convergence()) },
    };
});

}
