#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// Positions and sizes of screens and controls are real numbers of twips.
using Twips = double;

// Every display is treated as 96 dpi: one physical pixel is 15 twips, so a
// stored picture lands on the display one pixel to one pixel.
inline constexpr double k_twips_per_pixel = 15.0;

// The one conversion from twips to whole pixels. It is applied to edges, not
// to sizes, so that controls that touch in twips touch in pixels. A half pixel
// goes to the right (or down), the same way for every edge, so two edges that
// are a whole number of pixels apart in twips stay exactly that far apart.
inline int to_pixel(Twips twips)
{
    return static_cast<int>(std::floor(twips / k_twips_per_pixel + 0.5));
}

inline constexpr Twips to_twips(int pixels) { return pixels * k_twips_per_pixel; }

// A colour as the screens name it, 0x00BBGGRR.
struct Colour {
    std::uint32_t bgr = 0;

    constexpr bool operator==(const Colour&) const = default;
    constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(bgr); }
    constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(bgr >> 8); }
    constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(bgr >> 16); }
    // The framebuffer's 0x00RRGGBB.
    constexpr std::uint32_t xrgb() const { return (std::uint32_t { red() } << 16) | (std::uint32_t { green() } << 8) | blue(); }

    static constexpr Colour from_bgr(std::uint32_t value) { return { value & 0xFFFFFFu }; }
    // From the framebuffer's order, 0x00RRGGBB.
    static constexpr Colour from_rgb(std::uint32_t value) { return { ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu) }; }
};

namespace colours {
inline constexpr Colour white = Colour::from_bgr(0xFFFFFF);
inline constexpr Colour black = Colour::from_bgr(0x000000);
inline constexpr Colour red = Colour::from_bgr(0x0000FF);
inline constexpr Colour green = Colour::from_bgr(0x00FF00);
inline constexpr Colour blue = Colour::from_bgr(0xFF0000);
}

// A rectangle of whole pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
    bool operator==(const PixelRect&) const = default;
};

// The whole-pixel rectangle of a box in twips. Drawing and hit-testing both use it.
inline PixelRect to_pixel_rect(Twips left, Twips top, Twips width, Twips height)
{
    return { to_pixel(left), to_pixel(top), to_pixel(left + width), to_pixel(top + height) };
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The outcome of a property step: done, or failed with the reason. A failed
// step changes nothing.
struct [[nodiscard]] Outcome {
    const char* failure = nullptr;

    bool ok() const { return failure == nullptr; }
    explicit operator bool() const { return ok(); }
    static Outcome done() { return {}; }
    static Outcome failed(const char* why) { return { why }; }
};

}
