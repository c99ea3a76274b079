/*
 * Decodes a bitmap file. It checks the 14-byte file header's signature, declared size and pixel
 * offset, then hands the information header and the 24-bit rows to the shared bitmap helpers.
 */
#include "platform/decode.h"
#include "platform/decode/dib.h"

#include <string>

namespace platform {

using namespace decode_detail;

namespace {

constexpr std::size_t k_file_header_size = 14;

}

Decoded<Image> decode_bmp(std::span<const std::uint8_t> bytes)
{
    ByteReader const in(bytes, "BMP");

    LUMETRA_TRY(magic, in.u16(0, "the file header"));
    // Read little-endian, the bytes 'B' then 'M' make 0x4D42.
    if (magic != 0x4D42)
        return in.fail("the file does not start with \"BM\"", 0);
    LUMETRA_TRY(file_size, in.u32(2, "the file header"));
    LUMETRA_TRY(pixel_offset, in.u32(10, "the file header"));
    // A file that claims to be longer than it is has lost its end.
    if (file_size > bytes.size())
        return in.fail("the header gives a file size of " + std::to_string(file_size) + " bytes, but only " + std::to_string(bytes.size()) + " are present", 2);

    LUMETRA_TRY(header, read_dib_header(in, k_file_header_size));
    if (header.bits_per_pixel != 24)
        return in.fail(std::to_string(header.bits_per_pixel) + "-bit bitmaps are not supported, only 24-bit", k_file_header_size + 14);
    // The pixels must start after both headers and not past the end of the input. An offset equal
    // to the size passes here and is refused by read_rgb24 for lack of room.
    if (pixel_offset < k_file_header_size + header.header_size || pixel_offset > bytes.size())
        return in.fail("the pixel data offset " + std::to_string(pixel_offset) + " lies outside the pixel area of the file", 10);

    // The bytes present, not the declared file size, bound the pixel rows.
    return read_rgb24(in, pixel_offset, bytes.size(), header.width, header.height, header.top_down);
}

}
