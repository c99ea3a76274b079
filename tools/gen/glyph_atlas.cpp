// The glyph atlas the program draws its text from: every font the program
// draws with, rendered by the FreeType glyph source in platform/, so that the
// baked glyphs are FreeType's, pixel for pixel. The format is described in
// platform/glyphs.h.

#include "embedded/glyph_atlas.h"
#include "platform/glyphs.h"
#include "tools/gen/registry.h"

#include <cstdio>
#include <cstdlib>

namespace gen {

namespace {

using platform::Face;
using platform::FontSpec;
using platform::GlyphBitmap;
using platform::Smoothing;

constexpr FontSpec k_fonts[] = {
    { Face::Bold, 13, Smoothing::Greyscale }, // the labels and the message box's title
    { Face::Regular, 13, Smoothing::Greyscale }, // the message box's text and its button
    { Face::Condensed, 13, Smoothing::Monochrome }, // the distortion test's text
    { Face::Bold, 24, Smoothing::Greyscale }, // the message box's question mark
};

// Printable ASCII, Latin-1 and Latin Extended-A (all of Czech), the usual
// typographic punctuation and the replacement character. Every codepoint of
// the program's texts must lie here; the glyph tests name any that does not.
struct Range {
    char32_t first;
    char32_t last;
};
constexpr Range k_codepoints[] = {
    { 0x0020, 0x007E },
    { 0x00A0, 0x017F },
    { 0x2013, 0x2014 }, // en and em dash
    { 0x2018, 0x201E }, // quotation marks
    { 0x2026, 0x2026 }, // ellipsis
    { 0xFFFD, 0xFFFD },
};

constexpr std::size_t k_header_size = 8;
constexpr std::size_t k_font_record_size = 16;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    void u8(unsigned value) { m_bytes.push_back(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value)
    {
        u8(value & 0xFF);
        u8((value >> 8) & 0xFF);
    }
    void u16(int value) { u16(static_cast<unsigned>(checked(value, 0, 65535))); }
    void i16(int value) { u16(static_cast<unsigned>(checked(value, -32768, 32767)) & 0xFFFF); }
    void u32(std::uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }

private:
    static int checked(int value, int low, int high)
    {
        if (value < low || value > high) {
            std::fprintf(stderr, "lumetra-gen: glyph atlas: %d does not fit its 16-bit field\n", value);
            std::exit(1);
        }
        return value;
    }

    std::vector<std::uint8_t>& m_bytes;
};

struct BakedGlyph {
    std::uint32_t codepoint;
    const GlyphBitmap* bitmap;
};

void write_glyph_record(Writer& out, const BakedGlyph& glyph)
{
    const GlyphBitmap& bitmap = *glyph.bitmap;
    out.u32(glyph.codepoint);
    out.i16(bitmap.left);
    out.i16(bitmap.top);
    out.u16(bitmap.width);
    out.u16(bitmap.height);
    out.i16(bitmap.advance);
    out.u16(0);
}

std::vector<std::uint8_t> bake()
{
    std::vector<std::uint8_t> bytes;
    Writer out(bytes);
    for (char letter : platform::k_glyph_atlas_magic)
        out.u8(static_cast<unsigned char>(letter));
    out.u16(platform::k_glyph_atlas_version);
    out.u16(static_cast<unsigned>(std::size(k_fonts)));

    // The font records come first; each font's glyphs follow them in turn.
    std::vector<std::vector<std::uint8_t>> blocks;
    std::size_t block_at = k_header_size + std::size(k_fonts) * k_font_record_size;
    for (const FontSpec& font : k_fonts) {
        platform::GlyphSource& source = platform::freetype_glyph_source(font);
        std::vector<BakedGlyph> glyphs { { platform::k_missing_glyph_codepoint, &platform::freetype_missing_glyph(font) } };
        for (const Range& range : k_codepoints) {
            for (char32_t codepoint = range.first; codepoint <= range.last; ++codepoint)
                glyphs.push_back({ codepoint, &source.glyph(codepoint) });
        }

        out.u8(static_cast<unsigned>(font.face));
        out.u8(static_cast<unsigned>(font.smoothing));
        out.u16(font.pixel_size);
        out.i16(source.ascent());
        out.i16(source.line_height());
        out.u32(static_cast<std::uint32_t>(glyphs.size()));
        out.u32(static_cast<std::uint32_t>(block_at));

        std::vector<std::uint8_t>& block = blocks.emplace_back();
        Writer block_out(block);
        for (const BakedGlyph& glyph : glyphs)
            write_glyph_record(block_out, glyph);
        for (const BakedGlyph& glyph : glyphs)
            block.insert(block.end(), glyph.bitmap->coverage.begin(), glyph.bitmap->coverage.end());
        block_at += block.size();
    }
    for (const auto& block : blocks)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

const Registrar k_registrar("glyph atlas", [] {
    return std::vector<OutputFile> { { glyph_atlas::text_glyphs_bin.path, bake() } };
});

}

}
