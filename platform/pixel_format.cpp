/*
 * Turns a display's channel masks into a bit count and shift for each channel, converts 0x00RRGGBB
 * frames into the display's pixel values, and picks which offered visual to draw on. from_masks
 * checks each mask with bits_and_shift and rejects overlapping masks. convert then applies the
 * resulting Channel shifts to every pixel. choose_visual relies on drawable, which calls
 * from_masks itself, and orders the non-default offers with rank_of.
 */
#include "platform/pixel_format.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>

namespace platform {

namespace {

// One run of set bits, at most 16 of them; nothing for any other mask.
std::optional<std::pair<int, int>> bits_and_shift(std::uint32_t mask)
{
    // countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined, so an empty mask is
    // rejected before the shift.
    if (mask == 0)
        return std::nullopt;
    int const shift = std::countr_zero(mask);
    std::uint32_t const run = mask >> shift;
    // Only an unbroken run starting at bit 0 has no bit in common with itself plus one. For
    // example, 0xF800 gives shift 11 and run 0x1F, and 0x1F & 0x20 is 0, so it is accepted. 0xA
    // gives run 0x5, and 0x5 & 0x6 is 4, so it is rejected.
    if ((run & (run + 1)) != 0)
        return std::nullopt;
    int const bits = std::popcount(run);
    // Channel::place shifts right by 16 - bits, which would be negative for wider runs. 0xFFFFFFFF
    // passes the run test because run + 1 wraps to 0, and it is stopped here.
    if (bits > 16)
        return std::nullopt;
    return std::pair { bits, shift };
}

bool drawable(const VisualOffer& offer)
{
    bool const depth_known = offer.depth == 15 || offer.depth == 16 || offer.depth == 24 || offer.depth == 30 || offer.depth == 32;
    return depth_known && offer.kind != VisualOffer::Kind::Palette && PixelFormat::from_masks(offer.masks).has_value();
}

// Lower is better; see choose_visual.
int rank_of(const VisualOffer& offer)
{
    // A depth not in the list, such as 32, gets index 4 and so ranks after all of them. For
    // example, 24-bit true colour ranks 0, 24-bit direct colour ranks 1, 30-bit true colour ranks
    // 2 and 16-bit direct colour ranks 5.
    constexpr int k_depths[] = { 24, 30, 16, 15 };
    int const depth_rank = static_cast<int>(std::find(std::begin(k_depths), std::end(k_depths), offer.depth) - std::begin(k_depths));
    return depth_rank * 2 + (offer.kind == VisualOffer::Kind::TrueColour ? 0 : 1);
}

}

std::uint32_t widen_channel(std::uint8_t value, int bits)
{
    // The value's bits repeated to 16, of which the top `bits`: the same
    // rule as PixelFormat's.
    return (std::uint32_t { value } * 0x101u) >> (16 - bits);
}

std::optional<PixelFormat> PixelFormat::from_masks(ChannelMasks masks)
{
    auto const red = bits_and_shift(masks.red);
    auto const green = bits_and_shift(masks.green);
    auto const blue = bits_and_shift(masks.blue);
    // Each mask is valid on its own, but two channels sharing a bit would OR into each other's
    // values.
    if (!red || !green || !blue || (masks.red & masks.green) != 0 || (masks.red & masks.blue) != 0 || (masks.green & masks.blue) != 0)
        return std::nullopt;
    PixelFormat format;
    format.m_masks = masks;
    format.m_red = { red->first, red->second };
    format.m_green = { green->first, green->second };
    format.m_blue = { blue->first, blue->second };
    return format;
}

void PixelFormat::convert(const Framebuffer& frame, const PixelRect& rect, const DisplayImage& image) const
{
    // Local copies: the image's pixels could otherwise alias the channels'
    // fields, which would be read again for every pixel and keep the loops
    // from converting many pixels at once.
    Channel const red = m_red, green = m_green, blue = m_blue;
    // The lambda is generic, so one loop body serves both 2-byte and 4-byte images. Value is the
    // target's element type, and the cast narrows to it.
    auto const convert_row = [&](const std::uint32_t* source, auto* target, int count) {
        using Value = std::remove_reference_t<decltype(*target)>;
        for (int x = 0; x < count; ++x) {
            std::uint32_t const xrgb = source[x];
            target[x] = static_cast<Value>(red.place(xrgb >> 16) | green.place(xrgb >> 8) | blue.place(xrgb));
        }
    };
    // Only the frame is clipped, so the image must cover the whole clipped area; the offsets from
    // image.left and image.top are used unchecked.
    PixelRect const area = intersect(rect, frame.bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* source = frame.row(y) + area.left;
        std::byte* const row = image.pixels + static_cast<std::size_t>(y - image.top) * image.stride;
        if (image.bytes_per_pixel == 2)
            convert_row(source, reinterpret_cast<std::uint16_t*>(row) + (area.left - image.left), area.width());
        else
            convert_row(source, reinterpret_cast<std::uint32_t*>(row) + (area.left - image.left), area.width());
    }
}

std::optional<std::size_t> choose_visual(std::span<const VisualOffer> offers)
{
    if (offers.empty())
        return std::nullopt;
    // The default is taken whenever it is drawable, even with 24 colour bits at depth 32. That
    // exception is what lets an alpha visual through when it is the default.
    if (drawable(offers[0]))
        return 0;
    std::optional<std::size_t> best;
    for (std::size_t i = 1; i < offers.size(); ++i) {
        const VisualOffer& offer = offers[i];
        int const colour_bits = std::popcount(offer.masks.red | offer.masks.green | offer.masks.blue);
        // A depth-32 offer with masks 0xFF0000, 0xFF00 and 0xFF has 24 colour bits, not 32, so it
        // is skipped.
        if (!drawable(offer) || colour_bits != offer.depth)
            continue;
        // The strict comparison keeps the earliest offer among equal ranks.
        if (!best || rank_of(offer) < rank_of(offers[*best]))
            best = i;
    }
    return best;
}

}
