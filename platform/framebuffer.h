#pragma once

#include "platform/units.h"

#include <cstdint>

namespace platform {

// A view of 32-bit 0x00RRGGBB pixels owned by the back end: the display's rows
// from top to top + height, in display coordinates. A back end may hand over
// the display a strip at a time. Every write goes through a clip rectangle
// that never reaches outside it.
struct Framebuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0; // rows held
    int stride = 0; // in pixels
    int top = 0; // the display row held first

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y - top) * stride; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    PixelRect bounds() const { return { 0, top, width, top + height }; }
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
