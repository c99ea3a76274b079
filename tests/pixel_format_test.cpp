// The conversion of the program's 8-bit channels into a display's pixel
// values, for the masks displays use, and the choice among the visuals a
// display offers.

#include "platform/pixel_format.h"
#include "tests/stored_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::ChannelMasks;
using platform::PixelFormat;
using platform::VisualOffer;

// Each triple is the red, green and blue mask in that order; the "bgr" forms move blue to the high
// bits, and the 101010 forms are 10 bits per channel in a 30-bit value.
constexpr ChannelMasks k_rgb565 { 0xF800, 0x07E0, 0x001F };
constexpr ChannelMasks k_rgb555 { 0x7C00, 0x03E0, 0x001F };
constexpr ChannelMasks k_rgb888 { 0xFF0000, 0x00FF00, 0x0000FF };
constexpr ChannelMasks k_bgr888 { 0x0000FF, 0x00FF00, 0xFF0000 };
constexpr ChannelMasks k_rgb101010 { 0x3FF00000, 0x000FFC00, 0x000003FF };
constexpr ChannelMasks k_bgr101010 { 0x000003FF, 0x000FFC00, 0x3FF00000 };

// Formats a value as 0x and eight upper-case hex digits, so comparing these strings makes a
// failure print both values readably; the 16-byte buffer holds the ten characters and the
// terminator.
std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

TEST(PixelFormat, WidensOrNarrowsEachChannel)
{
    struct Case {
        std::uint8_t value;
        int bits;
        std::uint32_t expected;
    };
    // Widening repeats the top bits into the new low bits (0x80 to 10 bits is 0x200 | 0x80 >> 6 =
    // 0x202, to 12 bits 0x800 | 0x8 = 0x808); narrowing keeps only the top bits (0x84 to 6 bits is
    // 0x84 >> 2 = 0x21, and 0x07 to 5 bits drops to 0).
    Case const cases[] = {
        { 0xFF, 10, 0x3FF }, { 0x80, 10, 0x202 }, { 0x00, 10, 0x000 }, { 0x01, 10, 0x004 }, { 0x7F, 10, 0x1FD },
        { 0xFF, 5, 0x1F }, { 0x80, 5, 0x10 }, { 0x07, 5, 0x00 }, { 0x08, 5, 0x01 },
        { 0xFF, 6, 0x3F }, { 0x84, 6, 0x21 }, { 0x03, 6, 0x00 },
        { 0xAB, 8, 0xAB }, { 0x12, 16, 0x1212 }, { 0xFF, 16, 0xFFFF }, { 0x80, 12, 0x808 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::widen_channel(c.value, c.bits), c.expected) << hex(c.value) << " in " << c.bits << " bits";
}

TEST(PixelFormat, PlacesEachChannelUnderItsMask)
{
    struct Case {
        const char* name;
        ChannelMasks masks;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> colours; // 0x00RRGGBB, the display's pixel
    };
    // Worked 565 case: 0x123456 gives red 0x12 >> 3 = 2, green 0x34 >> 2 = 0x0D, blue 0x56 >> 3 =
    // 0x0A, placed as 0x1000 | 0x1A0 | 0x0A = 0x11AA. The 0xAB123456 case shows the byte above red
    // is ignored.
    std::vector<Case> const cases = {
        { "16 bits, 565", k_rgb565,
            { { 0xFFFFFF, 0xFFFF }, { 0xFF0000, 0xF800 }, { 0x00FF00, 0x07E0 }, { 0x0000FF, 0x001F }, { 0x808080, 0x8410 },
                { 0x123456, 0x11AA }, { 0x070307, 0x0000 } } },
        { "15 bits, 555", k_rgb555, { { 0xFFFFFF, 0x7FFF }, { 0x808080, 0x4210 }, { 0x00FF00, 0x03E0 }, { 0x123456, 0x08CA } } },
        { "24 bits", k_rgb888, { { 0x123456, 0x123456 }, { 0xFFFFFF, 0xFFFFFF }, { 0xAB123456, 0x123456 } } },
        { "24 bits, blue highest", k_bgr888, { { 0x123456, 0x563412 }, { 0xFF0000, 0x0000FF } } },
        { "30 bits", k_rgb101010,
            { { 0xFFFFFF, 0x3FFFFFFF }, { 0x800000, 0x20200000 }, { 0x008000, 0x00080800 }, { 0x000080, 0x00000202 },
                { 0x000000, 0x00000000 } } },
        { "30 bits, blue highest", k_bgr101010, { { 0xFF0000, 0x000003FF }, { 0x0000FF, 0x3FF00000 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto const format = PixelFormat::from_masks(c.masks);
        ASSERT_TRUE(format);
        for (auto [colour, expected] : c.colours)
            EXPECT_EQ(hex(format->pixel(colour)), hex(expected)) << "colour " << hex(colour);
        // Of the masks tried here, only plain 24-bit red-green-blue is expected to report that the
        // 0x00RRGGBB value can pass through unchanged.
        EXPECT_EQ(format->keeps_xrgb(), c.masks == k_rgb888);
    }
}

// Each mask set is expected to be refused, so from_masks must yield an empty result instead of a
// format.
TEST(PixelFormat, RefusesMasksNoDisplayCouldMean)
{
    ChannelMasks const cases[] = {
        { 0, 0xFF00, 0xFF }, // no red
        { 0xF0F000, 0xF00, 0xFF }, // red in two runs
        { 0xFF0000, 0x1FF00, 0xFF }, // green overlaps red
        { 0xFFFFF000, 0xF00, 0xFF }, // red wider than 16 bits
    };
    for (const ChannelMasks& masks : cases)
        EXPECT_FALSE(PixelFormat::from_masks(masks)) << hex(masks.red) << " " << hex(masks.green) << " " << hex(masks.blue);
}

// An area of a frame held from display position (20, 10), converted a
// rectangle at a time as the pixels leave for the display: only the
// rectangle is written, at the place its display position gives.
TEST(PixelFormat, ConvertsOneRectangleOfAnArea)
{
    // Pixel i holds i * 0x0B0D11, so every pixel of the 5 by 4 frame has a distinct colour and a
    // misplaced write shows up.
    constexpr int k_width = 5, k_rows = 4, k_left = 20, k_top = 10;
    std::vector<std::uint32_t> pixels(k_width * k_rows);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i) * 0x0B0D11u;
    platform::Framebuffer const frame { pixels.data(), k_width, k_rows, k_width, k_top, k_left };
    // Right and bottom are exclusive, so only the 3 by 2 block of columns 21 to 23 and rows 11 to
    // 12 is converted.
    platform::PixelRect const rect { 21, 11, 24, 13 }; // columns 21-23 of display rows 11-12

    auto const rgb565 = PixelFormat::from_masks(k_rgb565);
    ASSERT_TRUE(rgb565);
    // Six 16-bit slots per row for five pixels, so one padding slot per row must stay untouched
    // too.
    constexpr std::size_t k_stride = 12; // 2 bytes a pixel, rows padded
    // Filled with 0xEEEE so every pixel outside the rectangle can be checked as never written.
    std::vector<std::uint16_t> image(k_stride / 2 * k_rows, 0xEEEE);
    rgb565->convert(frame, rect, { reinterpret_cast<std::byte*>(image.data()), k_stride, k_left, k_top, 2 });
    for (int y = k_top; y < k_top + k_rows; ++y) {
        for (int x = k_left; x < k_left + k_width; ++x) {
            // Destination index is the row within the area times the stride in pixels (12 / 2 = 6)
            // plus the column within the area.
            std::uint16_t const seen = image[static_cast<std::size_t>(y - k_top) * k_stride / 2 + static_cast<std::size_t>(x - k_left)];
            std::uint32_t const expected = rect.contains(x, y) ? rgb565->pixel(frame.pixel(x, y)) : 0xEEEE;
            EXPECT_EQ(hex(seen), hex(expected)) << "pixel (" << x << ", " << y << ")";
        }
    }

    // At 4 bytes a pixel the frame's own memory can take the result.
    auto const deep = PixelFormat::from_masks(k_rgb101010);
    ASSERT_TRUE(deep);
    // Converting in place overwrites the source pixels, so the expected values must come from this
    // copy taken first.
    std::vector<std::uint32_t> const before = pixels;
    // The destination here is the frame's own buffer with its own stride of 5 pixels at 4 bytes
    // each, so frame.pixel reads the converted values back afterwards.
    deep->convert(frame, rect, { reinterpret_cast<std::byte*>(pixels.data()), k_width * 4, k_left, k_top, 4 });
    for (int y = k_top; y < k_top + k_rows; ++y) {
        for (int x = k_left; x < k_left + k_width; ++x) {
            std::uint32_t const old = before[static_cast<std::size_t>(y - k_top) * k_width + static_cast<std::size_t>(x - k_left)];
            EXPECT_EQ(hex(frame.pixel(x, y)), hex(rect.contains(x, y) ? deep->pixel(old) : old)) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// The grey chart and the circle picture hold only colours of a 16-bit
// display: on one, each of their pixels must show exactly the 565 value it
// was drawn as, which read back at 8 bits a channel (bits repeated, as the
// pictures were made) is the stored colour again.
TEST(PixelFormat, SixteenBitPicturesLandOnTheirOwnValues)
{
    auto const rgb565 = PixelFormat::from_masks(k_rgb565);
    ASSERT_TRUE(rgb565);
    for (asset::Name const name : { asset::colour_chart_wmf, asset::pattern_circle_bmp }) {
        SCOPED_TRACE(std::string(name.path));
        platform::Image const picture = stored_picture::load(name);
        ASSERT_GT(picture.pixels.size(), 0u);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Masking drops the byte above red, which the comparison of 0x00RRGGBB colours
                // does not include.
                std::uint32_t const stored = picture.at(x, y) & 0xFFFFFFu;
                std::uint32_t const value = rgb565->pixel(stored);
                std::uint32_t const red = value >> 11, green = (value >> 5) & 0x3F, blue = value & 0x1F;
                // Each channel is widened back to 8 bits by bit repetition: red 0x10 becomes 0x80
                // | 0x04 = 0x84. So a stored 0x84 survives the round trip, while a stored 0x80
                // would read back as 0x84 and fail.
                std::uint32_t const shown = (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
                ASSERT_EQ(hex(shown), hex(stored)) << "pixel (" << x << ", " << y << ") shows as 565 value " << hex(value);
            }
        }
    }
}

TEST(PixelFormat, ChoosesAVisualTheProgramCanDrawOn)
{
    using Kind = VisualOffer::Kind;
    // The palette offer carries no masks; true8's masks give 3, 3 and 2 bits per channel, and
    // true12's give 4 bits per channel.
    VisualOffer const pseudo8 { Kind::Palette, 8, {} };
    VisualOffer const true8 { Kind::TrueColour, 8, { 0xE0, 0x1C, 0x03 } };
    VisualOffer const true16 { Kind::TrueColour, 16, k_rgb565 };
    VisualOffer const true15 { Kind::TrueColour, 15, k_rgb555 };
    VisualOffer const true24 { Kind::TrueColour, 24, k_rgb888 };
    VisualOffer const direct24 { Kind::DirectColour, 24, k_rgb888 };
    VisualOffer const true30 { Kind::TrueColour, 30, k_rgb101010 };
    VisualOffer const direct30 { Kind::DirectColour, 30, k_rgb101010 };
    VisualOffer const argb32 { Kind::TrueColour, 32, k_rgb888 }; // 8 bits of alpha
    VisualOffer const true12 { Kind::TrueColour, 12, { 0xF00, 0xF0, 0xF } };
    struct Case {
        const char* name;
        // Index 0 is the display's default visual, and the expected value is an index into this
        // list.
        std::vector<VisualOffer> offers; // the default first
        std::optional<std::size_t> expected;
    };
    // A true- or direct-colour default with usable masks is kept, even at 32 bits with alpha.
    // Behind a palette default, the cases expect the deepest usable visual with true colour before
    // direct colour, and no pick from 8-bit true colour or an alpha visual alone. A 12-bit default
    // is refused outright.
    std::vector<Case> const cases = {
        { "24-bit default", { true24, true16, argb32 }, 0 },
        { "16-bit default", { true16, true24 }, 0 },
        { "15-bit default", { true15 }, 0 },
        { "30-bit default", { true30, direct30, argb32 }, 0 },
        { "direct-colour default", { direct24, true24 }, 0 },
        { "32-bit default with alpha", { argb32 }, 0 },
        { "palette default, a 24-bit visual beside it", { pseudo8, true8, true16, true24, direct24 }, 3 },
        { "palette default, deep colour before 16 bits", { pseudo8, true16, direct30, true30 }, 3 },
        { "palette default, true colour before direct", { pseudo8, direct24, true24 }, 2 },
        { "palette default, 15 bits alone", { pseudo8, true15 }, 1 },
        { "palette default, only a visual with alpha", { pseudo8, argb32 }, std::nullopt },
        { "palette default, only 8-bit true colour", { pseudo8, true8 }, std::nullopt },
        { "12-bit default", { true12 }, std::nullopt },
        { "nothing offered", {}, std::nullopt },
    };
    // An empty optional means no offered visual is usable, and the case name is printed with any
    // mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(platform::choose_visual(c.offers), c.expected) << c.name;
}

}
