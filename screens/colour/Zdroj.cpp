/*
 * Runs the high-voltage supply test. The panel's target hides the panel and starts a 1000 ms
 * timer. Each tick counts in cyklus and flips the background between white and black. The tenth
 * tick closes the screen instead of flipping, so nine flips are shown.
 */
#include "screens/colour/Zdroj.h"

#include <array>

using namespace platform;

namespace {

constexpr Twips k_banner_left = 240, k_banner_top = 840;

std::array<ControlDesign, 5> design()
{
    return { {
        { .id = Zdroj::Timer1, .interval = Milliseconds(1000) },
        InstructionPanel::heading_row(Zdroj::Label1, k_banner_left, k_banner_top),
        InstructionPanel::text_row(Zdroj::Label2, k_banner_left, k_banner_top, Zdroj::k_instruction),
        InstructionPanel::target_row(Zdroj::Label3, k_banner_left, k_banner_top),
        InstructionPanel::banner_row(Zdroj::Image2, k_banner_left, k_banner_top),
    } };
}

}

Zdroj::Zdroj(Desktop& desktop)
    : TestScreen(desktop, { .name = "Zdroj", .width = 11295, .height = 5640 }, design())
    , m_timer1(control(Timer1))
    , m_panel(control(Image2), control(Label1), control(Label2), control(Label3))
{
    m_panel.label3().on_click = [this] { start(); };
    m_timer1.on_tick = [this] { tick(); };
}

void Zdroj::on_resize()
{
    m_panel.layout(width());
}

void Zdroj::start()
{
    m_panel.hide();
    (void)m_timer1.set_enabled(true);
}

void Zdroj::tick()
{
    ++cyklus;
    // Ticks 1 to 9 flip white, black, white and so on, ending on black. Tick 10 closes without
    // flipping.
    if (cyklus == 10) {
        close();
        return;
    }
    // Any background other than white becomes white.
    set_background(background() == colours::white ? colours::black : colours::white);
}
