#pragma once

#include "platform/units.h"

#include <cstdint>

namespace platform {

// A view of 32-bit 0x00RRGGBB pixels owned by the back end: a rectangle of
// the display from (left, top), width columns by height rows, in display
// coordinates. A back end may hand over one changed area, or a band of one, at
// a time. Every write goes through a clip rectangle that never reaches outside it.
struct Framebuffer {
    std::uint32_t* pixels = nullptr; // the pixel at (left, top)
    int width = 0; // columns held
    int height = 0; // rows held
    int stride = 0; // in pixels
    int top = 0; // the display row held first
    int left = 0; // the display column held first

    // The row's pixels indexed by display column: only columns within the bounds may be read or written.
    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y - top) * stride - left; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    PixelRect bounds() const { return { left, top, left + width, top + height }; }
};

inline PixelRect intersect(const PixelRect& a, const PixelRect& b)
{
    PixelRect r { a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
        a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom };
    if (r.empty())
        return {};
    return r;
}

}
