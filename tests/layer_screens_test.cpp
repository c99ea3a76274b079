// Screens opening, closing, resizing and ending, and property steps that fail
// without harm.

#include "tests/layer_scene.h"

#include <limits>

namespace {

using namespace layer_testing;

// Each test gets a fresh fixture whose constructor clears the design, pointer, journal and click
// hook of Scene<0>, Scene<1> and Scene<2>. Statics set by one test therefore never reach the next.
class Screens : public LayerTest { };

TEST_F(Screens, ShowBuildsAScreenAnewUnlessItIsOpen)
{
    Journal journal;
    Image red = solid(4, 4, k_red);
    // The box is 60 twips square, which is 4 pixels at 15 twips a pixel, the same size as the
    // picture. The design hides it, so any visibility seen later comes from a step taken at run
    // time.
    const std::vector<ControlDesign> design { { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 60, 60 }, .picture = &red, .visible = false } };
    auto& menu = open<1>({});
    auto& first = open(design, &menu, &journal);
    first.set_background(colours::black);
    ASSERT_TRUE(first.at("Image1").set_visible(true));

    // Shown again while open: the same screen, as it was left.
    auto& again = desktop().show<Scene<0>>(&menu);
    // Showing a type that is already open hands back the same object without building it again.
    // The journal count staying at 1 and the black background kept from before both show this.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(journal.built, 1);
    EXPECT_EQ(again.background(), colours::black);

    // Closed and shown again: built from its design.
    first.close();
    driver().mouse_move(1, 1);
    auto& fresh = open(design, &menu, &journal);
    EXPECT_EQ(journal.built, 2);
    // A screen built afresh takes white, because its design gives no background of its own.
    EXPECT_EQ(fresh.background(), colours::white);
    EXPECT_FALSE(fresh.at("Image1").visible());
    // Pixel (1, 1) lies inside the picture's 4 by 4 pixel box. White there means the rebuilt
    // screen went back to the design's hidden picture, not the visibility set before it closed.
    EXPECT_TRUE(pixel_is(frame(), 1, 1, k_white));
}

TEST_F(Screens, ShowingAnOpenScreenBringsItToTheFront)
{
    Journal back_journal;
    auto& back = open<1>({}, nullptr, &back_journal);
    back.set_background(colours::red);
    auto& front = open<2>({});
    front.set_background(colours::green);
    desktop().render_if_needed();
    EXPECT_EQ(desktop().top_screen(), &front);
    EXPECT_TRUE(pixel_is(frame(), 10, 10, k_green));

    // This call gives no owner and returns the existing screen. Showing it again only reorders the
    // screens; the journal proves nothing was rebuilt.
    EXPECT_EQ(&desktop().show<Scene<1>>(), &back);
    desktop().render_if_needed();
    EXPECT_EQ(desktop().top_screen(), &back);
    EXPECT_EQ(back_journal.built, 1);
    EXPECT_TRUE(pixel_is(frame(), 10, 10, k_red));

    desktop().show<Scene<2>>();
    desktop().render_if_needed();
    EXPECT_EQ(desktop().top_screen(), &front);
}

TEST_F(Screens, AnOwnedScreenStaysAboveItsOwnerWhenTheOwnerIsShown)
{
    auto& owner = open<1>({});
    auto& owned = open<2>({}, &owner);
    // Showing the owner raises it, but its owned screen must still end up on top of it.
    desktop().show<Scene<1>>();
    EXPECT_EQ(desktop().top_screen(), &owned);
}

TEST_F(Screens, ClosingShowsTheOwnerAgainAndTheClosingHandlerRunsOn)
{
    auto& menu = open<1>({});
    menu.set_background(colours::blue);
    bool ran_on = false;
    // The handler closes its own screen and then keeps running. ran_on is only set if is_open()
    // already reports false while the handler is still inside the closed screen.
    Scene<0>::s_on_screen_click = [&](Scene<0>& self) {
        self.close();
        ran_on = !self.is_open();
    };
    open({}, &menu);
    // (400, 300) is the middle of the 800 by 600 frame. Scene<0> has no controls, so the click
    // reaches the screen's own on_click.
    driver().click_at(400, 300);
    EXPECT_TRUE(ran_on);
    EXPECT_EQ(desktop().top_screen(), &menu);
    EXPECT_EQ(desktop().open_screens(), std::vector<Screen*> { &menu });
    EXPECT_TRUE(pixel_is(frame(), 400, 300, k_blue));
}

TEST_F(Screens, TheFirstResizeComesBeforeTheFirstFrame)
{
    Journal journal;
    auto& menu = open<1>({});
    const int frames = backend().presented();
    open({}, &menu, &journal);
    EXPECT_EQ(journal.resizes, 1);
    // on_resize stores the presented-frame count. Equality with the count taken before opening
    // means no frame was shown between opening and the first layout.
    EXPECT_EQ(journal.frames_at_resize, frames) << "a frame was shown before the screen was laid out";
    // 800 pixels at 15 twips a pixel is 12000 twips, the design width of every Scene.
    EXPECT_EQ(journal.width_at_resize, 800 * 15.0);
    EXPECT_GT(backend().presented(), frames);
}

TEST_F(Screens, ADisplayResizeReachesEveryOpenScreen)
{
    Journal below, above;
    auto& menu = open<1>({}, nullptr, &below);
    auto& test = open({}, &menu, &above);
    driver().resize({ 1024, 768 });
    // Two resizes each: the one every screen gets when it opens, and the display change. The
    // screen below gets one too, not only the top screen.
    EXPECT_EQ(below.resizes, 2);
    EXPECT_EQ(above.resizes, 2);
    EXPECT_EQ(above.width_at_resize, 1024 * 15.0);
    EXPECT_EQ(menu.width(), 1024 * 15.0);
    EXPECT_EQ(test.height(), 768 * 15.0);
    // (1023, 767) is the last pixel of a 1024 by 768 frame, so it would lie off the old 800 by 600
    // frame.
    EXPECT_TRUE(pixel_is(frame(), 1023, 767, k_white)); // the frame has the new size

    driver().resize({ 1024, 768 }); // the same size again is no change
    EXPECT_EQ(above.resizes, 2);
}

TEST_F(Screens, EndingTheProgramClosesEveryScreenAndNothingRunsAfter)
{
    Journal journal;
    Image red = solid(10, 10, k_red);
    // This picture covers 150 twips, which is pixels 0 to 9. The click at (5, 5) later would land
    // on it and be logged in the journal if input were still handled.
    auto& menu = open<1>({ { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 150, 150 }, .picture = &red } }, nullptr, &journal);
    auto& test = open({ { .id = { "Timer1", ControlKind::Timer }, .interval = std::chrono::milliseconds(100) } }, &menu);
    int ticks = 0;
    test.timer_named("Timer1").on_tick = [&] { ++ticks; };
    ASSERT_TRUE(test.timer_named("Timer1").set_enabled(true));
    test.close();
    driver().mouse_move(0, 0);

    desktop().end_program();
    EXPECT_TRUE(desktop().ended());
    EXPECT_TRUE(backend().ended());
    EXPECT_TRUE(desktop().open_screens().empty());
    driver().click_at(5, 5);
    // A full second is ten intervals of the 100 ms timer, so any tick still delivered would show
    // in ticks.
    driver().advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(journal.clicks.empty());
    EXPECT_EQ(ticks, 0);
}

// A property step that cannot be done reports failure and changes nothing.
struct BadValue {
    const char* name;
    Twips value;
};

class FailingSteps : public LayerTest, public ::testing::WithParamInterface<BadValue> { };

TEST_P(FailingSteps, AnUnusablePositionIsRefusedAndChangesNothing)
{
    Image red = solid(10, 10, k_red);
    auto& screen = open({
        { .id = { "Image1", ControlKind::Picture }, .box = { 1500, 1500, 150, 150 }, .picture = &red },
        { .id = { "Label1", ControlKind::Label }, .box = { 3000, 3000, 1500, 300 }, .caption = "Text" },
    });
    for (const char* name : { "Image1", "Label1" }) {
        SCOPED_TRACE(name);
        Control& control = screen.at(name);
        const Twips left = control.left(), top = control.top();
        const PixelRect before = control.pixel_rect();
        Outcome moved_left = control.set_left(GetParam().value);
        Outcome moved_top = control.set_top(GetParam().value);
        EXPECT_FALSE(moved_left.ok());
        EXPECT_FALSE(moved_top.ok());
        EXPECT_NE(moved_left.failure, nullptr);
        EXPECT_EQ(control.left(), left);
        EXPECT_EQ(control.top(), top);
        EXPECT_EQ(control.pixel_rect().left, before.left);
    }
    desktop().render_if_needed();
    // 1500 twips is pixel 100, and 150 twips is 10 pixels. Red over {100, 100, 110, 110} shows the
    // picture is still drawn where the design put it.
    EXPECT_TRUE(area_is(frame(), { 100, 100, 110, 110 }, k_red));
}

// Not-a-number, both infinities and plus or minus a trillion twips each go to set_left and set_top
// of both controls.
INSTANTIATE_TEST_SUITE_P(Layer, FailingSteps,
    ::testing::Values(
        BadValue { "not_a_number", std::numeric_limits<double>::quiet_NaN() },
        BadValue { "infinity", std::numeric_limits<double>::infinity() },
        BadValue { "minus_infinity", -std::numeric_limits<double>::infinity() },
        BadValue { "a_trillion_twips", 1e12 },
        BadValue { "minus_a_trillion_twips", -1e12 }),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(Screens, EveryStepOnAClosedScreensControlsFails)
{
    Image red = solid(10, 10, k_red);
    auto& menu = open<1>({});
    auto& test = open(
        {
            { .id = { "Image1", ControlKind::Picture }, .box = { 1500, 1500, 150, 150 }, .picture = &red },
            { .id = { "Label1", ControlKind::Label }, .box = { 3000, 3000, 1500, 300 }, .caption = "Text" },
            { .id = { "Line1", ControlKind::Line }, .ends = { 0, 0, 1500, 0 } },
            { .id = { "Timer1", ControlKind::Timer }, .interval = std::chrono::milliseconds(100) },
        },
        &menu);
    Label& label = test.label_named("Label1");
    Control& image = test.at("Image1");
    Control& line = test.at("Line1");
    Timer& timer = test.timer_named("Timer1");

    // Steps taken in the handler that closes the screen, as a test's last tick does.
    bool checked = false;
    timer.on_tick = [&] {
        test.close();
        EXPECT_FALSE(image.set_left(0).ok());
        EXPECT_FALSE(image.set_top(0).ok());
        EXPECT_FALSE(image.set_visible(false).ok());
        EXPECT_FALSE(label.set_left(0).ok());
        EXPECT_FALSE(label.set_caption("Jiný").ok());
        EXPECT_FALSE(line.set_visible(false).ok());
        EXPECT_FALSE(timer.set_enabled(true).ok());
        // The values checked are the design's own, so a refused step left each property as it was.
        EXPECT_EQ(image.left(), 1500);
        EXPECT_TRUE(image.visible());
        EXPECT_EQ(label.caption(), "Text");
        checked = true;
    };
    ASSERT_TRUE(timer.set_enabled(true));
    // Exactly one 100 ms interval passes, so the handler runs once. It closes the screen and then
    // tries every step on its controls.
    driver().advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(checked);
    EXPECT_EQ(desktop().top_screen(), &menu);
}

TEST_F(Screens, EachStepGoesOnPastAFailedStep)
{
    Image red = solid(10, 10, k_red);
    auto& screen = open({ { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 150, 150 }, .picture = &red } });
    Control& image = screen.at("Image1");
    std::vector<int> ran;
    each_step({
        [&] { ran.push_back(1); return image.set_left(std::numeric_limits<double>::quiet_NaN()); },
        [&] { ran.push_back(2); return image.set_left(1500); },
        [&] { ran.push_back(3); return image.set_top(1e12); },
        [&] { ran.push_back(4); return image.set_top(750.5); },
    });
    // Steps 1 and 3 fail, yet the list shows that steps 2 and 4 still ran after them.
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(image.left(), 1500);
    EXPECT_EQ(image.top(), 750.5); // half twips are kept; only drawing snaps them
    desktop().render_if_needed();
    // 1500 twips gives left pixel 100. 750.5 twips is about 50.03 pixels, drawn at 50, so the 10
    // pixel picture covers {100, 50, 110, 60}.
    EXPECT_TRUE(area_is(frame(), { 100, 50, 110, 60 }, k_red));
    // (5, 5) was inside the picture at its design place (0, 0). White shows the picture moved
    // instead of being drawn twice.
    EXPECT_TRUE(pixel_is(frame(), 5, 5, k_white));
}

}
