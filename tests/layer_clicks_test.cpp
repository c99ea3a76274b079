// Where a click goes: the topmost visible label or picture under the pointer,
// else the screen; a click is a press and a release on the same target.

#include "tests/layer_scene.h"

namespace {

using namespace layer_testing;

// Each test opens its own scene through open_overlap or open, and m_journal gathers the names of
// the targets that take each click.
class Clicks : public LayerTest {
protected:
    // Stored order, top first: an empty transparent label over part of a
    // picture, a hidden picture over the rest of it, a line across them, and
    // a second picture off to the side.
    Scene<0>& open_overlap()
    {
        // The cases below read these boxes at 15 twips a pixel: Label3 covers pixels 100 to 124,
        // Image9 130 to 149 across, Image2 100 to 159, Image4 300 to 319, and the line lies on row
        // 104.
        return open(
            {
                { .id = { "Label3", ControlKind::Label }, .box = { 1500, 1500, 375, 375 }, .font = {}, .pointer = Pointer::Custom },
                { .id = { "Image9", ControlKind::Picture }, .box = { 1950, 1500, 300, 300 }, .picture = &m_blue, .visible = false },
                { .id = { "Line1", ControlKind::Line }, .ends = { 0, 1560, 12000, 1560 } },
                { .id = { "Image2", ControlKind::Picture }, .box = { 1500, 1500, 900, 900 }, .picture = &m_red, .pointer = Pointer::Custom },
                { .id = { "Image4", ControlKind::Picture }, .box = { 4500, 1500, 300, 300 }, .picture = &m_blue },
            },
            nullptr, &m_journal);
    }

    // 60 × 60 pixels fills Image2's 900-twip box at that scale, and 20 × 20 fills the 300-twip
    // boxes.
    Image m_red = solid(60, 60, k_red);
    Image m_blue = solid(20, 20, k_blue);
    Journal m_journal;
};

TEST_F(Clicks, TheTopmostVisibleControlTakesTheClick)
{
    open_overlap();
    // The drawn picture shows through the empty label, which still takes the click.
    EXPECT_TRUE(pixel_is(frame(), 110, 110, k_red));
    struct Case {
        int x, y;
        const char* target;
        const char* why;
    };
    const Case cases[] = {
        { 100, 100, "Label3", "an empty transparent label over a picture" },
        { 124, 124, "Label3", "the label's last pixel" },
        { 125, 110, "Image2", "just right of the label" },
        { 135, 105, "Image2", "under a hidden picture" },
        { 150, 104, "Image2", "on a line, which takes no clicks" },
        { 159, 159, "Image2", "the picture's last pixel" },
        { 160, 159, "screen", "just past the picture" },
        { 305, 105, "Image4", "a picture on its own" },
        { 500, 500, "screen", "nothing there" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so each click must leave exactly its one target.
        m_journal.clicks.clear();
        driver().click_at(c.x, c.y);
        EXPECT_EQ(m_journal.clicks, std::vector<std::string> { c.target });
    }
}

TEST_F(Clicks, AControlWithoutAHandlerStillKeepsTheClickFromTheScreen)
{
    auto& screen = open_overlap();
    // With the handlers gone, both clicks still land on their controls, so neither reaches the
    // screen and nothing is recorded.
    screen.at("Label3").on_click = nullptr;
    screen.at("Image2").on_click = nullptr;
    driver().click_at(100, 100);
    driver().click_at(150, 150);
    EXPECT_TRUE(m_journal.clicks.empty());
    EXPECT_EQ(m_journal.screen_clicks, 0);
}

TEST_F(Clicks, HiddenControlsTakeNoClicksAndShownAgainTheyDo)
{
    auto& screen = open_overlap();
    ASSERT_TRUE(screen.at("Label3").set_visible(false));
    ASSERT_TRUE(screen.at("Image2").set_visible(false));
    // With the label and Image2 hidden, this click falls through to the screen; then Image9, once
    // shown, takes the click at (135, 105).
    driver().click_at(100, 100);
    ASSERT_TRUE(screen.at("Image9").set_visible(true));
    driver().click_at(135, 105);
    EXPECT_EQ(m_journal.clicks, (std::vector<std::string> { "screen", "Image9" }));
}

TEST_F(Clicks, AClickIsAPressAndAReleaseOnTheSameTarget)
{
    open_overlap();
    struct Case {
        const char* why;
        int down_x, down_y, up_x, up_y;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        { "press on one picture, release on another", 150, 150, 305, 105, {} },
        { "press on the label, release on the picture beneath it", 100, 100, 150, 150, {} },
        { "press on the screen, release on a picture", 500, 500, 305, 105, {} },
        { "press on a picture, release on the screen", 305, 105, 500, 500, {} },
        { "press and release on two places of one picture", 130, 130, 159, 159, { "Image2" } },
        { "press and release on two places of the screen", 500, 500, 700, 10, { "screen" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_journal.clicks.clear();
        driver().mouse_move(c.down_x, c.down_y);
        driver().mouse_down(c.down_x, c.down_y);
        // The pointer leaves for bare screen between press and release, so only the press and
        // release targets decide the outcome. The last two cases show that leaving in between does
        // not cancel a click.
        driver().mouse_move(400, 400); // away over the screen in between
        driver().mouse_move(c.up_x, c.up_y);
        driver().mouse_up(c.up_x, c.up_y);
        EXPECT_EQ(m_journal.clicks, c.clicks);
    }
}

TEST_F(Clicks, AReleaseWithoutAPressIsNoClick)
{
    open_overlap();
    driver().mouse_up(150, 150);
    driver().mouse_up(500, 500);
    EXPECT_TRUE(m_journal.clicks.empty());
}

TEST_F(Clicks, OnlyTheTopScreenTakesClicks)
{
    open_overlap();
    Journal above;
    // An empty second scene above the first. Until it closes, the click at (150, 150) reaches only
    // it, and once it closes the same click reaches Image2 again.
    auto& top = open<1>({}, desktop().top_screen(), &above);
    driver().click_at(150, 150);
    EXPECT_TRUE(m_journal.clicks.empty());
    EXPECT_EQ(above.clicks, std::vector<std::string> { "screen" });
    top.close();
    driver().click_at(150, 150);
    EXPECT_EQ(m_journal.clicks, std::vector<std::string> { "Image2" });
}

TEST_F(Clicks, ClicksLandOnExactlyThePixelsThatAreDrawn)
{
    // Fractional positions: whatever pixel the control is drawn on first and
    // last, a click there hits it and a click one pixel beyond does not.
    const Twips lefts[] = { 5227.5, 5227.4, 5234.9, 5220.5, 7.5 };
    Image green = solid(5, 5, k_green);
    for (Twips left : lefts) {
        SCOPED_TRACE("left at " + std::to_string(left) + " twips");
        m_journal.clicks.clear();
        // The box uses left for both x and y, so the first and last drawn columns are also the
        // first and last drawn rows, and (first, first) is the picture's top-left pixel.
        auto& screen = open({ { .id = { "Image1", ControlKind::Picture }, .box = { left, left, 75, 75 }, .picture = &green } }, nullptr, &m_journal);
        int first = -1, last = -1;
        for (int x = 0; x < 800; ++x) {
            // Row to_pixel(left) + 2 falls inside the 5-pixel picture whichever way the fraction
            // rounds, so the run of green found there gives the drawn columns.
            if (pixel(x, to_pixel(left) + 2) == k_green) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        // A 75-twip picture is 5 pixels, so its first and last drawn columns are 4 apart.
        ASSERT_EQ(last - first, 4) << "frame " << save_frame();
        driver().click_at(first, first);
        driver().click_at(last, last);
        driver().click_at(last + 1, last);
        driver().click_at(last, last + 1);
        driver().click_at(first - 1, first);
        // The two corners hit; one pixel beyond on the right, below or on the left falls to the
        // screen.
        EXPECT_EQ(m_journal.clicks, (std::vector<std::string> { "Image1", "Image1", "screen", "screen", "screen" }));
        screen.close();
        // Sends the pointer back to the corner so the next scene opens with it away from its
        // control.
        driver().mouse_move(0, 0);
    }
}

TEST_F(Clicks, ThePointerIsTheHandOverAHandControlElseTheScreensOwn)
{
    struct Case {
        const char* why;
        Pointer screen_pointer;
        int x, y;
        Pointer expected;
    };
    const Case cases[] = {
        { "over a hand label on an arrow screen", Pointer::Arrow, 100, 100, Pointer::Custom },
        { "over an arrow picture on an arrow screen", Pointer::Arrow, 305, 105, Pointer::Arrow },
        { "over the arrow screen", Pointer::Arrow, 500, 500, Pointer::Arrow },
        { "over the hand screen", Pointer::Custom, 500, 500, Pointer::Custom },
        { "over an arrow picture on a hand screen", Pointer::Custom, 305, 105, Pointer::Custom },
        { "over a hidden picture, on a hand picture", Pointer::Arrow, 135, 105, Pointer::Custom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before open_overlap, so the scene opens with that pointer as its own.
        Scene<0>::s_pointer = c.screen_pointer;
        auto& screen = open_overlap();
        driver().mouse_move(c.x, c.y);
        EXPECT_EQ(desktop().current_pointer(), c.expected);
        // The desktop's reckoning and the backend's shown pointer must agree.
        EXPECT_EQ(backend().pointer(), c.expected);
        screen.close();
        driver().mouse_move(0, 0);
    }
}

TEST_F(Clicks, ThePointerFollowsTheScreensPointerAsItIsSet)
{
    auto& screen = open_overlap();
    driver().mouse_move(500, 500);
    EXPECT_EQ(backend().pointer(), Pointer::Arrow);
    screen.set_pointer(Pointer::Custom);
    // Moves by one pixel so the pointer is worked out again after set_pointer; the screen reports
    // the new pointer, and the backend shows it.
    driver().mouse_move(501, 500);
    EXPECT_EQ(screen.pointer(), Pointer::Custom);
    EXPECT_EQ(backend().pointer(), Pointer::Custom);
    screen.set_pointer(Pointer::Arrow);
    driver().mouse_move(500, 500);
    EXPECT_EQ(backend().pointer(), Pointer::Arrow);
}

TEST_F(Clicks, TheCloseCommandClosesTheTopScreenAndTheOneBeneathIsSeen)
{
    auto& below = open_overlap();
    open<1>({}, &below);
    driver().close_command();
    EXPECT_EQ(desktop().top_screen(), &below);
    EXPECT_EQ(desktop().open_screens().size(), 1u);
    // Image2's red shows at (150, 150) again, so closing the top scene redrew the one beneath it.
    EXPECT_TRUE(pixel_is(frame(), 150, 150, k_red));
}

}
