#pragma once

// Helpers for the tests of the stored pictures: reading a committed picture
// with the program's own decoder, naming colours in failure messages, and the
// colour values of a 16-bit colour depth. The pixel assertions are the
// shared ones (tests/support/pixels.h).

#include "platform/decode.h"
#include "platform/image.h"

#include "embedded/asset.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stored_picture {

using testing_support::area_is;
using testing_support::pixel_is;

// The committed file, as it lies in assets/.
inline std::vector<std::uint8_t> read_asset(asset::Name file)
{
    std::ifstream in(std::string(LUMETRA_SOURCE_DIR) + "/assets/" + std::string(file.path), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Decodes a committed picture; a missing or undecodable file fails the test
// that asked for it and gives an empty picture.
inline platform::Image load(asset::Name file)
{
    const std::string_view relative_path = file.path;
    std::vector<std::uint8_t> bytes = read_asset(file);
    if (bytes.empty()) {
        ADD_FAILURE() << relative_path << " is missing or empty";
        return {};
    }
    bool metafile = relative_path.ends_with(".wmf");
    platform::Decoded<platform::Image> decoded = metafile ? platform::decode_wmf(bytes) : platform::decode_bmp(bytes);
    if (!decoded) {
        ADD_FAILURE() << relative_path << ": " << decoded.error().message << " at byte " << decoded.error().offset;
        return {};
    }
    return *decoded;
}

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
    // As the pixel assertions take a colour: 0x00RRGGBB.
    constexpr operator std::uint32_t() const { return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue); }
};

inline Rgb rgb_at(const platform::Image& image, int x, int y)
{
    std::uint32_t pixel = image.at(x, y);
    return { platform::red_of(pixel), platform::green_of(pixel), platform::blue_of(pixel) };
}

// A picture's pixel with its alpha, for failure messages.
inline std::string describe_argb(std::uint32_t argb)
{
    char text[32];
    std::snprintf(text, sizeof text, "#%06X alpha %u", argb & 0xFFFFFFu, argb >> 24);
    return text;
}

inline std::string describe(Rgb colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", colour.red, colour.green, colour.blue);
    return text;
}

// Lets GoogleTest print a colour as (r, g, b) in its own messages.
inline void PrintTo(Rgb colour, std::ostream* out)
{
    *out << describe(colour);
}

// The values a 16-bit display can show: 8k + k/4 for the 32 steps of red and
// blue, 4k + k/16 for the 64 steps of green.
inline const std::set<int>& red_levels()
{
    static const std::set<int> levels = [] {
        std::set<int> values;
        for (int k = 0; k < 32; ++k)
            values.insert(8 * k + k / 4);
        return values;
    }();
    return levels;
}

inline const std::set<int>& green_levels()
{
    static const std::set<int> levels = [] {
        std::set<int> values;
        for (int k = 0; k < 64; ++k)
            values.insert(4 * k + k / 16);
        return values;
    }();
    return levels;
}

inline bool is_16_bit_colour(Rgb colour)
{
    return red_levels().contains(colour.red) && red_levels().contains(colour.blue) && green_levels().contains(colour.green);
}

// The grey level of a pixel as the mean of its three channels.
inline double level_of(Rgb colour)
{
    return (colour.red + colour.green + colour.blue) / 3.0;
}

// Whether a decoder read a committed file; what it read goes into out, and a
// failure says why and at which byte the decoder stopped.
template<typename Decoded, typename T>
::testing::AssertionResult decoded_into(Decoded&& decoded, T& out)
{
    if (!decoded.has_value())
        return ::testing::AssertionFailure() << decoded.error().message << " at byte " << decoded.error().offset;
    out = std::move(*decoded);
    return ::testing::AssertionSuccess();
}

// Whether a picture has the size a test reads it at.
inline ::testing::AssertionResult has_size(const platform::Image& image, int width, int height)
{
    if (image.width != width || image.height != height)
        return ::testing::AssertionFailure() << "the picture is " << image.width << " x " << image.height << ", not " << width << " x " << height;
    return ::testing::AssertionSuccess();
}

// A suite of tests on one committed picture: loaded once for the suite, its
// size checked before each test.
template<const asset::Name& File, int Width, int Height>
class Suite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_picture = load(File); }
    static void TearDownTestSuite() { s_picture = {}; }

    void SetUp() override
    {
        ASSERT_TRUE(has_size(s_picture, Width, Height)) << File.path;
    }

    static inline platform::Image s_picture;
};

}
