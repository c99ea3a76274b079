#pragma once

// Checks that every fuzz target applies to what a decoder returns: an error
// points into the input, and a picture holds as many pixels as its size says.

#include "platform/decode.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline void check_image(const platform::Image& image)
{
    if (image.width <= 0 || image.height <= 0
        || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        __builtin_trap();
}

inline void check_entry(const platform::IconEntry& entry)
{
    check_image(entry.image);
    bool const indexed = entry.bits_per_pixel == 4 || entry.bits_per_pixel == 8;
    if (indexed != !entry.palette.empty() || (indexed && entry.indices.size() != entry.image.pixels.size()))
        __builtin_trap();
    for (std::uint8_t const index : entry.indices) {
        if (index >= entry.palette.size())
            __builtin_trap();
    }
}

// A failed decode must name a place inside the input.
template<typename Decoded>
void check_error(const Decoded& result, std::size_t size)
{
    if (!result && (result.error().message.empty() || result.error().offset > size))
        __builtin_trap();
}
