#include "screens/pattern/Konvergence.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

std::array<ControlDesign, 5> design()
{
    // The pattern lies between the labels and the banner: where they meet, it covers the banner.
    return { {
        InstructionPanel::heading_row(0, 0),
        InstructionPanel::text_row(0, 0, Konvergence::k_instruction),
        InstructionPanel::target_row(0, 0),
        { .name = "Image1", .kind = DesignKind::Picture, .box = { 1680, 1320, 5490, 4530 }, .picture = pictures::bitmap("pattern/convergence.bmp") },
        InstructionPanel::banner_row(0, 0),
    } };
}

}

Konvergence::Konvergence(Desktop& desktop)
    : TestScreen(desktop, { .name = "Konvergence", .width = 10875, .height = 6825 }, design())
    , m_image1(picture("Image1"))
    , m_panel(picture("Image2"), label("Label1"), label("Label2"), label("Label3"))
{
    m_panel.label3().on_click = [this] { close(); };
}

void Konvergence::on_resize()
{
    each_step({
        [&] { return m_image1.set_left(width() / 2 - m_image1.width() / 2); },
        [&] { return m_image1.set_top(height() / 2 - m_image1.height() / 2); },
    });
    m_panel.layout(width());
}
