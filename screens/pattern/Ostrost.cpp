/*
 * Runs the sharpness test in two stages, both driven by clicks on its label. The first stage shows
 * the computer icon at the origin, the four corners and the centre. The second stage swaps the
 * text and shows two lines instead of the icons. The next click hides the lines, asks the
 * question, closes the screen and shows its owner. The stage is read back from the visible flags.
 */
#include "screens/pattern/Ostrost.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

const Image& computer_icon()
{
    // The screen shows the icon's 32 x 32 image through its mask.
    for (const IconEntry& entry : pictures::icon(asset::pattern_computer_ico)) {
        // Takes the first entry 32 pixels wide, and falls back to the first entry otherwise.
        if (entry.image.width == 32)
            return entry.image;
    }
    return pictures::icon(asset::pattern_computer_ico).front().image;
}

std::array<ControlDesign, 8> design()
{
    // The pointer stays valid because the decoded icon list is cached for the whole run.
    const Image* icon = &computer_icon();
    auto image = [&](PictureId id) {
        // Every icon starts at (0, 0). on_resize moves all of them except Image1.
        return ControlDesign { .id = id, .box = { 0, 0, 480, 480 }, .picture = icon };
    };
    // Both lines start hidden and appear only in the second stage.
    return { {
        { .id = Ostrost::Line2, .ends = { 9000, 3360, 9000, 7440 }, .visible = false },
        { .id = Ostrost::Line1, .ends = { 3240, 5160, 8520, 5160 }, .visible = false },
        { .id = Ostrost::Label1, .box = { 840, 1200, 7815, 1215 }, .caption = Ostrost::k_first_instruction, .colour = Colour::from_bgr(0x008000), .font = fonts::label, .pointer = Pointer::Custom },
        image(Ostrost::Image5),
        image(Ostrost::Image4),
        image(Ostrost::Image3),
        image(Ostrost::Image2),
        image(Ostrost::Image1),
    } };
}

}

Ostrost::Ostrost(Desktop& desktop)
    : TestScreen(desktop, { .name = "Ostrost", .width = 12000, .height = 8475 }, design())
    , m_line1(control(Line1))
    , m_line2(control(Line2))
    , m_label1(control(Label1))
    , m_image1(control(Image1))
    , m_corners { control(Image2), control(Image3), control(Image4), control(Image5) }
{
    m_label1.on_click = [this] { step(); };
}

void Ostrost::on_resize()
{
    // The lines and Image1 never move; hidden icons are placed as well.
    place_in_corners(m_corners, width(), height());
    each_step({
        [&] { return m_label1.set_left(width() / 2 - m_label1.width() / 2); },
    });
}

void Ostrost::step()
{
    // The stage lives in the visible flags alone.
    if (m_image1.visible()) {
        (void)m_label1.set_caption(std::string(k_second_instruction));
        // Hiding Image1 as well is what makes the next click take the lines branch.
        for (Picture* icon : { &m_image1, &m_corners.top_right, &m_corners.bottom_left, &m_corners.bottom_right, &m_corners.centre })
            (void)icon->set_visible(false);
        (void)m_line1.set_visible(true);
        (void)m_line2.set_visible(true);
        return;
    }
    // Once the lines are hidden too, neither branch matches, so later clicks do nothing.
    if (m_line1.visible()) {
        (void)m_line1.set_visible(false);
        (void)m_line2.set_visible(false);
        // The question comes before the screen closes and before its owner is shown again.
        desktop().message_box(k_question, k_question_title);
        close();
        show_owner();
    }
}
