// Glyphs read from the atlas that lumetra-gen bakes with FreeType
// (assets/text/glyphs.bin), the program's only supply of glyphs.

#include "platform/decode/byte_reader.h"
#include "platform/glyphs.h"
#include "platform/text.h"

#include "embedded/glyph_atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>


namespace platform {

using namespace decode_detail;

namespace {

// The atlas stores the enumerations by these values.
static_assert(static_cast<int>(Face::Bold) == 0 && static_cast<int>(Face::Regular) == 1 && static_cast<int>(Face::Condensed) == 2);
static_assert(static_cast<int>(Smoothing::Greyscale) == 0 && static_cast<int>(Smoothing::Monochrome) == 1);

// The header is four identifying bytes, a 16-bit version at offset 4 and a 16-bit font count at
// offset 6; the font records follow straight after it.
constexpr std::size_t k_header_size = 8;
// A font record holds face and smoothing bytes, then a 16-bit pixel size, ascent and line height,
// then the 32-bit glyph count at 8 and the 32-bit offset of its glyph records at 12.
constexpr std::size_t k_font_record_size = 16;
// A glyph record holds a 32-bit codepoint, then 16-bit left, top, width, height, advance and a
// reserved field that must be zero. The coverage bytes are not in the record; they follow all of a
// font's records.
constexpr std::size_t k_glyph_record_size = 16;

// Far above anything the program bakes, and low enough that no product or
// sum of them can wrap; a forged count is refused before anything is reserved.
constexpr std::uint16_t k_max_fonts = 64;
constexpr std::uint16_t k_max_pixel_size = 512;
constexpr std::uint32_t k_max_glyphs = 0x110000 + 1; // every codepoint and the missing glyph
constexpr std::uint16_t k_max_glyph_side = 2048;
// The highest Unicode codepoint; glyph records after the first may not exceed it.
constexpr std::uint32_t k_last_codepoint = 0x10FFFF;

// Formats a codepoint for messages with at least four hex digits: 0x41 gives "U+0041" and 0x1F600
// gives "U+1F600".
std::string hex_codepoint(std::uint32_t codepoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

// The bitmap's coverage points into the input bytes rather than a copy, so a parsed atlas is valid
// only while those bytes are.
struct GlyphRecord {
    std::uint32_t codepoint = 0;
    GlyphBitmap bitmap;
};

// coverage_at is a cursor shared by one font's records. Each record takes the next width × height
// bytes and moves the cursor on, so the coverage blocks must lie in the same order as the records.
Decoded<GlyphRecord> read_glyph_record(const ByteReader& in, std::span<const std::uint8_t> bytes, std::size_t at, std::size_t& coverage_at)
{
    // The caller has proved that the record lies inside the input.
    GlyphRecord record;
    record.codepoint = in.u32_unchecked(at);
    // Left, top and advance are stored as 16-bit two's complement, so a stored 0xFFFE reads as -2.
    record.bitmap.left = static_cast<std::int16_t>(in.u16_unchecked(at + 4));
    record.bitmap.top = static_cast<std::int16_t>(in.u16_unchecked(at + 6));
    std::uint16_t width = in.u16_unchecked(at + 8);
    std::uint16_t height = in.u16_unchecked(at + 10);
    record.bitmap.advance = static_cast<std::int16_t>(in.u16_unchecked(at + 12));
    if (in.u16_unchecked(at + 14) != 0)
        return in.fail("a glyph record's reserved field is not zero", at + 14);
    // This check comes before multiplying, capping one glyph's coverage at 2048 × 2048 = 4,194,304
    // bytes.
    if (width > k_max_glyph_side || height > k_max_glyph_side)
        return in.fail("a glyph of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than any glyph can be", at + 8);
    std::size_t size = std::size_t { width } * height;
    if (!in.has(coverage_at, size))
        return in.fail("the coverage of glyph " + hex_codepoint(record.codepoint) + " runs past the end of the file", coverage_at);
    record.bitmap.width = width;
    record.bitmap.height = height;
    record.bitmap.coverage = bytes.subspan(coverage_at, size);
    coverage_at += size;
    return record;
}

// Decodes the 16-byte font record at `at`. Its glyph records sit at the offset the record gives,
// with the coverage straight after them. The first glyph must be the missing glyph, which is kept
// apart, so codepoints and glyphs hold count - 1 entries, index for index.
Decoded<BakedFont> read_font(const ByteReader& in, std::span<const std::uint8_t> bytes, std::size_t at)
{
    BakedFont font;
    std::uint8_t face = in.u8_unchecked(at);
    std::uint8_t smoothing = in.u8_unchecked(at + 1);
    std::uint16_t pixel_size = in.u16_unchecked(at + 2);
    // The face must be 0, 1 or 2 and the smoothing 0 or 1, the values the static_asserts pin.
    if (face > static_cast<int>(Face::Condensed))
        return in.fail("unknown face " + std::to_string(face), at);
    if (smoothing > 1)
        return in.fail("unknown smoothing " + std::to_string(smoothing), at + 1);
    if (pixel_size == 0 || pixel_size > k_max_pixel_size)
        return in.fail("a font of " + std::to_string(pixel_size) + " pixels", at + 2);
    font.font = { static_cast<Face>(face), pixel_size, static_cast<Smoothing>(smoothing) };
    font.ascent = static_cast<std::int16_t>(in.u16_unchecked(at + 4));
    font.line_height = static_cast<std::int16_t>(in.u16_unchecked(at + 6));
    // Only the line height is checked; the ascent may take any signed 16-bit value.
    if (font.line_height <= 0)
        return in.fail("a line height of " + std::to_string(font.line_height) + " pixels", at + 6);

    std::uint32_t count = in.u32_unchecked(at + 8);
    std::uint32_t records = in.u32_unchecked(at + 12);
    // The count includes the missing glyph; refusing zero also keeps count - 1 below from
    // wrapping.
    if (count == 0)
        return in.fail("a font without its missing glyph", at + 8);
    if (count > k_max_glyphs)
        return in.fail(std::to_string(count) + " glyphs in one font", at + 8);
    // With count at most 0x110001, the records span at most 17,825,808 bytes.
    if (!in.has(records, std::size_t { count } * k_glyph_record_size))
        return in.fail("the glyph records of " + name_of(font.font) + " run past the end of the file", at + 12);

    // Coverage starts right after the last record: records at offset 1000 with a count of 3 put
    // the first coverage byte at 1048.
    std::size_t coverage_at = records + std::size_t { count } * k_glyph_record_size;
    font.codepoints.reserve(count - 1);
    font.glyphs.reserve(count - 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t record_at = records + std::size_t { i } * k_glyph_record_size;
        LUMETRA_TRY(record, read_glyph_record(in, bytes, record_at, coverage_at));
        if (i == 0) {
            if (record.codepoint != k_missing_glyph_codepoint)
                return in.fail("the first glyph of " + name_of(font.font) + " is not the missing glyph", record_at);
            font.missing = record.bitmap;
            continue;
        }
        if (record.codepoint > k_last_codepoint)
            return in.fail(hex_codepoint(record.codepoint) + " is not a codepoint", record_at);
        // Strictly rising codepoints leave no duplicates, which the binary search in
        // BakedFont::find relies on.
        if (!font.codepoints.empty() && record.codepoint <= font.codepoints.back())
            return in.fail("the glyphs of " + name_of(font.font) + " are not in rising codepoint order", record_at);
        font.codepoints.push_back(record.codepoint);
        font.glyphs.push_back(record.bitmap);
    }
    return font;
}

// Parses the embedded atlas once, on the first call, and keeps it for the rest of the program. The
// fonts and bitmaps handed out point into it.
const GlyphAtlas& built_in_atlas()
{
    static const GlyphAtlas atlas = [] {
        auto parsed = parse_glyph_atlas(built_in_glyph_atlas());
        if (!parsed) {
            // The atlas is part of the program; failing here means a broken build.
            std::fprintf(stderr, "lumetra: the built-in glyph atlas cannot be read: %s (byte %zu)\n", parsed.error().message.c_str(), parsed.error().offset);
            std::abort();
        }
        return std::move(*parsed);
    }();
    return atlas;
}

}

const GlyphBitmap* BakedFont::find(char32_t codepoint) const
{
    // This is a binary search over the sorted codepoints, and glyphs shares their indices; an
    // absent codepoint gives null.
    auto found = std::lower_bound(codepoints.begin(), codepoints.end(), codepoint);
    if (found == codepoints.end() || *found != codepoint)
        return nullptr;
    return &glyphs[static_cast<std::size_t>(found - codepoints.begin())];
}

const BakedFont* GlyphAtlas::find(const FontSpec& font) const
{
    // A linear scan returning the first match; parse_glyph_atlas refuses duplicates, so that match
    // is the only one.
    for (const BakedFont& baked : fonts) {
        if (baked.font == font)
            return &baked;
    }
    return nullptr;
}

const GlyphBitmap& BakedGlyphSource::glyph(char32_t codepoint)
{
    const GlyphBitmap* found = m_font.find(codepoint);
    // Codepoints the font lacks draw as its missing glyph, so a reference always comes back.
    return found ? *found : m_font.missing;
}

// Checks the header, then decodes each font record in turn. Any failure returns the error with its
// byte offset and no partial atlas.
Decoded<GlyphAtlas> parse_glyph_atlas(std::span<const std::uint8_t> bytes)
{
    ByteReader in(bytes, "glyph atlas");
    if (!in.has(0, k_header_size))
        return in.truncated("the header", 0);
    // The first four bytes must equal k_glyph_atlas_magic byte for byte.
    for (std::size_t i = 0; i < 4; ++i) {
        if (in.u8_unchecked(i) != static_cast<std::uint8_t>(k_glyph_atlas_magic[i]))
            return in.fail("the file does not start with \"LMGA\"", 0);
    }
    std::uint16_t version = in.u16_unchecked(4);
    if (version != k_glyph_atlas_version)
        return in.fail("version " + std::to_string(version) + " is not the version " + std::to_string(k_glyph_atlas_version) + " this program reads", 4);
    std::uint16_t count = in.u16_unchecked(6);
    if (count == 0)
        return in.fail("the atlas holds no fonts", 6);
    if (count > k_max_fonts)
        return in.fail(std::to_string(count) + " fonts in one atlas", 6);
    // With count at most 64, the font records take at most 1024 bytes.
    if (!in.has(k_header_size, std::size_t { count } * k_font_record_size))
        return in.truncated("the font records", k_header_size);

    GlyphAtlas atlas;
    atlas.fonts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = k_header_size + i * k_font_record_size;
        LUMETRA_TRY(font, read_font(in, bytes, at));
        // A font stored twice is refused, since lookups would only ever see the first copy.
        if (atlas.find(font.font))
            return in.fail(name_of(font.font) + " is stored twice", at);
        atlas.fonts.push_back(std::move(font));
    }
    return atlas;
}

std::span<const std::uint8_t> built_in_glyph_atlas()
{
    return glyph_atlas::bytes(glyph_atlas::text_glyphs_bin);
}

GlyphSource& baked_glyph_source(const FontSpec& font)
{
    // Builds one BakedGlyphSource per baked font, once, in the atlas's order, so sources[i] serves
    // fonts[i]. unique_ptr keeps each source at one address, so the returned reference stays
    // valid.
    static std::vector<std::unique_ptr<BakedGlyphSource>> sources = [] {
        std::vector<std::unique_ptr<BakedGlyphSource>> made;
        for (const BakedFont& baked : built_in_atlas().fonts)
            made.push_back(std::make_unique<BakedGlyphSource>(baked));
        return made;
    }();
    const auto& fonts = built_in_atlas().fonts;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].font == font)
            return *sources[i];
    }
    // Every font the program draws with is baked; one missing means the
    // generator's list was not kept in step.
    std::fprintf(stderr, "lumetra: no glyphs were baked for %s\n", name_of(font).c_str());
    std::abort();
}

}
