#include "screens/pattern/Geometrie.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

std::array<ControlDesign, 6> design()
{
    std::shared_ptr<const Image> circle = pictures::bitmap("pattern/circle.bmp");
    auto image = [&](std::string_view name, Twips left, Twips top) {
        return ControlDesign { .name = name, .kind = DesignKind::Picture, .box = { left, top, 3690, 3750 }, .picture = circle };
    };
    return { {
        { .name = "Label1", .kind = DesignKind::Label, .box = { 240, 4800, 6615, 855 }, .caption = Geometrie::k_instruction, .colour = Colour::from_bgr(0xC00000), .font = fonts::label, .pointer = Pointer::Custom },
        image("Image5", 2400, 2400),
        image("Image4", 1800, 1800),
        image("Image3", 1320, 1200),
        image("Image2", 720, 600),
        image("Image1", 0, 0),
    } };
}

}

Geometrie::Geometrie(Desktop& desktop)
    : TestScreen(desktop, { .name = "Geometrie", .width = 7305, .height = 6195 }, design())
    , m_label1(label("Label1"))
    , m_image2(picture("Image2"))
    , m_image3(picture("Image3"))
    , m_image4(picture("Image4"))
    , m_image5(picture("Image5"))
{
    m_label1.on_click = [this] { close(); };
}

void Geometrie::on_resize()
{
    // Image1 stays in the top-left corner for good.
    each_step({
        [&] { return m_image2.set_top(0); },
        [&] { return m_image2.set_left(width() - m_image2.width()); },
        [&] { return m_image3.set_top(height() - m_image3.height()); },
        [&] { return m_image3.set_left(0); },
        [&] { return m_image4.set_top(height() - m_image4.height()); },
        [&] { return m_image4.set_left(width() - m_image4.width()); },
        [&] { return m_image5.set_top(height() / 2 - m_image5.height() / 2); },
        [&] { return m_image5.set_left(width() / 2 - m_image5.width() / 2); },
        [&] { return m_label1.set_top(height() - m_label1.height()); },
        [&] { return m_label1.set_left(width() / 2 - m_label1.width() / 2); },
    });
}
