/*
 * Tests the program's BMP, WMF, ICO and CUR decoders against files built by the imgwrite writer,
 * either by round-tripping a picture or by corrupting one field of a valid file at a fixed byte
 * offset. Round trips compare with same_pixels, which reports the first differing pixel; the
 * pictures come from gradient and indexed, whose values vary with both x and y. Each malformed
 * case copies a valid file, applies one change and goes through decoder, which turns a decoder's
 * result into a bool plus a DecodeError, so expect_all_rejected can require a message and an
 * in-bounds offset from all four formats alike. The budget tests then require that oversized or
 * overlapping files are refused by the named check, and that files exactly at the pixel budget
 * still decode.
 */
#include "platform/decode.h"
#include "tools/imgwrite/imgwrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

using platform::Image;
using imgwrite::Bytes;

// Formats a pixel as eight hex digits with alpha first, e.g. 0xFF336699; the 16-byte buffer holds
// those 10 characters plus the terminator.
std::string colour_text(std::uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(c));
    return text;
}

// Compares two pictures and reports the first pixel that differs by its
// position and both colours.
testing::AssertionResult same_pixels(const Image& expected, const Image& actual)
{
    // Size is compared first, so the pixel loop below never reads outside actual.
    if (expected.width != actual.width || expected.height != actual.height)
        return testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                           << expected.width << " x " << expected.height;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // Scans row by row and returns at the first difference, so a failure names exactly one
            // pixel.
            if (expected.at(x, y) != actual.at(x, y))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected "
                                                   << colour_text(expected.at(x, y)) << ", actual " << colour_text(actual.at(x, y));
        }
    }
    return testing::AssertionSuccess();
}

// A picture where every pixel differs from its neighbours in all three
// channels, so that swapped channels, flipped rows or a wrong row padding
// all show.
Image gradient(int width, int height, std::uint8_t alpha = 0xFF)
{
    // Starts from 0 and then sets every pixel, so the fill value never shows in the result.
    Image image = Image::filled(width, height, 0);
    // The casts reduce each channel mod 256; (0, 0) gets 0, 5, 1, (1, 0) gets 7, 5, 4 and (0, 1)
    // gets 1, 18, 30, so both steps change the first and third values.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = platform::argb(static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13 + 5),
                static_cast<std::uint8_t>(x * 3 + y * 29 + 1), alpha);
    return image;
}

// Writes little-endian into four bytes that must already exist; it never grows the buffer, so at +
// 3 must be below the size.
void put_u32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Same for two bytes; bits above 16 are dropped, so 0x12345 writes 0x45 then 0x23.
void put_u16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(DecodeBmp, RoundTripsEveryRowPadding)
{
    // Widths 1 to 4 cover each of the four possible row paddings.
    for (int width : { 1, 2, 3, 4, 17 }) {
        SCOPED_TRACE("width " + std::to_string(width));
        Image const image = gradient(width, 5);
        // A 24-bit row takes 3 bytes per pixel padded to a multiple of 4: widths 1, 2, 3 and 4
        // need 1, 2, 3 and 0 padding bytes, and 17 (51 bytes) needs 1.
        auto const decoded = platform::decode_bmp(imgwrite::encode_bmp24(image));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_TRUE(same_pixels(image, *decoded));
    }
}


TEST(DecodeBmp, ReadsTopDownRows)
{
    // A negative height stores the rows top to bottom: the same bytes then
    // show the picture upside down.
    Image const image = gradient(3, 4);
    Bytes bytes = imgwrite::encode_bmp24(image);
    // Offset 22 is the height field, the same one the "zero height" case clears; -4 is stored as
    // its two's complement.
    put_u32(bytes, 22, static_cast<std::uint32_t>(-4));
    auto const decoded = platform::decode_bmp(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    Image flipped = image;
    // Row y of the expectation takes image row 3 - y, so row 0 comes from row 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            flipped.at(x, y) = image.at(x, 3 - y);
    EXPECT_TRUE(same_pixels(flipped, *decoded));
}

// One named corruption, applied in place to a copy of a valid file.
struct Malformed {
    const char* name;
    std::function<void(Bytes&)> change;
};

// Every case must fail with a message and an offset inside the input; under
// the sanitizers this also proves that nothing is read past the end.
void expect_all_rejected(const Bytes& valid, const std::vector<Malformed>& cases,
    const std::function<bool(const Bytes&, platform::DecodeError&)>& decode)
{
    for (const Malformed& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        // Each case starts from a fresh copy, so corruptions never accumulate across cases.
        Bytes bytes = valid;
        malformed.change(bytes);
        platform::DecodeError error;
        // ASSERT_FALSE returns from this helper on failure, so one case that decodes also skips
        // every case after it.
        ASSERT_FALSE(decode(bytes, error)) << "decoded without error";
        EXPECT_FALSE(error.message.empty());
        // The offset may equal the size, pointing just past the last byte, which is where a cut
        // file runs out.
        EXPECT_LE(error.offset, bytes.size());
    }
}

auto truncate_to(std::size_t length)
{
    // Used only with lengths below the file's size, so it always cuts and never pads.
    return [length](Bytes& bytes) { bytes.resize(length); };
}

template<typename Decode>
auto decoder(Decode decode)
{
    // Wraps any decode function whose result converts to bool and has error(); error is written
    // only on failure.
    return [decode](const Bytes& bytes, platform::DecodeError& error) {
        auto const result = decode(bytes);
        if (!result)
            error = result.error();
        return result.has_value();
    };
}

TEST(DecodeBmp, RejectsMalformedFiles)
{
    Bytes const valid = imgwrite::encode_bmp24(gradient(3, 2));
    // 54 header bytes plus two rows of three pixels, each 9 bytes padded to 12; the cuts below
    // depend on this, e.g. 77 is one byte short of the 78-byte file.
    ASSERT_EQ(valid.size(), 54u + 2 * 12);
    // Fields touched: file size at 2, pixel offset at 10, header size at 14, width 18, height 22,
    // planes 26, depth 28, compression 30; 79 is one past the file's 78 bytes, and 0x80000000 is
    // the most negative 32-bit height, with no positive int32 of the same magnitude.
    std::vector<Malformed> const cases = {
        { "empty", truncate_to(0) },
        { "cut in the file header", truncate_to(9) },
        { "cut before the information header", truncate_to(14) },
        { "cut in the information header", truncate_to(40) },
        { "cut in the first row", truncate_to(60) },
        { "cut by one byte", truncate_to(77) },
        // The same cuts with the file size field cleared, as some writers
        // leave it, so that the checks behind it are reached.
        { "cut in the information header, no file size", [](Bytes& b) { put_u32(b, 2, 0); b.resize(40); } },
        { "cut in the first row, no file size", [](Bytes& b) { put_u32(b, 2, 0); b.resize(60); } },
        { "cut by one byte, no file size", [](Bytes& b) { put_u32(b, 2, 0); b.resize(77); } },
        { "wrong magic", [](Bytes& b) { b[1] = 'A'; } },
        { "file size beyond the end", [](Bytes& b) { put_u32(b, 2, 79); } },
        { "pixel offset past the end", [](Bytes& b) { put_u32(b, 10, 0xFFFFFFF0); } },
        { "pixel offset inside the headers", [](Bytes& b) { put_u32(b, 10, 20); } },
        { "pixel offset leaves too few bytes", [](Bytes& b) { put_u32(b, 10, 60); } },
        { "header size too small", [](Bytes& b) { put_u32(b, 14, 12); } },
        { "header size past the end", [](Bytes& b) { put_u32(b, 14, 0x7FFFFFFF); } },
        { "zero width", [](Bytes& b) { put_u32(b, 18, 0); } },
        { "negative width", [](Bytes& b) { put_u32(b, 18, static_cast<std::uint32_t>(-3)); } },
        { "zero height", [](Bytes& b) { put_u32(b, 22, 0); } },
        { "smallest height", [](Bytes& b) { put_u32(b, 22, 0x80000000u); } },
        { "width over the limit", [](Bytes& b) { put_u32(b, 18, 16385); } },
        { "too many pixels", [](Bytes& b) { put_u32(b, 18, 16384); put_u32(b, 22, 16384); } },
        { "pixels overflow 32 bits", [](Bytes& b) { put_u32(b, 18, 0x7FFFFFFF); put_u32(b, 22, 0x7FFFFFFF); } },
        { "two planes", [](Bytes& b) { put_u16(b, 26, 2); } },
        { "16 bits per pixel", [](Bytes& b) { put_u16(b, 28, 16); } },
        { "32 bits per pixel", [](Bytes& b) { put_u16(b, 28, 32); } },
        { "run-length compression", [](Bytes& b) { put_u32(b, 30, 1); } },
    };
    expect_all_rejected(valid, cases, decoder(platform::decode_bmp));
}


// The placeable header's checksum, made right again after a test has
// changed one of the header's fields on purpose.
void fix_checksum(Bytes& bytes)
{
    // XORs the ten little-endian words in bytes 0 to 19 into the word at 20; any case that edits
    // those bytes must call this, or it is refused for its checksum instead of for the edited
    // field.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= std::uint32_t { bytes[i] } | (std::uint32_t { bytes[i + 1] } << 8);
    put_u16(bytes, 20, sum);
}

// Builds a metafile from hand-made records, for the record kinds the writer
// never produces. Each record is given as its function and its 16-bit words.
struct Record {
    std::uint16_t function;
    std::vector<std::uint16_t> words;
};

// Writes the 22-byte placeable header (a four-byte key, three zero words, right at 10, bottom at
// 12, units per inch at 14, four zero bytes, checksum at 20), then a nine-word metafile header,
// then the records.
Bytes metafile(int right, int bottom, int units_per_inch, const std::vector<Record>& records)
{
    Bytes out;
    auto u16 = [&](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // The decoder refuses any other value here, as the "wrong key" case shows by clearing the
    // first byte.
    u32(0x9AC6CDD7);
    for (std::uint32_t v : { 0u, 0u, 0u, static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom), static_cast<std::uint32_t>(units_per_inch) })
        u16(v);
    u32(0);
    u16(0);
    // Called before anything else is appended, since the checksum covers only the 20 bytes written
    // so far.
    fix_checksum(out);
    // start is 22; the metafile header's size field counts 16-bit words from here.
    std::size_t const start = out.size();
    // The first word is the type the "unknown metafile type" case changes, the second, 9, is this
    // header's size in words, and the 32-bit total size is patched in at start + 6 once the
    // records are known.
    for (std::uint32_t v : { 1u, 9u, 0x0300u, 0u, 0u, 0u, 0u, 0u, 0u })
        u16(v);
    for (const Record& record : records) {
        // A record's size counts 16-bit words including its own four-byte size and two-byte
        // function, hence 3 plus its parameters; an end record with no words has size 3.
        u32(static_cast<std::uint32_t>(3 + record.words.size()));
        u16(record.function);
        for (std::uint16_t word : record.words)
            u16(word);
    }
    // The difference is always even because only whole words were written, so the division is
    // exact.
    put_u32(out, start + 6, static_cast<std::uint32_t>((out.size() - start) / 2));
    return out;
}

// The words of a 24-bit DIB (information header and rows) of the picture.
std::vector<std::uint16_t> dib_words(const Image& image, int bits = 24)
{
    // Drops the 14-byte file header and keeps the 40-byte information header and rows; bits
    // overwrites the depth at byte 14 of that header but leaves the 24-bit rows, so an 8-bit label
    // can sit over 24-bit data.
    Bytes const bmp = imgwrite::encode_bmp24(image);
    Bytes dib(bmp.begin() + 14, bmp.end());
    put_u16(dib, 14, static_cast<std::uint32_t>(bits));
    std::vector<std::uint16_t> words;
    // Pairs bytes little-endian; the length is always even because the header is 40 bytes and
    // every row is padded to 4.
    for (std::size_t i = 0; i < dib.size(); i += 2)
        words.push_back(static_cast<std::uint16_t>(dib[i] | (dib[i + 1] << 8)));
    return words;
}

std::vector<std::uint16_t> join(std::vector<std::uint16_t> head, const std::vector<std::uint16_t>& tail)
{
    // head arrives by value, so it is extended in place and returned without touching the caller's
    // vector.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

constexpr std::uint16_t k_rop_low = 0x0020, k_rop_high = 0x00CC; // SRCCOPY, low word first

TEST(DecodeWmf, RoundTripsEveryRowPadding)
{
    for (int width : { 1, 2, 3, 4, 17 }) {
        SCOPED_TRACE("width " + std::to_string(width));
        Image const image = gradient(width, 3);
        auto const decoded = platform::decode_wmf(imgwrite::encode_wmf_bitmap(image));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_TRUE(same_pixels(image, *decoded));
    }
}

TEST(DecodeWmf, AcceptsEachWayOfCopyingTheBitmap)
{
    Image const image = gradient(3, 2);
    auto const dib = dib_words(image);
    // Function 0 with no parameters is the end record each accepted case closes with.
    Record const eof { 0x0000, {} };
    struct Case {
        const char* name;
        int right, bottom, units_per_inch;
        std::vector<Record> records;
    };
    // In each copy record the operation's two words come first; 2 and 3 are the bitmap's height
    // and width, so source and destination match the 3 x 2 picture, and a 45 x 30 frame at 1440
    // units per inch is the same size as 3 x 2 at 96 (45 x 96 / 1440 = 3).
    std::vector<Case> const cases = {
        { "DIBBITBLT", 3, 2, 96, { { 0x0940, join({ k_rop_low, k_rop_high, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "DIBSTRETCHBLT", 3, 2, 96, { { 0x0B41, join({ k_rop_low, k_rop_high, 2, 3, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "STRETCHDIB after comments and state", 3, 2, 96,
            { { 0x001E, {} }, { 0x0626, { 15, 4, 0x4241, 0x4443 } }, { 0x0209, { 0, 0 } }, { 0x0127, { 0xFFFF } },
                { 0x0F43, join({ k_rop_low, k_rop_high, 0, 2, 3, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "frame in twips", 45, 30, 1440, { { 0x0940, join({ k_rop_low, k_rop_high, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "window moved to the bitmap", 3, 2, 96,
            { { 0x020B, { 7, 5 } }, { 0x0940, join({ k_rop_low, k_rop_high, 0, 0, 2, 3, 7, 5 }, dib) }, eof } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame and units per inch are varied per case while the expected picture stays the
        // same, so every accepted layout must decode to the same pixels.
        auto const decoded = platform::decode_wmf(metafile(c.right, c.bottom, c.units_per_inch, c.records));
        ASSERT_TRUE(decoded) << decoded.error().message << " at " << decoded.error().offset;
        EXPECT_TRUE(same_pixels(image, *decoded));
    }
}

TEST(DecodeWmf, RejectsMetafilesThatDoNotShowOneBitmapUnchanged)
{
    Image const image = gradient(3, 2);
    auto const dib = dib_words(image);
    Record const eof { 0x0000, {} };
    Record const blit { 0x0940, join({ k_rop_low, k_rop_high, 0, 0, 2, 3, 0, 0 }, dib) };
    struct Case {
        const char* name;
        int right, bottom;
        std::vector<Record> records;
    };
    // Each case changes one thing from the accepted forms: "palette colours" differs from the
    // accepted stretch-DIB record only in the word after the operation (1 instead of 0),
    // "stretched" doubles the destination to 6 x 4, and "window origin short of its point" gives
    // that record one word instead of two.
    std::vector<Case> const cases = {
        { "second bitmap", 3, 2, { blit, blit, eof } },
        { "no bitmap", 3, 2, { { 0x0103, { 8 } }, eof } },
        { "no end record", 3, 2, { blit } },
        { "a drawing record", 3, 2, { { 0x0213, { 1, 1 } }, blit, eof } },
        { "frame larger than the bitmap", 4, 2, { blit, eof } },
        { "stretched", 3, 2, { { 0x0B41, join({ k_rop_low, k_rop_high, 2, 3, 0, 0, 4, 6, 0, 0 }, dib) }, eof } },
        { "part of the bitmap", 3, 2, { { 0x0B41, join({ k_rop_low, k_rop_high, 1, 3, 0, 0, 1, 3, 0, 0 }, dib) }, eof } },
        { "inverted copy", 3, 2, { { 0x0940, join({ 0x0008, 0x0033, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "palette colours", 3, 2, { { 0x0F43, join({ k_rop_low, k_rop_high, 1, 2, 3, 0, 0, 2, 3, 0, 0 }, dib) }, eof } },
        { "8-bit bitmap", 3, 2, { { 0x0940, join({ k_rop_low, k_rop_high, 0, 0, 2, 3, 0, 0 }, dib_words(image, 8)) }, eof } },
        { "bitmap record without a bitmap", 3, 2, { { 0x0940, { k_rop_low, k_rop_high, 0, 0, 2, 3, 0, 0, 0 } }, eof } },
        { "window larger than the bitmap", 3, 2, { { 0x020C, { 4, 6 } }, blit, eof } },
        { "window origin short of its point", 3, 2, { { 0x020B, { 7 } }, blit, eof } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes const bytes = metafile(c.right, c.bottom, 96, c.records);
        auto const decoded = platform::decode_wmf(bytes);
        // ASSERT_FALSE stops the loop at the first case that decodes, skipping the remaining ones.
        ASSERT_FALSE(decoded) << "decoded without error";
        EXPECT_FALSE(decoded.error().message.empty());
        EXPECT_LE(decoded.error().offset, bytes.size());
    }
}

TEST(DecodeWmf, RejectsMalformedFiles)
{
    Bytes const valid = imgwrite::encode_wmf_bitmap(gradient(3, 2));
    // The offsets below are fixed positions in the writer's 182-byte output; this size check stops
    // the test first if that output changes length.
    ASSERT_EQ(valid.size(), 182u);
    // Without fix_checksum, "field changed after the checksum" must be refused by the checksum
    // alone; "cut in the pixels, metafile size to match" sets the size to (170 - 22) / 2 = 74
    // words so the cut is found inside the bitmap, not by the size check.
    std::vector<Malformed> const cases = {
        { "empty", truncate_to(0) },
        { "cut in the placeable header", truncate_to(12) },
        { "cut before the metafile header", truncate_to(22) },
        { "cut in the metafile header", truncate_to(30) },
        { "cut in the records", truncate_to(60) },
        { "cut in the bitmap's header", truncate_to(130) },
        { "cut in the pixels", truncate_to(170) },
        { "cut in the end record", truncate_to(180) },
        { "wrong key", [](Bytes& b) { b[0] = 0; } },
        { "wrong checksum", [](Bytes& b) { b[20] ^= 1; } },
        { "field changed after the checksum", [](Bytes& b) { b[10] = 4; } },
        { "zero units per inch", [](Bytes& b) { put_u16(b, 14, 0); fix_checksum(b); } },
        { "empty frame", [](Bytes& b) { put_u16(b, 10, 0); fix_checksum(b); } },
        { "unknown metafile type", [](Bytes& b) { put_u16(b, 22, 7); } },
        { "wrong metafile header size", [](Bytes& b) { put_u16(b, 24, 12); } },
        { "metafile size past the end", [](Bytes& b) { put_u32(b, 28, 92); } },
        { "metafile size overflowing", [](Bytes& b) { put_u32(b, 28, 0xFFFFFFFF); } },
        { "record of size 0", [](Bytes& b) { put_u32(b, 40, 0); } },
        { "record past the end", [](Bytes& b) { put_u32(b, 84, 0x7FFFFFFF); } },
        { "bitmap's rows past its record",
            [](Bytes& b) { put_u32(b, 120, 3); put_u16(b, 96, 3); put_u16(b, 104, 3); put_u16(b, 64, 3); } },
        { "cut in the pixels, metafile size to match", [](Bytes& b) { b.resize(170); put_u32(b, 28, (170 - 22) / 2); } },
        { "bitmap of huge width", [](Bytes& b) { put_u32(b, 116, 0x40000000); } },
        { "bitmap's header past its record", [](Bytes& b) { put_u32(b, 112, 66); } },
        { "16-bit bitmap", [](Bytes& b) { put_u16(b, 126, 16); } },
        { "compressed bitmap", [](Bytes& b) { put_u32(b, 128, 1); } },
        { "colour table past its record", [](Bytes& b) { put_u32(b, 144, 0x40000000); } },
    };
    expect_all_rejected(valid, cases, decoder(platform::decode_wmf));
}


// The standard 16-colour palette that the cursor and the small icons use.
std::vector<std::uint32_t> const k_standard_palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// An indexed picture that uses every palette entry and a mask that is set
// on a diagonal pattern, so that swapped nibbles, flipped rows or a mask
// read with the wrong padding all show.
imgwrite::IndexedImage indexed(int width, int height, int bits, std::vector<std::uint32_t> palette)
{
    imgwrite::IndexedImage image;
    image.width = width;
    image.height = height;
    image.bits_per_pixel = bits;
    image.palette = std::move(palette);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For width 5 and 16 colours, (1, 0) gets index 3 and (0, 1) index 5; the mask is set
            // where (x + 2y) % 3 == 0, e.g. at (0, 0), (3, 0) and (1, 1).
            image.indices.push_back(static_cast<std::uint8_t>((x * 3 + y * 5) % static_cast<int>(image.palette.size())));
            image.transparent.push_back((x + 2 * y) % 3 == 0 ? 1 : 0);
        }
    }
    return image;
}

std::vector<std::uint32_t> ramp_palette(int size)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < size; ++i)
        palette.push_back(static_cast<std::uint32_t>(i) << 16 | static_cast<std::uint32_t>(255 - i) << 8 | static_cast<std::uint32_t>(i * 7 % 256));
    return palette;
}

// What the decoder must make of an indexed picture: its colours, opaque but
// where the mask is set.
Image expected_pixels(const imgwrite::IndexedImage& image)
{
    Image out = Image::filled(image.width, image.height, 0);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = image.palette[image.indices[i]] | (image.transparent[i] != 0 ? 0u : 0xFF000000u);
    return out;
}

// A 32-bit picture with opaque, clear and half-clear pixels.
Image with_alpha(int width, int height)
{
    Image image = gradient(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = (image.at(x, y) & 0x00FFFFFFu) | (std::uint32_t { static_cast<std::uint8_t>((x + y) % 4 * 85) } << 24);
    return image;
}

void expect_same_entry(const imgwrite::IconFrame& frame, const platform::IconEntry& entry)
{
    // An indexed frame must keep its depth, palette and raw indices and yield masked colours; any
    // other frame must report depth 32, no palette and no indices, with pixels and alpha
    // unchanged.
    if (auto const* image = std::get_if<imgwrite::IndexedImage>(&frame)) {
        EXPECT_EQ(entry.bits_per_pixel, image->bits_per_pixel);
        EXPECT_EQ(entry.palette, image->palette);
        EXPECT_EQ(entry.indices, image->indices);
        EXPECT_TRUE(same_pixels(expected_pixels(*image), entry.image));
    } else {
        EXPECT_EQ(entry.bits_per_pixel, 32);
        EXPECT_TRUE(entry.palette.empty());
        EXPECT_TRUE(entry.indices.empty());
        EXPECT_TRUE(same_pixels(std::get<Image>(frame), entry.image));
    }
}

std::vector<imgwrite::IconFrame> every_kind_of_frame()
{
    return {
        indexed(32, 32, 4, k_standard_palette),
        indexed(5, 3, 4, k_standard_palette), // an odd width splits a byte and pads both bitmaps
        indexed(48, 48, 8, ramp_palette(256)),
        indexed(7, 2, 8, ramp_palette(20)), // a palette shorter than the depth allows
        with_alpha(16, 16),
        with_alpha(256, 256), // stored as 0 in the directory
    };
}

TEST(DecodeIco, RoundTripsEveryKindOfFrame)
{
    auto const frames = every_kind_of_frame();
    auto const decoded = platform::decode_ico(imgwrite::encode_ico(frames));
    ASSERT_TRUE(decoded) << decoded.error().message << " at " << decoded.error().offset;
    // Asserting the count keeps the loop from indexing past the end of the decoded entries.
    ASSERT_EQ(decoded->size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        expect_same_entry(frames[i], (*decoded)[i]);
    }
}

TEST(DecodeIco, WritesTheDirectoryAsOtherReadersExpectIt)
{
    auto const frames = every_kind_of_frame();
    Bytes const bytes = imgwrite::encode_ico(frames);
    struct Expected {
        int width_byte, height_byte, colour_count, bits;
        std::uint32_t size; // header + palette + colour rows + mask rows, each row padded to 4 bytes
    };
    // First entry: 40 header, 16 colours x 4 = 64, 32 rows of 16 bytes, 32 mask rows of 4 bytes,
    // so 744; for 5 x 3, a colour row is 3 bytes padded to 4 and a mask row 1 byte padded to 4;
    // the colour count is 16 only for the 4-bit frames, 0 even for the 20-colour palette.
    Expected const expected[] = {
        { 32, 32, 16, 4, 40 + 64 + 16 * 32 + 4 * 32 },
        { 5, 3, 16, 4, 40 + 64 + 4 * 3 + 4 * 3 },
        { 48, 48, 0, 8, 40 + 1024 + 48 * 48 + 8 * 48 },
        { 7, 2, 0, 8, 40 + 80 + 8 * 2 + 4 * 2 },
        { 16, 16, 0, 32, 40 + 64 * 16 + 4 * 16 },
        { 0, 0, 0, 32, 40 + 1024 * 256 + 32 * 256 },
    };
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    // The six-byte header: reserved word 0, type 1 and six entries.
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1);
    EXPECT_EQ(u16(4), 6);
    // Images start after the header and six 16-byte entries, at 102, and each follows the previous
    // with no gap, which the check against the file's size at the end confirms.
    std::uint32_t next = 6 + 16 * 6;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        std::size_t const at = 6 + 16 * i;
        EXPECT_EQ(bytes[at], expected[i].width_byte);
        EXPECT_EQ(bytes[at + 1], expected[i].height_byte);
        EXPECT_EQ(bytes[at + 2], expected[i].colour_count);
        EXPECT_EQ(bytes[at + 3], 0);
        EXPECT_EQ(u16(at + 4), 1);
        EXPECT_EQ(u16(at + 6), expected[i].bits);
        EXPECT_EQ(u32(at + 8), expected[i].size);
        EXPECT_EQ(u32(at + 12), next);
        int const height = std::visit([](const auto& frame) { return frame.height; }, frames[i]);
        // Offset 8 in an image is its information header's height, which counts colour rows and
        // mask rows together, twice the picture's height.
        EXPECT_EQ(u32(next + 8), 2u * static_cast<std::uint32_t>(height)) << "stored height is not doubled";
        next += expected[i].size;
    }
    EXPECT_EQ(next, bytes.size());
}

TEST(DecodeIco, FallsBackToTheMaskWhenTheAlphaChannelIsEmpty)
{
    // Clearing the alpha bytes of a 32-bit frame leaves only the mask, which
    // the writer must have set exactly where alpha was 0.
    Image const image = with_alpha(5, 4);
    std::vector<imgwrite::IconFrame> const frames = { image };
    Bytes bytes = imgwrite::encode_ico(frames);
    // 6-byte header, one 16-byte entry and the 40-byte information header; a 32-bit frame has no
    // palette, so its pixels start here, with alpha in byte 3 of each.
    std::size_t const pixels = 6 + 16 + 40;
    for (std::size_t i = 0; i < 5 * 4; ++i)
        bytes[pixels + i * 4 + 3] = 0;
    auto const decoded = platform::decode_ico(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    Image expected = image;
    for (std::uint32_t& c : expected.pixels)
        c = (c & 0x00FFFFFFu) | (platform::alpha_of(c) == 0 ? 0u : 0xFF000000u);
    EXPECT_TRUE(same_pixels(expected, decoded->front().image));
}

TEST(DecodeCur, RoundTripsImageAndHotSpot)
{
    struct Case {
        int width, height, hot_x, hot_y;
    };
    // Hot spots at both corners and at the far corner of an odd 9 x 5 picture, one short of x =
    // width and y = height, which the cursor rejection cases use.
    for (Case const c : { Case { 32, 32, 12, 1 }, Case { 32, 32, 0, 0 }, Case { 32, 32, 31, 31 }, Case { 9, 5, 8, 4 } }) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " hot spot " + std::to_string(c.hot_x) + ", "
            + std::to_string(c.hot_y));
        auto const image = indexed(c.width, c.height, 4, k_standard_palette);
        Bytes const bytes = imgwrite::encode_cur(image, c.hot_x, c.hot_y);
        // Byte 2 is the type, 2 for a cursor where an icon has 1; byte 8 is the entry's colour
        // count, 16 for 4 bits.
        EXPECT_EQ(bytes[2], 2);
        EXPECT_EQ(bytes[6 + 2], 16);
        auto const decoded = platform::decode_cur(bytes);
        ASSERT_TRUE(decoded) << decoded.error().message << " at " << decoded.error().offset;
        EXPECT_EQ(decoded->hot_x, c.hot_x);
        EXPECT_EQ(decoded->hot_y, c.hot_y);
        expect_same_entry(image, decoded->entry);
    }
}

// One 5 x 3 frame at 4 bits: directory 0-21, information header 22-61,
// palette 62-125, colour rows 126-137, mask rows 138-149.
Bytes small_icon()
{
    std::vector<imgwrite::IconFrame> const frames = { indexed(5, 3, 4, k_standard_palette) };
    return imgwrite::encode_ico(frames);
}

// Cuts the file and shortens the entry's size to match, so that the checks
// inside the image are reached rather than the directory's.
auto cut_image_to(std::size_t length)
{
    return [length](Bytes& bytes) {
        bytes.resize(length);
        // The entry's size lies at 14 and its image starts at 22, so cutting to 130 sets the size
        // to 108, ending inside the colour rows.
        put_u32(bytes, 14, static_cast<std::uint32_t>(length - 22));
    };
}

TEST(DecodeIco, RejectsMalformedFiles)
{
    Bytes const valid = small_icon();
    ASSERT_EQ(valid.size(), 150u);
    // Directory fields: reserved at 0, type 2, count 4, entry width 6, height 7, size 14, offset
    // 18; the information header starts at 22 with width 26, height 30, depth 36, compression 38
    // and colour count 54; the stored height must be 6, so 7 and -6 both fail, and with 2 colours
    // the indices reach 15.
    std::vector<Malformed> const cases = {
        { "empty", truncate_to(0) },
        { "cut in the directory", truncate_to(4) },
        { "cut in the entry", truncate_to(15) },
        { "cut in the image", truncate_to(100) },
        { "cut in the information header", cut_image_to(40) },
        { "cut in the palette", cut_image_to(100) },
        { "cut in the colour rows", cut_image_to(130) },
        { "cut in the mask", cut_image_to(149) },
        { "reserved word set", [](Bytes& b) { b[0] = 1; } },
        { "unknown type", [](Bytes& b) { b[2] = 3; } },
        { "a cursor", [](Bytes& b) { b[2] = 2; } },
        { "no images", [](Bytes& b) { b[4] = 0; } },
        { "more entries than the file holds", [](Bytes& b) { b[4] = 9; } },
        { "image offset past the end", [](Bytes& b) { put_u32(b, 18, 151); } },
        { "image offset wrapping around", [](Bytes& b) { put_u32(b, 18, 0xFFFFFFF0); } },
        { "image size past the end", [](Bytes& b) { put_u32(b, 14, 0xFFFFFFFF); } },
        { "image size smaller than its header", [](Bytes& b) { put_u32(b, 14, 30); } },
        { "directory width differs", [](Bytes& b) { b[6] = 6; } },
        { "directory height differs", [](Bytes& b) { b[7] = 6; } },
        { "PNG image", [](Bytes& b) { b[22] = 0x89; b[23] = 'P'; b[24] = 'N'; b[25] = 'G'; } },
        { "information header size past the image", [](Bytes& b) { put_u32(b, 22, 0x10000); } },
        { "odd stored height", [](Bytes& b) { put_u32(b, 30, 7); } },
        { "stored top to bottom", [](Bytes& b) { put_u32(b, 30, static_cast<std::uint32_t>(-6)); } },
        { "huge width", [](Bytes& b) { put_u32(b, 26, 0x7FFFFFFF); } },
        { "too many pixels", [](Bytes& b) { put_u32(b, 26, 16384); put_u32(b, 30, 2 * 16384); } },
        { "1 bit per pixel", [](Bytes& b) { put_u16(b, 36, 1); } },
        { "16 bits per pixel", [](Bytes& b) { put_u16(b, 36, 16); } },
        { "compressed", [](Bytes& b) { put_u32(b, 38, 2); } },
        { "more colours than the depth allows", [](Bytes& b) { put_u32(b, 54, 17); } },
        { "pixel index beyond a short palette", [](Bytes& b) { put_u32(b, 54, 2); } },
    };
    expect_all_rejected(valid, cases, decoder(platform::decode_ico));
}

TEST(DecodeCur, RejectsMalformedFiles)
{
    // Hot spot (2, 1) in a 5 x 3 image; its words sit at 10 and 12, and 5 and 3 are the first
    // values outside the picture.
    Bytes const valid = imgwrite::encode_cur(indexed(5, 3, 4, k_standard_palette), 2, 1);
    std::vector<Malformed> const cases = {
        { "empty", truncate_to(0) },
        { "cut in the mask", cut_image_to(149) },
        { "an icon", [](Bytes& b) { b[2] = 1; } },
        { "hot spot right of the image", [](Bytes& b) { put_u16(b, 10, 5); } },
        { "hot spot below the image", [](Bytes& b) { put_u16(b, 12, 3); } },
        { "no images", [](Bytes& b) { b[4] = 0; } },
    };
    expect_all_rejected(valid, cases, decoder(platform::decode_cur));
}


// count distinct 256 x 256 images at 4 bits: 65536 pixels each.
Bytes large_icons(std::size_t count)
{
    // Frames are written one after another, so entries never overlap and only the total counts: 17
    // frames hold 1114112 pixels, one frame over the 1048576 budget.
    std::vector<imgwrite::IconFrame> const frames(count, indexed(256, 256, 4, k_standard_palette));
    return imgwrite::encode_ico(frames);
}

// A bitmap file of the given size whose pixels are all present, so that only
// the budget can refuse it.
Bytes whole_bmp(int width, int height)
{
    // Every pixel holds one opaque colour, so the decoded far corner can be compared with it.
    return imgwrite::encode_bmp24(Image::filled(width, height, 0xFF336699));
}

// Hostile files of every kind, each whole, and the check that must refuse it.
// Each is refused before its pixels are allocated: the large ones hold far
// more than the budget once decoded, so a decoder that allocated first would
// show here as a test that takes gigabytes (or an out-of-memory failure).
TEST(DecodeBudget, RefusesHostileFiles)
{
    using Decode = std::function<bool(const Bytes&, platform::DecodeError&)>;
    Decode const ico = decoder(platform::decode_ico), cur = decoder(platform::decode_cur), bmp = decoder(platform::decode_bmp),
                 wmf = decoder(platform::decode_wmf);
    // 256 x 256 pixels is one sixteenth of the budget, so copies of this icon exceed it only by
    // number, and a refusal must come from the shared bytes.
    Bytes const icon_256 = imgwrite::encode_ico(std::vector<imgwrite::IconFrame> { indexed(256, 256, 8, ramp_palette(256)) });
    Bytes const cursor = imgwrite::encode_cur(indexed(32, 32, 4, k_standard_palette), 3, 3);
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        Decode decode;
        const char* because; // a part of the message that names the check
    };
    std::vector<Case> const cases = {
        // The file that made the decoder copy one image until memory ran out:
        // 4000 entries at one 256 x 256 image would be 1.3 GB decoded.
        { "4000 ICO entries at one image", [&] { return imgwrite::repeat_only_entry(icon_256, 4000); }, ico, "share their bytes" },
        { "two ICO entries at one image", [&] { return imgwrite::repeat_only_entry(icon_256, 2); }, ico, "share their bytes" },
        { "CUR entries at one image", [&] { return imgwrite::repeat_only_entry(cursor, 300); }, cur, "share their bytes" },
        { "ICO entry starting inside another's image",
            [&] {
                Bytes b = imgwrite::repeat_only_entry(icon_256, 2);
                // Offset 34 is the second entry's image offset; 78 is past the header, both
                // entries and the first image's 40-byte information header, inside its palette,
                // while the size at 30 is set to end exactly at the file's end, so only the
                // overlap is wrong.
                put_u32(b, 6 + 16 + 12, 6 + 32 + 40); // the second entry starts in the first one's palette
                put_u32(b, 6 + 16 + 8, static_cast<std::uint32_t>(b.size() - (6 + 32 + 40)));
                return b;
            },
            ico, "share their bytes" },
        { "17 distinct ICO images of 65536 pixels", [] { return large_icons(17); }, ico, "more than 1048576 pixels" },
        { "BMP one row over the budget", [] { return whole_bmp(1024, 1025); }, bmp, "too large" },
        { "WMF one column over the budget", [] { return imgwrite::encode_wmf_bitmap(Image::filled(1025, 1024, 0xFF000000)); }, wmf, "too large" },
        { "BMP declaring 16384 x 16384", [] { Bytes b = whole_bmp(2, 2); put_u32(b, 18, 16384); put_u32(b, 22, 16384); return b; }, bmp, "too large" },
        { "ICO declaring 16384 x 16384",
            [&] { Bytes b = icon_256; put_u32(b, 22 + 4, 16384); put_u32(b, 22 + 8, 2 * 16384); b[6] = b[7] = 0; return b; }, ico, "too large" },
        { "CUR declaring 4096 x 4096 at 32 bits",
            [&] { Bytes b = cursor; put_u32(b, 22 + 4, 4096); put_u32(b, 22 + 8, 2 * 4096); put_u16(b, 22 + 14, 32); b[6] = b[7] = 0; return b; }, cur, "too large" },
        { "ICO entry's offset past the end", [&] { Bytes b = icon_256; put_u32(b, 18, static_cast<std::uint32_t>(b.size())); return b; }, ico, "outside the file" },
        { "ICO entry's size past the end", [&] { Bytes b = icon_256; put_u32(b, 14, 0xFFFFFFF0); return b; }, ico, "outside the file" },
        { "ICO entry of size 0", [&] { Bytes b = icon_256; put_u32(b, 14, 0); return b; }, ico, "smaller than its information header" },
        { "ICO image of width 0", [&] { Bytes b = icon_256; put_u32(b, 22 + 4, 0); return b; }, ico, "no pixels" },
        { "ICO image of negative width", [&] { Bytes b = icon_256; put_u32(b, 22 + 4, static_cast<std::uint32_t>(-256)); return b; }, ico, "no pixels" },
        { "BMP of negative width", [] { Bytes b = whole_bmp(3, 3); put_u32(b, 18, static_cast<std::uint32_t>(-3)); return b; }, bmp, "no pixels" },
        { "ICO at 1 bit", [&] { Bytes b = icon_256; put_u16(b, 22 + 14, 1); return b; }, ico, "not supported" },
        { "CUR at 16 bits", [&] { Bytes b = cursor; put_u16(b, 22 + 14, 16); return b; }, cur, "not supported" },
        { "BMP at 32 bits", [] { Bytes b = whole_bmp(3, 3); put_u16(b, 28, 32); return b; }, bmp, "not supported" },
        { "ICO cut in its directory", [&] { Bytes b = imgwrite::repeat_only_entry(icon_256, 4000); b.resize(6 + 16 * 1000); return b; }, ico, "ends inside" },
        { "CUR cut in its information header", [&] { Bytes b = cursor; b.resize(22 + 20); put_u32(b, 14, 20); return b; }, cur, "smaller than its information header" },
        { "WMF cut in its placeable header", [] { Bytes b = imgwrite::encode_wmf_bitmap(Image::filled(2, 2, 0xFF000000)); b.resize(16); return b; }, wmf, "ends inside" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each hostile file is built only when its case runs.
        Bytes const bytes = c.make();
        platform::DecodeError error;
        ASSERT_FALSE(c.decode(bytes, error)) << "decoded without error";
        // Matching part of the message ties each file to its own check, so a file refused by some
        // other check fails the test.
        EXPECT_NE(error.message.find(c.because), std::string::npos) << error.message;
        EXPECT_LE(error.offset, bytes.size());
    }
}

// The budget is the whole file's, and a file right at it decodes.
TEST(DecodeBudget, DecodesFilesRightAtTheBudget)
{
    // 16 x 65536 = 1048576 = 1024 x 1024, so sixteen 256 x 256 icons, a 1024 x 1024 bitmap and a
    // 1024 x 1024 metafile each land exactly on the budget, while the refused cases add one frame,
    // row or column.
    ASSERT_EQ(platform::k_decode_pixel_budget, 16 * 65536);
    auto const icons = platform::decode_ico(large_icons(16));
    ASSERT_TRUE(icons) << icons.error().message;
    EXPECT_EQ(icons->size(), 16u);
    auto const bmp = platform::decode_bmp(whole_bmp(1024, 1024));
    ASSERT_TRUE(bmp) << bmp.error().message;
    // The far corner shows that the whole picture was decoded, not only accepted.
    EXPECT_EQ(bmp->at(1023, 1023), 0xFF336699u);
    auto const wmf = platform::decode_wmf(imgwrite::encode_wmf_bitmap(Image::filled(1024, 1024, 0xFF000000)));
    ASSERT_TRUE(wmf) << wmf.error().message;
}

}
