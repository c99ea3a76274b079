/*
 * Runs the convergence test: a line pattern centred on the screen under the instruction panel,
 * whose arrow closes it. The panel rows are designed at the origin and moved on each resize.
 */
#include "screens/pattern/Konvergence.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

std::array<ControlDesign, 5> design()
{
    // The pattern lies between the labels and the banner: where they meet, it covers the banner.
    return { {
        InstructionPanel::heading_row(Konvergence::Label1, 0, 0),
        InstructionPanel::text_row(Konvergence::Label2, 0, 0, Konvergence::k_instruction),
        InstructionPanel::target_row(Konvergence::Label3, 0, 0),
        { .id = Konvergence::Image1, .box = { 1680, 1320, 5490, 4530 }, .picture = pictures::bitmap(asset::pattern_convergence_bmp) },
        InstructionPanel::banner_row(Konvergence::Image2, 0, 0),
    } };
}

}

Konvergence::Konvergence(Desktop& desktop)
    : TestScreen(desktop, { .name = "Konvergence", .width = 10875, .height = 6825 }, design())
    , m_image1(control(Image1))
    , m_panel(control(Image2), control(Label1), control(Label2), control(Label3))
{
    m_panel.label3().on_click = [this] { close(); };
}

void Konvergence::on_resize()
{
    // For example, a width of 12000 puts the 5490-wide pattern at left 3255.
    each_step({
        [&] { return m_image1.set_left(width() / 2 - m_image1.width() / 2); },
        [&] { return m_image1.set_top(height() / 2 - m_image1.height() / 2); },
    });
    m_panel.layout(width());
}
