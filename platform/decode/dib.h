#pragma once

// The device-independent bitmap that bitmap files, metafiles, icons and
// cursors all carry: its information header and its rows of pixels.

#include "platform/decode/byte_reader.h"

#include <cstddef>
#include <cstdint>

namespace platform::decode_detail {

inline constexpr std::size_t k_info_header_size = 40;

struct DibHeader {
    std::size_t offset = 0; // where the information header starts
    std::uint32_t header_size = 0;
    int width = 0;
    int height = 0; // as stored, without its sign
    bool top_down = false;
    int bits_per_pixel = 0;
    std::uint32_t colours_used = 0;
};

// Reads and checks the information header: its size, one plane, no
// compression, a positive width and a non-zero height within the limits.
// The depth is left for the caller to judge. max_height allows for icons,
// whose stored height counts the mask as well.
Decoded<DibHeader> read_dib_header(const ByteReader& in, std::size_t offset, std::int64_t max_height = k_max_side);

// Refuses a picture too large to decode, naming the offset of its header.
Result<bool, DecodeError> check_dimensions(const ByteReader& in, std::int64_t width, std::int64_t height, std::size_t offset);

// Bytes in one stored row: rows are padded to whole 32-bit words.
inline std::size_t row_stride(int width, int bits_per_pixel)
{
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel) + 31) / 32 * 4;
}

// Reads width x height pixels of 24 bits from offset, all of which must lie
// before end. The result is opaque, rows top to bottom.
Decoded<Image> read_rgb24(const ByteReader& in, std::size_t offset, std::size_t end, int width, int height, bool top_down);

}
