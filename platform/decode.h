#pragma once

// Decoders for the picture formats the program stores its pictures in. Every
// decoder checks each length, offset and dimension against the bytes it was
// given; bad input gives a DecodeError that names what was wrong and where.
// What a decoder allocates for one input is bounded by k_decode_pixel_budget:
// a file whose pictures would hold more pixels is refused before any of
// them is allocated.

#include "platform/image.h"
#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The most pixels one file may decode to, all its pictures together: 1024 x
// 1024, seven times the program's largest picture (316 x 454), and 5 MiB at
// most with an icon's palette indices.
inline constexpr std::int64_t k_decode_pixel_budget = std::int64_t { 1024 } * 1024;

struct DecodeError {
    std::string message; // what was wrong, e.g. "BMP: pixel data runs past the end of the file"
    std::size_t offset = 0; // byte offset in the input where the fault lies
};

template<typename T>
using Decoded = Result<T, DecodeError>;

// One image of an icon or cursor file, as stored.
struct IconEntry {
    Image image; // alpha 0 where the AND mask (or the alpha channel) makes it transparent
    int bits_per_pixel = 0; // 4, 8, 24 or 32 as stored
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, empty for 24 and 32 bits
    std::vector<std::uint8_t> indices; // palette index per pixel (rows top to bottom), empty for 24 and 32 bits
};

struct Cursor {
    IconEntry entry;
    int hot_x = 0;
    int hot_y = 0;
};

// An uncompressed Windows bitmap file (BITMAPFILEHEADER + BITMAPINFOHEADER) at 24 bits per pixel.
Decoded<Image> decode_bmp(std::span<const std::uint8_t> bytes);

// A placeable Windows metafile whose one drawing record copies a device-independent bitmap.
Decoded<Image> decode_wmf(std::span<const std::uint8_t> bytes);

// An icon file: every image in file order. Two entries may not share their
// bytes: a directory that points at one image many times is refused.
Decoded<std::vector<IconEntry>> decode_ico(std::span<const std::uint8_t> bytes);

// A cursor file: its first image with its hot spot.
Decoded<Cursor> decode_cur(std::span<const std::uint8_t> bytes);

}
