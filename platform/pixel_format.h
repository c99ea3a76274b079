#pragma once

// How a display stores a pixel, and the conversion of the program's 8-bit
// channels into it. The renderer always draws 0x00RRGGBB; a back end whose
// display keeps its channels elsewhere or in fewer or more bits converts at
// the moment the pixels leave for the display, a rectangle at a time or one
// colour for a fill.

#include "platform/framebuffer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Which bits of a pixel value hold each channel.
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;

    constexpr bool operator==(const ChannelMasks&) const = default;
};

// An 8-bit channel value in `bits` bits: its top bits where there are fewer
// than 8, as a 16-bit display shows it; its bits repeated where there are
// more, so that 0xFF stays the brightest value (0x3FF in 10 bits) and 0x80
// becomes 0x202, halfway as before.
std::uint32_t widen_channel(std::uint8_t value, int bits);

// Memory that holds pixels as the display stores them: the pixel at display
// position (left, top) lies at `pixels`, rows `stride` bytes apart, each
// pixel 2 or 4 bytes in the machine's byte order.
struct DisplayImage {
    std::byte* pixels = nullptr;
    std::size_t stride = 0;
    int left = 0;
    int top = 0;
    int bytes_per_pixel = 4;
};

class PixelFormat {
public:
    // Nothing when a mask is empty, not one run of bits or wider than 16
    // bits, or when two masks overlap.
    static std::optional<PixelFormat> from_masks(ChannelMasks masks);

    // The display's pixel value for 0x00RRGGBB (the top byte is ignored).
    std::uint32_t pixel(std::uint32_t xrgb) const
    {
        return m_red.place(xrgb >> 16) | m_green.place(xrgb >> 8) | m_blue.place(xrgb);
    }

    // True when every pixel value is the colour as the renderer wrote it,
    // so that frames can go to the display without a pass over them.
    bool keeps_xrgb() const { return m_masks == ChannelMasks { 0xFF0000, 0xFF00, 0xFF }; }

    ChannelMasks masks() const { return m_masks; }

    // Converts one rectangle of a frame into an image of the display's pixel
    // values. The image may be the frame's own memory when its pixels are 4 bytes.
    void convert(const Framebuffer& frame, const PixelRect& rect, const DisplayImage& image) const;

private:
    PixelFormat() = default;

    // Where one channel goes: its 8 bits repeated to 16 (0xAB -> 0xABAB), of
    // which the top `bits` are kept, at `shift`. Shifts alone, the same for
    // every pixel, so that a compiler can convert many pixels at once.
    struct Channel {
        int bits = 8;
        int shift = 0;

        std::uint32_t place(std::uint32_t byte) const { return (((byte & 0xFF) * 0x101u) >> (16 - bits)) << shift; }
    };

    ChannelMasks m_masks;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
};

// A visual a display offers, as far as choosing one goes.
struct VisualOffer {
    enum class Kind { DirectColour, TrueColour, Palette }; // DirectColor, TrueColor, any class with a palette
    Kind kind = Kind::Palette;
    int depth = 0;
    ChannelMasks masks;
};

// The offer the program draws on: the display's default (the first offer)
// where it can be drawn on, else the best of the others: the depth that
// holds the program's colours exactly first (24), then more bits (30), then
// fewer (16, 15), true colour before direct colour. Visuals whose spare bits
// are an alpha channel (32 bits holding 24 of colour) are passed over unless
// they are the default, because a compositor would show the window through.
// Nothing when no offer can be drawn on.
std::optional<std::size_t> choose_visual(std::span<const VisualOffer> offers);

}
