/*
 * Measures, wraps and draws text over a GlyphSource. Each FontSpec overload looks up the font's
 * glyph source and forwards to the GlyphSource overload. UTF-8 input is decoded to code points
 * first. layout_text places glyphs by their advances into lines broken at spaces and newlines.
 * draw_text blends each glyph's coverage into a 0x00RRGGBB framebuffer, clipped to both the clip
 * rectangle and the target.
 */
#include "platform/text.h"

#include "platform/glyphs.h"

#include <algorithm>

namespace platform {

std::string name_of(const FontSpec& font)
{
    return std::string(face_name(font.face)) + " " + std::to_string(font.pixel_size) + " px "
        + (font.smoothing == Smoothing::Monochrome ? "monochrome" : "grey-scale");
}

GlyphSource& glyph_source(const FontSpec& font)
{
    return baked_glyph_source(font);
}

// Malformed input never stops decoding. A bad lead byte, a sequence running past the end, or a bad
// continuation byte yields one U+FFFD, and decoding resumes at the next byte.
std::u32string decode_utf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the number of continuation bytes; for example 0xC3, whose
        // top three bits are 110, has one.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // 0x3F >> extra keeps the lead's payload bits: 5, 4 or 3. For 0xC3 0xA9, (0x03 << 6) |
        // 0x29 gives 0xE9.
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
    return layout_text(glyph_source(font), utf8, max_width);
}

TextLayout layout_text(GlyphSource& glyphs, std::string_view utf8, int max_width)
{
    TextLayout layout;
    layout.line_height = glyphs.line_height();
    layout.ascent = glyphs.ascent();
    std::u32string text = decode_utf8(utf8);

    auto word_width = [&](std::size_t begin, std::size_t end) {
        int width = 0;
        for (std::size_t i = begin; i < end; ++i)
            width += glyphs.glyph(text[i]).advance;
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
            line.width += glyphs.glyph(text[k]).advance;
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
        // A word joins the line only if it and its leading spaces fit. With max_width 100, width
        // 80, spaces 4 and word 20, 104 exceeds 100, so the word starts the next line at x 0. The
        // first word on a line is placed even when too wide.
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
    // An empty text still gets one empty line, so lines.back() below always exists. A text ending
    // in a newline gets no empty last line.
    if (!line.glyphs.empty() || layout.lines.empty())
        finish_line();
    for (const TextLayout::Glyph& placed : layout.lines.back().glyphs) {
        const GlyphBitmap& glyph = glyphs.glyph(placed.codepoint);
        if (glyph.height > 0)
            layout.last_line_depth = std::max(layout.last_line_depth, glyph.height - glyph.top);
    }
    return layout;
}

int text_width(const FontSpec& font, std::string_view utf8)
{
    return text_width(glyph_source(font), utf8);
}

int text_width(GlyphSource& glyphs, std::string_view utf8)
{
    int width = 0;
    for (char32_t cp : decode_utf8(utf8))
        width += glyphs.glyph(cp).advance;
    return width;
}

void draw_text(const Framebuffer& target, const PixelRect& clip, const FontSpec& font, const TextLayout& layout, int x, int y, Colour colour)
{
    draw_text(target, clip, glyph_source(font), layout, x, y, colour);
}

void draw_text(const Framebuffer& target, const PixelRect& clip_in, GlyphSource& glyphs, const TextLayout& layout, int x, int y, Colour colour)
{
    PixelRect clip = intersect(clip_in, target.bounds());
    if (clip.empty())
        return;
    const std::uint32_t ink = colour.xrgb();
    const int ink_r = static_cast<int>((ink >> 16) & 0xFF), ink_g = static_cast<int>((ink >> 8) & 0xFF), ink_b = static_cast<int>(ink & 0xFF);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        int baseline = y + static_cast<int>(n) * layout.line_height + layout.ascent;
        // Lines go top-down, so once a line's top reaches the clip's bottom no later line can
        // show.
        if (baseline - layout.ascent >= clip.bottom)
            break;
        for (const TextLayout::Glyph& placed : layout.lines[n].glyphs) {
            const GlyphBitmap& glyph = glyphs.glyph(placed.codepoint);
            int gx = x + placed.x + glyph.left;
            int gy = baseline - glyph.top;
            PixelRect area = intersect({ gx, gy, gx + glyph.width, gy + glyph.height }, clip);
            if (area.empty())
                continue;
            for (int py = area.top; py < area.bottom; ++py) {
                std::uint32_t* row = target.row(py);
                // Offset by -gx, so cov[px] reads the glyph row using display x directly.
                const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::ptrdiff_t>(py - gy) * glyph.width - gx;
                for (int px = area.left; px < area.right; ++px) {
                    int a = cov[px];
                    if (a == 0)
                        continue;
                    // Full coverage writes the ink outright. Partial coverage moves each channel
                    // toward the ink with rounding: a = 128 from 0 toward 255 gives (255 * 128 +
                    // 127) / 255 = 128.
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
