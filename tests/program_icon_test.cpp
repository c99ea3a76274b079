// The stored program icon, decoded by the program's own decoder: its six
// images in their order, the 256-colour masks against the soft alpha, and the
// colours of the monitor and the painter's palette.

#include "tests/stored_picture.h"
#include "platform/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using stored_picture::describe_argb;
using stored_picture::read_asset;

int red(std::uint32_t c) { return platform::red_of(c); }
int green(std::uint32_t c) { return platform::green_of(c); }
int blue(std::uint32_t c) { return platform::blue_of(c); }

class ProgramIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stored_picture::decoded_into(platform::decode_ico(read_asset(asset::shell_lumetra_ico)), m_entries));
        ASSERT_EQ(m_entries.size(), 6u);
    }

    // The 256-colour image and the 32-bit image of one size.
    const platform::IconEntry& indexed(int size) const { return m_entries[index_of(size)]; }
    const platform::IconEntry& soft(int size) const { return m_entries[index_of(size) + 3]; }

    static std::size_t index_of(int size) { return size == 48 ? 0 : size == 32 ? 1 : 2; }

    std::vector<platform::IconEntry> m_entries;
};

TEST_F(ProgramIcon, HoldsSixImagesInOrder)
{
    const int sizes[] = { 48, 32, 16, 48, 32, 16 };
    const int depths[] = { 8, 8, 8, 32, 32, 32 };
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(m_entries[i].image.width, sizes[i]);
        EXPECT_EQ(m_entries[i].image.height, sizes[i]);
        EXPECT_EQ(m_entries[i].bits_per_pixel, depths[i]);
        if (depths[i] == 8) {
            EXPECT_LE(m_entries[i].palette.size(), 256u);
        }
    }
}

// The 256-colour image is opaque exactly where the soft image is at least
// half opaque, and there shows nearly the same colour. Under its mask it
// carries black, so that the ground is not inverted.
TEST_F(ProgramIcon, MasksFollowTheAlphaChannel)
{
    for (int size : { 48, 32, 16 }) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const platform::IconEntry& mask_image = indexed(size);
        const platform::Image& alpha_image = soft(size).image;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint32_t masked = mask_image.image.at(x, y);
                std::uint32_t smooth = alpha_image.at(x, y);
                bool opaque = platform::alpha_of(smooth) >= 128;
                EXPECT_EQ(platform::alpha_of(masked), opaque ? 0xFF : 0)
                    << "at (" << x << ", " << y << "): 256-colour " << describe_argb(masked) << ", 32-bit " << describe_argb(smooth);
                if (!opaque) {
                    EXPECT_EQ(masked & 0xFFFFFF, 0u) << "at (" << x << ", " << y << "): masked pixel is not black";
                    continue;
                }
                int error = std::max({ std::abs(red(masked) - red(smooth)), std::abs(green(masked) - green(smooth)), std::abs(blue(masked) - blue(smooth)) });
                EXPECT_LE(error, 40) << "at (" << x << ", " << y << "): 256-colour " << describe_argb(masked) << ", 32-bit " << describe_argb(smooth);
            }
        }
    }
}

TEST_F(ProgramIcon, SoftImagesHavePartlyTransparentEdges)
{
    for (int size : { 48, 32, 16 }) {
        SCOPED_TRACE(std::to_string(size) + " px");
        int clear = 0, partial = 0, solid = 0;
        for (std::uint32_t pixel : soft(size).image.pixels) {
            int alpha = platform::alpha_of(pixel);
            clear += alpha == 0 ? 1 : 0;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
            solid += alpha == 255 ? 1 : 0;
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(partial, size / 2);
        EXPECT_GT(solid, size * size / 2);
    }
}

struct Sample {
    const char* what;
    int x;
    int y;
    std::function<bool(std::uint32_t)> looks_right;
};

bool is_light_blue(std::uint32_t c) { return blue(c) >= 200 && blue(c) > red(c) + 60 && green(c) > red(c) + 20; }
bool is_lavender_grey(std::uint32_t c) { return blue(c) > green(c) && blue(c) > red(c) && std::min({ red(c), green(c) }) >= 140 && blue(c) - green(c) < 50; }
bool is_paler_blue(std::uint32_t c) { return blue(c) >= 230 && red(c) >= 170 && blue(c) > red(c) + 30 && green(c) > red(c); }
bool is_pale(std::uint32_t c) { return std::min({ red(c), green(c), blue(c) }) >= 200; }

TEST_F(ProgramIcon, LargeImagesShowTheMonitorAndThePalette)
{
    const Sample samples[] = {
        { "screen", 36, 16, is_light_blue },
        { "screen, lower right", 38, 24, is_light_blue },
        { "reflection", 18, 14, is_paler_blue },
        { "casing right of the screen", 43, 18, is_lavender_grey },
        { "casing below the screen", 16, 33, is_lavender_grey },
        { "foot", 15, 43, is_pale },
        { "palette", 34, 34, [](std::uint32_t c) { return (c & 0xFFFFFF) == 0xFFFFFF; } },
        { "palette near its right rim", 44, 36, [](std::uint32_t c) { return (c & 0xFFFFFF) == 0xFFFFFF; } },
        // What lies behind the palette shows through its thumb hole.
        { "thumb hole", 28, 38, [](std::uint32_t c) { return is_lavender_grey(c) && !is_pale(c); } },
    };
    for (const platform::IconEntry* entry : { &indexed(48), &soft(48) }) {
        SCOPED_TRACE(std::to_string(entry->bits_per_pixel) + "-bit image");
        for (const Sample& sample : samples) {
            std::uint32_t actual = entry->image.at(sample.x, sample.y);
            EXPECT_EQ(platform::alpha_of(actual), 0xFF) << sample.what << " at (" << sample.x << ", " << sample.y << ")";
            EXPECT_TRUE(sample.looks_right(actual)) << sample.what << " at (" << sample.x << ", " << sample.y << "): actual " << describe_argb(actual);
        }
        // The screen lies left of the palette and the palette in front of the
        // monitor's right half: a light-blue pixel left of the middle, white
        // ones right of it.
        EXPECT_TRUE(is_light_blue(entry->image.at(22, 26))) << describe_argb(entry->image.at(22, 26));
        EXPECT_TRUE(std::all_of(&samples[0], &samples[2], [&](const Sample& s) { return !is_paler_blue(entry->image.at(s.x, s.y)); }))
            << "the screen is as pale as its reflection";
    }
}

// The five dabs of paint, each a clear colour of its own, appear on the
// palette at every size and in both depths.
TEST_F(ProgramIcon, FiveDabsOfPaint)
{
    struct Paint {
        const char* name;
        std::function<bool(std::uint32_t)> matches;
    };
    const Paint paints[] = {
        { "yellow", [](std::uint32_t c) { return red(c) >= 220 && green(c) >= 190 && blue(c) <= 80; } },
        { "orange", [](std::uint32_t c) { return red(c) >= 220 && green(c) >= 100 && green(c) <= 170 && blue(c) <= 80; } },
        { "red", [](std::uint32_t c) { return red(c) >= 190 && green(c) <= 70 && blue(c) <= 70; } },
        { "green", [](std::uint32_t c) { return green(c) >= 130 && red(c) <= 90 && blue(c) <= 100; } },
        { "blue", [](std::uint32_t c) { return blue(c) >= 190 && red(c) <= 80 && green(c) <= 120; } },
    };
    for (const platform::IconEntry& entry : m_entries) {
        SCOPED_TRACE(std::to_string(entry.image.width) + " px, " + std::to_string(entry.bits_per_pixel) + "-bit");
        for (const Paint& paint : paints) {
            bool found = std::any_of(entry.image.pixels.begin(), entry.image.pixels.end(),
                [&](std::uint32_t c) { return platform::alpha_of(c) == 0xFF && paint.matches(c); });
            EXPECT_TRUE(found) << "no " << paint.name << " paint";
        }
    }
}

}
