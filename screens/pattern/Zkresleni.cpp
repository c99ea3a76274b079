#include "screens/pattern/Zkresleni.h"

#include <array>

using namespace platform;

namespace {

// The condensed face in plain black pixels: smoothing would add grey at the
// letter edges, which is exactly what the user is told to look for. Its four
// lines stand 17 pixels apart and the last has no descender, so the text
// needs 3 x 17 + 13 = 64 of the box's 65 pixels.
constexpr FontSpec k_plain_font { Face::Condensed, 13, Smoothing::Monochrome };

std::array<ControlDesign, 1> design()
{
    return { {
        { .id = Zkreslení::Label1, .box = { 960, 1560, 4575, 975 }, .caption = Zkreslení::k_text, .font = k_plain_font, .pointer = Pointer::Custom },
    } };
}

}

Zkreslení::Zkreslení(Desktop& desktop)
    : TestScreen(desktop, { .name = "Zkreslení", .width = 6750, .height = 5820, .pointer = Pointer::Custom }, design())
    , m_label1(control(Label1))
{
    m_label1.on_click = [this] { close(); };
}

void Zkreslení::on_resize()
{
    each_step({
        [&] { return m_label1.set_left(width() / 2 - m_label1.width() / 2); },
    });
}
