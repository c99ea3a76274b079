// The pictures of the pattern tests: the circle that the geometry test shows
// five times, and the black-and-white line pattern of the convergence test.

#include "embedded/asset.h"
#include "tools/gen/depth16.h"
#include "tools/gen/registry.h"
#include "tools/imgwrite/imgwrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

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

// Figures the picture holds besides its geometry. Rows 0 to 7 stay pure
// white: the line's outer edge reaches only 0.1 pixel into row 7, less than a
// pixel's allowed error. Exactly 570 pixels are pure black, the most covered
// ones. The picture holds 71 colours.
constexpr int k_white_rows = 8;
constexpr int k_black_pixels = 570;
constexpr int k_colours = 71;

// The pixels across the line on the rows and columns through the centre have
// set greys (red values); each lies within the allowed error of its covered
// share. The light grey under the bottom of the line is darker than its share,
// the one above the top is left white.
struct ProfilePixel {
    int x;
    int y;
    int red;
};
constexpr ProfilePixel k_profile[] = {
    { 2, 126, 222 }, { 2, 127, 222 }, { 4, 126, 90 }, { 4, 127, 99 },
    { 241, 126, 222 }, { 241, 127, 222 }, { 239, 126, 66 }, { 239, 127, 66 },
    { 121, 9, 57 }, { 122, 9, 57 }, { 121, 244, 66 }, { 122, 244, 66 },
    { 121, 246, 189 }, { 122, 246, 189 },
};

struct Grey {
    std::uint8_t red = 255;
    std::uint8_t green = 255;

    auto operator<=>(const Grey&) const = default;
};

platform::Image draw_circle()
{
    constexpr int k_pixels = k_circle_width * k_circle_height;
    std::vector<double> coverage(k_pixels);
    for (int y = k_white_rows; y < k_circle_height; ++y) {
        for (int x = 0; x < k_circle_width; ++x)
            coverage[static_cast<std::size_t>(y * k_circle_width + x)] = line_coverage(x, y);
    }

    // The grey of each pixel is the nearest 16-bit colour to its covered
    // share, as the picture would look on a 16-bit display; red and blue
    // share their levels.
    std::vector<Grey> greys(k_pixels);
    for (std::size_t i = 0; i < greys.size(); ++i) {
        if (coverage[i] == 0.0)
            continue;
        double value = 255.0 * (1.0 - coverage[i]);
        greys[i] = { gen::depth16::nearest_red(value), gen::depth16::nearest_green(value) };
    }

    // The most covered pixels are black, equal ones taken in reading order;
    // the pixels just short of them keep the darkest greys.
    std::vector<std::size_t> ranked(greys.size());
    std::iota(ranked.begin(), ranked.end(), std::size_t { 0 });
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) { return coverage[a] > coverage[b]; });
    for (int n = 0; n < k_black_pixels; ++n)
        greys[ranked[static_cast<std::size_t>(n)]] = { 0, 0 };

    auto count_colours = [&] {
        std::map<Grey, int> counts;
        for (const Grey& grey : greys)
            ++counts[grey];
        return counts;
    };

    // A set grey takes the green that most pixels of its red already have.
    std::map<Grey, int> counts = count_colours();
    auto commonest_green = [&](int red, std::optional<Grey> except) {
        std::optional<Grey> best;
        int most = 0;
        for (const auto& [grey, count] : counts) {
            if (grey.red == red && grey != except && count > most) {
                best = grey;
                most = count;
            }
        }
        return best;
    };
    for (const ProfilePixel& pixel : k_profile) {
        std::optional<Grey> grey = commonest_green(pixel.red, std::nullopt);
        greys[static_cast<std::size_t>(pixel.y * k_circle_width + pixel.x)] = grey.value_or(Grey { static_cast<std::uint8_t>(pixel.red), gen::depth16::nearest_green(pixel.red) });
    }

    // Beyond 71 colours, the rarest grey takes the commonest green of its
    // red (the darker first among equally rare ones). Green never decides a
    // pixel's darkness, and a step of green on one anti-aliased pixel cannot
    // be seen; white and black stay as they are.
    counts = count_colours();
    while (static_cast<int>(counts.size()) > k_colours) {
        std::optional<std::pair<Grey, Grey>> fold;
        int fewest = std::numeric_limits<int>::max();
        for (const auto& [grey, count] : counts) {
            if (grey == Grey { 0, 0 } || grey == Grey {} || count >= fewest)
                continue;
            if (std::optional<Grey> into = commonest_green(grey.red, grey)) {
                fold = { grey, *into };
                fewest = count;
            }
        }
        if (!fold)
            break;
        for (Grey& grey : greys) {
            if (grey == fold->first)
                grey = fold->second;
        }
        counts = count_colours();
    }

    platform::Image image = platform::Image::filled(k_circle_width, k_circle_height, k_white);
    for (int y = 0; y < k_circle_height; ++y) {
        for (int x = 0; x < k_circle_width; ++x) {
            const Grey& grey = greys[static_cast<std::size_t>(y * k_circle_width + x)];
            image.at(x, y) = argb(grey.red, grey.green, grey.red);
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
