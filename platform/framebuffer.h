#pragma once

#include "platform/units.h"

#include <cstdint>

namespace platform {

// A view of 32-bit 0x00RRGGBB pixels owned by the back end. Every write goes
// through a clip rectangle that never reaches outside it.
struct Framebuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    PixelRect bounds() const { return { 0, 0, width, height }; }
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
