// The baked glyphs are FreeType's: every glyph of the atlas, every text the
// program draws laid out and drawn in every font it uses, and the missing
// glyph for a codepoint neither holds. Built wherever FreeType is.

#include "tests/support/frame_file.h"
#include "tests/support/program_texts.h"

#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Formats a codepoint as "U+" and at least four upper-case hex digits, so 0x41 gives "U+0041" and
// 0x10FFFF gives "U+10FFFF", whose nine characters fit the 16-byte buffer.
std::string codepoint_name(char32_t codepoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

::testing::AssertionResult same_glyph(const GlyphBitmap& baked, const GlyphBitmap& freetype)
{
    // Builds the failure for the first metric that differs, naming it with the baked value before
    // the FreeType one.
    auto differs = [](const char* what, int a, int b) {
        return ::testing::AssertionFailure() << what << " is " << a << " baked, " << b << " from FreeType";
    };
    if (baked.left != freetype.left)
        return differs("left", baked.left, freetype.left);
    if (baked.top != freetype.top)
        return differs("top", baked.top, freetype.top);
    if (baked.width != freetype.width)
        return differs("width", baked.width, freetype.width);
    if (baked.height != freetype.height)
        return differs("height", baked.height, freetype.height);
    if (baked.advance != freetype.advance)
        return differs("advance", baked.advance, freetype.advance);
    // The bitmaps are compared cell by cell only after left, top, width, height and advance all
    // matched. The loop runs over FreeType's coverage length, and index i is reported as column i
    // % width and row i / width, so with width 7 index 15 is (1, 2).
    for (std::size_t i = 0; i < freetype.coverage.size(); ++i) {
        if (baked.coverage[i] != freetype.coverage[i])
            return ::testing::AssertionFailure() << "coverage at (" << i % static_cast<std::size_t>(freetype.width) << ", " << i / static_cast<std::size_t>(freetype.width)
                                                 << ") is " << int { baked.coverage[i] } << " baked, " << int { freetype.coverage[i] } << " from FreeType";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult same_layout(const TextLayout& baked, const TextLayout& freetype)
{
    // Checks run from the coarsest to the finest, and only the first difference is reported:
    // metrics, then whether the words fit, then the line count, then each line's width and glyph
    // count, then each glyph's codepoint and x. Line and glyph numbers in messages start at 1.
    if (baked.line_height != freetype.line_height || baked.ascent != freetype.ascent)
        return ::testing::AssertionFailure() << "lines " << baked.line_height << " px high with an ascent of " << baked.ascent << " baked, "
                                             << freetype.line_height << " and " << freetype.ascent << " from FreeType";
    if (baked.words_fit != freetype.words_fit)
        return ::testing::AssertionFailure() << "the words fit " << (baked.words_fit ? "baked only" : "with FreeType only");
    if (baked.lines.size() != freetype.lines.size())
        return ::testing::AssertionFailure() << baked.lines.size() << " lines baked, " << freetype.lines.size() << " from FreeType";
    for (std::size_t n = 0; n < freetype.lines.size(); ++n) {
        const auto& a = baked.lines[n];
        const auto& b = freetype.lines[n];
        if (a.width != b.width || a.glyphs.size() != b.glyphs.size())
            return ::testing::AssertionFailure() << "line " << n + 1 << " holds " << a.glyphs.size() << " glyphs in " << a.width << " px baked, "
                                                 << b.glyphs.size() << " in " << b.width << " px from FreeType";
        for (std::size_t k = 0; k < b.glyphs.size(); ++k) {
            if (a.glyphs[k].codepoint != b.glyphs[k].codepoint || a.glyphs[k].x != b.glyphs[k].x)
                return ::testing::AssertionFailure() << "line " << n + 1 << ", glyph " << k + 1 << ": " << codepoint_name(a.glyphs[k].codepoint) << " at "
                                                     << a.glyphs[k].x << " baked, " << codepoint_name(b.glyphs[k].codepoint) << " at " << b.glyphs[k].x << " from FreeType";
        }
    }
    return ::testing::AssertionSuccess();
}

// A laid-out text drawn on its own, with a margin that shows any ink falling
// outside the layout's box.
struct Drawing {
    // Pixels per row; also the row stride of pixels.
    int width = 0;
    int height = 0;
    // Row-major, width times height entries, starting white.
    std::vector<std::uint32_t> pixels;
};

// Sizes the drawing to the widest line and the layout's height, each plus an 8-pixel margin on
// both sides, so a widest line of 120 px gives a width of 136. The text is drawn at (8, 8) with
// the whole target as its bounds, so ink reaching past the layout's box still lands inside the
// margin and shows in the comparison.
Drawing draw(GlyphSource& glyphs, const TextLayout& layout)
{
    constexpr int k_margin = 8;
    Drawing drawing;
    for (const auto& line : layout.lines)
        drawing.width = std::max(drawing.width, line.width);
    drawing.width += 2 * k_margin;
    drawing.height = layout.height() + 2 * k_margin;
    // Black on white, as most labels are drawn.
    drawing.pixels.assign(static_cast<std::size_t>(drawing.width) * static_cast<std::size_t>(drawing.height), 0xFFFFFF);
    Framebuffer target { drawing.pixels.data(), drawing.width, drawing.height, drawing.width, 0 };
    draw_text(target, target.bounds(), glyphs, layout, k_margin, k_margin, colours::black);
    return drawing;
}

// Returns the name save_frame_file gives back, which same_drawing quotes in its failure message.
std::string save(Drawing drawing, const std::string& name)
{
    return testing_support::save_frame_file({ drawing.pixels.data(), drawing.width, drawing.height, drawing.width, 0 }, name);
}

::testing::AssertionResult same_drawing(const Drawing& baked, const Drawing& freetype, const std::string& name)
{
    // Sizes are compared first so that equal indices name the same pixel in both drawings.
    if (baked.width != freetype.width || baked.height != freetype.height)
        return ::testing::AssertionFailure() << "drawn " << baked.width << " x " << baked.height << " baked, " << freetype.width << " x " << freetype.height << " from FreeType";
    for (std::size_t i = 0; i < freetype.pixels.size(); ++i) {
        // At the first differing pixel, both colours are printed as #RRGGBB with alpha masked out
        // by the six-digit format, and both drawings are saved under the given name with -baked
        // and -freetype appended so they can be compared by eye.
        if (baked.pixels[i] != freetype.pixels[i]) {
            char colours[64];
            std::snprintf(colours, sizeof colours, "#%06X baked, #%06X from FreeType", static_cast<unsigned>(baked.pixels[i]), static_cast<unsigned>(freetype.pixels[i]));
            return ::testing::AssertionFailure() << "pixel (" << i % static_cast<std::size_t>(freetype.width) << ", " << i / static_cast<std::size_t>(freetype.width) << ") is " << colours
                                                 << "; saved as " << save(baked, name + "-baked") << " and " << save(freetype, name + "-freetype");
        }
    }
    return ::testing::AssertionSuccess();
}

class BakedGlyphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test sees an empty m_atlas.
        auto parsed = parse_glyph_atlas(built_in_glyph_atlas());
        ASSERT_TRUE(parsed) << parsed.error().message << " at byte " << parsed.error().offset;
        m_atlas = std::move(*parsed);
    }

    // The atlas's font as a source; fails the test when it was not baked.
    BakedGlyphSource baked(const FontSpec& font) const
    {
        const BakedFont* found = m_atlas.find(font);
        if (!found) {
            ADD_FAILURE() << name_of(font) << " is not baked";
            // Falls back to the atlas's first font so the calling test can go on and report other
            // differences; this relies on the atlas holding at least one font.
            return BakedGlyphSource(m_atlas.fonts.front());
        }
        return BakedGlyphSource(*found);
    }

    GlyphAtlas m_atlas;
};

TEST_F(BakedGlyphs, EveryGlyphIsFreeTypes)
{
    for (const BakedFont& font : m_atlas.fonts) {
        SCOPED_TRACE(name_of(font.font));
        GlyphSource& freetype = freetype_glyph_source(font.font);
        EXPECT_EQ(font.ascent, freetype.ascent());
        EXPECT_EQ(font.line_height, freetype.line_height());
        EXPECT_TRUE(same_glyph(font.missing, freetype_missing_glyph(font.font))) << "the missing glyph";
        // codepoints and glyphs are parallel: glyphs[i] is the baked glyph of codepoints[i].
        for (std::size_t i = 0; i < font.codepoints.size(); ++i)
            EXPECT_TRUE(same_glyph(font.glyphs[i], freetype.glyph(font.codepoints[i]))) << codepoint_name(font.codepoints[i]);
    }
}

TEST_F(BakedGlyphs, EveryProgramTextLaysOutAndDrawsAsWithFreeTypeInEveryFontTheProgramUses)
{
    const std::vector<testing_support::ProgramText> texts = testing_support::program_texts();
    std::vector<FontSpec> fonts;
    // Collects each distinct font once, in the order texts first use it, with a linear search that
    // relies on FontSpec's equality.
    for (const auto& shown : texts) {
        if (std::find(fonts.begin(), fonts.end(), shown.font) == fonts.end())
            fonts.push_back(shown.font);
    }
    for (const FontSpec& font : fonts) {
        SCOPED_TRACE(name_of(font));
        BakedGlyphSource baked_glyphs = baked(font);
        GlyphSource& freetype = freetype_glyph_source(font);
        // Every text is tried in every font the program uses, not just the font it is shown in.
        for (const auto& shown : texts) {
            SCOPED_TRACE(shown.where);
            TextLayout with_baked = layout_text(baked_glyphs, shown.text, shown.max_width);
            TextLayout with_freetype = layout_text(freetype, shown.text, shown.max_width);
            // Fatal, because once the layouts differ, the width and drawing checks that follow
            // would only repeat the same difference.
            ASSERT_TRUE(same_layout(with_baked, with_freetype));
            EXPECT_EQ(text_width(baked_glyphs, shown.text), text_width(freetype, shown.text));
            EXPECT_TRUE(same_drawing(draw(baked_glyphs, with_baked), draw(freetype, with_freetype), "glyphs-" + shown.where));
        }
    }
}

TEST_F(BakedGlyphs, ACodepointTheFaceLacksGetsFreeTypesMissingGlyph)
{
    // A CJK ideograph, a private-use codepoint and the last codepoint there is.
    const char32_t k_absent[] = { U'\u4E00', U'\uE000', U'\U0010FFFF' };
    for (const BakedFont& font : m_atlas.fonts) {
        SCOPED_TRACE(name_of(font.font));
        BakedGlyphSource baked_glyphs(font);
        GlyphSource& freetype = freetype_glyph_source(font.font);
        for (char32_t codepoint : k_absent) {
            SCOPED_TRACE(codepoint_name(codepoint));
            // Guards the premise: if the atlas held the codepoint, the baked glyph would be a real
            // glyph and the missing-glyph path would go untested.
            ASSERT_EQ(font.find(codepoint), nullptr) << "the atlas holds it, so it tests nothing";
            EXPECT_TRUE(same_glyph(baked_glyphs.glyph(codepoint), freetype.glyph(codepoint)));
        }
        // Amid other letters, as a text would have it.
        const std::string text = "A\xE4\xB8\x80" "B";
        // The literal is split before B so that the hex escape ahead of it stops there; a hex
        // escape otherwise reads on through any hex digit, B included. Both sources lay the text
        // out within the same 1000-pixel limit.
        TextLayout with_baked = layout_text(baked_glyphs, text, 1000);
        TextLayout with_freetype = layout_text(freetype, text, 1000);
        ASSERT_TRUE(same_layout(with_baked, with_freetype));
        EXPECT_TRUE(same_drawing(draw(baked_glyphs, with_baked), draw(freetype, with_freetype), "glyphs-missing-" + name_of(font.font)));
    }
}

}
