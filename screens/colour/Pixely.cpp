/*
 * Runs the defective-pixel test, stepped by clicks on the arrow and on the screen. The custom
 * pointer marks when a screen click should count. Shown as arrow click, then screen click: white
 * becomes black, then the panel comes back with the second text; white, then red; and a click on
 * red closes the screen.
 */
#include "screens/colour/Pixely.h"

#include <array>

using namespace platform;

namespace {

constexpr Twips k_banner_left = 120, k_banner_top = 1680;

std::array<ControlDesign, 4> design()
{
    return { {
        InstructionPanel::heading_row(Pixely::Label1, k_banner_left, k_banner_top),
        InstructionPanel::text_row(Pixely::Label2, k_banner_left, k_banner_top, Pixely::k_first_instruction),
        InstructionPanel::target_row(Pixely::Label3, k_banner_left, k_banner_top),
        InstructionPanel::banner_row(Pixely::Image2, k_banner_left, k_banner_top),
    } };
}

}

Pixely::Pixely(Desktop& desktop)
    : TestScreen(desktop, { .name = "Pixely", .width = 10380, .height = 5730 }, design())
    , m_panel(control(Image2), control(Label1), control(Label2), control(Label3))
{
    m_panel.label3().on_click = [this] { arrow_clicked(); };
}

void Pixely::on_resize()
{
    m_panel.layout(width());
}

void Pixely::arrow_clicked()
{
    // The colour is read once, before anything changes.
    const Colour colour = background();
    m_panel.hide();
    // On the first arrow click white becomes black; on the second, after a screen click on black,
    // black becomes white.
    set_background(colour == colours::white ? colours::black : colours::white);
    set_pointer(Pointer::Custom);
}

// Clicks on the panel's target go to its own handler, not here.
void Pixely::on_click()
{
    // Clicks on the screen count only while a full field shows the hand.
    if (pointer() != Pointer::Custom)
        return;
    // The pointer is cleared first, so each branch that expects another screen click has to set it
    // again.
    set_pointer(Pointer::Arrow);
    if (background() == colours::black) {
        m_panel.show();
        (void)m_panel.label2().set_caption(std::string(k_second_instruction));
        return;
    }
    if (background() == colours::white) {
        // The pointer stays custom, so the next screen click, on red, is counted.
        set_pointer(Pointer::Custom);
        set_background(colours::red);
        return;
    }
    if (background() == colours::red)
        close();
}
