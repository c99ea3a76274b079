// The sharpness test opened from the menu and stepped through its three stages
// by clicks on its text: icons in the corners and the centre, two thin lines,
// then the message box dragged into every corner and dismissed with Enter.

#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include "platform/message_box.h"
#include "screens/pattern/Ostrost.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using testing_support::HeadlessBackend;
using testing_support::Program;
using testing_support::control;
using testing_support::label_of;
using testing_support::picture_of;

namespace {

// The order matters: expect_icon_stage_drawn pairs each name by its index with a corner, Image1
// top-left, Image2 top-right, Image3 bottom-left, Image4 bottom-right and Image5 the centre.
constexpr const char* k_icons[] = { "Image1", "Image2", "Image3", "Image4", "Image5" };

// The two lines' pixels at every display size.
constexpr PixelRect k_line1 { 216, 344, 568, 345 };
// Right and bottom are exclusive, as the loops in lines_not_drawn use them: k_line1 is row 344
// from column 216 to 567, and k_line2 is column 600 from row 224 to 495.
constexpr PixelRect k_line2 { 600, 224, 601, 496 };

Ostrost& open_ostrost(Program& program)
{
    return program.open_from_menu<Ostrost>(Menu::Image9);
}

// A stage is told by three signs together: whether Image1 is visible, whether Line1 is visible,
// and which instruction Label1 shows.
bool in_icon_stage(const Ostrost& screen)
{
    return control(screen, Ostrost::Image1).visible() && !control(screen, Ostrost::Line1).visible() && control(screen, Ostrost::Label1).caption() == Ostrost::k_first_instruction;
}

// The mirror of in_icon_stage: icons hidden, lines shown and the second instruction in the text.
bool in_line_stage(const Ostrost& screen)
{
    return !control(screen, Ostrost::Image1).visible() && control(screen, Ostrost::Line1).visible() && control(screen, Ostrost::Label1).caption() == Ostrost::k_second_instruction;
}

// Expects no line pixel to be black, except where the message box lies over it.
::testing::AssertionResult lines_not_drawn(const Program& program, const PixelRect& box = {})
{
    for (const PixelRect& line : { k_line1, k_line2 }) {
        for (int y = line.top; y < line.bottom; ++y) {
            for (int x = line.left; x < line.right; ++x) {
                // Pixels under the message box are skipped, since the box is drawn over that part
                // of the lines.
                if (box.contains(x, y))
                    continue;
                // Stops at the first pixel that is not white and hands back its failure, so a
                // fully drawn line gives one failure, not hundreds.
                if (auto result = testing_support::pixel_is(program, x, y, 0xFFFFFF); !result)
                    return result;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void expect_icon_stage_drawn(const Program& program, const Ostrost& screen)
{
    // At 800 x 600, 768 and 568 leave 32 pixels to the right and bottom edges, and the centre's
    // 384 and 284 are half of each.
    constexpr std::pair<int, int> corners[] = { { 0, 0 }, { 768, 0 }, { 0, 568 }, { 768, 568 }, { 384, 284 } };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(k_icons[i]);
        const Picture& icon = picture_of(screen, k_icons[i]);
        EXPECT_EQ(std::make_pair(icon.pixel_rect().left, icon.pixel_rect().top), corners[i]);
        // Each icon must be on screen exactly as its stored picture, not just placed right.
        EXPECT_TRUE(testing_support::drawn_as_stored(program, screen, icon));
    }
    // The lines must not show yet in the icon stage.
    EXPECT_TRUE(lines_not_drawn(program));
}

TEST(OstrostStages, IconStageAtOpeningAndLinesAfterTheFirstClick)
{
    Program program({ 800, 600 });
    Ostrost& screen = open_ostrost(program);
    ASSERT_TRUE(in_icon_stage(screen));
    const Label& text = control(screen, Ostrost::Label1);
    // Half of 800 pixels less half of 521: 139.5 pixels, kept in twips and snapped to a whole pixel when drawn.
    EXPECT_EQ(text.left(), 2092.5);
    // 1200 twips is 80 pixels at the 15 twips per pixel that 2092.5 twips for 139.5 pixels
    // implies.
    EXPECT_EQ(text.top(), 1200);
    EXPECT_EQ(text.pixel_rect().left, 140);
    expect_icon_stage_drawn(program, screen);

    // The first click on the text moves the screen from the icon stage to the line stage.
    program.click_control(text);
    ASSERT_TRUE(in_line_stage(screen));
    for (const char* name : k_icons) {
        SCOPED_TRACE(name);
        // Hidden icons must leave their areas plain white, not just be marked invisible.
        EXPECT_TRUE(testing_support::area_is(program, control(screen, name).pixel_rect(), 0xFFFFFF));
    }
    // Both lines one pixel wide, exactly at their ends.
    EXPECT_TRUE(testing_support::area_is(program, k_line1, 0x000000));
    EXPECT_TRUE(testing_support::area_is(program, k_line2, 0x000000));
    // Probes one pixel beyond each line: before its start, at its exclusive end, and on either
    // side across its width.
    for (auto [x, y] : { std::pair { 215, 344 }, { 568, 344 }, { 300, 343 }, { 300, 345 }, { 600, 223 }, { 600, 496 }, { 599, 400 }, { 601, 400 } })
        EXPECT_TRUE(testing_support::pixel_is(program, x, y, 0xFFFFFF));
}

TEST(OstrostStages, LinesStayAndIconsFollowOnResizeInTheLineStage)
{
    Program program({ 800, 600 });
    Ostrost& screen = open_ostrost(program);
    program.click_control(control(screen, Ostrost::Label1));
    // The lines keep their pixel places, while the icons and the text are laid out again for 640 x
    // 480.
    program.resize(640, 480);
    // At 15 twips per pixel, 9120 and 6720 are 608 and 448 pixels, again 32 short of the new
    // edges; Image5's 4560 is half of 9120, and Label1's 892.5 is (640 - 521) / 2 = 59.5 pixels.
    EXPECT_EQ(control(screen, Ostrost::Image4).left(), 9120);
    EXPECT_EQ(control(screen, Ostrost::Image4).top(), 6720);
    EXPECT_EQ(control(screen, Ostrost::Image5).left(), 4560);
    EXPECT_EQ(control(screen, Ostrost::Label1).left(), 892.5);
    // The vertical line runs on past the bottom edge.
    EXPECT_TRUE(testing_support::area_is(program, k_line1, 0x000000));
    // Only rows 224 to 479 of the vertical line can still be seen, because the display now ends at
    // row 480.
    EXPECT_TRUE(testing_support::area_is(program, { 600, 224, 601, 480 }, 0x000000));
}

TEST(OstrostStages, ClicksBesideTheTextDoNothingInIconAndLineStage)
{
    struct Spot {
        const char* what;
        int x;
        int y;
    };
    // Spots on each icon, on each line and on bare screen, none of them on the text.
    constexpr Spot spots[] = {
        { "top-left icon", 16, 16 }, { "top-right icon", 784, 16 }, { "bottom-left icon", 16, 584 },
        { "bottom-right icon", 784, 584 }, { "centre icon", 400, 300 }, { "horizontal line", 300, 344 },
        { "vertical line", 600, 400 }, { "bare screen", 300, 450 },
    };
    Program program({ 800, 600 });
    Ostrost& screen = open_ostrost(program);
    // Stage 0 ends with a click on the text, which moves on to the line stage; stage 1 only hovers
    // over the text, so the message box never opens.
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage == 0 ? "icon stage" : "line stage");
        for (const Spot& spot : spots) {
            SCOPED_TRACE(spot.what);
            program.driver().mouse_move(spot.x, spot.y);
            // Only the text shows the custom pointer, so the arrow pointer here means the spot
            // cannot be clicked.
            EXPECT_EQ(program.desktop().current_pointer(), Pointer::Arrow);
            program.click_at(spot.x, spot.y);
            // A click on a spot must not close the screen or open another over it.
            ASSERT_EQ(program.top(), &screen);
            EXPECT_TRUE(stage == 0 ? in_icon_stage(screen) : in_line_stage(screen));
        }
        auto [x, y] = Program::centre_of(control(screen, Ostrost::Label1));
        program.driver().mouse_move(x, y);
        EXPECT_EQ(program.desktop().current_pointer(), Pointer::Custom);
        if (stage == 0)
            program.click_at(x, y);
    }
}

TEST(OstrostStages, QuestionBoxOpensOverBareWhiteAndIsDraggedIntoEveryCorner)
{
    Program program({ 800, 600 });
    Ostrost& screen = open_ostrost(program);
    const Label& text = control(screen, Ostrost::Label1);
    program.click_control(text);
    ASSERT_TRUE(in_line_stage(screen));

    HeadlessBackend& backend = program.backend();
    const Desktop& desktop = program.desktop();
    const int width = 800, height = 600;
    // Counts the runs of the idle hook: 0 when the box has just opened, 1 to 4 with the box in
    // each corner in turn, and 5 or more only if Enter failed to close it.
    int phase = 0;
    // The pointer's offset within the box, kept for the whole drag so that the box's top-left
    // corner is always the pointer less this offset.
    int grab_x = 0, grab_y = 0;
    int box_width = 0, box_height = 0;
    struct Corner {
        const char* name;
        int pixel_x, pixel_y; // the display's corner pixel, on the box's outline
    };
    const Corner corners[] = { { "top-left", 0, 0 }, { "top-right", width - 1, 0 }, { "bottom-left", 0, height - 1 }, { "bottom-right", width - 1, height - 1 } };
    // Puts the pointer where the box will touch the given corner, e.g. for bottom-right the box's
    // left is 800 - box_width and its top 600 - box_height.
    auto move_towards = [&](const Corner& corner) {
        int left = corner.pixel_x == 0 ? 0 : width - box_width;
        int top = corner.pixel_y == 0 ? 0 : height - box_height;
        backend.queue({ Event::Type::MouseMove, left + grab_x, top + grab_y });
    };
    // Each run checks the state the previously queued events left and then queues the next step,
    // so the drag goes forward one corner per run.
    backend.set_idle_hook([&] {
        const MessageBox* box = desktop.open_message_box();
        if (!box) {
            ADD_FAILURE() << "the idle hook ran with no message box open";
            return;
        }
        PixelRect rect = box->rect();
        if (phase == 0) {
            EXPECT_EQ(box->title(), "Test ostrosti monitoru");
            EXPECT_EQ(box->text(), Ostrost::k_question);
            // The lines are gone before the box shows; the icons stay hidden.
            EXPECT_FALSE(control(screen, Ostrost::Line1).visible());
            EXPECT_FALSE(control(screen, Ostrost::Line2).visible());
            EXPECT_TRUE(lines_not_drawn(program, rect));
            EXPECT_FALSE(control(screen, Ostrost::Image1).visible());
            // The box's size is needed before the first move, since move_towards uses it.
            box_width = rect.width();
            box_height = rect.height();
            PixelRect bar = box->title_bar();
            grab_x = 10;
            grab_y = bar.height() / 2;
            // A click outside the box does nothing while it is open.
            backend.queue({ Event::Type::MouseDown, 3, 3 });
            backend.queue({ Event::Type::MouseUp, 3, 3 });
            // The press on the title bar starts the drag; the button stays down until the last
            // corner.
            backend.queue({ Event::Type::MouseDown, bar.left + grab_x, bar.top + grab_y });
            move_towards(corners[0]);
        } else if (phase <= 4) {
            // Phases 1 to 4 check corners 0 to 3, the corner the previous run moved towards.
            const Corner& corner = corners[phase - 1];
            SCOPED_TRACE(corner.name);
            EXPECT_EQ(program.find<Ostrost>(), &screen);
            EXPECT_EQ(rect.left, corner.pixel_x == 0 ? 0 : width - box_width);
            EXPECT_EQ(rect.top, corner.pixel_y == 0 ? 0 : height - box_height);
            // A black corner pixel shows that the box's outline reaches the very edge, not one
            // pixel short of it.
            EXPECT_TRUE(testing_support::pixel_is(program, corner.pixel_x, corner.pixel_y, 0x000000)) << "the box's outline is not in the corner";
            EXPECT_TRUE(lines_not_drawn(program, rect));
            // Phases 1 to 3 drag on to the next corner; phase 4 releases the button and presses
            // Enter.
            if (phase < 4) {
                move_towards(corners[phase]);
            } else {
                backend.queue({ Event::Type::MouseUp, rect.left + grab_x, rect.top + grab_y });
                backend.queue({ Event::Type::KeyDown, 0, 0, Key::Enter });
            }
        } else {
            // A run after phase 4 means the box was still open after Enter.
            ADD_FAILURE() << "Enter did not dismiss the box";
        }
        ++phase;
    });
    // The second click on the text opens the box; the hook drives everything while it is open and
    // is cleared afterwards so that it does not run at later idle moments.
    program.click_control(text);
    backend.set_idle_hook(nullptr);

    // Five runs: once when the box opened and once in each of the four corners.
    EXPECT_EQ(phase, 5) << "the drag stopped early";
    EXPECT_EQ(desktop.open_message_box(), nullptr);
    // Dismissing the box also closes the sharpness screen and leaves the menu on top as the only
    // screen.
    EXPECT_EQ(program.find<Ostrost>(), nullptr);
    ASSERT_EQ(program.top(), &program.menu());
    EXPECT_EQ(program.desktop().open_screens().size(), 1u);
    EXPECT_FALSE(backend.ended());
    // The menu is drawn again.
    EXPECT_TRUE(testing_support::drawn_as_stored(program, program.menu(), control(program.menu(), Menu::Image2)));

    // The next opening starts again at the icon stage.
    Ostrost& again = open_ostrost(program);
    // A new opening starts again at the icon stage, with no stage carried over from the last one.
    EXPECT_TRUE(in_icon_stage(again));
    expect_icon_stage_drawn(program, again);
}

}
