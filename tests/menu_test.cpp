// The main menu driven as a user drives it: where its controls land on
// displays of different sizes, what a click on each part of it does, the
// pointer over each part, and how the quit picture is squeezed into its box.

#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include "screens/common/HandCursor.h"
#include "screens/common/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace platform;
using testing_support::Program;
using testing_support::control;
using testing_support::picture_of;

namespace {

struct Place {
    std::string_view name;
    Twips left;
    Twips top;
};

// The controls that no layout step moves keep their design position at every size.
constexpr Place k_unmoved[] = {
    { "Image2", 240, 240 },
    { "Image3", 6480, 720 },
    { "Image4", 840, 2760 },
    { "Image5", 840, 3480 },
    { "Image6", 840, 4320 },
    { "Image7", 840, 5040 },
    { "Image8", 840, 5880 },
    { "Image9", 840, 6720 },
    { "Image10", 840, 7440 },
};

struct LayoutCase {
    const char* name;
    Size display;
    Twips photo_left;
    Twips photo_top;
    Twips quit_left;
    Twips advisory_top;
};

// Worked out by hand from the display size in twips (15 to the pixel).
constexpr LayoutCase k_layouts[] = {
    { "800 x 600", { 800, 600 }, 6600, 2160, 11145, 8385 },
    { "1024 x 768", { 1024, 768 }, 9960, 4680, 14505, 10905 },
    { "640 x 480", { 640, 480 }, 4200, 360, 8745, 6585 },
};

// Checks the controls the layout moves against the case, then each entry of k_unmoved. Positions
// are compared exactly in twips, so any change in how layout rounds pixel sizes shows up here.
void expect_layout(const Screen& menu, const LayoutCase& c)
{
    EXPECT_EQ(control(menu, Menu::Image1).left(), c.photo_left);
    EXPECT_EQ(control(menu, Menu::Image1).top(), c.photo_top);
    EXPECT_EQ(control(menu, Menu::Image11).left(), c.quit_left);
    EXPECT_EQ(control(menu, Menu::Image11).top(), 0);
    EXPECT_EQ(control(menu, Menu::Label1).left(), 120);
    EXPECT_EQ(control(menu, Menu::Label1).top(), c.advisory_top);
    for (const Place& place : k_unmoved) {
        SCOPED_TRACE(std::string(place.name));
        EXPECT_EQ(control(menu, place.name).left(), place.left);
        EXPECT_EQ(control(menu, place.name).top(), place.top);
    }
}

// The quit picture averaged over the source area that each display pixel
// covers: full width, 23 rows squeezed into 15.
::testing::AssertionResult quit_picture_squeezed(const Program& program, const Picture& quit)
{
    // Precondition for the loops below: a 57 x 23 source in a 57 x 15 box. Any other size returns
    // early, before the loops could read outside the source.
    const Image& source = *quit.image();
    PixelRect box = quit.pixel_rect();
    if (box.width() != 57 || box.height() != 15 || source.width != 57 || source.height != 23)
        return ::testing::AssertionFailure() << "the quit picture is " << source.width << " x " << source.height << " in a box of " << box.width() << " x " << box.height();
    // Each display row covers 23/15 ≈ 1.533 source rows. Row 1, for example, spans 1.533 to 3.067,
    // so source rows 1, 2 and 3 get weights of about 0.304, 0.652 and 0.043, which sum to 1.
    const double scale = 23.0 / 15.0;
    for (int row = 0; row < 15; ++row) {
        double from = row * scale, to = (row + 1) * scale;
        for (int column = 0; column < 57; ++column) {
            double sum[3] = {};
            // Starts at the source row holding `from` and stops at `to`. The s < 23 bound keeps
            // the last row (to ≈ 23) from reading one row past the source if the floating-point
            // sum lands a hair above 23.
            for (int s = static_cast<int>(from); s < 23 && s < to; ++s) {
                double weight = (std::min<double>(s + 1, to) - std::max<double>(s, from)) / scale;
                std::uint32_t p = source.at(column, s);
                sum[0] += weight * red_of(p);
                sum[1] += weight * green_of(p);
                sum[2] += weight * blue_of(p);
            }
            // Alpha is masked off; only the three colour channels are compared with the weighted
            // average.
            std::uint32_t actual = program.pixel(box.left + column, box.top + row) & 0xFFFFFFu;
            int got[3] = { red_of(actual), green_of(actual), blue_of(actual) };
            for (int channel = 0; channel < 3; ++channel) {
                // One unit per channel of slack absorbs the drawing code's rounding of the
                // average.
                if (std::abs(got[channel] - sum[channel]) > 1.0) {
                    char text[96];
                    std::snprintf(text, sizeof text, "expected about (%.1f, %.1f, %.1f)", sum[0], sum[1], sum[2]);
                    // Stops at the first bad pixel, saving the whole frame and naming it in the
                    // message so the squeeze can be inspected.
                    return ::testing::AssertionFailure() << "pixel (" << box.left + column << ", " << box.top + row << ") is (" << got[0] << ", " << got[1] << ", " << got[2] << "), " << text << "; frame saved as " << program.save_frame("menu_quit_picture");
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Checks the drawing for one layout case: pictures shown as stored, then the squeezed quit picture
// and the clean area under its box.
void expect_drawn(const Program& program, const LayoutCase& c)
{
    const Menu& menu = program.menu();
    for (const auto& item : menu.controls()) {
        // Stretched pictures are left out of this loop. Every other picture must match its stored
        // image pixel for pixel.
        if (item->kind() != ControlKind::Picture || static_cast<const Picture&>(*item).stretched())
            continue;
        SCOPED_TRACE(item->name());
        EXPECT_TRUE(testing_support::drawn_as_stored(program, menu, static_cast<const Picture&>(*item)));
    }
    const Picture& quit = control(menu, Menu::Image11);
    // The box's right edge equals the display width, so the picture touches the right side at
    // every size.
    EXPECT_EQ(quit.pixel_rect().right, c.display.width) << "the quit picture sits in the top-right corner";
    EXPECT_TRUE(quit_picture_squeezed(program, quit));
    // Nothing of the picture is drawn below its 15-pixel box.
    EXPECT_TRUE(testing_support::area_is(program, { quit.pixel_rect().left, 15, c.display.width, 23 }, 0xFFFFFF));
}

TEST(MenuLayout, PlacesAndDrawsEveryControlAtEachDisplaySize)
{
    for (const LayoutCase& c : k_layouts) {
        SCOPED_TRACE(c.name);
        // A fresh Program per display size, so no layout state carries over between cases.
        Program program(c.display);
        expect_layout(program.menu(), c);
        expect_drawn(program, c);
    }
}

TEST(MenuLayout, ResizeLaysTheMenuOutAgainForTheNewSize)
{
    for (const LayoutCase& c : k_layouts) {
        SCOPED_TRACE(c.name);
        // Opening at 1280 x 1024 and then resizing checks that layout is recomputed from the new
        // size. It must give the same positions as a program opened at that size.
        Program program({ 1280, 1024 });
        program.resize(c.display.width, c.display.height);
        expect_layout(program.menu(), c);
        expect_drawn(program, c);
    }
}

// What a click on a spot must cause; the switch in EachPartShowsItsPointerAndDoesItsOwnThing
// checks each effect.
enum class Effect {
    Opens, // the named test screen, above the menu
    OpensAddress,
    Ends,
    Nothing,
};

// One place on the menu with its expected pointer and click effect. x and y are used only when
// control is empty; otherwise the control's centre is used.
struct SpotCase {
    const char* what;
    std::string_view control; // empty: the bare page at (x, y)
    int x;
    int y;
    Pointer pointer;
    Effect effect;
    std::string_view opens;
};

constexpr SpotCase k_spots[] = {
    { "colour test entry", "Image4", 0, 0, Pointer::Custom, Effect::Opens, "Barvy" },
    { "geometry test entry", "Image5", 0, 0, Pointer::Custom, Effect::Opens, "Geometrie" },
    { "power-supply test entry", "Image6", 0, 0, Pointer::Custom, Effect::Opens, "Zdroj" },
    { "distortion test entry", "Image7", 0, 0, Pointer::Custom, Effect::Opens, "Zkreslení" },
    { "pixel test entry", "Image8", 0, 0, Pointer::Custom, Effect::Opens, "Pixely" },
    { "sharpness test entry", "Image9", 0, 0, Pointer::Custom, Effect::Opens, "Ostrost" },
    { "convergence test entry", "Image10", 0, 0, Pointer::Custom, Effect::Opens, "Konvergence" },
    { "maker's logo", "Image2", 0, 0, Pointer::Custom, Effect::OpensAddress, {} },
    { "quit picture", "Image11", 0, 0, Pointer::Custom, Effect::Ends, {} },
    { "title picture", "Image3", 0, 0, Pointer::Arrow, Effect::Nothing, {} },
    { "photograph", "Image1", 0, 0, Pointer::Arrow, Effect::Nothing, {} },
    { "advisory text", "Label1", 0, 0, Pointer::Arrow, Effect::Nothing, {} },
    { "bare page", {}, 300, 100, Pointer::Arrow, Effect::Nothing, {} },
};

TEST(MenuClicks, EachPartShowsItsPointerAndDoesItsOwnThing)
{
    for (const SpotCase& c : k_spots) {
        SCOPED_TRACE(c.what);
        Program program;
        const std::vector<std::string>& opened = program.backend().opened_urls();
        Menu& menu = program.menu();
        auto [x, y] = c.control.empty() ? std::pair { c.x, c.y } : Program::centre_of(control(menu, c.control));
        // Confirms the click lands on the intended control and not on one covering it. For the
        // bare page, no control may be there.
        ASSERT_EQ(menu.control_at(x, y), c.control.empty() ? nullptr : &control(menu, c.control)) << "the spot (" << x << ", " << y << ") is covered";

        // The pointer is checked both where the desktop picks it and where the backend shows it,
        // so the choice must reach the backend.
        program.driver().mouse_move(x, y);
        EXPECT_EQ(program.desktop().current_pointer(), c.pointer);
        EXPECT_EQ(program.backend().pointer(), c.pointer);

        program.click_at(x, y);
        switch (c.effect) {
        case Effect::Opens: {
            // Two screens: the menu, still open below, and the test screen above it.
            ASSERT_EQ(program.desktop().open_screens().size(), 2u);
            ASSERT_NE(program.top(), &menu);
            EXPECT_EQ(program.top()->name(), c.opens);
            EXPECT_EQ(program.top()->owner(), &menu);
            // The test covers the menu: the quit picture's place no longer ends the program.
            program.click_at(771, 7);
            EXPECT_FALSE(program.backend().ended());
            EXPECT_NE(program.find<Menu>(), nullptr);
            break;
        }
        case Effect::OpensAddress:
            // opened refers to the backend's list, taken before the click, so it sees the address
            // the click added. The menu stays on top.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(program.top(), &menu);
            break;
        case Effect::Ends:
            // Both the backend and the desktop must record the end.
            EXPECT_TRUE(program.backend().ended());
            EXPECT_TRUE(program.desktop().ended());
            break;
        case Effect::Nothing:
            EXPECT_EQ(program.desktop().open_screens().size(), 1u);
            EXPECT_EQ(program.top(), &menu);
            EXPECT_FALSE(program.backend().ended());
            EXPECT_TRUE(opened.empty());
            break;
        }
    }
}

// Two clicks give two identical entries in the backend's list. Repeated clicks are not merged, and
// no screen opens.
TEST(MenuClicks, LogoHandsExactlyTheMakersAddressToTheShellOnEveryClick)
{
    Program program;
    const Control& logo = control(program.menu(), Menu::Image2);
    program.click_control(logo);
    program.click_control(logo);

    EXPECT_EQ(program.backend().opened_urls(), (std::vector<std::string> { "http://www.kestrova.example/", "http://www.kestrova.example/" }));
    EXPECT_EQ(program.desktop().open_screens().size(), 1u);
}

// At 640 x 480 the advisory label's top is 6585 twips (439 px), nine pixels above the sharpness
// entry's 6720 twips (448 px). The label covers the entry's centre, so control_at returns the
// label, the pointer is the arrow, and a click opens nothing.
TEST(MenuClicks, AtSmallDisplayTheAdvisoryTextCoversTheSharpnessEntry)
{
    Program program({ 640, 480 });
    Menu& menu = program.menu();
    auto [x, y] = Program::centre_of(control(menu, Menu::Image9));
    EXPECT_EQ(menu.control_at(x, y), &control(menu, Menu::Label1));

    program.driver().mouse_move(x, y);
    EXPECT_EQ(program.desktop().current_pointer(), Pointer::Arrow);
    program.click_at(x, y);
    EXPECT_EQ(program.desktop().open_screens().size(), 1u);
    EXPECT_EQ(program.top(), &menu);
}

TEST(MenuClicks, CloseCommandOnTheMenuEndsTheProgram)
{
    Program program;
    // A close command sent to the menu, with no click, must end the program.
    program.driver().close_command();
    EXPECT_TRUE(program.backend().ended());
}

TEST(MenuStart, InstallsTheHandAsCustomPointerAndTheProgramIconOnTheWindow)
{
    Program program;
    const Cursor* cursor = program.backend().custom_cursor();
    ASSERT_NE(cursor, nullptr);
    // Compared by address: the backend holds the shared HandCursor itself, with hotspot (12, 1) in
    // a 32 x 32 image.
    EXPECT_EQ(cursor, &HandCursor());
    EXPECT_EQ(cursor->hot_x, 12);
    EXPECT_EQ(cursor->hot_y, 1);
    EXPECT_EQ(cursor->entry.image.width, 32);
    EXPECT_EQ(cursor->entry.image.height, 32);

    // The window icon is the program icon's full-colour images, every size
    // of them, largest first, pixel for pixel.
    std::span<const Image> icon = program.backend().window_icon();
    // The same data pointer means the backend keeps the menu's own images rather than its own
    // copy.
    EXPECT_EQ(icon.data(), program.menu().icon().data());
    const auto& stored = pictures::icon(asset::shell_lumetra_ico);
    // The stored icon has six entries and the window gets three. Entries 3 to 5 are taken as the
    // 32-bit ones, matched in order to sizes 48, 32 and 16.
    ASSERT_EQ(stored.size(), 6u);
    ASSERT_EQ(icon.size(), 3u);
    const int sizes[] = { 48, 32, 16 };
    for (std::size_t i = 0; i < icon.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const IconEntry& full_colour = stored[3 + i];
        ASSERT_EQ(full_colour.bits_per_pixel, 32);
        EXPECT_EQ(icon[i].width, sizes[i]);
        EXPECT_EQ(icon[i].height, sizes[i]);
        // Whole pixel vectors are compared, so every pixel, alpha included, must match the stored
        // image.
        EXPECT_TRUE(icon[i].pixels == full_colour.image.pixels) << "differs from the stored image";
    }
}

}
