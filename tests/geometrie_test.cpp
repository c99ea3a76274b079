// The circles test opened from the menu: where the five circles and the text
// land, which of them lies on top where they overlap, and that only a click on
// the text ends the test.

#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include "screens/pattern/Geometrie.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform;
using testing_support::Program;
using testing_support::control;
using testing_support::picture_of;

namespace {

// Every test reaches the screen through the menu entry Menu::Image5 and then works on the
// Geometrie screen it returns.
Geometrie& open_geometrie(Program& program)
{
    return program.open_from_menu<Geometrie>(Menu::Image5);
}

// One expected place for a control named as in the screen: its left and top edges in twips,
// compared exactly.
struct Position {
    std::string_view name;
    Twips left;
    Twips top;
};

// The expected layout at one display size. The six positions cover Image1 to Image5 and then
// Label1, in that order.
struct LayoutCase {
    const char* name;
    Size display;
    Position positions[6];
    // Circle centres in display pixels, Image1 to Image5.
    std::pair<int, int> centres[5];
};

// The middle circle's numbers are halves of the corner ones. At 800 x 600, Image5's 4155 and 2625
// are halves of 8310 and 5250, and its centre 399, 302 lies midway between 122, 127 and 676, 477.
// Label1's 2692.5 keeps a half twip.
const LayoutCase k_layouts[] = {
    { "800 x 600", { 800, 600 },
        { { "Image1", 0, 0 }, { "Image2", 8310, 0 }, { "Image3", 0, 5250 }, { "Image4", 8310, 5250 }, { "Image5", 4155, 2625 }, { "Label1", 2692.5, 8145 } },
        { { 122, 127 }, { 676, 127 }, { 122, 477 }, { 676, 477 }, { 399, 302 } } },
    { "1024 x 768", { 1024, 768 },
        { { "Image1", 0, 0 }, { "Image2", 11670, 0 }, { "Image3", 0, 7770 }, { "Image4", 11670, 7770 }, { "Image5", 5835, 3885 }, { "Label1", 4372.5, 10665 } },
        { { 122, 127 }, { 900, 127 }, { 122, 645 }, { 900, 645 }, { 511, 386 } } },
};

TEST(GeometrieLayout, PlacesCirclesAndTextAndDrawsEveryCircleWhole)
{
    for (const LayoutCase& c : k_layouts) {
        SCOPED_TRACE(c.name);
        Program program(c.display);
        Geometrie& screen = open_geometrie(program);
        for (const Position& expected : c.positions) {
            SCOPED_TRACE(std::string(expected.name));
            // Exact comparison: a half twip is kept, never truncated.
            EXPECT_EQ(control(screen, expected.name).left(), expected.left);
            EXPECT_EQ(control(screen, expected.name).top(), expected.top);
        }
        const char* names[] = { "Image1", "Image2", "Image3", "Image4", "Image5" };
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(names[i]);
            const Picture& circle = picture_of(screen, names[i]);
            // The centre is the box's top-left pixel plus the fixed picture point. Image1's box at
            // 0, 0 thus gives 122, 127 at both sizes.
            PixelRect box = circle.pixel_rect();
            // The circle's centre lies at picture point (122, 127).
            EXPECT_EQ(std::make_pair(box.left + 122, box.top + 127), c.centres[i]);
            // Each circle must reach the screen pixel for pixel as its picture holds it, wherever
            // no other control lies above it.
            EXPECT_TRUE(testing_support::drawn_as_stored(program, screen, circle));
        }
    }
}

TEST(GeometrieLayout, ResizeWhileOpenLaysOutAgain)
{
    Program program({ 1024, 768 });
    Geometrie& screen = open_geometrie(program);
    // The screen opens at 1024 x 768 and is then shrunk. A second resize to the same size must
    // leave the layout as the first one set it, so the 800 x 600 positions still hold.
    program.resize(800, 600);
    program.resize(800, 600);
    for (const Position& expected : k_layouts[0].positions) {
        SCOPED_TRACE(std::string(expected.name));
        EXPECT_EQ(control(screen, expected.name).left(), expected.left);
        EXPECT_EQ(control(screen, expected.name).top(), expected.top);
    }
}

// A display pixel where the lower control's circle line is black but the upper
// control's own pixel is white and nothing else lies above: there the upper one
// must hide the line.
std::optional<std::pair<int, int>> hidden_line_pixel(const Geometrie& screen, const Picture& upper, const Picture& lower)
{
    // Rectangle a belongs to the upper picture and b to the lower. Each picture's own pixel is
    // read by subtracting its rectangle's top-left corner from the display point.
    PixelRect a = upper.pixel_rect(), b = lower.pixel_rect();
    PixelRect overlap = intersect(a, b);
    for (int y = overlap.top; y < overlap.bottom; ++y) {
        for (int x = overlap.left; x < overlap.right; ++x) {
            // A pixel under some third control says nothing about the order of these two, so it is
            // passed over.
            if (testing_support::covered_from_above(screen, upper, x, y))
                continue;
            // The top byte is masked off, so only the colour counts: black in the lower picture
            // and white in the upper one.
            if ((lower.image()->at(x - b.left, y - b.top) & 0xFFFFFFu) == 0 && (upper.image()->at(x - a.left, y - a.top) & 0xFFFFFFu) == 0xFFFFFF)
                return std::pair { x, y };
        }
    }
    // No pixel of the overlap met the test, so this pair proves nothing and the caller stops.
    return std::nullopt;
}

TEST(GeometrieLayout, AtSmallDisplayTheEarlierStoredControlLiesOnTop)
{
    // At 640 x 480 the circles overlap, which puts the stacking order in view.
    Program program({ 640, 480 });
    Geometrie& screen = open_geometrie(program);
    struct Pair {
        std::string_view upper;
        std::string_view lower;
    };
    // The middle circle sits over all four corners. Each lower corner sits over the upper corner
    // on its own side.
    const Pair pairs[] = {
        { "Image5", "Image1" }, { "Image5", "Image2" }, { "Image5", "Image3" }, { "Image5", "Image4" },
        { "Image3", "Image1" }, { "Image4", "Image2" },
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.upper) + " over " + std::string(pair.lower));
        auto spot = hidden_line_pixel(screen, picture_of(screen, pair.upper), picture_of(screen, pair.lower));
        // ASSERT returns from the whole test, so a pair without such a pixel ends the remaining
        // checks.
        ASSERT_TRUE(spot.has_value()) << "the two pictures do not overlap on a line";
        // The screen shows white where the lower line is black, so the upper control hid it.
        EXPECT_TRUE(testing_support::pixel_is(program, spot->first, spot->second, 0xFFFFFF));
    }
    // Every circle shows exactly as stored wherever nothing stored above it lies.
    for (const char* name : { "Image1", "Image2", "Image3", "Image4", "Image5" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(testing_support::drawn_as_stored(program, screen, picture_of(screen, name)));
    }
}

// The first display pixel inside the text's box where a circle's line is black
// and no letter is drawn.
std::pair<int, int> circle_line_under_text(const Program& program, const Geometrie& screen)
{
    // The bottom-left circle, Image3, is the one searched under the text's box.
    const Picture& circle = control(screen, Geometrie::Image3);
    PixelRect text = control(screen, Geometrie::Label1).pixel_rect();
    PixelRect area = intersect(text, circle.pixel_rect());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Both the circle's own pixel and the screen pixel are black here, so the line shows
            // through inside the text's box.
            if ((circle.image()->at(x - circle.pixel_rect().left, y - circle.pixel_rect().top) & 0xFFFFFFu) == 0 && (program.pixel(x, y) & 0xFFFFFFu) == 0)
                return { x, y };
        }
    }
    // This value means no such pixel exists; the caller rejects it through ASSERT_GE on x.
    return { -1, -1 };
}

TEST(GeometrieClicks, OnlyTheTextEndsTheTestAndShowsTheHand)
{
    struct ClickCase {
        const char* what;
        int x;
        int y;
        bool closes;
    };
    // This program only finds coordinates. Each case below opens a fresh Program, because a
    // closing click removes the screen.
    Program probe;
    Geometrie& probe_screen = open_geometrie(probe);
    auto [line_x, line_y] = circle_line_under_text(probe, probe_screen);
    ASSERT_GE(line_x, 0) << "no circle line shows inside the text's box at 800 x 600";
    PixelRect text = control(probe_screen, Geometrie::Label1).pixel_rect();
    auto [text_x, text_y] = Program::centre_of(control(probe_screen, Geometrie::Label1));

    // Rectangles end before right and bottom, so right - 1 and bottom - 1 are the last pixels
    // inside. The same holds for the loops above, and left - 1 is the first pixel outside.
    const ClickCase cases[] = {
        { "text, middle", text_x, text_y, true },
        { "text, over a circle's line", line_x, line_y, true },
        { "text box, top-left pixel", text.left, text.top, true },
        { "text box, bottom-right pixel", text.right - 1, text.bottom - 1, true },
        { "top-left circle's line", 3, 127, false },
        { "inside the middle circle", 399, 302, false },
        { "bottom-right circle, beside the text", 700, 550, false },
        { "bare screen", 400, 100, false },
        { "just left of the text box", text.left - 1, text.top + 5, false },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        open_geometrie(program);
        program.driver().mouse_move(c.x, c.y);
        // The pointer is checked before the click. It must be the custom hand only over the text's
        // box and the arrow anywhere else.
        EXPECT_EQ(program.desktop().current_pointer(), c.closes ? Pointer::Custom : Pointer::Arrow);
        program.click_at(c.x, c.y);
        if (c.closes) {
            // Closing removes the screen and leaves the menu on top again.
            EXPECT_EQ(program.find<Geometrie>(), nullptr);
            EXPECT_EQ(program.top(), &program.menu());
        } else {
            EXPECT_NE(program.find<Geometrie>(), nullptr);
            EXPECT_EQ(program.top()->name(), "Geometrie");
        }
    }
}

}
