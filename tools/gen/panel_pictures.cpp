// The banner of the instruction panel: a framed notice with a dark title bar
// that shades from black to grey, a light checkered body and a green block
// arrow in its bottom right corner, which is the start target.

#include "embedded/asset.h"
#include "tools/gen/depth16.h"
#include "tools/gen/registry.h"
#include "tools/gen/smooth_curve.h"
#include "tools/imgwrite/imgwrite.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using platform::argb;

constexpr int k_width = 668;
constexpr int k_height = 154;

using gen::k_black;
using gen::k_white;

// The frame's outer rectangle and the row of the rule under the title bar.
constexpr int k_frame_left = 6;
constexpr int k_frame_right = 662;
constexpr int k_frame_top = 5;
constexpr int k_frame_bottom = 145;
constexpr int k_rule_row = 27;

// The title bar's grey, by column, as the mean of red, green and blue. It is
// black up to column 21, jumps up over two columns and then levels off.
constexpr int k_title_black_until = 21;
constexpr std::array<gen::CurvePoint, 13> k_title_levels = { {
    { 22, 5 }, { 23, 10 }, { 71, 18 }, { 135, 27 }, { 199, 38 }, { 263, 48 }, { 327, 57 },
    { 391, 65 }, { 455, 71 }, { 519, 75 }, { 583, 77 }, { 640, 79 }, { 661, 79 },
} };

// The body's checker: one colour where x + y is even, and on the odd squares
// a colour that alternates from row to row.
constexpr std::uint32_t k_body_even = argb(239, 235, 239);
constexpr std::uint32_t k_body_odd_on_even_row = argb(239, 239, 239);
constexpr std::uint32_t k_body_odd_on_odd_row = argb(247, 239, 247);

constexpr std::uint32_t k_arrow_green = argb(0, 130, 0);
// Half way between the arrow's green and the body, on 16-bit values; it
// softens the arrow's edges by one pixel.
constexpr std::uint32_t k_soft_green = argb(123, 182, 123);
// The shadow's greys, darkest next to the arrow.
constexpr std::array<std::uint32_t, 4> k_shadow = {
    argb(181, 178, 181), argb(198, 195, 198), argb(214, 211, 214), argb(231, 231, 231),
};

// The frame is black but for a few pixels at its corners and joints, which
// are a little lighter, as where two strokes of a pen overlap.
struct FramePixel {
    int x;
    int y;
    std::uint32_t colour;
};
constexpr std::array<FramePixel, 6> k_frame_near_black = { {
    { k_frame_left, k_frame_top, argb(33, 32, 33) },
    { k_frame_right, k_frame_top, argb(49, 48, 49) },
    { k_frame_left, k_frame_bottom, argb(24, 24, 24) },
    { k_frame_left, k_rule_row, argb(16, 16, 16) },
    { k_frame_right, k_rule_row, argb(41, 40, 41) },
    { 646, k_frame_bottom, argb(8, 8, 8) },
} };

// The arrow: a shaft and a triangular head pointing right, centred on row 132.
constexpr int k_shaft_left = 635;
constexpr int k_shaft_right = 643;
constexpr int k_shaft_top = 128;
constexpr int k_shaft_bottom = 136;
constexpr int k_head_base = 644;
constexpr int k_head_top = 123;
// The last solid column of the head on each row from k_head_top down; the
// upper edge takes a step at row 130 where the lower one does not.
constexpr std::array<int, 19> k_head_ends = {
    644, 645, 646, 647, 648, 649, 650, 652, 653, 654, 653, 652, 651, 650, 649, 648, 647, 646, 644,
};

// The shadow along the head's lower edge: on each row from 133 down, the
// columns it covers. It lies two pixels right of and below the edge.
struct ShadowSpan {
    int y;
    int first;
    int last;
};
constexpr std::array<ShadowSpan, 12> k_head_shadow = { {
    { 133, 655, 656 }, { 134, 654, 657 }, { 135, 653, 657 }, { 136, 652, 656 },
    { 137, 651, 655 }, { 138, 650, 654 }, { 139, 649, 653 }, { 140, 648, 652 },
    { 141, 646, 651 }, { 142, 645, 650 }, { 143, 645, 648 }, { 144, 645, 646 },
} };

std::uint32_t body_colour(int x, int y)
{
    if ((x + y) % 2 == 0)
        return k_body_even;
    return y % 2 == 0 ? k_body_odd_on_even_row : k_body_odd_on_odd_row;
}

void draw_frame(platform::Image& image)
{
    for (int x = k_frame_left; x <= k_frame_right; ++x) {
        image.at(x, k_frame_top) = k_black;
        image.at(x, k_frame_bottom) = k_black;
        image.at(x, k_rule_row) = k_black;
    }
    for (int y = k_frame_top; y <= k_frame_bottom; ++y) {
        image.at(k_frame_left, y) = k_black;
        image.at(k_frame_right, y) = k_black;
    }
    for (const FramePixel& pixel : k_frame_near_black)
        image.at(pixel.x, pixel.y) = pixel.colour;
}

void draw_title_bar(platform::Image& image)
{
    gen::SmoothCurve levels(k_title_levels);
    for (int x = k_frame_left + 1; x < k_frame_right; ++x) {
        double level = x <= k_title_black_until ? 0.0 : levels.at(x);
        double step = gen::depth16::grey_step_for_level(level);
        for (int y = k_frame_top + 1; y < k_rule_row; ++y)
            image.at(x, y) = gen::depth16::grey_pixel(step, x, y);
    }
}

void draw_body(platform::Image& image)
{
    for (int y = k_rule_row + 1; y < k_frame_bottom; ++y) {
        for (int x = k_frame_left + 1; x < k_frame_right; ++x)
            image.at(x, y) = body_colour(x, y);
    }
}

void draw_arrow(platform::Image& image)
{
    // Shadow first, so that the green drawn afterwards lies over it.
    for (int x = k_shaft_left; x < k_shaft_right; ++x) {
        image.at(x, k_shaft_bottom + 2) = k_shadow[1];
        image.at(x, k_shaft_bottom + 3) = k_shadow[3];
    }
    for (const ShadowSpan& span : k_head_shadow) {
        for (int x = span.first; x <= span.last; ++x) {
            std::size_t shade = static_cast<std::size_t>(std::min(x - span.first, 3));
            image.at(x, span.y) = k_shadow[shade];
        }
    }

    for (int y = k_shaft_top; y <= k_shaft_bottom; ++y) {
        image.at(k_shaft_left - 1, y) = k_soft_green;
        for (int x = k_shaft_left; x <= k_shaft_right; ++x)
            image.at(x, y) = k_arrow_green;
    }
    for (int x = k_shaft_left; x <= k_shaft_right; ++x)
        image.at(x, k_shaft_bottom + 1) = k_soft_green;

    image.at(k_head_base, k_head_top - 1) = k_soft_green;
    for (std::size_t row = 0; row < k_head_ends.size(); ++row) {
        int y = k_head_top + static_cast<int>(row);
        bool beside_shaft = y >= k_shaft_top && y <= k_shaft_bottom + 1;
        if (!beside_shaft)
            image.at(k_head_base - 1, y) = k_soft_green;
        for (int x = k_head_base; x <= k_head_ends[row]; ++x)
            image.at(x, y) = k_arrow_green;
        image.at(k_head_ends[row] + 1, y) = k_soft_green;
    }
}

platform::Image draw_banner()
{
    platform::Image image = platform::Image::filled(k_width, k_height, k_white);
    draw_title_bar(image);
    draw_body(image);
    draw_frame(image);
    draw_arrow(image);
    return image;
}

gen::Registrar registrar("panel", [] {
    return std::vector<gen::OutputFile> { { asset::shell_banner_bmp.path, imgwrite::encode_bmp24(draw_banner()) } };
});

}
