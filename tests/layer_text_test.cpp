// Labels: transparent, left-aligned text wrapped at word boundaries within a
// fixed box, cut off below it, and free of colour at the letter edges.

#include "tests/layer_scene.h"

#include <sstream>

namespace {

using namespace layer_testing;

constexpr FontSpec k_bold { Face::Bold, 13, Smoothing::Greyscale };
constexpr FontSpec k_mono { Face::Condensed, 13, Smoothing::Monochrome };

class Labels : public LayerTest {
protected:
    Label& open_label(std::string_view caption, Box box, FontSpec font = k_bold, Colour colour = colours::black)
    {
        auto& screen = open({ { .id = { "Label1", ControlKind::Label }, .box = box, .caption = caption, .colour = colour, .font = font } });
        return screen.label_named("Label1");
    }

    // Pixels in the rectangle that differ from the background.
    int ink_in(const PixelRect& rect, std::uint32_t background = k_white) const
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                count += pixel(x, y) != background ? 1 : 0;
        }
        return count;
    }

    std::vector<std::uint32_t> capture(const PixelRect& rect) const
    {
        std::vector<std::uint32_t> out;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                out.push_back(pixel(x, y));
        }
        return out;
    }
};

std::string utf8_of(const TextLayout::Line& line)
{
    std::string out;
    for (const auto& glyph : line.glyphs) {
        char32_t cp = glyph.codepoint;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST_F(Labels, ALabelIsTransparentOverThePictureBeneathIt)
{
    // Black text over a blue picture: every pixel of the box is the blue, the
    // black, or a mix of the two; nothing paints the label's background.
    Image blue = solid(200, 40, k_blue);
    auto& screen = open({
        { .id = { "Label1", ControlKind::Label }, .box = { 1500, 1500, 2700, 450 }, .caption = "Informace", .font = k_bold },
        { .id = { "Label2", ControlKind::Label }, .box = { 1500, 1950, 2700, 150 }, .caption = "", .font = k_bold },
        { .id = { "Image1", ControlKind::Picture }, .box = { 1500, 1500, 3000, 600 }, .picture = &blue },
    });
    PixelRect box = screen.at("Label1").pixel_rect();
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            std::uint32_t p = pixel(x, y);
            ASSERT_TRUE(red_of(p) == 0 && green_of(p) == 0) << "(" << x << ", " << y << ") is " << hex(p);
            ink += p != k_blue ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(area_is(frame(), screen.at("Label2").pixel_rect(), k_blue)); // the empty label shows nothing at all
}

TEST_F(Labels, TextStartsAtTheLeftOfTheBoxAndWrapsAtWordsWithinIt)
{
    const std::string caption = "Zkontrolujte, zda jsou všechny kružnice opravdu kulaté a žádná z nich není zploštělá.";
    Label& label = open_label(caption, { 1500, 1500, 2400, 1500 }); // 160 x 100 pixels
    PixelRect box = label.pixel_rect();

    const TextLayout& layout = label.layout();
    ASSERT_GE(layout.lines.size(), 3u);
    std::vector<std::string> words;
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        const auto& line = layout.lines[n];
        EXPECT_LE(line.width, box.width());
        // Whole words only, and no line could have taken the next line's first word.
        for (const std::string& word : words_of(utf8_of(line)))
            words.push_back(word);
        if (n + 1 < layout.lines.size()) {
            std::string next_first = words_of(utf8_of(layout.lines[n + 1])).at(0);
            int with_next = line.width + text_width(k_bold, " ") + text_width(k_bold, next_first);
            EXPECT_GT(with_next, box.width()) << "the word '" << next_first << "' would still have fitted";
        }
    }
    EXPECT_EQ(words, words_of(caption));

    // Drawn: ink begins at the box's left edge on every line.
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        int top = box.top + static_cast<int>(n) * layout.line_height;
        PixelRect band { box.left, top, box.right, std::min(top + layout.line_height, box.bottom) };
        int leftmost = box.right;
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x) {
                if (pixel(x, y) != k_white)
                    leftmost = std::min(leftmost, x);
            }
        }
        EXPECT_LE(leftmost, box.left + 2) << "line " << n << " does not start at the left; frame " << save_frame();
    }
}

TEST_F(Labels, TextWrapsWithinTheDrawnBoxWhateverHalfPixelsItsEdgesHave)
{
    // A box whose width is a whole number of pixels in twips but whose edges
    // both sit on half pixels is one pixel narrower when drawn than its width
    // rounded on its own. Two words exactly that rounded width wide must wrap,
    // not be drawn one pixel into the cut.
    const std::string caption = "Barvy Zdroj";
    const int both = text_width(k_bold, caption);
    Label& label = open_label(caption, { 7.5, 1500, both * 15 - 7.5, 600 });
    const PixelRect box = label.pixel_rect();
    ASSERT_EQ(box.width(), both - 1);
    for (const auto& line : label.layout().lines)
        EXPECT_LE(line.width, box.width()) << "'" << utf8_of(line) << "' is wider than the box";
    EXPECT_EQ(label.layout().lines.size(), 2u);

    // Moved by half a pixel, the same box is drawn one pixel wider, and the words fit on one line.
    ASSERT_TRUE(label.set_left(15));
    EXPECT_EQ(label.pixel_rect().width(), both);
    EXPECT_EQ(label.layout().lines.size(), 1u);
}

TEST_F(Labels, LinesBelowTheBoxAndWordsWiderThanItAreCutOff)
{
    // Room for one and a half lines of a caption that needs four.
    const std::string caption = "Nejdelšíslovokteréseneveslodořádku a pak ještě tři další řádky textu";
    Label& probe = open_label(caption, { 1500, 1500, 1500, 3000 });
    const int line_height = probe.layout().line_height;
    ASSERT_GT(line_height, 10);
    probe.set_size(1500, line_height * 15 * 3 / 2);
    ASSERT_TRUE(probe.set_caption(caption));
    desktop().render_if_needed();

    PixelRect box = probe.pixel_rect();
    EXPECT_EQ(box.height(), line_height * 3 / 2);
    EXPECT_GT(ink_in({ box.left, box.top + line_height, box.right, box.bottom }), 0) << "the second line is not drawn at all";
    EXPECT_EQ(ink_in({ 0, box.bottom, 800, 600 }), 0) << "text below the box; frame " << save_frame();
    EXPECT_EQ(ink_in({ box.right, 0, 800, box.bottom }), 0) << "text right of the box; frame " << save_frame();
    EXPECT_EQ(probe.height(), line_height * 15 * 3 / 2); // the box keeps its size
}

TEST_F(Labels, ANewCaptionShowsAtOnceInTheSameBox)
{
    Label& label = open_label("První", { 1500, 1500, 3000, 300 });
    PixelRect box = label.pixel_rect();
    auto before = capture(box);
    ASSERT_TRUE(label.set_caption("Druhý text"));
    desktop().render_if_needed();
    EXPECT_NE(capture(box), before);
    EXPECT_EQ(label.pixel_rect().right, box.right);
    EXPECT_EQ(label.pixel_rect().bottom, box.bottom);
    ASSERT_TRUE(label.set_caption(""));
    desktop().render_if_needed();
    EXPECT_TRUE(area_is(frame(), box, k_white));
}

TEST_F(Labels, MonochromeTextWritesOnlyItsOwnColour)
{
    const Colour dark_blue = Colour::from_bgr(0xC00000);
    Label& label = open_label("Příliš žluťoučký kůň úpěl ďábelské ódy. AVWXY 0123456789", { 300, 300, 9000, 1200 }, k_mono, dark_blue);
    PixelRect box = label.pixel_rect();
    int ink = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            std::uint32_t p = pixel(x, y);
            if (p == dark_blue.xrgb())
                ++ink;
            else
                ASSERT_EQ(p, k_white) << "(" << x << ", " << y << ") is " << hex(p) << ", neither the text colour nor the background";
        }
    }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(ink, ink_in(box));
}

TEST_F(Labels, SmoothedBlackTextOnWhiteHasNoColourAtItsEdges)
{
    for (FontSpec font : { k_bold, FontSpec { Face::Regular, 13, Smoothing::Greyscale } }) {
        SCOPED_TRACE(font.face == Face::Bold ? "bold" : "regular");
        auto& screen = open({ { .id = { "Label1", ControlKind::Label }, .box = { 300, 300, 9000, 1200 }, .caption = "Příliš žluťoučký kůň úpěl ďábelské ódy. AVWXY mlw 0123456789", .font = font } });
        int greys = 0, black = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                std::uint32_t p = pixel(x, y);
                ASSERT_TRUE(red_of(p) == green_of(p) && green_of(p) == blue_of(p)) << "colour fringe at (" << x << ", " << y << "): " << hex(p);
                greys += p != k_white && p != k_black ? 1 : 0;
                black += p == k_black ? 1 : 0;
            }
        }
        EXPECT_GT(black, 50);
        EXPECT_GT(greys, 50); // smoothed, not monochrome
        screen.close();
        driver().mouse_move(0, 0);
    }
}

TEST_F(Labels, CzechLettersDrawTheirOwnShapes)
{
    // A letter with a mark must not come out as its bare letter, nor as nothing.
    struct Pair {
        const char* marked;
        const char* bare;
    };
    const Pair pairs[] = { { "ě", "e" }, { "š", "s" }, { "č", "c" }, { "ř", "r" }, { "ž", "z" }, { "ý", "y" }, { "á", "a" }, { "í", "i" }, { "é", "e" },
        { "ů", "u" }, { "ú", "u" }, { "ť", "t" }, { "ď", "d" }, { "ň", "n" }, { "ó", "o" }, { "Ř", "R" }, { "Ž", "Z" }, { "Š", "S" }, { "Č", "C" } };
    Label& label = open_label("", { 1500, 1500, 600, 450 });
    PixelRect box = label.pixel_rect();
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.marked);
        ASSERT_TRUE(label.set_caption(pair.bare));
        desktop().render_if_needed();
        auto bare = capture(box);
        ASSERT_TRUE(label.set_caption(pair.marked));
        desktop().render_if_needed();
        EXPECT_NE(capture(box), bare);
        EXPECT_GT(ink_in(box), 0);
    }
}

}
