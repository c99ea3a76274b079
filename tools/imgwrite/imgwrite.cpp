/*
 * Builds the bytes of 24-bit BMP files, placeable metafiles holding one bitmap, and icon and
 * cursor files, all in little-endian order. The put_ helpers append fields, and the set_ helpers
 * patch fields whose values are known only after later bytes exist. put_info_header writes the
 * bitmap header that the BMP, the metafile's bitmap record and every icon image share. Each
 * icon_image overload turns one frame into header, colours and mask. icon_directory then puts the
 * index of sizes and offsets in front of those frames, and repeat_only_entry rewrites such an
 * index so that every entry points at one image.
 */
#include "tools/imgwrite/imgwrite.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>

namespace imgwrite {

namespace {

constexpr std::uint32_t k_source_copy = 0x00CC0020;

// Wider writers split into halves, low half first, so put_u32(0x11223344) appends 44 33 22 11.
void put_u8(Bytes& out, std::uint32_t value) { out.push_back(static_cast<std::uint8_t>(value)); }
void put_u16(Bytes& out, std::uint32_t value)
{
    put_u8(out, value & 0xFF);
    put_u8(out, (value >> 8) & 0xFF);
}
void put_u32(Bytes& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}
// A negative value goes out as its two's-complement bit pattern through the unsigned cast.
void put_i32(Bytes& out, std::int32_t value) { put_u32(out, static_cast<std::uint32_t>(value)); }
// A colour, 0x..RRGGBB, as the files store it: blue, green, red.
void put_bgr(Bytes& out, std::uint32_t colour)
{
    put_u8(out, platform::blue_of(colour));
    put_u8(out, platform::green_of(colour));
    put_u8(out, platform::red_of(colour));
}
// Overwrites bytes already appended, so at + 1 (or at + 3 for set_u32) must lie inside out.
void set_u16(Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
void set_u32(Bytes& out, std::size_t at, std::uint32_t value)
{
    set_u16(out, at, value & 0xFFFF);
    set_u16(out, at + 2, value >> 16);
}

std::size_t row_stride(int width, int bits_per_pixel)
{
    // Bits per row rounded up to whole 32-bit words, in bytes: a width of 5 at 24 bits gives (120
    // + 31) / 32 * 4 = 16.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel) + 31) / 32 * 4;
}

std::uint32_t to_u32(std::size_t value)
{
    // The check exists only in builds without NDEBUG; otherwise the high bits are dropped by the
    // cast.
    assert(value <= 0xFFFFFFFFu);
    return static_cast<std::uint32_t>(value);
}

// The information header every stored bitmap begins with. Resolutions are
// left at 0: the program draws one stored pixel to one screen pixel.
void put_info_header(Bytes& out, int width, int stored_height, int bits_per_pixel, std::size_t image_size, std::size_t colours_used)
{
    // The header's own size: the eleven fields below add up to exactly 40 bytes.
    put_u32(out, 40);
    put_i32(out, width);
    put_i32(out, stored_height);
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint32_t>(bits_per_pixel));
    // Compression 0: the rows are stored uncompressed.
    put_u32(out, 0);
    put_u32(out, to_u32(image_size));
    put_u32(out, 0);
    put_u32(out, 0);
    // The count of palette colours; the 0 after it marks every colour as important.
    put_u32(out, to_u32(colours_used));
    put_u32(out, 0);
}

// An icon image's header: the colour rows and the mask rows under them
// count as one bitmap twice the icon's height.
void put_icon_header(Bytes& out, int width, int height, int bits_per_pixel, std::size_t colours_used)
{
    // A 16 x 16 image at 4 bits has 8-byte colour rows and 4-byte mask rows, so (8 + 4) * 16 = 192
    // bytes.
    std::size_t const image_size = (row_stride(width, bits_per_pixel) + row_stride(width, 1)) * static_cast<std::size_t>(height);
    put_info_header(out, width, height * 2, bits_per_pixel, image_size, colours_used);
}

// Rows bottom to top, blue-green-red, each padded to whole 32-bit words.
void put_rgb24_rows(Bytes& out, const platform::Image& image)
{
    // For a width of 5 this is 16 - 15 = 1 zero byte after each row.
    std::size_t const padding = row_stride(image.width, 24) - static_cast<std::size_t>(image.width) * 3;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            put_bgr(out, image.at(x, y));
        out.insert(out.end(), padding, 0);
    }
}

// The 1-bit AND mask, bottom to top: a set bit leaves the screen showing.
template<typename IsTransparent>
void put_mask_rows(Bytes& out, int width, int height, IsTransparent is_transparent)
{
    // Each row starts as zeros and only transparent pixels set bits, most significant first: x =
    // 10 sets 0x20 in the row's second byte.
    std::size_t const stride = row_stride(width, 1);
    for (int y = height - 1; y >= 0; --y) {
        std::size_t const start = out.size();
        out.insert(out.end(), stride, 0);
        for (int x = 0; x < width; ++x) {
            if (is_transparent(x, y))
                out[start + static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
}

Bytes icon_image(const IndexedImage& image)
{
    // The checks only run in builds without NDEBUG; callers must pass matching sizes and indices
    // that lie inside the palette.
    assert(image.bits_per_pixel == 4 || image.bits_per_pixel == 8);
    [[maybe_unused]] std::size_t const count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    assert(image.indices.size() == count && image.transparent.size() == count);
    // 16 colours at 4 bits, 256 at 8.
    std::size_t const full_palette = std::size_t { 1 } << image.bits_per_pixel;
    assert(!image.palette.empty() && image.palette.size() <= full_palette);

    std::size_t const xor_stride = row_stride(image.width, image.bits_per_pixel);
    // A full palette is written with a count of 0, as is usual; a shorter
    // one names its length so that the reader takes exactly those colours.
    std::size_t const colours_used = image.palette.size() == full_palette ? 0 : image.palette.size();

    Bytes out;
    put_icon_header(out, image.width, image.height, image.bits_per_pixel, colours_used);
    // Each palette entry takes four bytes, the fourth always 0.
    for (std::uint32_t const colour : image.palette) {
        put_bgr(out, colour);
        put_u8(out, 0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::size_t const start = out.size();
        // The row starts zeroed because 4-bit pixels are ORed in; this also leaves the padding at
        // 0.
        out.insert(out.end(), xor_stride, 0);
        for (int x = 0; x < image.width; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
            std::uint8_t const index = image.indices[i];
            assert(index < image.palette.size());
            // At 4 bits the even x takes the high nibble, so x = 3 goes into the low nibble of
            // byte 1.
            if (image.bits_per_pixel == 8)
                out[start + static_cast<std::size_t>(x)] = index;
            else
                out[start + static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
    }
    // The mask is taken from the transparent flags and not from the colours, so a masked pixel
    // keeps its palette index in the colour rows.
    put_mask_rows(out, image.width, image.height, [&](int x, int y) {
        return image.transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] != 0;
    });
    return out;
}

Bytes icon_image(const platform::Image& image)
{
    Bytes out;
    // A 32-bit image has no palette, so the colour count is 0.
    put_icon_header(out, image.width, image.height, 32, 0);
    // Four bytes per pixel always fill whole words, so these rows need no padding.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t const c = image.at(x, y);
            put_bgr(out, c);
            put_u8(out, platform::alpha_of(c));
        }
    }
    // Only fully transparent pixels set a mask bit; partly transparent ones rely on alpha alone.
    put_mask_rows(out, image.width, image.height, [&](int x, int y) { return platform::alpha_of(image.at(x, y)) == 0; });
    return out;
}

// One directory entry's values, together with the image bytes that the entry points at.
struct DirectoryImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int hot_x = 0; // cursors only
    int hot_y = 0;
    Bytes data;
};

// A directory size byte: 256 (and anything larger) is written as 0.
std::uint32_t size_byte(int size) { return size >= 256 ? 0 : static_cast<std::uint32_t>(size); }

// Entries are written in the order of images, and the image data follows in that same order, so
// each running offset matches its bytes.
Bytes icon_directory(std::span<const DirectoryImage> images, bool cursor)
{
    constexpr std::size_t k_directory_size = 6;
    constexpr std::size_t k_entry_size = 16;
    Bytes out;
    // A reserved 0, then the type: 1 for icons, 2 for cursors.
    put_u16(out, 0);
    put_u16(out, cursor ? 2 : 1);
    put_u16(out, to_u32(images.size()));
    // The first image starts after the 6-byte header and one 16-byte entry per image, so with two
    // images at 38.
    std::size_t offset = k_directory_size + k_entry_size * images.size();
    for (const DirectoryImage& image : images) {
        put_u8(out, size_byte(image.width));
        put_u8(out, size_byte(image.height));
        // The colour count is 16 for 4-bit images and 0 for any other depth.
        put_u8(out, image.bits_per_pixel == 4 ? 16 : 0);
        put_u8(out, 0);
        // Icons store planes (1) and depth here; cursors use the same two words for the hot spot.
        put_u16(out, to_u32(static_cast<std::size_t>(cursor ? image.hot_x : 1)));
        put_u16(out, to_u32(static_cast<std::size_t>(cursor ? image.hot_y : image.bits_per_pixel)));
        put_u32(out, to_u32(image.data.size()));
        put_u32(out, to_u32(offset));
        offset += image.data.size();
    }
    for (const DirectoryImage& image : images)
        out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

}

Bytes encode_bmp24(const platform::Image& image)
{
    constexpr std::size_t k_headers_size = 14 + 40;
    std::size_t const image_size = row_stride(image.width, 24) * static_cast<std::size_t>(image.height);
    Bytes out;
    out.reserve(k_headers_size + image_size);
    // The 14-byte file header: signature, whole file size, a reserved 0, then where the pixels
    // begin, which is 54.
    put_u8(out, 'B');
    put_u8(out, 'M');
    put_u32(out, to_u32(k_headers_size + image_size));
    put_u32(out, 0);
    put_u32(out, to_u32(k_headers_size));
    put_info_header(out, image.width, image.height, 24, image_size, 0);
    put_rgb24_rows(out, image);
    return out;
}

Bytes encode_wmf_bitmap(const platform::Image& image)
{
    // The sizes go into 16-bit words below, so each must fit a signed 16-bit value.
    assert(image.width > 0 && image.width <= 0x7FFF && image.height > 0 && image.height <= 0x7FFF);
    auto const width = static_cast<std::uint32_t>(image.width);
    auto const height = static_cast<std::uint32_t>(image.height);
    Bytes out;

    // The placeable header: the picture's frame in units of 1/96 inch, so
    // one unit is one pixel, and a checksum over its first ten words.
    put_u32(out, 0x9AC6CDD7);
    // A 0 word, then the frame: left and top 0, right and bottom the image's size.
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, width);
    put_u16(out, height);
    put_u16(out, 96);
    put_u32(out, 0);
    // The checksum XORs the ten little-endian 16-bit words in the first 20 bytes.
    std::uint32_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= std::uint32_t { out[i] } | (std::uint32_t { out[i + 1] } << 8);
    put_u16(out, checksum);

    // The header's start is kept so its size fields can be filled in once every record is written.
    std::size_t const header_start = out.size();
    put_u16(out, 1); // kept in memory, not on disk
    put_u16(out, 9); // header size in words
    put_u16(out, 0x0300);
    put_u32(out, 0); // total size in words, filled in at the end
    put_u16(out, 0); // no objects
    put_u32(out, 0); // largest record in words, filled in at the end
    put_u16(out, 0);

    std::size_t largest_record = 0;
    // A record's size in words is 3 (the 32-bit size and the function) plus its parameters, so
    // SETWINDOWEXT takes 5.
    auto record = [&](std::uint32_t function, std::initializer_list<std::uint32_t> words) {
        std::size_t const size = 3 + words.size();
        largest_record = std::max(largest_record, size);
        put_u32(out, to_u32(size));
        put_u16(out, function);
        for (std::uint32_t const word : words)
            put_u16(out, word);
    };
    record(0x0103, { 8 }); // SETMAPMODE: anisotropic
    record(0x020B, { 0, 0 }); // SETWINDOWORG: y, x
    record(0x020C, { height, width }); // SETWINDOWEXT: y, x
    record(0x0106, { 2 }); // SETPOLYFILLMODE: winding
    record(0x0102, { 1 }); // SETBKMODE: transparent

    // STRETCHDIB: the bitmap copied at its own size to 0, 0. Its fields are
    // stored last to first.
    std::size_t const image_size = row_stride(image.width, 24) * height;
    // 28 bytes are the size, function, raster operation, colour usage and eight 16-bit coordinates
    // (6 + 4 + 2 + 16). The 40-byte header and the rows are whole words, so halving is exact.
    std::size_t const record_size = (28 + 40 + image_size) / 2;
    largest_record = std::max(largest_record, record_size);
    put_u32(out, to_u32(record_size));
    put_u16(out, 0x0F43);
    put_u32(out, k_source_copy);
    put_u16(out, 0); // colours are RGB values
    put_u16(out, height); // source height, width, y, x
    put_u16(out, width);
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, height); // destination height, width, y, x
    put_u16(out, width);
    put_u16(out, 0);
    put_u16(out, 0);
    put_info_header(out, image.width, image.height, 24, image_size, 0);
    put_rgb24_rows(out, image);

    record(0x0000, {}); // EOF

    // The total counts words from the metafile header on, leaving out the 22-byte placeable
    // header. The size field sits at byte 6 of that header and the largest record at byte 12.
    set_u32(out, header_start + 6, to_u32((out.size() - header_start) / 2));
    set_u32(out, header_start + 12, to_u32(largest_record));
    return out;
}

// Indexed frames keep their own depth, and full-colour frames are stored at 32 bits with alpha.
Bytes encode_ico(std::span<const IconFrame> frames)
{
    std::vector<DirectoryImage> images;
    images.reserve(frames.size());
    for (const IconFrame& frame : frames) {
        DirectoryImage image;
        if (auto const* indexed = std::get_if<IndexedImage>(&frame)) {
            image.width = indexed->width;
            image.height = indexed->height;
            image.bits_per_pixel = indexed->bits_per_pixel;
            image.data = icon_image(*indexed);
        } else {
            auto const& full = std::get<platform::Image>(frame);
            image.width = full.width;
            image.height = full.height;
            image.bits_per_pixel = 32;
            image.data = icon_image(full);
        }
        images.push_back(std::move(image));
    }
    return icon_directory(images, false);
}

Bytes encode_cur(const IndexedImage& image, int hot_x, int hot_y)
{
    // The hot spot must lie inside the image, and the check only runs without NDEBUG.
    assert(hot_x >= 0 && hot_x < image.width && hot_y >= 0 && hot_y < image.height);
    DirectoryImage entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.bits_per_pixel = image.bits_per_pixel;
    entry.hot_x = hot_x;
    entry.hot_y = hot_y;
    entry.data = icon_image(image);
    return icon_directory(std::span(&entry, 1), true);
}

Bytes repeat_only_entry(const Bytes& single, std::size_t count)
{
    // single must hold exactly one entry, since its image data is taken to begin at byte 22. With
    // a count of 3 the image then moves to 6 + 48 = 54.
    constexpr std::size_t k_directory = 6, k_entry = 16;
    assert(single.size() > k_directory + k_entry && count <= 0xFFFF);
    std::size_t const image_at = k_directory + k_entry * count;
    Bytes out(image_at + single.size() - (k_directory + k_entry));
    std::copy_n(single.begin(), k_directory, out.begin());
    // The entry count goes in bytes 4 and 5, low byte first.
    out[4] = static_cast<std::uint8_t>(count);
    out[5] = static_cast<std::uint8_t>(count >> 8);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t const at = k_directory + k_entry * i;
        // The entry's first 12 bytes are copied unchanged. Its last 4, the offset, are rewritten
        // to image_at.
        std::copy_n(single.begin() + k_directory, k_entry - 4, out.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t b = 0; b < 4; ++b)
            out[at + k_entry - 4 + b] = static_cast<std::uint8_t>(image_at >> (8 * b));
    }
    // The image bytes are written once, and every entry points at them.
    std::copy(single.begin() + k_directory + k_entry, single.end(), out.begin() + static_cast<std::ptrdiff_t>(image_at));
    return out;
}

}
