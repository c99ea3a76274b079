// The convergence pattern opened from the menu: the pattern shown one to one
// in the middle, the instruction panel along the top, and the green arrow as
// the only way back to the menu.

#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include "screens/pattern/Konvergence.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using testing_support::Program;
using testing_support::control;
using testing_support::picture_of;

namespace {

Konvergence& open_konvergence(Program& program)
{
    return program.open_from_menu<Konvergence>(Menu::Image10);
}

struct LayoutCase {
    const char* name;
    Size display;
    Twips pattern_left, pattern_top;
    Twips banner_left, heading_left, text_left, target_left;
    std::pair<int, int> pattern_pixel, banner_pixel;
};

constexpr LayoutCase k_layouts[] = {
    { "800 x 600", { 800, 600 }, 3255, 2235, 990, 1230, 1350, 10470, { 217, 149 }, { 66, 0 } },
    { "1024 x 768", { 1024, 768 }, 4935, 3495, 2670, 2910, 3030, 12150, { 329, 233 }, { 178, 0 } },
    // The banner is wider than the display: 14 pixels of it lie off each side.
    { "640 x 480", { 640, 480 }, 2055, 1335, -210, 30, 150, 9270, { 137, 89 }, { -14, 0 } },
};

TEST(KonvergenceLayout, CentresPatternAndPanelAndShowsThePatternOneToOne)
{
    for (const LayoutCase& c : k_layouts) {
        SCOPED_TRACE(c.name);
        Program program(c.display);
        Konvergence& screen = open_konvergence(program);
        const Picture& pattern = control(screen, Konvergence::Image1);
        const Picture& banner = control(screen, Konvergence::Image2);
        EXPECT_EQ(pattern.left(), c.pattern_left);
        EXPECT_EQ(pattern.top(), c.pattern_top);
        EXPECT_EQ(banner.left(), c.banner_left);
        EXPECT_EQ(banner.top(), 0);
        EXPECT_EQ(control(screen, Konvergence::Label1).left(), c.heading_left);
        EXPECT_EQ(control(screen, Konvergence::Label2).left(), c.text_left);
        EXPECT_EQ(control(screen, Konvergence::Label3).left(), c.target_left);
        EXPECT_EQ(control(screen, Konvergence::Label1).top(), 120);
        EXPECT_EQ(control(screen, Konvergence::Label2).top(), 600);
        EXPECT_EQ(control(screen, Konvergence::Label3).top(), 1800);
        EXPECT_EQ(std::make_pair(pattern.pixel_rect().left, pattern.pixel_rect().top), c.pattern_pixel);
        EXPECT_EQ(std::make_pair(banner.pixel_rect().left, banner.pixel_rect().top), c.banner_pixel);

        // Every pixel of the pattern, and of the banner where nothing lies over it.
        EXPECT_TRUE(testing_support::drawn_as_stored(program, screen, pattern));
        EXPECT_TRUE(testing_support::drawn_as_stored(program, screen, banner));
    }
}

TEST(KonvergenceLayout, PatternOverBannerChangesNothingVisibleAt800By600)
{
    Program program({ 800, 600 });
    open_konvergence(program);
    // The pattern's white top rows lie over the banner's white bottom rows,
    // across the banner's whole width, and the first black line is row 155.
    EXPECT_TRUE(testing_support::area_is(program, { 66, 146, 734, 155 }, 0xFFFFFF));
    EXPECT_TRUE(testing_support::pixel_is(program, 222, 155, 0x000000));
    EXPECT_TRUE(testing_support::pixel_is(program, 393, 155, 0x000000));
    EXPECT_TRUE(testing_support::pixel_is(program, 222, 156, 0xFFFFFF));
}

TEST(KonvergenceClicks, OnlyTheArrowTargetEndsTheTest)
{
    // At 800 x 600 the target covers x 698-722, y 120-144; its top-left 9 x 9
    // pixels lie under the text label, which is stored above it.
    struct ClickCase {
        const char* what;
        int x;
        int y;
        bool closes;
    };
    constexpr ClickCase cases[] = {
        { "arrow, middle", 710, 132, true },
        { "target, bottom-right pixel", 722, 144, true },
        { "target, first column below the text box", 698, 129, true },
        { "target, first row right of the text box", 707, 120, true },
        { "target under the text box, top-left", 698, 120, false },
        { "target under the text box, bottom-right", 706, 128, false },
        { "just right of the target", 723, 132, false },
        { "heading", 100, 16, false },
        { "instruction text", 300, 80, false },
        { "pattern", 400, 300, false },
        { "bare screen", 20, 400, false },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program program({ 800, 600 });
        open_konvergence(program);
        program.driver().mouse_move(c.x, c.y);
        EXPECT_EQ(program.desktop().current_pointer(), c.closes ? Pointer::Custom : Pointer::Arrow);
        program.click_at(c.x, c.y);
        if (c.closes) {
            EXPECT_EQ(program.find<Konvergence>(), nullptr);
            EXPECT_EQ(program.top(), &program.menu());
        } else {
            EXPECT_NE(program.find<Konvergence>(), nullptr);
            EXPECT_EQ(program.top()->name(), "Konvergence");
        }
    }
}

}
