/*
 * Builds the four panel design rows at fixed offsets from a banner corner. It then keeps the panel
 * in line at run time: layout centres the banner and moves each label to the banner's new left
 * plus the same offset. hide and show switch all four controls together.
 */
#include "screens/common/InstructionPanel.h"

#include "screens/common/Pictures.h"
#include "screens/common/TestScreen.h"

using namespace platform;

namespace {
constexpr Colour k_heading_colour = Colour::from_bgr(0xE0E0E0);
constexpr Colour k_text_colour = Colour::from_bgr(0x404040);
}

// The box is left, top, width and height in twips. The banner is 10020 wide, like the charts it
// sits above.
ControlDesign InstructionPanel::banner_row(PictureId image2, Twips left, Twips top)
{
    return { .id = image2, .box = { left, top, 10020, 2310 }, .picture = pictures::bitmap(asset::shell_banner_bmp) };
}

// For a banner at (720, 600), the heading lands at (960, 720).
ControlDesign InstructionPanel::heading_row(LabelId label1, Twips banner_left, Twips banner_top)
{
    return { .id = label1, .box = { banner_left + k_heading_left, banner_top + k_heading_top, 4695, 255 },
        .caption = "Informace", .colour = k_heading_colour, .font = fonts::label };
}

ControlDesign InstructionPanel::text_row(LabelId label2, Twips banner_left, Twips banner_top, std::string_view text)
{
    return { .id = label2, .box = { banner_left + k_text_left, banner_top + k_text_top, 9255, 1335 },
        .caption = text, .colour = k_text_colour, .font = fonts::label };
}

// No caption, only the custom pointer. The screen gives this label its own click handler.
ControlDesign InstructionPanel::target_row(LabelId label3, Twips banner_left, Twips banner_top)
{
    return { .id = label3, .box = { banner_left + k_target_left, banner_top + k_target_top, 375, 375 },
        .font = fonts::label, .pointer = Pointer::Custom };
}

// The label steps read the banner's left after the first step, so they follow wherever it ended
// up. On 11550 twips the banner gets 765 and the target gets 10245.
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
