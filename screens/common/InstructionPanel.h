#pragma once

// The framed notice with which four tests open: the banner Image2 and three
// labels at fixed offsets from its top-left corner. Each screen stores the four
// controls in its own order; this holds what they share.

#include "platform/screen.h"

#include <string_view>

class InstructionPanel {
public:
    // Offsets from the banner's top-left corner and sizes, in twips.
    static constexpr platform::Twips k_heading_left = 240, k_heading_top = 120;
    static constexpr platform::Twips k_text_left = 360, k_text_top = 600;
    static constexpr platform::Twips k_target_left = 9480, k_target_top = 1800;

    // The design rows of the four controls (Image2, Label1, Label2 and Label3
    // of the screen), for a banner at (left, top).
    static platform::ControlDesign banner_row(platform::PictureId image2, platform::Twips left, platform::Twips top);
    static platform::ControlDesign heading_row(platform::LabelId label1, platform::Twips banner_left, platform::Twips banner_top);
    static platform::ControlDesign text_row(platform::LabelId label2, platform::Twips banner_left, platform::Twips banner_top, std::string_view text);
    static platform::ControlDesign target_row(platform::LabelId label3, platform::Twips banner_left, platform::Twips banner_top);

    InstructionPanel(platform::Picture& image2, platform::Label& label1, platform::Label& label2, platform::Label& label3)
        : m_image2(image2)
        , m_label1(label1)
        , m_label2(label2)
        , m_label3(label3)
    {
    }

    // Centres the banner across a screen of this width and brings the labels
    // along; the tops stay. Each of the four steps stands alone.
    void layout(platform::Twips screen_width);
    // Hide and show all four, in the order Label1, Label2, Label3, Image2.
    void hide();
    void show();

    platform::Picture& image2() const { return m_image2; }
    platform::Label& label1() const { return m_label1; }
    platform::Label& label2() const { return m_label2; }
    platform::Label& label3() const { return m_label3; }

private:
    platform::Picture& m_image2;
    platform::Label& m_label1;
    platform::Label& m_label2;
    platform::Label& m_label3;
};
