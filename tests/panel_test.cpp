// The instruction panel as the three colour tests carry it: where its four
// controls land at different display sizes, which control takes a click where
// two boxes overlap, how a finished run leaves nothing behind, and whether its
// texts fit their boxes in the bundled face.

#include "screens/colour/Barvy.h"
#include "screens/colour/Pixely.h"
#include "screens/colour/Zdroj.h"
#include "screens/common/Pictures.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::Twips;
using testing_support::control;
using testing_support::label_of;
using testing_support::picture_of;
using testing_support::Program;

// A screen that carries the panel: its menu entry, the banner's design top and
// how a run is driven from the start click to the screen's own end.
struct PanelScreen {
    const char* name;
    const char* entry;
    Twips banner_top;
    std::string_view design_text;
    void (*run_to_end)(Program& program);
};

void click_target(Program& program)
{
    program.click_control(control(*program.top(), "Label3"));
}

// A click at the place of a control, whether or not it is shown.
void click_place_of(Program& program, const platform::Control& target)
{
    auto [x, y] = Program::centre_of(target);
    program.click_at(x, y);
}

const std::array<PanelScreen, 3> k_screens { {
    { "Barvy", "Image4", 600, Barvy::k_instruction,
        [](Program& program) {
            click_target(program);
            program.advance(18000ms);
        } },
    { "Zdroj", "Image6", 840, Zdroj::k_instruction,
        [](Program& program) {
            click_target(program);
            program.advance(10000ms);
        } },
    { "Pixely", "Image8", 1680, Pixely::k_first_instruction,
        [](Program& program) {
            // Black field, second instructions, white field, red field, closed.
            platform::Screen& pixely = *program.top();
            click_target(program);
            click_place_of(program, control(pixely, Pixely::Label3));
            click_target(program);
            click_place_of(program, control(pixely, Pixely::Label3));
            click_place_of(program, control(pixely, Pixely::Label3));
        } },
} };

platform::Screen& open(Program& program, const PanelScreen& screen)
{
    program.click_control(control(program.menu(), screen.entry));
    platform::Screen* top = program.top();
    if (!top || top->name() != screen.name)
        throw std::runtime_error(std::string("the menu entry did not open ") + screen.name);
    return *top;
}

std::shared_ptr<const platform::Image> banner_picture()
{
    return pictures::bitmap(asset::shell_banner_bmp);
}

struct DisplayCase {
    platform::Size display;
    Twips banner_left;
};

// W / 2 - 5010, worked out by hand; 1365 pixels is an odd number of twips
// halved, so half a twip remains.
constexpr std::array<DisplayCase, 4> k_displays { {
    { { 800, 600 }, 990 },
    { { 1024, 768 }, 2670 },
    { { 640, 480 }, -210 },
    { { 1365, 768 }, 5227.5 },
} };

TEST(InstructionPanel, CentresTheBannerAndKeepsTheLabelsAtTheirOffsets)
{
    for (const PanelScreen& screen : k_screens) {
        for (const DisplayCase& display : k_displays) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(display.display.width) + " x " + std::to_string(display.display.height));
            Program program(display.display);
            platform::Screen& shown = open(program, screen);
            const platform::Control& image2 = control(shown, "Image2");

            EXPECT_DOUBLE_EQ(image2.left(), display.banner_left);
            EXPECT_DOUBLE_EQ(image2.top(), screen.banner_top);
            struct Offset {
                const char* name;
                Twips left, top;
                int left_px, top_px;
            };
            for (const Offset& offset : { Offset { "Label1", 240, 120, 16, 8 }, Offset { "Label2", 360, 600, 24, 40 }, Offset { "Label3", 9480, 1800, 632, 120 } }) {
                SCOPED_TRACE(offset.name);
                const platform::Control& label = control(shown, offset.name);
                EXPECT_DOUBLE_EQ(label.left(), display.banner_left + offset.left);
                EXPECT_DOUBLE_EQ(label.top(), screen.banner_top + offset.top);
                // However a half twip is placed, the label must sit on the banner as drawn.
                EXPECT_EQ(label.pixel_rect().left - image2.pixel_rect().left, offset.left_px);
                EXPECT_EQ(label.pixel_rect().top - image2.pixel_rect().top, offset.top_px);
            }

            // The banner is drawn where its box says: its frame column and the
            // arrow's tip column lie on the frame at every size here, also
            // where 14 pixels of it are cut off at each side of a 640-pixel display.
            const platform::PixelRect box = image2.pixel_rect();
            const auto banner_held = banner_picture();
            const platform::Image& banner = *banner_held;
            for (int column : { 14, 653 }) {
                for (int y = 0; y < banner.height; ++y)
                    ASSERT_TRUE(testing_support::pixel_is(program, box.left + column, box.top + y, banner.at(column, y) & 0xFFFFFF)) << "banner column " << column;
            }
            if (box.left > 0) {
                EXPECT_TRUE(testing_support::pixel_is(program, box.left - 1, box.top + 60, 0xFFFFFF));
            }
            if (box.right < display.display.width) {
                EXPECT_TRUE(testing_support::pixel_is(program, box.right, box.top + 60, 0xFFFFFF));
            }
        }
    }
}

TEST(InstructionPanel, ResizesMoveThePanelAcrossButNeverDown)
{
    for (const PanelScreen& screen : k_screens) {
        SCOPED_TRACE(screen.name);
        Program program({ 800, 600 });
        platform::Screen& shown = open(program, screen);
        for (const DisplayCase& display : k_displays) {
            SCOPED_TRACE(std::to_string(display.display.width) + " x " + std::to_string(display.display.height));
            program.resize(display.display.width, display.display.height);
            EXPECT_DOUBLE_EQ(control(shown, "Image2").left(), display.banner_left);
            EXPECT_DOUBLE_EQ(control(shown, "Image2").top(), screen.banner_top);
            EXPECT_DOUBLE_EQ(control(shown, "Label3").left(), display.banner_left + 9480);
            EXPECT_DOUBLE_EQ(control(shown, "Label3").top(), screen.banner_top + 1800);
        }
    }
}

// Label2's and Label3's boxes overlap in banner pixels 632 to 640, 120 to 128.
// Barvy stores Label3 first, so it takes the click there; Zdroj and Pixely
// store Label2 first, and Label2 does nothing.
TEST(InstructionPanel, OnlyTheTargetStartsTheTestAndOverlapsGoToTheControlStoredFirst)
{
    struct Case {
        const char* what;
        int x, y; // banner pixels
        bool starts_barvy;
        bool starts_zdroj_and_pixely;
    };
    const Case cases[] = {
        { "the middle of the arrow", 644, 132, true, true },
        { "the overlap's top-left corner", 632, 120, true, false },
        { "the overlap's bottom-right corner", 640, 128, true, false },
        { "Label3's bottom-right corner", 656, 144, true, true },
        { "just left of Label3, in Label2", 631, 124, false, false },
        { "just right of Label3, on the banner", 657, 132, false, false },
        { "just below Label3, on the banner", 644, 145, false, false },
        { "just above Label3 and right of Label2", 644, 119, false, false },
    };
    for (const PanelScreen& screen : k_screens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(screen.name) + ", " + c.what);
            Program program({ 1365, 768 });
            platform::Screen& shown = open(program, screen);
            const platform::PixelRect banner = control(shown, "Image2").pixel_rect();
            program.click_at(banner.left + c.x, banner.top + c.y);

            const bool starts = std::string_view(screen.name) == "Barvy" ? c.starts_barvy : c.starts_zdroj_and_pixely;
            EXPECT_EQ(control(shown, "Image2").visible(), !starts);
            if (!starts) {
                EXPECT_TRUE(control(shown, "Label3").visible());
                EXPECT_EQ(shown.background(), platform::colours::white);
                EXPECT_EQ(shown.pointer(), platform::Pointer::Arrow);
                EXPECT_FALSE(program.desktop().next_deadline().has_value()) << "a timer was started";
            }
        }
    }
}

TEST(InstructionPanel, ReopeningShowsThePanelExactlyAsAtTheFirstOpening)
{
    for (const PanelScreen& screen : k_screens) {
        SCOPED_TRACE(screen.name);
        Program program({ 800, 600 });
        open(program, screen);
        const testing_support::Frame first = testing_support::snapshot(program);

        screen.run_to_end(program);
        ASSERT_EQ(program.top(), &program.menu()) << "the run did not end on the menu";

        platform::Screen& again = open(program, screen);
        for (const char* name : { "Label1", "Label2", "Label3", "Image2" })
            EXPECT_TRUE(control(again, name).visible()) << name;
        EXPECT_EQ(label_of(again, "Label2").caption(), screen.design_text);
        EXPECT_TRUE(testing_support::frame_is(program, first));
    }
}

TEST(InstructionPanel, EveryTextFitsItsBoxInTheBundledFace)
{
    struct Case {
        const char* screen;
        const char* label;
        std::string_view text;
    };
    const Case cases[] = {
        { "Barvy", "Label1", "Informace" },
        { "Barvy", "Label2", Barvy::k_instruction },
        { "Zdroj", "Label2", Zdroj::k_instruction },
        { "Pixely", "Label2", Pixely::k_first_instruction },
        { "Pixely", "Label2", Pixely::k_second_instruction },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.label + ": " + std::string(c.text.substr(0, 24)));
        Program program;
        const PanelScreen* screen = nullptr;
        for (const PanelScreen& candidate : k_screens) {
            if (std::string_view(candidate.name) == c.screen)
                screen = &candidate;
        }
        ASSERT_NE(screen, nullptr);
        platform::Label& label = label_of(open(program, *screen), c.label);
        ASSERT_TRUE(label.set_caption(std::string(c.text)).ok());

        const platform::TextLayout& layout = label.layout();
        EXPECT_TRUE(layout.words_fit);
        EXPECT_LE(layout.height(), label.pixel_rect().height()) << layout.lines.size() << " lines of " << layout.line_height << " pixels";
    }
}

}
