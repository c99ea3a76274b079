// The distortion text opened from the menu: the text centred across the
// display at a fixed height, drawn in nothing but pure black on white, the
// hand everywhere, and any click back to the menu.

#include "tests/support/harness.h"

#include "platform/glyphs.h"
#include "screens/pattern/Zkresleni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;
using testing_support::Program;
using testing_support::control;

namespace {

Zkreslení& open_zkresleni(Program& program)
{
    return program.open_from_menu<Zkreslení>(Menu::Image7);
}

struct LayoutCase {
    const char* name;
    Size display;
    Twips left; // half the display's width less 2287.5
    int left_pixel;
};

constexpr LayoutCase k_layouts[] = {
    { "800 x 600", { 800, 600 }, 3712.5, 248 },
    { "1024 x 768", { 1024, 768 }, 5392.5, 360 },
    { "640 x 480", { 640, 480 }, 2512.5, 168 },
    { "300 x 240, narrower than the text", { 300, 240 }, -37.5, -2 },
};

// Every pixel of the frame is pure black or untouched white, the black ones
// all inside the text's box; returns how many are black.
::testing::AssertionResult only_black_text_in(const Program& program, const PixelRect& box, int& black)
{
    black = 0;
    Framebuffer frame = const_cast<Program&>(program).backend().frame();
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t pixel = frame.pixel(x, y) & 0xFFFFFFu;
            if (pixel == 0 && box.contains(x, y)) {
                ++black;
                continue;
            }
            if (auto result = testing_support::pixel_is(program, x, y, 0xFFFFFF); !result)
                return result << (box.contains(x, y) ? " inside the text's box" : " outside the text's box");
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ZkresleniLayout, CentresTheTextAtFixedHeightInPlainBlack)
{
    for (const LayoutCase& c : k_layouts) {
        SCOPED_TRACE(c.name);
        Program program(c.display);
        Zkreslení& screen = open_zkresleni(program);
        const Control& text = control(screen, Zkreslení::Label1);
        EXPECT_EQ(text.left(), c.left);
        EXPECT_EQ(text.top(), 1560);
        EXPECT_EQ(text.pixel_rect().left, c.left_pixel);
        EXPECT_EQ(text.pixel_rect().top, 104);
        EXPECT_EQ(text.pixel_rect().height(), 65);
        int black = 0;
        EXPECT_TRUE(only_black_text_in(program, text.pixel_rect(), black));
        EXPECT_GT(black, 300) << "the text is hardly drawn";
    }
}

// One letter of the text as drawn: its black pixels in display coordinates.
struct DrawnLetter {
    char32_t codepoint;
    std::vector<std::pair<int, int>> ink;
};

// The letters of each word, line by line, where the label's layout puts them.
std::vector<std::vector<DrawnLetter>> words_as_drawn(const Label& label)
{
    const TextLayout& layout = label.layout();
    GlyphSource& glyphs = glyph_source(label.font());
    PixelRect box = label.pixel_rect();
    std::vector<std::vector<DrawnLetter>> words;
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        int baseline = box.top + static_cast<int>(n) * layout.line_height + layout.ascent;
        bool in_word = false;
        for (const TextLayout::Glyph& placed : layout.lines[n].glyphs) {
            if (placed.codepoint == U' ') {
                in_word = false;
                continue;
            }
            if (!in_word)
                words.emplace_back();
            in_word = true;
            const GlyphBitmap& glyph = glyphs.glyph(placed.codepoint);
            DrawnLetter letter { placed.codepoint, {} };
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    if (glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] != 0)
                        letter.ink.emplace_back(box.left + placed.x + glyph.left + x, baseline - glyph.top + y);
                }
            }
            words.back().push_back(std::move(letter));
        }
    }
    return words;
}

bool touch(const DrawnLetter& a, const DrawnLetter& b)
{
    for (auto [ax, ay] : a.ink) {
        for (auto [bx, by] : b.ink) {
            if (std::abs(ax - bx) <= 1 && std::abs(ay - by) <= 1)
                return true;
        }
    }
    return false;
}

std::string utf8(char32_t codepoint)
{
    std::string out;
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    return out;
}

TEST(ZkresleniText, FourLinesInsideTheBoxWithEveryLetterApart)
{
    Program program({ 800, 600 });
    Zkreslení& screen = open_zkresleni(program);
    const Label& label = testing_support::label_of(screen, "Label1");
    PixelRect box = label.pixel_rect();
    const TextLayout& layout = label.layout();

    // The whole text in four lines within the box's 305 x 65 pixels.
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_TRUE(layout.words_fit);
    for (const TextLayout::Line& line : layout.lines)
        EXPECT_LE(line.width, box.width());
    EXPECT_LE(layout.needed_height(), box.height());

    // Every pixel of every letter is drawn black, so no letter is cut at
    // the box's edge, and the black pixels are the letters' and no others.
    std::vector<std::vector<DrawnLetter>> words = words_as_drawn(label);
    int letter_pixels = 0;
    for (const auto& word : words) {
        for (const DrawnLetter& letter : word) {
            for (auto [x, y] : letter.ink) {
                ASSERT_TRUE(box.contains(x, y)) << "'" << utf8(letter.codepoint) << "' reaches (" << x << ", " << y << "), outside the text's box";
                ASSERT_TRUE(testing_support::pixel_is(program, x, y, 0x000000)) << " in '" << utf8(letter.codepoint) << "'";
            }
            letter_pixels += static_cast<int>(letter.ink.size());
        }
    }
    int black = 0;
    EXPECT_TRUE(only_black_text_in(program, box, black));
    EXPECT_EQ(black, letter_pixels) << "letters overlap, or something else is drawn";

    // No black pixel of a letter has a black pixel of the next letter of its
    // word among its eight neighbours: touching letters read as one, as "rv"
    // reads as "w".
    for (const auto& word : words) {
        for (std::size_t i = 0; i + 1 < word.size(); ++i)
            EXPECT_FALSE(touch(word[i], word[i + 1])) << "'" << utf8(word[i].codepoint) << utf8(word[i + 1].codepoint) << "' touch";
    }
}

TEST(ZkresleniLayout, ResizeWhileOpenCentresTheTextAgain)
{
    Program program({ 800, 600 });
    Zkreslení& screen = open_zkresleni(program);
    program.resize(1024, 768);
    EXPECT_EQ(control(screen, Zkreslení::Label1).left(), 5392.5);
    EXPECT_EQ(control(screen, Zkreslení::Label1).top(), 1560);
}

// The first black pixel of the text, and a white pixel inside its box.
std::pair<std::pair<int, int>, std::pair<int, int>> text_and_gap(const Program& program, const PixelRect& box)
{
    std::pair<int, int> ink { -1, -1 }, gap { -1, -1 };
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            bool is_black = (program.pixel(x, y) & 0xFFFFFFu) == 0;
            if (is_black && ink.first < 0)
                ink = { x, y };
            if (!is_black && gap.first < 0 && ink.first >= 0)
                gap = { x, y };
        }
    }
    return { ink, gap };
}

TEST(ZkresleniClicks, HandEverywhereAndAnyClickReturnsToTheMenu)
{
    struct ClickCase {
        const char* what;
        int x;
        int y;
    };
    Program probe({ 800, 600 });
    PixelRect box = control(open_zkresleni(probe), Zkreslení::Label1).pixel_rect();
    auto [ink, gap] = text_and_gap(probe, box);
    ASSERT_GE(ink.first, 0);
    ASSERT_GE(gap.first, 0);
    const ClickCase cases[] = {
        { "a letter", ink.first, ink.second },
        { "between letters", gap.first, gap.second },
        { "white beside the text", 20, 300 },
        { "bottom-right corner of the display", 799, 599 },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({ 800, 600 });
        open_zkresleni(program);
        program.driver().mouse_move(c.x, c.y);
        EXPECT_EQ(program.desktop().current_pointer(), Pointer::Custom);
        EXPECT_EQ(program.backend().pointer(), Pointer::Custom);
        program.click_at(c.x, c.y);
        EXPECT_EQ(program.find<Zkreslení>(), nullptr);
        EXPECT_EQ(program.top(), &program.menu());
    }
}

}
