// The modal message box: where it opens, dragging it by its title bar, what
// dismisses it, what it keeps from the screen beneath, and its outline.

#include "tests/layer_scene.h"

namespace {

using namespace layer_testing;

constexpr std::string_view k_text = "Pohybujte oknem po obrazovce a sledujte, zda jsou jeho okraje ostré.";
constexpr std::string_view k_title = "Ostrost";

class Box : public LayerTest {
protected:
    // A screen whose picture asks the question; a label elsewhere records clicks.
    void open_asking()
    {
        // In pixels Image1 covers 0..40 square and Label2 700..780 by 500..580 with the custom
        // pointer; m_journal records the names of clicked controls.
        auto& screen = open(
            {
                { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 600, 600 }, .picture = &m_red },
                { .id = { "Label2", ControlKind::Label }, .box = { 10500, 7500, 1200, 1200 }, .pointer = Pointer::Custom },
            },
            nullptr, &m_journal);
        screen.set_background(colours::green);
        // message_box does not return while the box is open, as the steps check through
        // m_handler_finished; what follows records whether the box was gone by then.
        screen.at("Image1").on_click = [this] {
            m_asked = true;
            desktop().message_box(k_text, k_title);
            m_box_gone_on_return = desktop().open_message_box() == nullptr;
            m_handler_finished = true;
        };
    }
    // 20, 20 lies in Image1.
    void ask() { driver().click_at(20, 20); }

    const MessageBox& box() const
    {
        // Throws rather than return null, so a step run after the box closed fails at once.
        const MessageBox* open = const_cast<Box*>(this)->desktop().open_message_box();
        if (!open)
            throw std::runtime_error("no message box is open");
        return *open;
    }
    // 30 pixels right and 5 down from the title bar's top-left, where drags that should move the
    // box begin.
    std::pair<int, int> title_point() const { return { box().title_bar().left + 30, box().title_bar().top + 5 }; }
    void queue_enter() { backend().queue({ Event::Type::KeyDown, 0, 0, Key::Enter }); }
    // The step after the one that should have closed the box: it must never run.
    static std::function<void()> still_open_after(std::string what)
    {
        return [what] { ADD_FAILURE() << "the box is still open after " << what; };
    }

    // The outline: every edge pixel black, the pixel outside it the
    // background, the pixel inside it (below the title bar) the box's face.
    ::testing::AssertionResult outline_is_crisp() const
    {
        PixelRect r = box().rect();
        // Sampled two columns in and three rows up, inside the border; a black face would let the
        // face checks pass on the border's colour.
        const std::uint32_t face = pixel(r.left + 2, r.bottom - 3);
        if (face == k_black)
            return ::testing::AssertionFailure() << "the face is black";
        auto check = [&](int x, int y, std::uint32_t expected) -> ::testing::AssertionResult {
            if (x < 0 || y < 0 || x >= 800 || y >= 600)
                return ::testing::AssertionSuccess(); // off the display: nothing to see
            return pixel_is(frame(), x, y, expected);
        };
        for (int x = r.left; x < r.right; ++x) {
            // Per column: top and bottom rows black, the rows outside them the green background,
            // and the row above the bottom one face but for the black side columns.
            for (auto result : { check(x, r.top, k_black), check(x, r.bottom - 1, k_black), check(x, r.top - 1, k_green), check(x, r.bottom, k_green), check(x, r.bottom - 2, x == r.left || x == r.right - 1 ? k_black : face) }) {
                if (!result)
                    return result;
            }
        }
        for (int y = r.top; y < r.bottom; ++y) {
            for (auto result : { check(r.left, y, k_black), check(r.right - 1, y, k_black), check(r.left - 1, y, k_green), check(r.right, y, k_green) }) {
                if (!result)
                    return result;
            }
            // The columns just inside the sides are checked only between the title bar and the
            // bottom border.
            if (y > box().title_bar().bottom && y < r.bottom - 1) {
                for (auto result : { check(r.left + 1, y, face), check(r.right - 2, y, face) }) {
                    if (!result)
                        return result;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    Image m_red = solid(40, 40, k_red);
    Journal m_journal;
    bool m_asked = false;
    bool m_box_gone_on_return = false;
    bool m_handler_finished = false;
    // Holds the box's left and top before the uneven drag, not a distance.
    std::pair<int, int> m_moved_by;
};

TEST_F(Box, OpensCentredAndEnterDismissesItAndTheHandlerGoesOn)
{
    open_asking();
    PixelRect where;
    while_box_open({
        [&] {
            where = box().rect();
            EXPECT_EQ(box().text(), k_text);
            EXPECT_EQ(box().title(), k_title);
            EXPECT_FALSE(m_handler_finished) << "the handler ran on while the box was open";
            // The centre must be within a pixel of 400, 300, the middle of the 800 x 600 display.
            EXPECT_NEAR((where.left + where.right) / 2.0, 400, 1);
            EXPECT_NEAR((where.top + where.bottom) / 2.0, 300, 1);
            EXPECT_TRUE(outline_is_crisp());
            queue_enter();
        },
        still_open_after("Enter"),
    });
    ask();
    EXPECT_TRUE(m_handler_finished);
    EXPECT_TRUE(m_box_gone_on_return);
    // The box's old top row and the display's centre show green again.
    EXPECT_TRUE(area_is(frame(), { where.left, where.top, where.right, where.top + 1 }, k_green)); // the box is gone from the display
    EXPECT_TRUE(pixel_is(frame(), 400, 300, k_green));
}

TEST_F(Box, TheOkButtonDismissesItOnlyWhenReleasedOnIt)
{
    open_asking();
    bool still_there = false;
    while_box_open({
        [&] {
            PixelRect ok = box().ok_button();
            queue_mouse(Event::Type::MouseDown, ok.left + 5, ok.top + 5);
            // Released 20 pixels past the button's right edge, which must not dismiss the box.
            queue_mouse(Event::Type::MouseUp, ok.right + 20, ok.top + 5); // slid off before release
        },
        [&] {
            still_there = true;
            PixelRect ok = box().ok_button();
            queue_click(ok.left + 5, ok.top + 5);
        },
        still_open_after("a click on OK"),
    });
    ask();
    EXPECT_TRUE(still_there) << "released off the button, the box went all the same";
    EXPECT_TRUE(m_handler_finished);
    EXPECT_EQ(desktop().open_message_box(), nullptr);
}

TEST_F(Box, DraggingByTheTitleBarReachesEveryCornerAndNoFurther)
{
    open_asking();
    struct Corner {
        const char* name;
        int pointer_x, pointer_y; // far past the corner
        bool right, bottom;
    };
    // Pointer targets far past each corner; the box must stop with its edges on the display's
    // edges.
    const Corner corners[] = {
        { "top left", -500, -500, false, false },
        { "top right", 1500, -500, true, false },
        { "bottom right", 1500, 1200, true, true },
        { "bottom left", -500, 1200, false, true },
    };
    std::vector<std::function<void()>> steps;
    for (const Corner& c : corners) {
        // Each step copies c, so every pair keeps its own corner.
        steps.push_back([&, c] {
            auto [x, y] = title_point();
            queue_drag(x, y, c.pointer_x, c.pointer_y);
        });
        steps.push_back([&, c] {
            SCOPED_TRACE(c.name);
            PixelRect r = box().rect();
            EXPECT_EQ(c.right ? r.right : r.left, c.right ? 800 : 0);
            EXPECT_EQ(c.bottom ? r.bottom : r.top, c.bottom ? 600 : 0);
            EXPECT_TRUE(pixel_is(frame(), c.right ? 799 : 0, c.bottom ? 599 : 0, k_black));
            EXPECT_TRUE(outline_is_crisp());
        });
    }
    steps.push_back([&] {
        // And to a spot in the middle of the display, by an uneven distance.
        auto [x, y] = title_point();
        PixelRect before = box().rect();
        queue_drag(x, y, x + 123, y - 77);
        m_moved_by = { before.left, before.top };
    });
    steps.push_back([&] {
        EXPECT_EQ(box().rect().left, m_moved_by.first + 123);
        EXPECT_EQ(box().rect().top, m_moved_by.second - 77);
        EXPECT_TRUE(outline_is_crisp());
        queue_enter();
    });
    while_box_open(steps);
    ask();
    // Every step ran before the box closed.
    EXPECT_FALSE(steps_left());
    EXPECT_TRUE(m_handler_finished);
}

TEST_F(Box, ADragStartedOffTheTitleBarDoesNotMoveIt)
{
    open_asking();
    PixelRect start;
    while_box_open({
        [&] {
            start = box().rect();
            // Drags begun on the body, just left of the box and on the OK button; the last is
            // released at 20, 20, off the button, so it does not dismiss either.
            queue_drag(start.left + 5, box().title_bar().bottom + 5, 20, 20); // on the body
            queue_drag(start.left - 10, start.top + 5, 20, 20); // just left of the box
            queue_drag(box().ok_button().left + 3, box().ok_button().top + 3, 20, 20); // on the button
        },
        [&] {
            EXPECT_EQ(box().rect().left, start.left);
            EXPECT_EQ(box().rect().top, start.top);
            queue_enter();
        },
    });
    ask();
    EXPECT_FALSE(steps_left());
}

TEST_F(Box, ClicksOutsideTheBoxReachNothingBeneathIt)
{
    open_asking();
    while_box_open({
        [&] {
            m_journal.clicks.clear();
            queue_click(710, 510); // the label
            queue_click(20, 20); // the picture that asked
            queue_click(300, 580); // the screen
            // Over Label2, whose custom pointer must not show while the box is open.
            queue_mouse(Event::Type::MouseMove, 710, 510);
        },
        [&] {
            EXPECT_TRUE(m_journal.clicks.empty());
            EXPECT_EQ(backend().pointer(), Pointer::Arrow) << "the hand shows over a control the box keeps from the user";
            EXPECT_NE(desktop().open_message_box(), nullptr);
            queue_enter();
        },
    });
    ask();
    EXPECT_FALSE(steps_left());
    EXPECT_TRUE(m_journal.clicks.empty());
    // With the box gone the same click is recorded, so the empty journal before meant the clicks
    // were kept back.
    driver().click_at(710, 510);
    EXPECT_EQ(m_journal.clicks, std::vector<std::string> { "Label2" });
}

TEST_F(Box, TheCloseCommandDismissesTheBoxAndLeavesTheScreenOpen)
{
    open_asking();
    // The screen on top before asking must stay on top and open: the close command dismissed only
    // the box.
    Screen* screen = desktop().top_screen();
    while_box_open({ [&] { backend().queue({ Event::Type::CloseCommand }); }, still_open_after("the close command") });
    ask();
    EXPECT_TRUE(m_handler_finished);
    EXPECT_EQ(desktop().top_screen(), screen);
    EXPECT_TRUE(screen->is_open());
}

TEST_F(Box, ADisplayResizeKeepsTheBoxOnTheDisplay)
{
    open_asking();
    while_box_open({
        [&] {
            auto [x, y] = title_point();
            // Far past the bottom right, so the box rests in the 800 x 600 display's corner.
            queue_drag(x, y, 2000, 2000);
        },
        [&] {
            // After the display shrinks to 640 x 480 the box must be pulled back so its right and
            // bottom edges meet the new ones.
            backend().set_display({ 640, 480 });
            backend().queue({ Event::Type::DisplayResized, 640, 480 });
        },
        [&] {
            EXPECT_EQ(box().rect().right, 640);
            EXPECT_EQ(box().rect().bottom, 480);
            EXPECT_TRUE(pixel_is(frame(), 639, 479, k_black));
            queue_enter();
        },
    });
    ask();
    EXPECT_FALSE(steps_left());
}

}
