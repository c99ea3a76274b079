// Glyphs rendered by FreeType from the bundled faces, for the generator and
// the tests; the program itself draws from the atlas baked through these same
// functions, so the two supplies cannot drift apart.

#include "platform/glyphs.h"

#include "embedded/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

namespace platform {

namespace {

// Picks the bundled font file for each face; the final return covers values outside the three
// enumerators.
font_file::Name file_of(Face face)
{
    switch (face) {
    case Face::Bold:
        return font_file::liberation2_LiberationSans_Bold_ttf;
    case Face::Regular:
        return font_file::liberation2_LiberationSans_Regular_ttf;
    case Face::Condensed:
        return font_file::dejavu_DejaVuSansCondensed_ttf;
    }
    return font_file::liberation2_LiberationSans_Regular_ttf;
}

class FontInstance final : public GlyphSource {
public:
    explicit FontInstance(const FontSpec& font)
        : m_font(font)
    {
        std::span<const std::uint8_t> data = font_file::bytes(file_of(font.face));
        // FT_New_Memory_Face reads the face from this memory in place, so the bytes must outlive
        // m_face. A width of 0 in FT_Set_Pixel_Sizes means the same as the height.
        if (data.empty() || FT_New_Memory_Face(library(), data.data(), static_cast<FT_Long>(data.size()), 0, &m_face) != 0
            || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(font.pixel_size)) != 0) {
            // The faces are part of the program; failing here means a broken build.
            std::fprintf(stderr, "lumetra: the bundled font cannot be loaded\n");
            std::abort();
        }
        // Size metrics are 26.6 fixed point, and adding 63 before dividing by 64 rounds up: an
        // ascender of 700 gives 11 pixels. The negative descender is negated first.
        m_ascent = static_cast<int>((m_face->size->metrics.ascender + 63) / 64);
        int descent = static_cast<int>((-m_face->size->metrics.descender + 63) / 64);
        m_line_height = m_ascent + descent;
    }

    const GlyphBitmap& glyph(char32_t codepoint) override
    {
        // A first request inserts an empty entry and renders into it. If loading fails, the empty
        // bitmap stays cached and is returned again without a retry.
        auto found = m_glyphs.find(codepoint);
        if (found != m_glyphs.end())
            return found->second.bitmap;
        Stored& stored = m_glyphs[codepoint];
        if (FT_Load_Char(m_face, codepoint, load_flags()) == 0)
            take_slot(stored);
        return stored.bitmap;
    }

    // Glyph 0, which FT_Load_Char loads for a codepoint the face has no glyph for.
    const GlyphBitmap& missing_glyph()
    {
        // The missing glyph is rendered once, on the first request, and kept apart from the
        // per-codepoint cache.
        if (!m_missing) {
            m_missing = std::make_unique<Stored>();
            if (FT_Load_Glyph(m_face, 0, load_flags()) == 0)
                take_slot(*m_missing);
        }
        return m_missing->bitmap;
    }

    int ascent() const override { return m_ascent; }
    int line_height() const override { return m_line_height; }

private:
    struct Stored {
        GlyphBitmap bitmap;
        std::vector<std::uint8_t> coverage;
    };

    FT_Int32 load_flags() const
    {
        // Every load renders. Monochrome fonts ask for a 1-bit bitmap and the others for 8-bit
        // grey.
        return FT_LOAD_RENDER | (m_font.smoothing == Smoothing::Monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    }

    // Copies the glyph just loaded into the slot, one coverage byte a pixel.
    void take_slot(Stored& stored) const
    {
        FT_GlyphSlot slot = m_face->glyph;
        GlyphBitmap& glyph = stored.bitmap;
        // The advance is 26.6 fixed point rounded to the nearest pixel: 470 + 32 = 502, shifted
        // right by 6, gives 7.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        stored.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int y = 0; y < glyph.height; ++y) {
            // Rows are pitch bytes apart, and the pitch need not equal the width.
            const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x) {
                std::uint8_t value;
                // A 1-bit bitmap packs eight pixels a byte, leftmost in the top bit. For x = 10
                // the code reads byte 1 under mask 0x20, and a set bit becomes full coverage 255.
                if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    value = row[x];
                stored.coverage[static_cast<std::size_t>(y * glyph.width + x)] = value;
            }
        }
        // The span points into stored.coverage, so the bitmap is valid only while that Stored
        // stays where it is.
        glyph.coverage = stored.coverage;
    }

    static FT_Library library()
    {
        // The library is started once, on first use, and never shut down, so every face made from
        // it stays usable.
        static FT_Library instance = [] {
            FT_Library lib = nullptr;
            if (FT_Init_FreeType(&lib) != 0) {
                std::fprintf(stderr, "lumetra: FreeType cannot start\n");
                std::abort();
            }
            return lib;
        }();
        return instance;
    }

    FontSpec m_font;
    FT_Face m_face = nullptr;
    int m_ascent = 0;
    int m_line_height = 0;
    // Map nodes never move, so the coverage each bitmap points at stays put.
    std::unordered_map<char32_t, Stored> m_glyphs;
    std::unique_ptr<Stored> m_missing;
};

FontInstance& instance(const FontSpec& font)
{
    // Holds one FontInstance per face, pixel size and smoothing, made on the first request and
    // kept for the program, so the references handed out stay valid.
    static std::map<std::tuple<int, int, int>, std::unique_ptr<FontInstance>> fonts;
    auto key = std::make_tuple(static_cast<int>(font.face), font.pixel_size, static_cast<int>(font.smoothing));
    auto& slot = fonts[key];
    if (!slot)
        slot = std::make_unique<FontInstance>(font);
    return *slot;
}

}

GlyphSource& freetype_glyph_source(const FontSpec& font)
{
    return instance(font);
}

const GlyphBitmap& freetype_missing_glyph(const FontSpec& font)
{
    return instance(font).missing_glyph();
}

}
