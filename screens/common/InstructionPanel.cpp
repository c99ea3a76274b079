#include "screens/common/InstructionPanel.h"

#include "screens/common/Pictures.h"
#include "screens/common/TestScreen.h"

using namespace platform;

namespace {
constexpr Colour k_heading_colour = Colour::from_bgr(0xE0E0E0);
constexpr Colour k_text_colour = Colour::from_bgr(0x404040);
}

ControlDesign InstructionPanel::banner_row(Twips left, Twips top)
{
    return { .name = "Image2", .kind = DesignKind::Picture, .box = { left, top, 10020, 2310 }, .picture = pictures::bitmap("shell/banner.bmp") };
}

ControlDesign InstructionPanel::heading_row(Twips banner_left, Twips banner_top)
{
    return { .name = "Label1", .kind = DesignKind::Label, .box = { banner_left + k_heading_left, banner_top + k_heading_top, 4695, 255 },
        .caption = "Informace", .colour = k_heading_colour, .font = fonts::label };
}

ControlDesign InstructionPanel::text_row(Twips banner_left, Twips banner_top, std::string_view text)
{
    return { .name = "Label2", .kind = DesignKind::Label, .box = { banner_left + k_text_left, banner_top + k_text_top, 9255, 1335 },
        .caption = text, .colour = k_text_colour, .font = fonts::label };
}

ControlDesign InstructionPanel::target_row(Twips banner_left, Twips banner_top)
{
    return { .name = "Label3", .kind = DesignKind::Label, .box = { banner_left + k_target_left, banner_top + k_target_top, 375, 375 },
        .font = fonts::label, .pointer = Pointer::Custom };
}

void InstructionPanel::layout(Twips screen_width)
{
    each_step({
        [&] { return m_image2.set_left(screen_width / 2 - m_image2.width() / 2); },
        [&] { return m_label1.set_left(m_image2.left() + k_heading_left); },
        [&] { return m_label2.set_left(m_image2.left() + k_text_left); },
        [&] { return m_label3.set_left(m_image2.left() + k_target_left); },
    });
}

void InstructionPanel::hide()
{
    (void)m_label1.set_visible(false);
    (void)m_label2.set_visible(false);
    (void)m_label3.set_visible(false);
    (void)m_image2.set_visible(false);
}

void InstructionPanel::show()
{
    (void)m_label1.set_visible(true);
    (void)m_label2.set_visible(true);
    (void)m_label3.set_visible(true);
    (void)m_image2.set_visible(true);
}
