#pragma once

// The standard 16-colour palette in its usual index order. The hand cursor and
// the computer icon are both drawn in it, so that they look like the small
// system pictures they stand beside.

#include <array>
#include <cstdint>

namespace gen {

enum class Vga : std::uint8_t {
    black = 0,
    maroon = 1,
    dark_green = 2,
    olive = 3,
    navy = 4,
    purple = 5,
    teal = 6,
    grey = 7,
    silver = 8,
    red = 9,
    lime = 10,
    yellow = 11,
    blue = 12,
    magenta = 13,
    cyan = 14,
    white = 15,
};

// 0x00RRGGBB, by index.
constexpr std::array<std::uint32_t, 16> k_vga_palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}
