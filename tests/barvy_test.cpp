// The colour sequence: five plain colours three seconds each after the start
// click, then the grey-scale chart centred on white, then the menu again; all
// judged on the drawn frame under the virtual clock.

#include "screens/colour/Barvy.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::Colour;
using platform::PixelRect;
using testing_support::area_is;
using testing_support::control;
using testing_support::image_is;
using testing_support::picture_of;
using testing_support::pixel_is;
using testing_support::Program;

Barvy& open_barvy(Program& program)
{
    // Opens the screen the way the user does, through the menu's Image4 picture, so each test
    // starts from a screen opened over the menu.
    return program.open_from_menu<Barvy>(Menu::Image4);
}

::testing::AssertionResult chart_shown_centred(const Program& program, const Barvy& barvy)
{
    // Passes only when the chart is visible and the display holds its picture pixel for pixel at
    // its own box. Where that box lies is checked by the callers.
    const platform::Picture& image1 = control(barvy, Barvy::Image1);
    if (!image1.visible())
        return ::testing::AssertionFailure() << "the chart is hidden";
    const PixelRect box = image1.pixel_rect();
    return image_is(program, *image1.image(), box.left, box.top);
}

TEST(Barvy, CentresTheChartBothWaysWhileItIsHidden)
{
    struct Case {
        platform::Size display;
        double left, top;
    };
    // (W - 10020) / 2 and (H - 2580) / 2.
    const Case cases[] = {
        { { 800, 600 }, 990, 3210 },
        { { 1024, 768 }, 2670, 4470 },
        { { 640, 480 }, -210, 2310 },
    };
    // Positions are in fifteenths of a pixel, so an 800 x 600 display is 12000 x 9000: left =
    // (12000 − 10020) / 2 = 990 and top = (9000 − 2580) / 2 = 3210. At 640 pixels the chart is
    // wider than the display, so left goes negative at −210.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.width) + " x " + std::to_string(c.display.height));
        // A fresh program for each case, since the display size is given when the program is
        // built.
        Program program(c.display);
        const Barvy& barvy = open_barvy(program);
        const platform::Control& image1 = control(barvy, Barvy::Image1);
        EXPECT_FALSE(image1.visible());
        EXPECT_DOUBLE_EQ(image1.left(), c.left);
        EXPECT_DOUBLE_EQ(image1.top(), c.top);
        // The chart and the banner are equally wide, so their left edges coincide.
        EXPECT_DOUBLE_EQ(control(barvy, Barvy::Image2).left(), c.left);
    }
}

TEST(Barvy, RunsTheWholeSequenceAndReturnsToTheMenu)
{
    Program program({ 800, 600 });
    // Taken before the screen opens, so that the last check can prove the menu is drawn exactly as
    // it was.
    const testing_support::Frame menu = testing_support::snapshot(program);
    Barvy& barvy = open_barvy(program);
    // The banner's box and picture are read now, because starting the run hides the banner.
    const PixelRect banner = control(barvy, Barvy::Image2).pixel_rect();
    const platform::Image& banner_picture = *control(barvy, Barvy::Image2).image();

    // White with the panel: the frame and the arrow of the banner are drawn.
    EXPECT_TRUE(pixel_is(program, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(pixel_is(program, 799, 599, 0xFFFFFF));
    // The picture's pixel is masked to its low 24 bits, the part compared with the display.
    EXPECT_TRUE(pixel_is(program, banner.left + 6, banner.top + 60, banner_picture.at(6, 60) & 0xFFFFFF));
    EXPECT_TRUE(pixel_is(program, banner.left + 644, banner.top + 132, banner_picture.at(644, 132) & 0xFFFFFF));

    // Beside the arrow nothing starts, however long the user waits.
    program.click_at(banner.left + 657, banner.top + 132);
    // Nine seconds would reach red if the run had started; the background is still white.
    program.advance(9000ms);
    EXPECT_TRUE(control(barvy, Barvy::Image2).visible());
    EXPECT_EQ(barvy.background(), platform::colours::white);

    program.click_control(control(barvy, Barvy::Label3));
    for (const char* name : { "Label1", "Label2", "Label3", "Image2" })
        EXPECT_FALSE(control(barvy, name).visible()) << name;
    EXPECT_TRUE(area_is(program, program.whole(), 0xFFFFFF));

    // Each colour stays for three seconds: one millisecond early the previous
    // one still shows.
    struct Step {
        const char* what;
        std::uint32_t rgb;
    };
    const Step steps[] = {
        { "blue at 3 s", 0x0000FF },
        { "green at 6 s", 0x00FF00 },
        { "red at 9 s", 0xFF0000 },
        { "black at 12 s", 0x000000 },
    };
    // Before blue arrives, the first three seconds after the start click show white.
    std::uint32_t previous = 0xFFFFFF;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        program.advance(2999ms);
        EXPECT_TRUE(pixel_is(program, 400, 300, previous));
        program.advance(1ms);
        // Asserted, so that the checks below never touch a screen that has already closed.
        ASSERT_EQ(program.find<Barvy>(), &barvy);
        EXPECT_TRUE(area_is(program, program.whole(), step.rgb));
        EXPECT_FALSE(control(barvy, Barvy::Image1).visible());
        previous = step.rgb;
    }

    // Black came at 12 s, so the chart appears at 15 s.
    program.advance(3000ms);
    ASSERT_EQ(program.find<Barvy>(), &barvy);
    EXPECT_EQ(barvy.background(), platform::colours::white);
    EXPECT_TRUE(chart_shown_centred(program, barvy));
    const PixelRect chart = control(barvy, Barvy::Image1).pixel_rect();
    // 990 / 15 = 66 and 3210 / 15 = 214, the same centring as the hidden chart on an 800 x 600
    // display.
    EXPECT_EQ(chart.left, 66);
    EXPECT_EQ(chart.top, 214);
    EXPECT_TRUE(area_is(program, { 0, 0, 800, chart.top }, 0xFFFFFF));
    EXPECT_TRUE(area_is(program, { 0, chart.bottom, 800, 600 }, 0xFFFFFF));

    // The chart stays three seconds, so the screen closes at 18 s.
    program.advance(2999ms);
    ASSERT_EQ(program.find<Barvy>(), &barvy);
    program.advance(1ms);
    EXPECT_EQ(program.find<Barvy>(), nullptr);
    EXPECT_EQ(program.top(), &program.menu());
    // A deadline left over here would fire on a screen that is gone.
    EXPECT_FALSE(program.desktop().next_deadline().has_value()) << "a timer outlived its screen";
    EXPECT_TRUE(testing_support::frame_is(program, menu));
}

TEST(Barvy, ResizesDuringTheRunRecentreTheChartAndKeepTheColour)
{
    Program program({ 800, 600 });
    Barvy& barvy = open_barvy(program);
    program.click_control(control(barvy, Barvy::Label3));
    program.advance(3000ms);

    // Resized at 3 s, while blue shows.
    program.resize(1024, 768);
    EXPECT_TRUE(area_is(program, program.whole(), 0x0000FF));
    // (1024 × 15 − 10020) / 2 = 2670, so centring also follows a resize made while the chart is
    // hidden.
    EXPECT_DOUBLE_EQ(control(barvy, Barvy::Image1).left(), 2670);
    EXPECT_DOUBLE_EQ(control(barvy, Barvy::Image1).top(), 4470);
    EXPECT_FALSE(control(barvy, Barvy::Image1).visible());
    EXPECT_FALSE(control(barvy, Barvy::Image2).visible());

    // The resize does not disturb the beat: green comes at 6 s as before.
    program.advance(2999ms);
    EXPECT_EQ(barvy.background(), platform::colours::blue);
    program.advance(1ms);
    EXPECT_EQ(barvy.background(), platform::colours::green);

    // From 6 s, nine more seconds reach the chart at 15 s. The position 2670 / 15 = 178 and 4470 /
    // 15 = 298 in pixels.
    program.advance(9000ms);
    ASSERT_EQ(program.find<Barvy>(), &barvy);
    EXPECT_TRUE(chart_shown_centred(program, barvy));
    EXPECT_EQ(control(barvy, Barvy::Image1).pixel_rect().left, 178);
    EXPECT_EQ(control(barvy, Barvy::Image1).pixel_rect().top, 298);

    // Shown on a display narrower than itself, the chart overhangs both sides equally.
    program.resize(640, 480);
    EXPECT_EQ(barvy.background(), platform::colours::white);
    EXPECT_TRUE(chart_shown_centred(program, barvy));
    // −210 / 15 = −14, and the chart's 10020 / 15 = 668 pixels take its right edge to 654, so 14
    // pixels hang over on each side of 640.
    EXPECT_EQ(control(barvy, Barvy::Image1).pixel_rect().left, -14);
    EXPECT_EQ(control(barvy, Barvy::Image1).pixel_rect().right, 654);

    // 18 s: the chart's three seconds are over and the screen closes.
    program.advance(3000ms);
    EXPECT_EQ(program.find<Barvy>(), nullptr);
}

TEST(Barvy, ClicksDuringTheRunChangeNothing)
{
    Program program({ 800, 600 });
    Barvy& barvy = open_barvy(program);
    // Centres are read before the start click hides both labels.
    const auto target = Program::centre_of(control(barvy, Barvy::Label3));
    const auto text = Program::centre_of(control(barvy, Barvy::Label2));
    program.click_control(control(barvy, Barvy::Label3));
    program.advance(3000ms);

    const testing_support::ClickPlace places[] = {
        { "where the start target was", target },
        { "where the instruction text was", text },
        { "where the hidden chart lies", { 400, 300 } },
        { "a corner", { 0, 0 } },
    };
    // Each place is clicked in turn, and the check runs after each click.
    testing_support::click_each(program, places, [&] {
        EXPECT_EQ(barvy.background(), platform::colours::blue);
        EXPECT_FALSE(control(barvy, Barvy::Image2).visible());
        EXPECT_FALSE(control(barvy, Barvy::Image1).visible());
    });
    // The clicks leave the timing alone, and green still comes exactly at 6 s.
    program.advance(2999ms);
    EXPECT_EQ(barvy.background(), platform::colours::blue);
    program.advance(1ms);
    EXPECT_EQ(barvy.background(), platform::colours::green);
}

TEST(Barvy, ATickOnAColourOutsideTheSequenceDoesNothing)
{
    Program program({ 800, 600 });
    Barvy& barvy = open_barvy(program);
    program.click_control(control(barvy, Barvy::Label3));
    // A grey that the sequence never sets, put in place right after the start.
    constexpr Colour grey = Colour::from_bgr(0x808080);
    barvy.set_background(grey);

    // Thirty seconds is well past the 18 s a full run takes. The screen staying open with the grey
    // shows that a tick does nothing on a colour it does not know.
    program.advance(30000ms);
    ASSERT_EQ(program.find<Barvy>(), &barvy);
    EXPECT_EQ(barvy.background(), grey);
    EXPECT_FALSE(control(barvy, Barvy::Image1).visible());
}

}
