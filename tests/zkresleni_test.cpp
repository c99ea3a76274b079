// The distortion text opened from the menu: the text centred across the
// display at a fixed height, drawn in nothing but pure black on white, the
// hand everywhere, and any click back to the menu.

#include "tests/support/harness.h"

#include "screens/pattern/Zkresleni.h"

#include <gtest/gtest.h>

#include <string>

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
