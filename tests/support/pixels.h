#pragma once

// The pixel assertions of every test, for a frame the program drew and for a
// stored picture alike. Colours are 0x00RRGGBB (alpha is not looked at);
// rectangles are PixelRects, right and bottom exclusive, as the layer draws
// them. A pixel or rectangle that reaches off the picture fails the
// assertion instead of being read. A failed assertion on a frame saves the
// frame for a look, and says where.

#include "platform/framebuffer.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace testing_support {

// What the assertions read: a view, so the picture must outlive it.
class Pixels {
public:
    Pixels(const platform::Framebuffer& frame)
        : m_data(frame.pixels)
        , m_width(frame.width)
        , m_height(frame.height)
        , m_stride(frame.stride)
        , m_frame(frame)
    {
    }
    Pixels(const platform::Image& image)
        : m_data(image.pixels.data())
        , m_width(image.width)
        , m_height(image.height)
        , m_stride(image.width)
    {
    }

    platform::PixelRect bounds() const { return { 0, 0, m_width, m_height }; }
    // The colour at a pixel that lies on the picture.
    std::uint32_t rgb(int x, int y) const { return m_data[static_cast<std::ptrdiff_t>(y) * m_stride + x] & 0xFFFFFFu; }
    // Saves a frame and says where; says nothing for a stored picture.
    std::string saved() const;

private:
    const std::uint32_t* m_data;
    int m_width;
    int m_height;
    int m_stride;
    std::optional<platform::Framebuffer> m_frame;
};

// A colour for messages: #RRGGBB.
std::string hex(std::uint32_t rgb);

::testing::AssertionResult pixel_is(const Pixels& pixels, int x, int y, std::uint32_t expected_rgb);
// The same over a rectangle, reporting the first pixel that differs.
::testing::AssertionResult area_is(const Pixels& pixels, const platform::PixelRect& rect, std::uint32_t expected_rgb);

// Expects the four margins of a picture around an inner rectangle (what its
// frame encloses, frame included) to be one colour, naming the one that is not.
::testing::AssertionResult margins_are(const Pixels& pixels, const platform::PixelRect& inside, std::uint32_t expected_rgb);

// The smallest rectangle around the pixels a test picks out, with its right
// and bottom pixels inside it, and how many pixels it holds.
struct Extent {
    int left = std::numeric_limits<int>::max();
    int right = -1;
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    int pixels = 0;

    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++pixels;
    }
};
// The extent of the pixels of a width x height picture at which picked(x, y) holds.
template<typename Picked>
Extent extent_of(int width, int height, Picked picked)
{
    Extent extent;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picked(x, y))
                extent.add(x, y);
        }
    }
    return extent;
}

}
