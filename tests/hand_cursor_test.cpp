// The stored hand cursor, decoded by the program's own decoder and compared
// pixel for pixel with the hand as the program's users are meant to see it.

#include "tests/stored_picture.h"
#include "platform/decode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using stored_picture::describe_argb;
using stored_picture::read_asset;

// The hand, one character per pixel: '.' transparent, g grey, w white,
// s silver, k black, n navy, b blue.
constexpr std::array<std::string_view, 32> k_hand = {
    "................................",
    "............gg..................",
    "...........gwsk.................",
    "...........gwsk.................",
    "...........gwsk.................",
    "...........gwsk.................",
    "...........gwskgg...............",
    "...........gwskwskgg............",
    "...........gwskwskwsk...........",
    "...........gwskwskwskgg.........",
    ".....ggk...gwskwskwskwsk........",
    ".....gwsk..gwwgwwgwskwsk........",
    "......gwsk.gwwwwwwwwgwsk........",
    "......gwwskkwwwwwwwwwwsk........",
    ".......gwwsswwwwwwwwwwsk........",
    ".......gwwwwwwwwwwwwwwsk........",
    "........gwwwwwwwwwwwwwsk........",
    "........gwwwwwwwwwwwwsk.........",
    ".........gwwwwwwwwwwwsk.........",
    ".........gwwwwwwwwwwwsk.........",
    "..........gwwwwwwwwwsk..........",
    "...........gwwwwwwwwsk..........",
    "............gwwwwwwsk...........",
    "............gwwwwwwsk...........",
    "............nnkkkkkkk...........",
    "...........nbbnnnnnnnk..........",
    "...........nbbnnnnnnnk..........",
    "...........nbbnnnnnnnk..........",
    "...........nbbnnnnnnnk..........",
    "...........nbbnnnnnnnk..........",
    "................................",
    "................................",
};

// Maps a letter of k_hand to its 0xRRGGBB colour. An unknown letter records a non-fatal failure
// and yields black, so the pixel check still runs and reports too.
std::uint32_t expected_rgb(char c)
{
    switch (c) {
    case 'g': return 0x808080;
    case 'w': return 0xFFFFFF;
    case 's': return 0xC0C0C0;
    case 'k': return 0x000000;
    case 'n': return 0x000080;
    case 'b': return 0x0000FF;
    default: ADD_FAILURE() << "unknown character '" << c << "' in the expected hand"; return 0;
    }
}

class HandCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each of these is fatal, so the tests never index a cursor that failed to decode or that
        // has fewer than 32 × 32 pixels or indices.
        ASSERT_TRUE(stored_picture::decoded_into(platform::decode_cur(read_asset(asset::shell_hand_cur)), m_cursor));
        ASSERT_TRUE(stored_picture::has_size(m_cursor.entry.image, 32, 32));
        ASSERT_EQ(m_cursor.entry.indices.size(), 32u * 32u);
    }

    platform::Cursor m_cursor;
};

TEST_F(HandCursor, IsSixteenColoursWithTheHotSpotOnTheFingertip)
{
    // Four bits a pixel, so the palette has 16 entries, each compared as 0xRRGGBB.
    EXPECT_EQ(m_cursor.entry.bits_per_pixel, 4);
    const std::vector<std::uint32_t> standard = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    EXPECT_EQ(m_cursor.entry.palette, standard);
    EXPECT_EQ(m_cursor.hot_x, 12);
    EXPECT_EQ(m_cursor.hot_y, 1);
    // The hot spot is the top-left pixel of the fingertip: opaque, with
    // nothing opaque above it or to its left in its row.
    const platform::Image& image = m_cursor.entry.image;
    // Row 1 of k_hand has its first letter in column 12, so (12, 1) must be opaque while its left
    // neighbour (11, 1) and the pixel above it (12, 0) must be transparent.
    EXPECT_EQ(platform::alpha_of(image.at(12, 1)), 0xFF);
    EXPECT_EQ(platform::alpha_of(image.at(11, 1)), 0);
    EXPECT_EQ(platform::alpha_of(image.at(12, 0)), 0);
}

TEST_F(HandCursor, EveryPixelMatchesTheHand)
{
    const platform::Image& image = m_cursor.entry.image;
    int opaque = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            char c = k_hand[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            std::uint32_t actual = image.at(x, y);
            // Indices are row-major with 32 per row, so pixel (x, y) is entry y * 32 + x.
            std::uint8_t index = m_cursor.entry.indices[static_cast<std::size_t>(y * 32 + x)];
            if (c == '.') {
                // Transparent, and black beneath the mask, so it never inverts the screen.
                EXPECT_EQ(actual, 0u) << "at (" << x << ", " << y << "): expected transparent black, actual " << describe_argb(actual);
                EXPECT_EQ(index, 0) << "at (" << x << ", " << y << "): a transparent pixel carries index " << int { index };
                continue;
            }
            ++opaque;
            // Alpha is masked off so the set holds plain RGB values to compare with the six table
            // colours.
            colours.insert(actual & 0xFFFFFF);
            // Opaque means alpha 0xFF over the table's colour, so 'n' expects 0xFF000080.
            std::uint32_t expected = 0xFF000000u | expected_rgb(c);
            EXPECT_EQ(actual, expected) << "at (" << x << ", " << y << "): expected " << describe_argb(expected) << ", actual " << describe_argb(actual);
        }
    }
    // Pins the number of opaque pixels along with each one's colour.
    EXPECT_EQ(opaque, 321);
    // Set equality, so a colour that never appears fails as well as an extra one.
    EXPECT_EQ(colours, (std::set<std::uint32_t> { 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0x000080, 0x0000FF }));
}

}
