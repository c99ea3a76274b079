// What the program presents as a user goes through it: the menu once at
// start, and a full-screen colour as one fill of the whole display.

#include "screens/colour/Pixely.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

using platform::Fill;
using platform::PixelRect;
using testing_support::control;
using testing_support::Program;

TEST(ProgramPresenting, TheMenuIsPresentedOnceAtStart)
{
    for (platform::Size display : { platform::Size { 800, 600 }, platform::Size { 1920, 1080 } }) {
        Program program(display);
        EXPECT_EQ(program.backend().presented(), 1);
        long long shown = 0;
        for (const Fill& fill : program.backend().last_update().fills)
            shown += fill.rect.area();
        for (const PixelRect& drawn : program.backend().last_update().drawn)
            shown += drawn.area();
        EXPECT_EQ(shown, static_cast<long long>(display.width) * display.height) << "the first frame did not cover the display once";
    }
}

TEST(ProgramPresenting, EachFullScreenColourOfThePixelTestIsOneFillOfTheWholeDisplay)
{
    Program program({ 1920, 1080 });
    Pixely& pixely = program.open_from_menu<Pixely>(Menu::Image8);
    const PixelRect display { 0, 0, 1920, 1080 };
    auto arrow = [&] { return Program::centre_of(control(pixely, Pixely::Label3)); };
    struct Step {
        const char* what;
        std::uint32_t colour;
    };
    // The arrow leads to the black field; a click there brings the panel back;
    // the arrow then leads to the white field, and a click there to the red one.
    for (const Step& step : { Step { "the black field", 0x000000 }, Step { "the white field", 0xFFFFFF }, Step { "the red field", 0xFF0000 } }) {
        SCOPED_TRACE(step.what);
        auto [x, y] = arrow();
        if (step.colour == 0xFF0000) {
            program.click_at(x, y); // the white field takes a click anywhere
        } else {
            if (step.colour == 0xFFFFFF)
                program.click_at(x, y); // the black field brings the panel back first
            std::tie(x, y) = arrow();
            const int before = program.backend().presented();
            program.click_at(x, y);
            EXPECT_EQ(program.backend().presented(), before + 1) << "the click presented more than one frame";
        }
        const platform::Update& update = program.backend().last_update();
        EXPECT_TRUE(update.drawn.empty());
        ASSERT_EQ(update.fills.size(), 1u);
        EXPECT_EQ(update.fills.front(), (Fill { display, step.colour }));
    }
}

}
