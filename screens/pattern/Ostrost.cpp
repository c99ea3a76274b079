#include "screens/pattern/Ostrost.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

const Image& computer_icon()
{
    // The screen shows the icon's 32 x 32 image through its mask.
    for (const IconEntry& entry : pictures::icon("pattern/computer.ico")) {
        if (entry.image.width == 32)
            return entry.image;
    }
    return pictures::icon("pattern/computer.ico").front().image;
}

std::array<ControlDesign, 8> design()
{
    const Image* icon = &computer_icon();
    auto image = [&](std::string_view name) {
        return ControlDesign { .name = name, .kind = DesignKind::Picture, .box = { 0, 0, 480, 480 }, .picture = icon };
    };
    // A line stores its end points in its box: x1, y1, x2, y2.
    return { {
        { .name = "Line2", .kind = DesignKind::Line, .box = { 9000, 3360, 9000, 7440 }, .visible = false },
        { .name = "Line1", .kind = DesignKind::Line, .box = { 3240, 5160, 8520, 5160 }, .visible = false },
        { .name = "Label1", .kind = DesignKind::Label, .box = { 840, 1200, 7815, 1215 }, .caption = Ostrost::k_first_instruction, .colour = Colour::from_bgr(0x008000), .font = fonts::label, .pointer = Pointer::Custom },
        image("Image5"),
        image("Image4"),
        image("Image3"),
        image("Image2"),
        image("Image1"),
    } };
}

}

Ostrost::Ostrost(Desktop& desktop)
    : TestScreen(desktop, { .name = "Ostrost", .width = 12000, .height = 8475 }, design())
    , m_line1(line("Line1"))
    , m_line2(line("Line2"))
    , m_label1(label("Label1"))
    , m_image1(picture("Image1"))
    , m_image2(picture("Image2"))
    , m_image3(picture("Image3"))
    , m_image4(picture("Image4"))
    , m_image5(picture("Image5"))
{
    m_label1.on_click = [this] { step(); };
}

void Ostrost::on_resize()
{
    // The lines and Image1 never move; hidden icons are placed as well.
    each_step({
        [&] { return m_image2.set_top(0); },
        [&] { return m_image2.set_left(width() - m_image2.width()); },
        [&] { return m_image3.set_top(height() - m_image3.height()); },
        [&] { return m_image3.set_left(0); },
        [&] { return m_image4.set_top(height() - m_image4.height()); },
        [&] { return m_image4.set_left(width() - m_image4.width()); },
        [&] { return m_image5.set_top(height() / 2 - m_image5.height() / 2); },
        [&] { return m_image5.set_left(width() / 2 - m_image5.width() / 2); },
        [&] { return m_label1.set_left(width() / 2 - m_label1.width() / 2); },
    });
}

void Ostrost::step()
{
    // The stage lives in the visible flags alone.
    if (m_image1.visible()) {
        (void)m_label1.set_caption(std::string(k_second_instruction));
        for (Picture* icon : { &m_image1, &m_image2, &m_image3, &m_image4, &m_image5 })
            (void)icon->set_visible(false);
        (void)m_line1.set_visible(true);
        (void)m_line2.set_visible(true);
        return;
    }
    if (m_line1.visible()) {
        (void)m_line1.set_visible(false);
        (void)m_line2.set_visible(false);
        desktop().message_box(k_question, k_question_title);
        close();
        show_owner();
    }
}
