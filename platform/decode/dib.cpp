/*
 * Holds the helpers that bitmaps, metafiles, icons and cursors share. They check picture
 * dimensions against the side and pixel limits, parse an information header of 40 or more bytes,
 * and copy 24-bit rows into an Image. Decoders call read_dib_header first and use its width,
 * height and row order to read the pixels, and every limit is checked before any allocation.
 */
#include "platform/decode/dib.h"

#include <cstdlib>
#include <string>

namespace platform::decode_detail {

namespace {

Unexpected<DecodeError> too_large(const ByteReader& in, std::int64_t width, std::int64_t height, std::size_t offset)
{
    return in.fail("the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + "; at most "
            + std::to_string(k_max_side) + " on a side and " + std::to_string(k_max_pixels) + " pixels)",
        offset);
}

}

Result<bool, DecodeError> check_dimensions(const ByteReader& in, std::int64_t width, std::int64_t height, std::size_t offset)
{
    // Zero and negative sizes are refused first. Then, for example, 16384 x 64 is exactly the
    // 1,048,576-pixel limit and passes, while 16384 x 65 is refused.
    if (width <= 0 || height <= 0)
        return in.fail("the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")", offset);
    if (width > k_max_side || height > k_max_side || width * height > k_max_pixels)
        return too_large(in, width, height, offset);
    return true;
}

Decoded<DibHeader> read_dib_header(const ByteReader& in, std::size_t offset, std::int64_t max_height)
{
    LUMETRA_TRY(header_size, in.u32(offset, "the bitmap information header"));
    if (header_size < k_info_header_size)
        return in.fail("the bitmap information header is " + std::to_string(header_size) + " bytes, fewer than 40", offset);
    // Proving that the whole declared header lies in the input lets the unchecked reads below,
    // which reach byte 36, stay in range.
    if (!in.has(offset, header_size))
        return in.truncated("the bitmap information header", offset);
    auto const width = static_cast<std::int32_t>(in.u32_unchecked(offset + 4));
    auto const stored_height = static_cast<std::int32_t>(in.u32_unchecked(offset + 8));
    auto const planes = in.u16_unchecked(offset + 12);
    auto const bits = in.u16_unchecked(offset + 14);
    auto const compression = in.u32_unchecked(offset + 16);
    auto const colours_used = in.u32_unchecked(offset + 32);

    // The sign of the height chooses the row order; its size is taken in 64
    // bits, because the negation of the smallest 32-bit number does not fit.
    std::int64_t const height = std::llabs(std::int64_t { stored_height });
    if (width <= 0 || height == 0)
        return in.fail("the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(stored_height) + ")", offset + 4);
    // max_height / k_max_side scales the pixel cap: it is 1 for a plain bitmap and 2 for an icon,
    // whose stored height includes the mask. For example, a 1024-wide icon may store a height of
    // 2048 (2,097,152 pixels) here, and its real height of 1024 is judged later.
    if (width > k_max_side || height > max_height || std::int64_t { width } * height > k_max_pixels * (max_height / k_max_side))
        return too_large(in, width, height, offset + 4);
    if (planes != 1)
        return in.fail("the bitmap has " + std::to_string(planes) + " planes instead of 1", offset + 12);
    if (compression != 0)
        return in.fail("compressed bitmaps (method " + std::to_string(compression) + ") are not supported", offset + 16);

    DibHeader header;
    header.offset = offset;
    header.header_size = header_size;
    header.width = width;
    header.height = static_cast<int>(height);
    header.top_down = stored_height < 0;
    header.bits_per_pixel = bits;
    header.colours_used = colours_used;
    return header;
}

Decoded<Image> read_rgb24(const ByteReader& in, std::size_t offset, std::size_t end, int width, int height, bool top_down)
{
    // For example, a width of 5 needs 15 bytes, which are padded to a stride of 16.
    std::size_t const stride = row_stride(width, 24);
    // Both factors are capped, so the product fits easily in 64 bits.
    std::size_t const total = stride * static_cast<std::size_t>(height);
    // This is written as a subtraction so that offset + total can never wrap.
    if (offset > end || total > end - offset)
        return in.fail("the pixel data runs past the end of the bitmap (" + std::to_string(total) + " bytes needed)", offset);

    Image image = Image::filled(width, height, 0);
    for (int row = 0; row < height; ++row) {
        // Bottom-up data stores the last picture row first, so stored row 0 lands at y = height -
        // 1.
        int const y = top_down ? row : height - 1 - row;
        std::size_t const start = offset + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < width; ++x) {
            std::size_t const at = start + static_cast<std::size_t>(x) * 3;
            // Each pixel is stored as blue, green, red, hence the reversed bytes passed to argb.
            image.at(x, y) = argb(in.u8_unchecked(at + 2), in.u8_unchecked(at + 1), in.u8_unchecked(at));
        }
    }
    return image;
}

}
