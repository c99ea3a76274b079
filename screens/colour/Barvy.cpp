/*
 * Runs the colour-uniformity test: the design holds a 3000 ms timer, the instruction panel and a
 * hidden chart picture. A click on the panel's target hides the panel and starts the timer, and
 * each tick moves the background one step through a fixed sequence. The current step is read back
 * from the background colour and the chart's visibility, so no counter is kept. A resize centres
 * the chart and re-centres the panel.
 */
#include "screens/colour/Barvy.h"

#include "screens/common/Pictures.h"

#include <array>

using namespace platform;

namespace {

// The banner's top-left corner in twips, passed to all four panel rows so the labels keep their
// offsets from it.
constexpr Twips k_banner_left = 720, k_banner_top = 600;

std::array<ControlDesign, 6> design()
{
    return { {
        { .id = Barvy::Timer1, .interval = Milliseconds(3000) },
        InstructionPanel::target_row(Barvy::Label3, k_banner_left, k_banner_top),
        InstructionPanel::text_row(Barvy::Label2, k_banner_left, k_banner_top, Barvy::k_instruction),
        InstructionPanel::heading_row(Barvy::Label1, k_banner_left, k_banner_top),
        InstructionPanel::banner_row(Barvy::Image2, k_banner_left, k_banner_top),
        { .id = Barvy::Image1, .box = { 720, 1080, 10020, 2580 }, .picture = pictures::bitmap(asset::colour_chart_wmf), .visible = false },
    } };
}

}

Barvy::Barvy(Desktop& desktop)
    : TestScreen(desktop, { .name = "Barvy", .width = 11550, .height = 4260 }, design())
    , m_timer1(control(Timer1))
    , m_image1(control(Image1))
    , m_panel(control(Image2), control(Label1), control(Label2), control(Label3))
{
    m_panel.label3().on_click = [this] { start(); };
    m_timer1.on_tick = [this] { tick(); };
}

void Barvy::on_resize()
{
    // Each step is tried on its own. For example, the 10020-twip-wide chart on the 11550-twip
    // design width gets left 5775 - 5010 = 765.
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
    // The screen starts white with the chart hidden, so the first tick after the start click lands
    // here.
    if (colour == colours::white && !m_image1.visible()) {
        set_background(colours::blue);
    } else if (colour == colours::blue) {
        set_background(colours::green);
    } else if (colour == colours::green) {
        set_background(colours::red);
    } else if (colour == colours::red) {
        set_background(colours::black);
    } else if (colour == colours::black) {
        // This is the only step that shows the chart, so the next white tick is told apart from
        // the first one.
        set_background(colours::white);
        (void)m_image1.set_visible(true);
    } else if (colour == colours::white && m_image1.visible()) {
        // The sixth tick after the start, about 18 s in: five colour changes of 3 s each, then the
        // chart for 3 s.
        close();
    }
}
