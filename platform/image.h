/*
 * Defines Image, a width by height grid of packed 32-bit pixels with alpha in the top byte, and
 * helpers that pack and unpack the four channels.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A decoded picture: straight (not premultiplied) 0xAARRGGBB pixels, rows
// top to bottom. Pictures without transparency have alpha 0xFF everywhere.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // The index is y × width + x, computed in size_t. There is no bounds check, so x and y must
    // lie inside the image.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }

    static Image filled(int width, int height, std::uint32_t argb)
    {
        return { width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb) };
    }
};

constexpr std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF)
{
    // Alpha goes in the top byte, then red, green and blue: argb(0x12, 0x34, 0x56) gives
    // 0xFF123456.
    return (std::uint32_t { a } << 24) | (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | std::uint32_t { b };
}
// Each channel is its byte shifted to the bottom and truncated to 8 bits.
constexpr std::uint8_t alpha_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t red_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t green_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blue_of(std::uint32_t c) { return static_cast<std::uint8_t>(c); }

}
