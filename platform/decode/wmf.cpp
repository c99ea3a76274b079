/*
 * Decodes a placeable Windows metafile that carries one 24-bit bitmap into an Image, and rejects
 * anything it cannot show pixel for pixel. decode_wmf checks the 22-byte placeable header and its
 * XOR checksum, then the 9-word standard header, then walks the records from byte 40 up to the end
 * record. Window origin and extent records fill a State, and read_bitmap_record later checks the
 * bitmap against it. Each of the three bitmap records is read through the BitmapLayout matching
 * its function code; drawing-state records are skipped and any other record fails. After the walk,
 * the placeable frame scaled to 96 per inch must equal the bitmap's size.
 */
#include "platform/decode.h"
#include "platform/decode/dib.h"

#include <optional>
#include <string>

namespace platform {

using namespace decode_detail;

namespace {

constexpr std::uint32_t k_placeable_key = 0x9AC6CDD7;
// The placeable header's fixed length; the standard header starts right after it.
constexpr std::size_t k_placeable_size = 22;
constexpr std::size_t k_header_words = 9;
// 40 bytes: the 22 placeable bytes plus nine 16-bit words of standard header, which is where the
// first record starts.
constexpr std::size_t k_records_start = k_placeable_size + k_header_words * 2;
constexpr std::uint32_t k_source_copy = 0x00CC0020;
// The scale that the frame check at the end converts the frame's units to.
constexpr int k_pixels_per_inch = 96;

enum : std::uint16_t {
    k_eof = 0x0000,
    k_set_window_org = 0x020B,
    k_set_window_ext = 0x020C,
    k_dib_bitblt = 0x0940,
    k_dib_stretchblt = 0x0B41,
    k_stretch_dib = 0x0F43,
};

// Records that only set drawing state. They change nothing about a bitmap
// copied with SRCCOPY, so they are read past.
bool is_state_record(std::uint16_t function)
{
    switch (function) {
    case 0x001E: // SAVEDC
    case 0x0102: // SETBKMODE
    case 0x0103: // SETMAPMODE
    case 0x0104: // SETROP2
    case 0x0105: // SETRELABS
    case 0x0106: // SETPOLYFILLMODE
    case 0x0107: // SETSTRETCHBLTMODE
    case 0x0108: // SETTEXTCHAREXTRA
    case 0x0127: // RESTOREDC
    case 0x012E: // SETTEXTALIGN
    case 0x0201: // SETBKCOLOR
    case 0x0209: // SETTEXTCOLOR
    case 0x020A: // SETTEXTJUSTIFICATION
    case 0x020D: // SETVIEWPORTORG
    case 0x020E: // SETVIEWPORTEXT
    case 0x0231: // SETMAPPERFLAGS
    case 0x0626: // ESCAPE, which holds comments
        return true;
    default:
        return false;
    }
}

struct Point {
    int x = 0;
    int y = 0;
};

// Where each bitmap record keeps its fields, counted in bytes from the
// record's start. The fields are stored last to first.
struct BitmapLayout {
    // Each offset gives the byte position of a 16-bit field, except the raster operation, which is
    // read as 32 bits.
    std::size_t raster_operation;
    // Only STRETCHDIB has a colour-usage field; the other layouts leave it empty, so that check is
    // skipped for them.
    std::optional<std::size_t> colour_usage;
    std::size_t source_x, source_y, source_width, source_height; // source size absent from DIBBITBLT
    std::size_t destination_x, destination_y, destination_width, destination_height;
    std::size_t dib;
};

// For example, STRETCHDIB keeps its raster operation at byte 6, its colour usage at byte 10 and
// its DIB from byte 28 onward.
constexpr BitmapLayout k_stretch_dib_layout { 6, 10, 18, 16, 14, 12, 26, 24, 22, 20, 28 };
constexpr BitmapLayout k_dib_stretchblt_layout { 6, std::nullopt, 16, 14, 12, 10, 24, 22, 20, 18, 26 };
// DIBBITBLT has one size for both source and destination.
constexpr BitmapLayout k_dib_bitblt_layout { 6, std::nullopt, 12, 10, 16, 14, 20, 18, 16, 14, 22 };

// Set by earlier records. While the origin is empty the bitmap check uses (0, 0), and while the
// extent is empty the window's size is not checked.
struct State {
    std::optional<Point> window_origin;
    std::optional<Point> window_extent;
};

// Returns the record's image only when drawing it would copy the stored pixels one to one; in
// every other case it fails with the offset of the field that breaks the rule.
Decoded<Image> read_bitmap_record(const ByteReader& in, std::size_t record, std::size_t record_end, const BitmapLayout& layout, const State& state)
{
    // Makes sure the fixed fields and a DIB information header of k_info_header_size bytes lie
    // inside the record, so the unchecked reads below stay in bounds.
    if (record_end - record < layout.dib + k_info_header_size)
        return in.fail("the bitmap record holds no bitmap", record);
    // Fields are signed 16-bit values, so 0xFFFF reads as -1.
    auto field = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(in.u16_unchecked(record + at))); };

    if (in.u32_unchecked(record + layout.raster_operation) != k_source_copy)
        return in.fail("the bitmap is not copied unchanged (raster operation is not SRCCOPY)", record + layout.raster_operation);
    if (layout.colour_usage && in.u16_unchecked(record + *layout.colour_usage) != 0)
        return in.fail("the bitmap's colours are not RGB values", record + *layout.colour_usage);

    LUMETRA_TRY(header, read_dib_header(in, record + layout.dib));
    // A header that claims more bytes than the record has left fails here rather than reading into
    // the next record.
    if (header.header_size > record_end - header.offset)
        return in.fail("the bitmap's information header runs past its record", header.offset);
    if (header.bits_per_pixel != 24)
        return in.fail(std::to_string(header.bits_per_pixel) + "-bit bitmaps are not supported, only 24-bit", header.offset + 14);

    // Only a copy of the whole bitmap, at its own size, to the window's
    // origin shows the stored pixels unchanged.
    Point const origin = state.window_origin.value_or(Point {});
    // For DIBBITBLT the source size offsets are the destination ones, so this compares its single
    // size with the bitmap's.
    if (field(layout.source_x) != 0 || field(layout.source_y) != 0 || field(layout.source_width) != header.width
        || field(layout.source_height) != header.height)
        return in.fail("the record copies only part of its bitmap", record + layout.source_height);
    if (field(layout.destination_width) != header.width || field(layout.destination_height) != header.height)
        return in.fail("the record stretches its bitmap", record + layout.destination_height);
    if (field(layout.destination_x) != origin.x || field(layout.destination_y) != origin.y)
        return in.fail("the bitmap is not placed at the window's origin", record + layout.destination_y);
    // With no extent record, the window's size is not checked.
    if (state.window_extent && (state.window_extent->x != header.width || state.window_extent->y != header.height))
        return in.fail("the window's extent differs from the bitmap's size", record);

    // The pixels start after the header and colours_used four-byte colour entries. For example, a
    // 40-byte header at offset 100 with no colours puts the pixels at 140.
    std::size_t const pixels = header.offset + header.header_size + std::size_t { header.colours_used } * 4;
    return read_rgb24(in, pixels, record_end, header.width, header.height, header.top_down);
}

}

// Fails at the first rule broken, giving the byte offset where it was found; on success it returns
// the single bitmap.
Decoded<Image> decode_wmf(std::span<const std::uint8_t> bytes)
{
    ByteReader const in(bytes, "WMF");

    // The placeable header: key, frame, units per inch and a checksum.
    LUMETRA_TRY(key, in.u32(0, "the placeable header"));
    if (key != k_placeable_key)
        return in.fail("the file does not start with the placeable metafile key", 0);
    // Reading the key needs only 4 bytes; the whole 22-byte header must be present before the
    // unchecked reads.
    if (!in.has(0, k_placeable_size))
        return in.truncated("the placeable header", 0);
    std::uint16_t checksum = 0;
    // XORs the ten 16-bit words in bytes 0 to 19 and compares the result with the word at byte 20.
    for (std::size_t i = 0; i < 20; i += 2)
        checksum = static_cast<std::uint16_t>(checksum ^ in.u16_unchecked(i));
    if (checksum != in.u16_unchecked(20))
        return in.fail("the placeable header's checksum does not match", 20);
    // The frame's edges are signed. For example, left 0 and right 1440 give a width of 1440 units.
    int const left = static_cast<std::int16_t>(in.u16_unchecked(6));
    int const top = static_cast<std::int16_t>(in.u16_unchecked(8));
    int const right = static_cast<std::int16_t>(in.u16_unchecked(10));
    int const bottom = static_cast<std::int16_t>(in.u16_unchecked(12));
    int const units_per_inch = in.u16_unchecked(14);
    // Also guards the divisions in the frame message at the end.
    if (units_per_inch == 0)
        return in.fail("the placeable header gives 0 units per inch", 14);
    if (right <= left || bottom <= top)
        return in.fail("the placeable header's frame is empty", 6);

    // The standard header: its own size, then the whole metafile's size.
    LUMETRA_TRY(type, in.u16(k_placeable_size, "the metafile header"));
    LUMETRA_TRY(header_words, in.u16(k_placeable_size + 2, "the metafile header"));
    LUMETRA_TRY(total_words, in.u32(k_placeable_size + 6, "the metafile header"));
    // The three reads above check only their own bytes; all 18 bytes of the standard header must
    // be present.
    if (!in.has(k_placeable_size, k_header_words * 2))
        return in.truncated("the metafile header", k_placeable_size);
    if (type != 1 && type != 2)
        return in.fail("unknown metafile type " + std::to_string(type), k_placeable_size);
    if (header_words != k_header_words)
        return in.fail("the metafile header is " + std::to_string(header_words) + " words long instead of 9", k_placeable_size + 2);
    std::size_t const total_bytes = std::size_t { total_words } * 2;
    // The size counts from the standard header, so it must cover at least those 18 bytes and must
    // fit in the file after the placeable header.
    if (total_bytes < k_header_words * 2 || !in.has(k_placeable_size, total_bytes))
        return in.fail("the metafile's size of " + std::to_string(total_words) + " words does not fit the file", k_placeable_size + 6);
    // Records are walked only up to here; bytes after the metafile's stated size are ignored.
    std::size_t const end = k_placeable_size + total_bytes;

    State state;
    std::optional<Image> image;
    std::size_t offset = k_records_start;
    for (;;) {
        // Six bytes are the least a record needs: its 32-bit size in words and its 16-bit
        // function.
        if (end - offset < 6)
            return in.fail("the metafile ends without an end record", offset);
        std::uint32_t const record_words = in.u32_unchecked(offset);
        std::uint16_t const function = in.u16_unchecked(offset + 4);
        // Fewer than 3 words cannot hold the size and the function, and more than the room left
        // would run past the end. Because of this check, offset never passes end, so end - offset
        // cannot wrap.
        if (record_words < 3 || record_words > (end - offset) / 2)
            return in.fail("record " + hex16(function) + " has a size of " + std::to_string(record_words) + " words that does not fit", offset);
        std::size_t const record_end = offset + std::size_t { record_words } * 2;
        // Gives the record's index-th 16-bit parameter, or empty if the record is too short. For
        // example, a 5-word (10-byte) record holds parameters 0 and 1, while parameter 2 would
        // need 12 bytes.
        auto parameter = [&](std::size_t index) -> std::optional<int> {
            if (6 + index * 2 + 2 > record_end - offset)
                return std::nullopt;
            return static_cast<std::int16_t>(in.u16_unchecked(offset + 6 + index * 2));
        };

        if (function == k_eof)
            break;
        // Both records store y before x.
        if (function == k_set_window_org || function == k_set_window_ext) {
            auto const y = parameter(0);
            auto const x = parameter(1);
            if (!x || !y)
                return in.fail("record " + hex16(function) + " is too short for its point", offset);
            (function == k_set_window_org ? state.window_origin : state.window_extent) = Point { *x, *y };
        } else if (function == k_stretch_dib || function == k_dib_stretchblt || function == k_dib_bitblt) {
            // Only one bitmap is accepted, since the decoder returns a single image.
            if (image)
                return in.fail("the metafile holds a second bitmap", offset);
            BitmapLayout const& layout = function == k_stretch_dib ? k_stretch_dib_layout
                : function == k_dib_stretchblt                      ? k_dib_stretchblt_layout
                                                                    : k_dib_bitblt_layout;
            LUMETRA_TRY(bitmap, read_bitmap_record(in, offset, record_end, layout, state));
            image = std::move(bitmap);
        } else if (!is_state_record(function)) {
            return in.fail("record " + hex16(function) + " is not supported", offset + 4);
        }
        // Steps by the record's own size, which is at least 6 bytes, so the loop always moves
        // forward.
        offset = record_end;
    }

    if (!image)
        return in.fail("the metafile holds no bitmap", offset);
    // The frame, scaled from its units to 96 per inch, must be exactly the
    // bitmap, so that the picture shows one stored pixel per screen pixel.
    std::int64_t const frame_width = std::int64_t { right - left } * k_pixels_per_inch;
    std::int64_t const frame_height = std::int64_t { bottom - top } * k_pixels_per_inch;
    // Compared as cross products, so no rounding can hide a mismatch. For example, a frame 1440
    // units wide at 1440 units per inch gives 138240, which matches a bitmap 96 pixels wide.
    if (frame_width != std::int64_t { image->width } * units_per_inch || frame_height != std::int64_t { image->height } * units_per_inch)
        return in.fail("the placeable frame (" + std::to_string(frame_width / units_per_inch) + " x "
                + std::to_string(frame_height / units_per_inch) + " pixels) differs from the bitmap ("
                + std::to_string(image->width) + " x " + std::to_string(image->height) + ")",
            6);
    return std::move(*image);
}

}
