#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <unordered_map>

std::span<const std::uint8_t> embedded_font(std::string_view key);

namespace platform {

namespace {

struct GlyphBitmap {
    int left = 0; // from the pen position
    int top = 0; // from the baseline, upwards
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

std::string_view file_of(Face face)
{
    switch (face) {
    case Face::Bold:
        return "liberation2/LiberationSans-Bold.ttf";
    case Face::Regular:
        return "liberation2/LiberationSans-Regular.ttf";
    }
    return "liberation2/LiberationSans-Regular.ttf";
}

class FontInstance {
public:
    explicit FontInstance(const FontSpec& font)
        : m_font(font)
    {
        std::span<const std::uint8_t> data = embedded_font(file_of(font.face));
        if (data.empty() || FT_New_Memory_Face(library(), data.data(), static_cast<FT_Long>(data.size()), 0, &m_face) != 0
            || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(font.pixel_size)) != 0) {
            // The faces are part of the program; failing here means a broken build.
            std::fprintf(stderr, "lumetra: the bundled font cannot be loaded\n");
            std::abort();
        }
        m_ascent = static_cast<int>((m_face->size->metrics.ascender + 63) / 64);
        int descent = static_cast<int>((-m_face->size->metrics.descender + 63) / 64);
        m_line_height = m_ascent + descent;
    }

    const GlyphBitmap& glyph(char32_t codepoint)
    {
        auto found = m_glyphs.find(codepoint);
        if (found != m_glyphs.end())
            return found->second;
        GlyphBitmap& glyph = m_glyphs[codepoint];
        FT_Int32 flags = FT_LOAD_RENDER | (m_font.smoothing == Smoothing::Monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
        if (FT_Load_Char(m_face, codepoint, flags) != 0)
            return glyph;
        FT_GlyphSlot slot = m_face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x) {
                std::uint8_t value;
                if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    value = row[x];
                glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] = value;
            }
        }
        return glyph;
    }

    int ascent() const { return m_ascent; }
    int line_height() const { return m_line_height; }

private:
    static FT_Library library()
    {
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
    std::unordered_map<char32_t, GlyphBitmap> m_glyphs;
};

FontInstance& instance(const FontSpec& font)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<FontInstance>> fonts;
    auto key = std::make_tuple(static_cast<int>(font.face), font.pixel_size, static_cast<int>(font.smoothing));
    auto& slot = fonts[key];
    if (!slot)
        slot = std::make_unique<FontInstance>(font);
    return *slot;
}

}

std::u32string decode_utf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout layout_text(const FontSpec& font, std::string_view utf8, int max_width)
{
    FontInstance& face = instance(font);
    TextLayout layout;
    layout.line_height = face.line_height();
    layout.ascent = face.ascent();
    std::u32string text = decode_utf8(utf8);

    auto word_width = [&](std::size_t begin, std::size_t end) {
        int width = 0;
        for (std::size_t i = begin; i < end; ++i)
            width += face.glyph(text[i]).advance;
        return width;
    };

    TextLayout::Line line;
    auto finish_line = [&] {
        layout.lines.push_back(std::move(line));
        line = {};
    };
    auto place = [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            line.glyphs.push_back({ text[k], line.width });
            line.width += face.glyph(text[k]).advance;
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'\n') {
            finish_line();
            ++i;
            continue;
        }
        // One word with the spaces before it.
        std::size_t space_begin = i;
        while (i < text.size() && text[i] == U' ')
            ++i;
        std::size_t word_begin = i;
        while (i < text.size() && text[i] != U' ' && text[i] != U'\n')
            ++i;
        int spaces = word_width(space_begin, word_begin);
        int word = word_width(word_begin, i);
        if (!line.glyphs.empty() && line.width + spaces + word > max_width) {
            // The spaces at a break are dropped.
            finish_line();
        } else {
            place(space_begin, word_begin);
        }
        if (word > max_width)
            layout.words_fit = false;
        place(word_begin, i);
    }
    if (!line.glyphs.empty() || layout.lines.empty())
        finish_line();
    return layout;
}

int text_width(const FontSpec& font, std::string_view utf8)
{
    FontInstance& face = instance(font);
    int width = 0;
    for (char32_t cp : decode_utf8(utf8))
        width += face.glyph(cp).advance;
    return width;
}

void draw_text(const Framebuffer& target, const PixelRect& clip_in, const FontSpec& font, const TextLayout& layout, int x, int y, Colour colour)
{
    PixelRect clip = intersect(clip_in, target.bounds());
    if (clip.empty())
        return;
    FontInstance& face = instance(font);
    const std::uint32_t ink = colour.xrgb();
    const int ink_r = static_cast<int>((ink >> 16) & 0xFF), ink_g = static_cast<int>((ink >> 8) & 0xFF), ink_b = static_cast<int>(ink & 0xFF);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        int baseline = y + static_cast<int>(n) * layout.line_height + layout.ascent;
        if (baseline - layout.ascent >= clip.bottom)
            break;
        for (const TextLayout::Glyph& placed : layout.lines[n].glyphs) {
            const GlyphBitmap& glyph = face.glyph(placed.codepoint);
            int gx = x + placed.x + glyph.left;
            int gy = baseline - glyph.top;
            PixelRect area = intersect({ gx, gy, gx + glyph.width, gy + glyph.height }, clip);
            if (area.empty())
                continue;
            for (int py = area.top; py < area.bottom; ++py) {
                std::uint32_t* row = target.row(py);
                const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::ptrdiff_t>(py - gy) * glyph.width - gx;
                for (int px = area.left; px < area.right; ++px) {
                    int a = cov[px];
                    if (a == 0)
                        continue;
                    if (a == 255) {
                        row[px] = ink;
                        continue;
                    }
                    std::uint32_t d = row[px];
                    int r = static_cast<int>((d >> 16) & 0xFF), g = static_cast<int>((d >> 8) & 0xFF), b = static_cast<int>(d & 0xFF);
                    r += ((ink_r - r) * a + 127) / 255;
                    g += ((ink_g - g) * a + 127) / 255;
                    b += ((ink_b - b) * a + 127) / 255;
                    row[px] = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
                }
            }
        }
    }
}

}
