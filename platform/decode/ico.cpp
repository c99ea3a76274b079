/*
 * Decodes icon and cursor files. read_directory parses the directory and refuses entries whose
 * bytes leave the file or overlap one another. read_image then decodes one entry's bitmap and
 * mask, charging its pixels to a budget shared by the whole file. decode_ico reads every entry in
 * directory order against one budget, while decode_cur reads only the first entry and takes its
 * hot spot from the fields that hold planes and depth in an icon.
 */
#include "platform/decode.h"
#include "platform/decode/dib.h"

#include <algorithm>
#include <string>

namespace platform {

using namespace decode_detail;

namespace {

constexpr std::size_t k_directory_size = 6;
constexpr std::size_t k_entry_size = 16;

// The values match the type field of the directory.
enum class Kind : std::uint16_t { icon = 1, cursor = 2 };

struct DirectoryEntry {
    std::size_t at = 0; // where the entry lies in the directory
    int width = 0; // 0 in the byte means 256 or more
    int height = 0;
    // In an icon these two fields hold planes and bit depth, and in a cursor the hot spot's x and
    // y.
    std::uint16_t planes_or_hot_x = 0;
    std::uint16_t bits_or_hot_y = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

Decoded<std::vector<DirectoryEntry>> read_directory(const ByteReader& in, Kind kind)
{
    LUMETRA_TRY(reserved, in.u16(0, "the icon directory"));
    LUMETRA_TRY(type, in.u16(2, "the icon directory"));
    LUMETRA_TRY(count, in.u16(4, "the icon directory"));
    if (reserved != 0 || (type != 1 && type != 2))
        return in.fail("the file does not start with an icon or cursor directory", 0);
    if (type != static_cast<std::uint16_t>(kind))
        return in.fail(kind == Kind::icon ? "the file is a cursor, not an icon" : "the file is an icon, not a cursor", 2);
    if (count == 0)
        return in.fail("the directory lists no images", 4);
    // Every entry is proven present in one check, which lets the loop below use unchecked reads.
    if (!in.has(k_directory_size, std::size_t { count } * k_entry_size))
        return in.truncated("the directory's entries", k_directory_size);

    std::vector<DirectoryEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t const at = k_directory_size + i * k_entry_size;
        DirectoryEntry entry;
        entry.at = at;
        entry.width = in.u8_unchecked(at);
        entry.height = in.u8_unchecked(at + 1);
        entry.planes_or_hot_x = in.u16_unchecked(at + 4);
        entry.bits_or_hot_y = in.u16_unchecked(at + 6);
        entry.size = in.u32_unchecked(at + 8);
        entry.offset = in.u32_unchecked(at + 12);
        // Only the range is checked here; the image's contents are judged in read_image.
        if (!in.has(entry.offset, entry.size))
            return in.fail("the image of entry " + std::to_string(i) + " lies outside the file", at + 8);
        entries.push_back(entry);
    }

    // Each entry must have bytes of its own: a directory that points many
    // times at one image would make us decode it again for each.
    std::vector<const DirectoryEntry*> by_offset;
    by_offset.reserve(entries.size());
    for (const DirectoryEntry& entry : entries)
        by_offset.push_back(&entry);
    // Once sorted, each image must start at or after the end of the one before. For example,
    // images at 100 with 50 bytes and at 120 overlap because 120 < 150, while one at 150 would
    // pass.
    std::sort(by_offset.begin(), by_offset.end(), [](const DirectoryEntry* a, const DirectoryEntry* b) { return a->offset < b->offset; });
    for (std::size_t i = 1; i < by_offset.size(); ++i) {
        const DirectoryEntry& previous = *by_offset[i - 1];
        const DirectoryEntry& entry = *by_offset[i];
        // Offsets are widened before adding, so the sum is not taken in 32 bits. The reported
        // offset is the offset field of whichever of the two entries comes later in the directory.
        if (std::size_t { entry.offset } < std::size_t { previous.offset } + previous.size)
            return in.fail("the images of entries " + std::to_string((previous.at - k_directory_size) / k_entry_size) + " and "
                    + std::to_string((entry.at - k_directory_size) / k_entry_size) + " share their bytes",
                std::max(entry.at, previous.at) + 12);
    }
    return entries;
}

// A directory byte of 0 stands for 256 or more, so 0 matches a stored 256 or 300, while 32 matches
// only 32.
bool size_matches(int directory_byte, int stored)
{
    return directory_byte == 0 ? stored >= 256 : directory_byte == stored;
}

// Reads one image, taking its pixels from what is left of the file's budget
// before any of them is allocated.
Decoded<IconEntry> read_image(const ByteReader& in, const DirectoryEntry& entry, std::int64_t& pixels_left)
{
    std::size_t const start = entry.offset;
    std::size_t const end = start + entry.size;
    constexpr std::uint8_t k_png_signature[] = { 0x89, 'P', 'N', 'G' };
    // Only the first four bytes of the signature are compared, and only when those four bytes lie
    // in the file.
    if (in.has(start, 4)) {
        bool png = true;
        for (std::size_t i = 0; i < 4; ++i)
            png = png && in.u8_unchecked(start + i) == k_png_signature[i];
        if (png)
            return in.fail("PNG-compressed images are not supported", start);
    }
    if (entry.size < k_info_header_size)
        return in.fail("the image is smaller than its information header", entry.at + 8);

    // The stored height counts the colour bitmap and the mask together.
    LUMETRA_TRY(header, read_dib_header(in, start, 2 * k_max_side));
    if (header.top_down)
        return in.fail("an icon image cannot be stored top to bottom", start + 8);
    // The stored height counts the colour rows plus an equal number of mask rows. For example, a
    // stored 64 gives a 32-pixel image, and 63 is refused.
    if (header.height % 2 != 0)
        return in.fail("the stored height " + std::to_string(header.height) + " is not twice the image's height", start + 8);
    int const width = header.width;
    int const height = header.height / 2;
    // Now that the mask rows are taken out, the plain limits apply to the real height.
    LUMETRA_TRY(size_ok, check_dimensions(in, width, height, start + 4));
    (void)size_ok;
    if (!size_matches(entry.width, width) || !size_matches(entry.height, height))
        return in.fail("the directory gives " + std::to_string(entry.width) + " x " + std::to_string(entry.height)
                + " but the image is " + std::to_string(width) + " x " + std::to_string(height),
            entry.at);

    int const bits = header.bits_per_pixel;
    if (bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return in.fail(std::to_string(bits) + "-bit icon images are not supported", start + 14);
    std::int64_t const pixels = std::int64_t { width } * height;
    // The budget is shared across the file's images. For example, four 512 x 512 images use all
    // 1,048,576 pixels, so a fifth image of any size is refused.
    if (pixels > pixels_left)
        return in.fail("the images together hold more than " + std::to_string(k_decode_pixel_budget) + " pixels, the most one file may decode to", start + 4);
    pixels_left -= pixels;

    IconEntry result;
    result.bits_per_pixel = bits;
    std::size_t offset = start + header.header_size;
    // This must come before the palette and bitmap checks, which subtract offset from end and
    // would wrap if offset lay beyond it.
    if (header.header_size > entry.size)
        return in.fail("the information header runs past the image", start);

    if (bits <= 8) {
        std::size_t const full = std::size_t { 1 } << bits;
        // A count of 0 means the full palette, so 4 bits give 16 colours. A count of 20 at 4 bits
        // is refused.
        std::size_t const colours = header.colours_used == 0 ? full : header.colours_used;
        if (colours > full)
            return in.fail("the palette has " + std::to_string(header.colours_used) + " colours, more than " + std::to_string(full), start + 32);
        if (colours * 4 > end - offset)
            return in.fail("the palette runs past the image", offset);
        result.palette.reserve(colours);
        for (std::size_t i = 0; i < colours; ++i) {
            std::size_t const at = offset + i * 4;
            // Each entry is stored as blue, green, red and one unused byte, and is packed here as
            // 0x00RRGGBB.
            result.palette.push_back(std::uint32_t { in.u8_unchecked(at + 2) } << 16 | std::uint32_t { in.u8_unchecked(at + 1) } << 8
                | in.u8_unchecked(at));
        }
        offset += colours * 4;
    }

    std::size_t const pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t const colour_stride = row_stride(width, bits);
    // The mask holds one bit per pixel. For example, a width of 32 gives a stride of 16 bytes at 4
    // bits and 4 bytes for the mask.
    std::size_t const mask_stride = row_stride(width, 1);
    // Both strides and the height are capped, so none of this can wrap.
    std::size_t const colour_bytes = colour_stride * static_cast<std::size_t>(height);
    std::size_t const mask_bytes = mask_stride * static_cast<std::size_t>(height);
    if (colour_bytes > end - offset)
        return in.fail("the colour bitmap runs past the image", offset);
    // The mask follows the colour bitmap directly.
    std::size_t const mask_offset = offset + colour_bytes;
    if (mask_bytes > end - mask_offset)
        return in.fail("the transparency mask runs past the image", mask_offset);

    // Rows are stored bottom to top.
    auto colour_row = [&](int y) { return offset + static_cast<std::size_t>(height - 1 - y) * colour_stride; };
    auto masked = [&](int x, int y) {
        std::size_t const at = mask_offset + static_cast<std::size_t>(height - 1 - y) * mask_stride + static_cast<std::size_t>(x) / 8;
        // Bits run from the high bit down, so x = 9 tests 0x40 in the second byte. A set bit makes
        // the pixel transparent.
        return (in.u8_unchecked(at) & (0x80u >> (x % 8))) != 0;
    };

    result.image = Image::filled(width, height, 0);
    if (bits <= 8)
        result.indices.resize(pixel_count);
    // Old 32-bit images leave the alpha channel empty and rely on the mask.
    bool alpha_present = false;
    // The scan stops at the first non-zero alpha. If any pixel has one, the channel is used for
    // all pixels and the mask is ignored.
    if (bits == 32) {
        for (int y = 0; y < height && !alpha_present; ++y)
            for (int x = 0; x < width && !alpha_present; ++x)
                alpha_present = in.u8_unchecked(colour_row(y) + static_cast<std::size_t>(x) * 4 + 3) != 0;
    }

    for (int y = 0; y < height; ++y) {
        std::size_t const row = colour_row(y);
        for (int x = 0; x < width; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            std::uint32_t const opaque = masked(x, y) ? 0u : 0xFF000000u;
            if (bits <= 8) {
                // x * bits / 8 picks the byte. At 4 bits each byte holds two pixels with the left
                // one in the high nibble, so x = 5 reads byte 2 and takes its low nibble.
                std::uint8_t const byte = in.u8_unchecked(row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits) / 8);
                auto const index = static_cast<std::uint8_t>(bits == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 0x0F));
                // A palette shortened by colours_used can leave stored indices pointing past its
                // end.
                if (index >= result.palette.size())
                    return in.fail("pixel index " + std::to_string(index) + " lies beyond the palette", row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits) / 8);
                result.indices[i] = index;
                result.image.pixels[i] = result.palette[index] | opaque;
            } else if (bits == 24) {
                std::size_t const at = row + static_cast<std::size_t>(x) * 3;
                result.image.pixels[i] = argb(in.u8_unchecked(at + 2), in.u8_unchecked(at + 1), in.u8_unchecked(at)) | opaque;
            } else {
                std::size_t const at = row + static_cast<std::size_t>(x) * 4;
                std::uint32_t const alpha = alpha_present ? std::uint32_t { in.u8_unchecked(at + 3) } << 24 : opaque;
                // The 0x00FFFFFF mask drops whatever alpha argb put in, and then the stored alpha
                // or the mask's opacity goes in its place.
                result.image.pixels[i] = (argb(in.u8_unchecked(at + 2), in.u8_unchecked(at + 1), in.u8_unchecked(at)) & 0x00FFFFFFu) | alpha;
            }
        }
    }
    return result;
}

}

Decoded<std::vector<IconEntry>> decode_ico(std::span<const std::uint8_t> bytes)
{
    ByteReader const in(bytes, "ICO");
    LUMETRA_TRY(entries, read_directory(in, Kind::icon));
    std::vector<IconEntry> images;
    images.reserve(entries.size());
    std::int64_t pixels_left = k_decode_pixel_budget;
    for (const DirectoryEntry& entry : entries) {
        // One bad entry fails the whole file, and no partial list is returned.
        LUMETRA_TRY(image, read_image(in, entry, pixels_left));
        images.push_back(std::move(image));
    }
    return images;
}

Decoded<Cursor> decode_cur(std::span<const std::uint8_t> bytes)
{
    ByteReader const in(bytes, "CUR");
    LUMETRA_TRY(entries, read_directory(in, Kind::cursor));
    // The list always has an entry, because read_directory refuses a count of zero.
    const DirectoryEntry& first = entries.front();
    std::int64_t pixels_left = k_decode_pixel_budget;
    LUMETRA_TRY(image, read_image(in, first, pixels_left));
    // The hot spot must lie inside the image. In a 32 x 32 cursor, (31, 31) is accepted and (32,
    // 0) is refused.
    if (first.planes_or_hot_x >= image.image.width || first.bits_or_hot_y >= image.image.height)
        return in.fail("the hot spot (" + std::to_string(first.planes_or_hot_x) + ", " + std::to_string(first.bits_or_hot_y)
                + ") lies outside the image",
            first.at + 4);
    Cursor cursor;
    cursor.hot_x = first.planes_or_hot_x;
    cursor.hot_y = first.bits_or_hot_y;
    cursor.entry = std::move(image);
    return cursor;
}

}
