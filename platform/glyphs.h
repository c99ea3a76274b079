#pragma once

// Where text gets its glyphs from. The program draws from the atlas that
// lumetra-gen bakes from the bundled faces with FreeType, so that it loads no
// font library at run time; the generator and the tests render the same faces
// with FreeType itself, and the tests prove both give the same pixels, glyph
// for glyph.

#include "platform/decode.h"
#include "platform/framebuffer.h"
#include "platform/text.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int left = 0; // from the pen position
    int top = 0; // from the baseline, upwards
    int width = 0;
    int height = 0;
    int advance = 0;
    // width * height coverage values, row by row: 0 untouched, 255 full ink.
    // A monochrome glyph holds only 0 and 255.
    std::span<const std::uint8_t> coverage;
};

// The glyphs of one face at one size and smoothing.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // The glyph for a codepoint; a codepoint the face lacks gets the face's
    // missing glyph, as FreeType gives it. The reference stays valid as long
    // as the source does.
    virtual const GlyphBitmap& glyph(char32_t codepoint) = 0;
    virtual int ascent() const = 0;
    virtual int line_height() const = 0;
};

// The supply the program draws its text with: the baked atlas.
GlyphSource& glyph_source(const FontSpec& font);

// FreeType rendering the embedded faces (lumetra_glyphs_freetype), for the
// generator and the tests; present wherever FreeType is.
GlyphSource& freetype_glyph_source(const FontSpec& font);
// The missing glyph as FreeType renders it (glyph 0 of the face), which the
// atlas keeps for every codepoint it does not hold.
const GlyphBitmap& freetype_missing_glyph(const FontSpec& font);

// The atlas built into the program. A broken atlas, or a font it was not
// baked for, is a broken build: the program says so and stops.
GlyphSource& baked_glyph_source(const FontSpec& font);
std::span<const std::uint8_t> built_in_glyph_atlas();

// The atlas file. All numbers are little-endian.
//   header, 8 bytes: "LMGA", u16 version (1), u16 number of fonts
//   per font, 16 bytes: u8 face, u8 smoothing, u16 pixel size, i16 ascent,
//     i16 line height, u32 number of glyphs, u32 offset of the font's glyphs
//   at that offset, the glyph records, 16 bytes each: u32 codepoint, i16 left,
//     i16 top, u16 width, u16 height, i16 advance, u16 zero; the first is the
//     missing glyph (codepoint 0xFFFFFFFF), the others follow in rising
//     codepoint order; after the last record, each glyph's coverage in the
//     same order, width * height bytes.
inline constexpr char k_glyph_atlas_magic[4] = { 'L', 'M', 'G', 'A' };
inline constexpr std::uint16_t k_glyph_atlas_version = 1;
inline constexpr std::uint32_t k_missing_glyph_codepoint = 0xFFFFFFFFu;

struct BakedFont {
    FontSpec font;
    int ascent = 0;
    int line_height = 0;
    GlyphBitmap missing;
    std::vector<char32_t> codepoints; // rising
    std::vector<GlyphBitmap> glyphs; // one per codepoint

    // The glyph stored for a codepoint, or null.
    const GlyphBitmap* find(char32_t codepoint) const;
};

struct GlyphAtlas {
    std::vector<BakedFont> fonts;

    const BakedFont* find(const FontSpec& font) const;
};

// Reads an atlas; its glyphs' coverage points into bytes, which must outlive it.
Decoded<GlyphAtlas> parse_glyph_atlas(std::span<const std::uint8_t> bytes);

// A baked font as a glyph source, so that a test can draw through it.
class BakedGlyphSource final : public GlyphSource {
public:
    explicit BakedGlyphSource(const BakedFont& font)
        : m_font(font)
    {
    }
    const GlyphBitmap& glyph(char32_t codepoint) override;
    int ascent() const override { return m_font.ascent; }
    int line_height() const override { return m_font.line_height; }

private:
    const BakedFont& m_font;
};

// Layout and drawing with a given supply; text.h's functions use glyph_source().
TextLayout layout_text(GlyphSource& glyphs, std::string_view utf8, int max_width);
int text_width(GlyphSource& glyphs, std::string_view utf8);
void draw_text(const Framebuffer& target, const PixelRect& clip, GlyphSource& glyphs, const TextLayout& layout, int x, int y, Colour colour);

}
