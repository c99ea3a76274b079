// The grey-scale chart that ends the colour sequence, read from the stored
// metafile with the program's decoder and checked for what the user must see:
// frame, rules, margins, the three ramps' levels by column, the plain
// stretches, and the 16-bit colour values with their dither.

#include "tests/stored_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using stored_picture::pixel_is;
using stored_picture::Rgb;

constexpr Rgb k_white { 255, 255, 255 };
constexpr Rgb k_black { 0, 0, 0 };

constexpr int k_first_column = 7;
constexpr int k_last_column = 661;

struct Band {
    const char* name;
    int top;
    int bottom;
};
constexpr std::array<Band, 3> k_bands = { {
    { "light ramp", 7, 27 },
    { "falling ramp", 29, 145 },
    { "dark ramp", 147, 166 },
} };

class Chart : public stored_picture::Suite<asset::colour_chart_wmf, 668, 172> {
protected:
    // The level of one column: the mean over all rows of its band.
    static double column_level(const Band& band, int x)
    {
        double sum = 0.0;
        for (int y = band.top; y <= band.bottom; ++y)
            sum += stored_picture::level_of(stored_picture::rgb_at(s_picture, x, y));
        return sum / (band.bottom - band.top + 1);
    }

    // The level at a column as the chart is read by eye: the mean over
    // four neighbouring columns, from the one before to two after, kept
    // inside the band (so the last entry covers columns 658 to 661).
    static double level_at(const Band& band, int x)
    {
        int first = std::clamp(x - 1, k_first_column, k_last_column - 3);
        double sum = 0.0;
        for (int column = first; column < first + 4; ++column)
            sum += column_level(band, column);
        return sum / 4.0;
    }
};

TEST_F(Chart, MarginsAreWhite)
{
    EXPECT_TRUE(testing_support::margins_are(s_picture, { 6, 6, 663, 168 }, k_white));
}

TEST_F(Chart, FrameAndRulesAreBlackWithDarkGreyCorners)
{
    EXPECT_TRUE(area_is(s_picture, { 7, 6, 662, 7 }, k_black)) << "top side";
    EXPECT_TRUE(area_is(s_picture, { 7, 167, 662, 168 }, k_black)) << "bottom side";
    EXPECT_TRUE(area_is(s_picture, { 6, 7, 7, 167 }, k_black)) << "left side";
    EXPECT_TRUE(area_is(s_picture, { 662, 7, 663, 167 }, k_black)) << "right side";
    EXPECT_TRUE(area_is(s_picture, { 6, 28, 663, 29 }, k_black)) << "upper rule";
    EXPECT_TRUE(area_is(s_picture, { 6, 146, 663, 147 }, k_black)) << "lower rule";

    EXPECT_TRUE(pixel_is(s_picture, 6, 6, Rgb { 41, 40, 41 }));
    EXPECT_TRUE(pixel_is(s_picture, 662, 6, Rgb { 41, 44, 41 }));
    EXPECT_TRUE(pixel_is(s_picture, 6, 167, Rgb { 16, 16, 16 }));
    EXPECT_TRUE(pixel_is(s_picture, 662, 167, Rgb { 16, 16, 16 }));
}

TEST_F(Chart, EveryRampPixelIsASixteenBitGreyWithRedEqualToBlue)
{
    for (const Band& band : k_bands) {
        for (int y = band.top; y <= band.bottom; ++y) {
            for (int x = k_first_column; x <= k_last_column; ++x) {
                Rgb colour = stored_picture::rgb_at(s_picture, x, y);
                ASSERT_TRUE(stored_picture::is_16_bit_colour(colour) && colour.red == colour.blue)
                    << band.name << ": pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
                // Both channels lie on the two values nearest the same grey,
                // so they never drift apart into a tint.
                ASSERT_LE(std::abs(colour.green - colour.red), 8) << band.name << ": pixel (" << x << ", " << y << ") is " << stored_picture::describe(colour);
            }
        }
    }
}

TEST_F(Chart, DitherRepeatsEveryFourRowsAndOnPlainLevelsEveryFourColumns)
{
    for (const Band& band : k_bands) {
        for (int y = band.top; y + 4 <= band.bottom; ++y) {
            for (int x = k_first_column; x <= k_last_column; ++x)
                ASSERT_TRUE(pixel_is(s_picture, x, y + 4, stored_picture::rgb_at(s_picture, x, y))) << band.name << ", four rows below (" << x << ", " << y << ")";
        }
    }
    // The light ramp holds level 240 over columns 7 to 54, a mixed grey.
    const Band& light = k_bands[0];
    for (int y = light.top; y <= light.bottom; ++y) {
        for (int x = 7; x + 4 <= 54; ++x)
            ASSERT_TRUE(pixel_is(s_picture, x + 4, y, stored_picture::rgb_at(s_picture, x, y))) << "four columns right of (" << x << ", " << y << ")";
    }
}

// The level of each ramp at the listed columns; the measured level rounds to
// the listed one, so it lies within a level of it.
struct LevelRow {
    int x;
    std::array<double, 3> levels;
};
constexpr std::array<LevelRow, 15> k_level_table = { {
    { 7, { 240, 255, 0 } },
    { 63, { 241, 255, 10 } },
    { 100, { 241, 254, 11 } },
    { 150, { 243, 247, 15 } },
    { 200, { 244, 237, 20 } },
    { 250, { 246, 223, 23 } },
    { 300, { 249, 205, 28 } },
    { 350, { 252, 183, 32 } },
    { 400, { 254, 159, 35 } },
    { 450, { 254, 133, 37 } },
    { 500, { 255, 106, 40 } },
    { 550, { 255, 80, 41 } },
    { 600, { 255, 53, 42 } },
    { 650, { 255, 22, 42 } },
    { 661, { 255, 10, 42 } },
} };

TEST_F(Chart, RampLevelsFollowTheTable)
{
    for (const LevelRow& row : k_level_table) {
        for (std::size_t band = 0; band < k_bands.size(); ++band) {
            SCOPED_TRACE(::testing::Message() << k_bands[band].name << " at column " << row.x);
            EXPECT_NEAR(level_at(k_bands[band], row.x), row.levels[band], 1.0);
        }
    }
}

TEST_F(Chart, RampsStayNearAStraightLineBetweenNeighbouringEntries)
{
    for (std::size_t band = 0; band < k_bands.size(); ++band) {
        for (std::size_t i = 0; i + 1 < k_level_table.size(); ++i) {
            const LevelRow& left = k_level_table[i];
            const LevelRow& right = k_level_table[i + 1];
            // The dark ramp is black to column 60 and steps up in three
            // columns, so a line from column 7 does not describe it.
            if (band == 2 && left.x < 63)
                continue;
            for (int x = left.x; x <= right.x; ++x) {
                double t = double(x - left.x) / (right.x - left.x);
                double line = left.levels[band] + t * (right.levels[band] - left.levels[band]);
                ASSERT_NEAR(level_at(k_bands[band], x), line, 3.0) << k_bands[band].name << " at column " << x;
            }
        }
    }
}

TEST_F(Chart, RampsRunOneWayWithTheFallingRampSteepestNextToBlack)
{
    // Neighbouring windows may differ by the dither's grain, never by more.
    constexpr double k_grain = 0.5;
    for (int x = k_first_column + 1; x <= k_last_column; ++x) {
        EXPECT_GE(level_at(k_bands[0], x), level_at(k_bands[0], x - 1) - k_grain) << "light ramp at column " << x;
        EXPECT_LE(level_at(k_bands[1], x), level_at(k_bands[1], x - 1) + k_grain) << "falling ramp at column " << x;
        EXPECT_GE(level_at(k_bands[2], x), level_at(k_bands[2], x - 1) - k_grain) << "dark ramp at column " << x;
    }
    const Band& falling = k_bands[1];
    double drop_next_to_white = level_at(falling, 107) - level_at(falling, 307);
    double drop_next_to_black = level_at(falling, 461) - level_at(falling, 661);
    EXPECT_LT(drop_next_to_white, drop_next_to_black / 2);
}

// Stretches of one plain colour: every pixel of every row of the band.
struct PlainStretch {
    std::size_t band;
    int first;
    int last;
    Rgb colour;
};
constexpr std::array<PlainStretch, 5> k_plain_stretches = { {
    { 0, 479, 661, { 255, 255, 255 } },
    { 1, 7, 67, { 255, 255, 255 } },
    { 1, 99, 107, { 255, 251, 255 } },
    { 2, 7, 60, { 0, 0, 0 } },
    { 2, 527, 579, { 41, 40, 41 } },
} };

TEST_F(Chart, PlainStretchesHoldOneColour)
{
    for (const PlainStretch& stretch : k_plain_stretches) {
        const Band& band = k_bands[stretch.band];
        EXPECT_TRUE(area_is(s_picture, { stretch.first, band.top, stretch.last + 1, band.bottom + 1 }, stretch.colour))
            << band.name << ", columns " << stretch.first << " to " << stretch.last;
    }
}

TEST_F(Chart, EndsOfTheRampsHoldTheirLevels)
{
    // Single columns are measured alone; a column sees only a quarter of
    // the dither's thresholds, so it may miss by the better part of a level.
    struct ColumnCase {
        std::size_t band;
        int x;
        double level;
    };
    constexpr std::array<ColumnCase, 4> k_columns = { {
        { 2, 61, 4 }, { 2, 62, 8 }, { 2, 63, 11 }, { 1, 661, 5 },
    } };
    for (const ColumnCase& column : k_columns)
        EXPECT_NEAR(column_level(k_bands[column.band], column.x), column.level, 1.0) << k_bands[column.band].name << " column " << column.x;

    for (int x = 7; x <= 54; ++x)
        EXPECT_NEAR(level_at(k_bands[0], x), 240.0, 0.5) << "light ramp column " << x;
    for (int x = 527; x <= 661; ++x) {
        double level = level_at(k_bands[2], x);
        EXPECT_TRUE(level >= 40.5 && level <= 42.5) << "dark ramp column " << x << " at level " << level;
    }
}

// The metafile's records, as the screen's picture loader reads them.
struct Record {
    std::uint16_t function;
    std::span<const std::uint8_t> parameters;
};

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t double_word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return word_at(bytes, offset) | std::uint32_t { word_at(bytes, offset + 2) } << 16;
}

TEST(ChartMetafile, HoldsOneUnstretchedBitmapUnderAnisotropicMapping)
{
    std::vector<std::uint8_t> bytes = stored_picture::read_asset(asset::colour_chart_wmf);
    ASSERT_GT(bytes.size(), 40u);
    std::span<const std::uint8_t> file(bytes);

    EXPECT_EQ(double_word_at(file, 0), 0x9AC6CDD7u) << "placeable key";
    EXPECT_EQ(word_at(file, 6), 0) << "box left";
    EXPECT_EQ(word_at(file, 8), 0) << "box top";
    EXPECT_EQ(word_at(file, 10), 668) << "box right";
    EXPECT_EQ(word_at(file, 12), 172) << "box bottom";
    EXPECT_EQ(word_at(file, 14), 96) << "units per inch";

    std::vector<Record> records;
    std::size_t offset = 22 + 18;
    while (offset + 6 <= file.size()) {
        std::size_t size = std::size_t { double_word_at(file, offset) } * 2;
        ASSERT_GE(size, 6u) << "record at byte " << offset;
        ASSERT_LE(offset + size, file.size()) << "record at byte " << offset;
        records.push_back({ word_at(file, offset + 4), file.subspan(offset + 6, size - 6) });
        offset += size;
        if (records.back().function == 0)
            break;
    }

    // Set map mode, window origin, window extent, fill mode, background
    // mode, the bitmap, end of file.
    const std::vector<std::uint16_t> k_functions = { 0x0103, 0x020B, 0x020C, 0x0106, 0x0102, 0x0F43, 0x0000 };
    std::vector<std::uint16_t> functions;
    for (const Record& record : records)
        functions.push_back(record.function);
    ASSERT_EQ(functions, k_functions);

    EXPECT_EQ(word_at(records[0].parameters, 0), 8) << "anisotropic mapping";
    EXPECT_EQ(word_at(records[1].parameters, 0), 0) << "window origin y";
    EXPECT_EQ(word_at(records[1].parameters, 2), 0) << "window origin x";
    EXPECT_EQ(word_at(records[2].parameters, 0), 172) << "window extent y";
    EXPECT_EQ(word_at(records[2].parameters, 2), 668) << "window extent x";
    EXPECT_EQ(word_at(records[3].parameters, 0), 2) << "winding fill";
    EXPECT_EQ(word_at(records[4].parameters, 0), 1) << "transparent background";

    std::span<const std::uint8_t> bitmap = records[5].parameters;
    EXPECT_EQ(double_word_at(bitmap, 0), 0x00CC0020u) << "source copy";
    // Source height, width, y, x, then destination height, width, y, x.
    const std::array<std::uint16_t, 8> k_placement = { 172, 668, 0, 0, 172, 668, 0, 0 };
    for (std::size_t i = 0; i < k_placement.size(); ++i)
        EXPECT_EQ(word_at(bitmap, 6 + 2 * i), k_placement[i]) << "placement word " << i;
    std::size_t header = 22;
    EXPECT_EQ(double_word_at(bitmap, header + 4), 668u) << "bitmap width";
    EXPECT_EQ(double_word_at(bitmap, header + 8), 172u) << "bitmap height";
    EXPECT_EQ(word_at(bitmap, header + 14), 24) << "bits per pixel";
}

}
