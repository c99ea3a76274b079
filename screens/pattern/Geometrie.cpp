/*
 * Runs the geometry test: five copies of one circle bitmap and a clickable instruction label that
 * closes the screen. On resize, four circles go to the corners and the centre, Image1 stays at the
 * origin, and the label is centred along the bottom edge.
 */
#include "screens/pattern/Geometrie.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

std::array<ControlDesign, 6> design()
{
    // Decoded once here and held by every image row, so all five share one image.
    std::shared_ptr<const Image> circle = pictures::bitmap(asset::pattern_circle_bmp);
    auto image = [&](PictureId id, Twips left, Twips top) {
        return ControlDesign { .id = id, .box = { left, top, 3690, 3750 }, .picture = circle };
    };
    // Label1 comes first so it lies above the circles and takes the click.
    return { {
        { .id = Geometrie::Label1, .box = { 240, 4800, 6615, 855 }, .caption = Geometrie::k_instruction, .colour = Colour::from_bgr(0xC00000), .font = fonts::label, .pointer = Pointer::Custom },
        image(Geometrie::Image5, 2400, 2400),
        image(Geometrie::Image4, 1800, 1800),
        image(Geometrie::Image3, 1320, 1200),
        image(Geometrie::Image2, 720, 600),
        image(Geometrie::Image1, 0, 0),
    } };
}

}

Geometrie::Geometrie(Desktop& desktop)
    : TestScreen(desktop, { .name = "Geometrie", .width = 7305, .height = 6195 }, design())
    , m_label1(control(Label1))
    , m_corners { control(Image2), control(Image3), control(Image4), control(Image5) }
{
    m_label1.on_click = [this] { close(); };
}

void Geometrie::on_resize()
{
    // Image1 stays in the top-left corner for good.
    place_in_corners(m_corners, width(), height());
    // For example, on a height of 6195 the 855-high label gets top 5340, so its bottom touches the
    // screen's edge.
    each_step({
        [&] { return m_label1.set_top(height() - m_label1.height()); },
        [&] { return m_label1.set_left(width() / 2 - m_label1.width() / 2); },
    });
}
