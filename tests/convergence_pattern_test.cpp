// The convergence pattern, read from the stored bitmap with the program's
// decoder and checked pixel by pixel against a table of its four line
// fields, then against the white margins and gaps between them.

#include "tests/stored_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using stored_picture::Rgb;

constexpr Rgb k_white { 255, 255, 255 };
constexpr Rgb k_black { 0, 0, 0 };

enum class Direction {
    Horizontal,
    Vertical,
};

// A set of evenly spaced one-pixel lines: where the first and last lie
// (rows for horizontal lines, columns for vertical ones), how far apart they
// are, and the span each one covers along its length.
struct LineSet {
    const char* field;
    Direction direction;
    int first;
    int last;
    int pitch;
    int from;
    int to;
};

constexpr std::array<LineSet, 6> k_line_sets = { {
    { "horizontal lines", Direction::Horizontal, 6, 144, 2, 5, 176 },
    { "vertical lines", Direction::Vertical, 189, 359, 2, 6, 145 },
    { "small squares", Direction::Vertical, 8, 176, 4, 157, 295 },
    { "small squares", Direction::Horizontal, 160, 292, 4, 5, 176 },
    { "large squares", Direction::Vertical, 188, 356, 8, 157, 295 },
    { "large squares", Direction::Horizontal, 164, 292, 8, 188, 359 },
} };

// The field whose line makes pixel (x, y) black, or nullptr for white.
const char* line_through(int x, int y)
{
    for (const LineSet& lines : k_line_sets) {
        int across = lines.direction == Direction::Horizontal ? y : x;
        int along = lines.direction == Direction::Horizontal ? x : y;
        bool on_line = across >= lines.first && across <= lines.last && (across - lines.first) % lines.pitch == 0;
        if (on_line && along >= lines.from && along <= lines.to)
            return lines.field;
    }
    return nullptr;
}

class ConvergencePattern : public stored_picture::Suite<asset::pattern_convergence_bmp, 366, 302> { };

TEST_F(ConvergencePattern, EveryPixelFollowsTheLineTable)
{
    int black = 0;
    int white = 0;
    for (int y = 0; y < s_picture.height; ++y) {
        for (int x = 0; x < s_picture.width; ++x) {
            const char* field = line_through(x, y);
            Rgb expected = field ? k_black : k_white;
            ASSERT_TRUE(pixel_is(s_picture, x, y, expected)) << (field ? std::string("on a line of the ") + field + " field" : "off every line");
            (field ? black : white) += 1;
        }
    }
    EXPECT_EQ(black, 40051);
    EXPECT_EQ(white, 70481);
}

TEST_F(ConvergencePattern, MarginsAndGapsAreWhite)
{
    EXPECT_TRUE(testing_support::margins_are(s_picture, { 5, 6, 360, 296 }, k_white));
    struct Gap {
        const char* name;
        int left, top, right, bottom;
    };
    constexpr std::array<Gap, 4> k_gaps = { {
        { "gap between the upper fields", 177, 0, 188, 156 },
        { "gap between the lower fields", 177, 146, 187, 301 },
        { "gap under the horizontal lines", 5, 145, 176, 156 },
        { "gap under the vertical lines", 189, 146, 359, 156 },
    } };
    for (const Gap& gap : k_gaps)
        EXPECT_TRUE(area_is(s_picture, { gap.left, gap.top, gap.right + 1, gap.bottom + 1 }, k_white)) << gap.name;
}

}
