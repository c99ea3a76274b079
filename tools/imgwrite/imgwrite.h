#pragma once

// Writers for the picture formats that the generator stores. They are the
// mirror of the program's decoders and are used only at generation time.

#include "platform/image.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace imgwrite {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit uncompressed BMP; alpha is ignored. No resolution is set (0 pixels per metre).
Bytes encode_bmp24(const platform::Image& image);

// A placeable metafile, bounding box 0,0 to width,height at 96 units per inch:
// SETMAPMODE(anisotropic), SETWINDOWORG(0,0), SETWINDOWEXT(width,height),
// SETPOLYFILLMODE(winding), SETBKMODE(transparent), then one META_STRETCHDIB
// record (SRCCOPY, destination = source size at 0,0) holding a 24-bit DIB, then EOF.
Bytes encode_wmf_bitmap(const platform::Image& image);

// A palettised image with a 1-bit AND mask, as icons and cursors store it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 4; // 4 or 8
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, 16 or 256 entries
    std::vector<std::uint8_t> indices; // width * height, rows top to bottom
    std::vector<std::uint8_t> transparent; // width * height, 1 where the mask is set
};

// A 32-bit image with its alpha channel; the AND mask is written from alpha == 0.
using IconFrame = std::variant<IndexedImage, platform::Image>;

Bytes encode_ico(std::span<const IconFrame> frames);
Bytes encode_cur(const IndexedImage& image, int hot_x, int hot_y);

// An icon or cursor file whose directory lists the one image of `single`
// count times, every entry pointing at the same bytes: a hostile file, for
// the decoders' tests and the fuzzers' regression inputs.
Bytes repeat_only_entry(const Bytes& single, std::size_t count);

}
