#include "screens/colour/Barvy.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

constexpr Twips k_banner_left = 720, k_banner_top = 600;

std::array<ControlDesign, 6> design()
{
    return { {
        { .name = "Timer1", .kind = DesignKind::Timer, .interval = Milliseconds(3000) },
        InstructionPanel::target_row(k_banner_left, k_banner_top),
        InstructionPanel::text_row(k_banner_left, k_banner_top, Barvy::k_instruction),
        InstructionPanel::heading_row(k_banner_left, k_banner_top),
        InstructionPanel::banner_row(k_banner_left, k_banner_top),
        { .name = "Image1", .kind = DesignKind::Picture, .box = { 720, 1080, 10020, 2580 }, .picture = pictures::bitmap("colour/chart.wmf"), .visible = false },
    } };
}

}

Barvy::Barvy(Desktop& desktop)
    : TestScreen(desktop, { .name = "Barvy", .width = 11550, .height = 4260 }, design())
    , m_timer1(timer("Timer1"))
    , m_image1(picture("Image1"))
    , m_panel(picture("Image2"), label("Label1"), label("Label2"), label("Label3"))
{
    m_panel.label3().on_click = [this] { start(); };
    m_timer1.on_tick = [this] { tick(); };
}

void Barvy::on_resize()
{
    each_step({
        [&] { return m_image1.set_left(width() / 2 - m_image1.width() / 2); },
        [&] { return m_image1.set_top(height() / 2 - m_image1.height() / 2); },
    });
    m_panel.layout(width());
}

void Barvy::start()
{
    m_panel.hide();
    (void)m_timer1.set_enabled(true);
}

void Barvy::tick()
{
    // The sequence lives in the background colour and the chart's visibility;
    // the first rule that matches applies.
    const Colour colour = background();
    if (colour == colours::white && !m_image1.visible()) {
        set_background(colours::blue);
    } else if (colour == colours::blue) {
        set_background(colours::green);
    } else if (colour == colours::green) {
        set_background(colours::red);
    } else if (colour == colours::red) {
        set_background(colours::black);
    } else if (colour == colours::black) {
        set_background(colours::white);
        (void)m_image1.set_visible(true);
    } else if (colour == colours::white && m_image1.visible()) {
        close();
    }
}
