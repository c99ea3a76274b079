// The pixel test: a machine of five states kept in the background colour, the
// screen's pointer, the panel's visibility and Label2's text, stepped by clicks
// on the green arrow and on the screen itself.

#include "screens/colour/Pixely.h"
#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Colour;
using platform::Pointer;
using testing_support::area_is;
using testing_support::control;
using testing_support::label_of;
using testing_support::pixel_is;
using testing_support::Program;

Pixely& open_pixely(Program& program)
{
    return program.open_from_menu<Pixely>(Menu::Image8);
}

enum class Place {
    Label3, // the green arrow, shown or hidden
    Label1,
    Label2,
    Banner, // on the banner, clear of the labels
    Bare, // the screen clear of the panel
};

std::pair<int, int> where(const Pixely& pixely, Place place)
{
    const platform::PixelRect banner = control(pixely, Pixely::Image2).pixel_rect();
    switch (place) {
    case Place::Label3:
        return Program::centre_of(control(pixely, Pixely::Label3));
    case Place::Label1:
        return Program::centre_of(control(pixely, Pixely::Label1));
    case Place::Label2:
        return Program::centre_of(control(pixely, Pixely::Label2));
    case Place::Banner:
        return { banner.left + 660, banner.top + 77 };
    case Place::Bare:
        return { banner.left + 334, banner.bottom + 40 };
    }
    return {};
}

enum class Text {
    First,
    Second,
};

struct State {
    Colour background;
    bool panel_shown;
    Text text;
    Pointer pointer;
};

const State k_first_instructions { platform::colours::white, true, Text::First, Pointer::Arrow };
const State k_black_field { platform::colours::black, false, Text::First, Pointer::Custom };
const State k_second_instructions { platform::colours::black, true, Text::Second, Pointer::Arrow };
const State k_white_field { platform::colours::white, false, Text::Second, Pointer::Custom };
const State k_red_field { platform::colours::red, false, Text::Second, Pointer::Custom };

// With the panel shown, one column of the banner's frame is looked at on the
// display: by default the one 6 pixels in from the banner's left edge.
void expect_state(const Program& program, const Pixely& pixely, const State& state, int banner_column = 6)
{
    EXPECT_EQ(pixely.background(), state.background);
    for (const char* name : { "Label1", "Label2", "Label3", "Image2" })
        EXPECT_EQ(control(pixely, name).visible(), state.panel_shown) << name;
    EXPECT_EQ(control(pixely, Pixely::Label2).caption(), state.text == Text::First ? Pixely::k_first_instruction : Pixely::k_second_instruction);
    EXPECT_EQ(pixely.pointer(), state.pointer);

    const platform::Framebuffer frame = const_cast<Program&>(program).backend().frame();
    if (state.panel_shown) {
        // The panel is drawn over the field: the banner's frame column shows.
        const platform::PixelRect banner = control(pixely, Pixely::Image2).pixel_rect();
        const platform::Image& picture = *testing_support::control(pixely, Pixely::Image2).image();
        EXPECT_TRUE(pixel_is(program, 0, 0, state.background.xrgb()));
        EXPECT_TRUE(pixel_is(program, banner.left + banner_column, banner.top + 60, picture.at(banner_column, 60) & 0xFFFFFF));
    } else {
        EXPECT_TRUE(area_is(program, frame.bounds(), state.background.xrgb()));
    }
}

TEST(Pixely, WalksTheFiveStatesFromTheMenuBackToTheMenu)
{
    struct Step {
        const char* what;
        Place click;
        State after;
        Pointer shown_at_mouse; // the pointer the display shows where the mouse now rests
    };
    const Step steps[] = {
        { "1: a click on the bare screen is ignored", Place::Bare, k_first_instructions, Pointer::Arrow },
        { "1: a click on Label1 is ignored", Place::Label1, k_first_instructions, Pointer::Arrow },
        { "1: a click on Label2 is ignored", Place::Label2, k_first_instructions, Pointer::Arrow },
        { "1: a click on the banner is ignored", Place::Banner, k_first_instructions, Pointer::Arrow },
        { "1 to 2: the arrow", Place::Label3, k_black_field, Pointer::Custom },
        // The panel comes back under the mouse, so the arrow shows the hand there.
        { "2 to 3: the hidden arrow's place is the screen", Place::Label3, k_second_instructions, Pointer::Custom },
        { "3: a click on the bare screen is ignored", Place::Bare, k_second_instructions, Pointer::Arrow },
        { "3: a click on Label2 is ignored", Place::Label2, k_second_instructions, Pointer::Arrow },
        { "3: a click on the banner is ignored", Place::Banner, k_second_instructions, Pointer::Arrow },
        { "3 to 4: the arrow turns black to white", Place::Label3, k_white_field, Pointer::Custom },
        // The click sets the arrow and then the hand again: it ends as the hand.
        { "4 to 5: the hidden arrow's place is the screen", Place::Label3, k_red_field, Pointer::Custom },
    };

    Program program({ 800, 600 });
    const testing_support::Frame menu = testing_support::snapshot(program);
    Pixely& pixely = open_pixely(program);
    EXPECT_DOUBLE_EQ(control(pixely, Pixely::Image2).top(), 1680);
    expect_state(program, pixely, k_first_instructions);

    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        auto [x, y] = where(pixely, step.click);
        program.click_at(x, y);
        ASSERT_EQ(program.top(), &pixely);
        expect_state(program, pixely, step.after);
        EXPECT_EQ(program.desktop().current_pointer(), step.shown_at_mouse);
    }

    SCOPED_TRACE("5 to closed: the hidden arrow's place is the screen");
    auto [x, y] = where(pixely, Place::Label3);
    program.click_at(x, y);
    EXPECT_EQ(program.find<Pixely>(), nullptr);
    EXPECT_EQ(program.top(), &program.menu());
    EXPECT_TRUE(testing_support::frame_is(program, menu));
}

// Even while the screen would take a click, one on a panel control stays with
// that control.
TEST(Pixely, ClicksOnThePanelNeverReachTheScreen)
{
    for (Place place : { Place::Label1, Place::Label2, Place::Banner }) {
        SCOPED_TRACE(static_cast<int>(place));
        Program program({ 800, 600 });
        Pixely& pixely = open_pixely(program);
        pixely.set_pointer(Pointer::Custom);
        auto [x, y] = where(pixely, place);
        program.click_at(x, y);
        EXPECT_EQ(pixely.background(), platform::colours::white);
        EXPECT_EQ(pixely.pointer(), Pointer::Custom);
        EXPECT_EQ(program.find<Pixely>(), &pixely);
    }
}

TEST(Pixely, AResizeOnAFieldRecentresTheHiddenPanelAndChangesNothingElse)
{
    Program program({ 800, 600 });
    Pixely& pixely = open_pixely(program);
    program.click_control(control(pixely, Pixely::Label3));

    program.resize(1024, 768);
    expect_state(program, pixely, k_black_field);
    EXPECT_DOUBLE_EQ(control(pixely, Pixely::Image2).left(), 2670);
    EXPECT_DOUBLE_EQ(control(pixely, Pixely::Image2).top(), 1680);

    // The panel comes back where the new width puts it.
    program.click_at(20, 20);
    expect_state(program, pixely, k_second_instructions);
    EXPECT_EQ(control(pixely, Pixely::Image2).pixel_rect().left, 178);
    EXPECT_EQ(control(pixely, Pixely::Label3).pixel_rect().left, 178 + 632);
}

TEST(Pixely, At640By480ThePanelOverhangsBothSidesAndTheFieldsCoverTheWholeDisplay)
{
    Program program({ 640, 480 });
    Pixely& pixely = open_pixely(program);
    testing_support::expect_panel_overhangs_640(program, pixely, control(pixely, Pixely::Image2), control(pixely, Pixely::Label3), 1680);
    // The frame's column 14 pixels in is the first one on the display.
    expect_state(program, pixely, k_first_instructions, 14);

    program.click_control(control(pixely, Pixely::Label3));
    expect_state(program, pixely, k_black_field);
    program.click_at(20, 20);
    expect_state(program, pixely, k_second_instructions, 14);
    program.click_control(control(pixely, Pixely::Label3));
    expect_state(program, pixely, k_white_field);
    program.click_at(639, 479);
    expect_state(program, pixely, k_red_field);
}

}
