// The stored computer icon of the sharpness test, decoded by the program's own
// decoder: its two images, their palette, their transparency and every named
// part of the drawing at its pixels.

#include "tests/stored_picture.h"
#include "platform/decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using stored_picture::describe_argb;
using stored_picture::read_asset;

// Opaque ARGB values with alpha in the top byte, compared directly with decoded pixels.
constexpr std::uint32_t k_black = 0xFF000000;
constexpr std::uint32_t k_dark_green = 0xFF008000;
constexpr std::uint32_t k_navy = 0xFF000080;
constexpr std::uint32_t k_teal = 0xFF008080;
constexpr std::uint32_t k_grey = 0xFF808080;
constexpr std::uint32_t k_silver = 0xFFC0C0C0;
constexpr std::uint32_t k_lime = 0xFF00FF00;
constexpr std::uint32_t k_blue = 0xFF0000FF;
constexpr std::uint32_t k_cyan = 0xFF00FFFF;
constexpr std::uint32_t k_white = 0xFFFFFFFF;
// Not a colour: the part only has to be opaque, or only transparent.
constexpr std::uint32_t k_any_opaque = 1;
// Neither sentinel equals a named colour, since each of those has alpha 0xFF; parts marked
// transparent are checked by alpha alone, so their colour bits may be anything.
constexpr std::uint32_t k_transparent = 0;

// Only alpha exactly 0 counts; half-clear pixels count as visible.
int transparent_count(const platform::Image& image)
{
    int count = 0;
    for (std::uint32_t pixel : image.pixels)
        count += platform::alpha_of(pixel) == 0 ? 1 : 0;
    return count;
}

class ComputerIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test; failing here stops that test before large() or small() can index
        // a missing entry.
        ASSERT_TRUE(stored_picture::decoded_into(platform::decode_ico(read_asset(asset::pattern_computer_ico)), m_entries));
        ASSERT_EQ(m_entries.size(), 2u);
        ASSERT_TRUE(stored_picture::has_size(m_entries[0].image, 32, 32));
        ASSERT_TRUE(stored_picture::has_size(m_entries[1].image, 16, 16));
    }

    // Index 0 is the 32-pixel image and index 1 the 16-pixel one, as SetUp asserted.
    const platform::IconEntry& large() const { return m_entries[0]; }
    const platform::IconEntry& small() const { return m_entries[1]; }

    std::vector<platform::IconEntry> m_entries;
};

TEST_F(ComputerIcon, BothImagesUseTheStandardSixteenColours)
{
    const std::vector<std::uint32_t> standard = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    for (const platform::IconEntry& entry : m_entries) {
        SCOPED_TRACE(std::to_string(entry.image.width) + " px");
        // Four bits give sixteen palette slots, which the standard list fills exactly.
        EXPECT_EQ(entry.bits_per_pixel, 4);
        // Palette entries are compared as 0xRRGGBB without alpha, unlike decoded pixels.
        EXPECT_EQ(entry.palette, standard);
        // Every transparent pixel carries index 0, black, so the white screen
        // shows through it unchanged instead of being inverted.
        for (std::size_t i = 0; i < entry.indices.size(); ++i) {
            // indices and pixels share row-major order, so index 40 in the 32-wide image is (8,
            // 1).
            if (platform::alpha_of(entry.image.pixels[i]) == 0) {
                EXPECT_EQ(entry.indices[i], 0) << "at (" << i % static_cast<std::size_t>(entry.image.width) << ", " << i / static_cast<std::size_t>(entry.image.width) << ")";
            }
        }
    }
    // Of 1024 and 256 pixels; moving any transparent pixel of the drawing changes these counts.
    EXPECT_EQ(transparent_count(large().image), 252);
    EXPECT_EQ(transparent_count(small().image), 95);
}

struct Part {
    const char* name;
    int size; // 32 or 16: which image
    int left;
    int right; // inclusive
    int top;
    int bottom; // inclusive
    std::uint32_t expected; // a colour, k_any_opaque or k_transparent
};

// Both ends of every rectangle are inclusive, so the monitor covers 22 columns by 16 rows; parts
// may overlap, e.g. the right outline lies inside "case", and each is checked on its own.
const Part k_parts[] = {
    // The large image: the monitor and what lies around it.
    { "monitor", 32, 6, 27, 0, 15, k_any_opaque },
    { "monitor foot", 32, 6, 25, 16, 17, k_any_opaque },
    { "ground left of the monitor", 32, 0, 5, 0, 18, k_transparent },
    { "ground right of the monitor", 32, 28, 31, 0, 15, k_transparent },
    { "monitor shadow", 32, 6, 25, 18, 18, k_black },
    { "screen top edge", 32, 9, 22, 5, 5, k_black },
    { "screen left edge", 32, 9, 9, 5, 13, k_black },
    { "screen left of the windows", 32, 10, 10, 6, 13, k_teal },
    { "screen above the windows", 32, 10, 21, 6, 6, k_teal },
    { "screen right of the windows", 32, 20, 21, 6, 13, k_teal },
    { "screen below the rear window", 32, 11, 13, 12, 13, k_teal },
    { "cyan mark", 32, 11, 11, 7, 8, k_cyan },
    { "rear window, inside", 32, 13, 16, 8, 8, k_white },
    { "rear window, inside left of the front one", 32, 13, 13, 9, 10, k_white },
    { "front window, navy corner of the title", 32, 14, 14, 9, 9, k_navy },
    { "front window, title bar", 32, 15, 18, 9, 9, k_blue },
    { "front window, inside", 32, 15, 18, 10, 12, k_white },
    { "front window, left edge", 32, 14, 14, 10, 12, k_grey },
    { "front window, right edge", 32, 19, 19, 9, 13, k_black },
    { "front window, lower edge", 32, 14, 19, 13, 13, k_black },
    // The system unit.
    { "case beside the monitor", 32, 26, 30, 16, 18, k_any_opaque },
    { "case", 32, 3, 30, 19, 25, k_any_opaque },
    { "case outline on the right", 32, 30, 30, 16, 25, k_black },
    { "case right side", 32, 29, 29, 17, 24, k_grey },
    { "case upper edge beside the monitor", 32, 26, 28, 16, 16, k_grey },
    { "case front, white highlight row", 32, 4, 28, 20, 20, k_white },
    { "case front, white highlight column", 32, 3, 3, 20, 24, k_white },
    { "case front, silver left of the lamp", 32, 4, 6, 21, 24, k_silver },
    { "power lamp, lit", 32, 7, 8, 23, 23, k_lime },
    { "power lamp, lower half", 32, 7, 8, 24, 24, k_dark_green },
    { "drive slot, line above", 32, 15, 24, 22, 22, k_grey },
    { "drive slot", 32, 15, 24, 23, 23, k_black },
    { "drive button", 32, 21, 21, 24, 24, k_grey },
    // The keyboard.
    { "keyboard white edge", 32, 1, 23, 29, 29, k_white },
    { "keyboard silver edge", 32, 1, 23, 30, 30, k_silver },
    { "keyboard shadow", 32, 1, 24, 31, 31, k_black },
    { "ground left of the upper key row", 32, 0, 2, 26, 26, k_transparent },
    { "ground left of the middle key row", 32, 0, 1, 27, 27, k_transparent },
    { "ground left of the lower key row", 32, 0, 0, 28, 28, k_transparent },
    { "keyboard's lower left edge", 32, 0, 0, 29, 30, k_any_opaque },
    // The small image.
    { "small monitor", 16, 4, 14, 1, 7, k_any_opaque },
    { "small ground left of the monitor", 16, 0, 3, 0, 9, k_transparent },
    { "small ground above the monitor", 16, 0, 15, 0, 0, k_transparent },
    { "small screen", 16, 8, 9, 5, 6, k_teal },
    { "small screen, lower left", 16, 7, 7, 6, 6, k_teal },
    { "small screen, cyan corner", 16, 7, 7, 5, 5, k_cyan },
    { "small monitor shadow", 16, 4, 12, 9, 9, k_black },
    { "small keyboard white edge", 16, 1, 10, 13, 13, k_white },
    { "small keyboard shadow", 16, 1, 11, 14, 14, k_black },
    { "small ground at the bottom", 16, 0, 15, 15, 15, k_transparent },
};

TEST_F(ComputerIcon, EachPartLiesAtItsPixelsInItsColour)
{
    for (const Part& part : k_parts) {
        SCOPED_TRACE(part.name);
        // Any size other than 32 selects the small image.
        const platform::Image& image = part.size == 32 ? large().image : small().image;
        for (int y = part.top; y <= part.bottom; ++y) {
            for (int x = part.left; x <= part.right; ++x) {
                std::uint32_t actual = image.at(x, y);
                // The sentinels are tested before the exact compare, so a table entry of 0 or 1 is
                // never read as a colour.
                if (part.expected == k_any_opaque)
                    EXPECT_EQ(platform::alpha_of(actual), 0xFF) << "at (" << x << ", " << y << "): expected opaque, actual " << describe_argb(actual);
                else if (part.expected == k_transparent)
                    EXPECT_EQ(platform::alpha_of(actual), 0) << "at (" << x << ", " << y << "): expected transparent, actual " << describe_argb(actual);
                else
                    EXPECT_EQ(actual, part.expected) << "at (" << x << ", " << y << "): expected " << describe_argb(part.expected) << ", actual " << describe_argb(actual);
            }
        }
    }
}

// The keys repeat a three-pixel pattern, each row starting one pixel further
// left than the row above; the last row has no white keys.
TEST_F(ComputerIcon, KeyRowsRepeatTheirPatternShiftedLeft)
{
    struct KeyRow {
        int y;
        int first_x;
        std::uint32_t pattern[3];
    };
    const KeyRow rows[] = {
        { 26, 3, { k_black, k_white, k_grey } },
        { 27, 2, { k_black, k_white, k_grey } },
        { 28, 1, { k_black, k_grey, k_grey } },
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE("key row at y " + std::to_string(row.y));
        // The keys span the keyboard's width, up to under the case's right part.
        for (int x = row.first_x; x < row.first_x + 24; ++x) {
            // In row 27, starting at x 2, x 10 gives (10 - 2) % 3 = 2, grey; each row checks 24
            // columns, so that row runs from x 2 to x 25.
            std::uint32_t expected = row.pattern[(x - row.first_x) % 3];
            std::uint32_t actual = large().image.at(x, row.y);
            EXPECT_EQ(actual, expected) << "at (" << x << ", " << row.y << "): expected " << describe_argb(expected) << ", actual " << describe_argb(actual);
        }
    }
    // The small keyboard: two rows of alternating black and grey or silver.
    for (int y = 11; y <= 12; ++y) {
        // Counts opaque pixels in the row whatever their colour.
        int keys = 0;
        for (int x = 0; x < 16; ++x) {
            std::uint32_t here = small().image.at(x, y);
            if (platform::alpha_of(here) == 0)
                continue;
            ++keys;
            // Past the right edge next is 0, whose alpha is 0, so the last pixel and any pixel
            // beside a transparent one skip the pair check.
            std::uint32_t next = x + 1 < 16 ? small().image.at(x + 1, y) : 0;
            if (platform::alpha_of(next) == 0)
                continue;
            // Either pixel of the pair may be the black one; two blacks, or grey beside silver,
            // fail.
            bool alternates = (here == k_black && (next == k_grey || next == k_silver)) || (next == k_black && (here == k_grey || here == k_silver));
            EXPECT_TRUE(alternates) << "at (" << x << ", " << y << "): " << describe_argb(here) << " beside " << describe_argb(next);
        }
        // Requiring ten opaque pixels keeps a mostly transparent row from passing with no pairs
        // tested.
        EXPECT_GE(keys, 10) << "row " << y;
    }
}

// The small image is simplified: its screen shows no windows and its case no
// lamp or slot, so none of their colours appear in it.
TEST_F(ComputerIcon, SmallImageLeavesOutTheDetails)
{
    // All 256 pixels are compared with each of the four colours.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint32_t actual = small().image.at(x, y);
            for (std::uint32_t detail : { k_lime, k_dark_green, k_blue, k_navy })
                EXPECT_NE(actual, detail) << "at (" << x << ", " << y << "): " << describe_argb(actual);
        }
    }
}

}
