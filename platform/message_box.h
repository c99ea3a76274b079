#pragma once

#include "platform/framebuffer.h"
#include "platform/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The modal message box the layer draws over everything: a crisp one-pixel
// outline, a title bar to drag it by, a question icon, the text and one OK
// button, which is the default button.
class MessageBox {
public:
    // The fonts the box draws with, and the texts it always shows.
    static constexpr FontSpec k_text_font { Face::Regular, 13, Smoothing::Greyscale };
    static constexpr FontSpec k_title_font { Face::Bold, 13, Smoothing::Greyscale };
    static constexpr FontSpec k_mark_font { Face::Bold, 24, Smoothing::Greyscale };
    static constexpr std::string_view k_mark = "?"; // on the icon
    static constexpr std::string_view k_button_caption = "OK";
    // The text wraps at this width; the title stays on one line.
    static constexpr int k_max_text_width = 380;

    MessageBox(std::string text, std::string title, Size display);

    PixelRect rect() const { return { m_x, m_y, m_x + m_width, m_y + m_height }; }
    PixelRect title_bar() const;
    PixelRect ok_button() const;
    const std::string& text() const { return m_text; }
    const std::string& title() const { return m_title; }

    // Moves the box so that its top-left lies at (x, y), kept wholly on the display.
    void move_to(int x, int y, Size display);
    // Keeps it on a display whose size changed.
    void fit(Size display) { move_to(m_x, m_y, display); }

    bool dismissed() const { return m_dismissed; }
    void dismiss() { m_dismissed = true; }

    // Mouse handling while it is open; all return whether the box changed.
    bool mouse_down(int x, int y);
    bool mouse_move(int x, int y, Size display);
    bool mouse_up(int x, int y);
    bool dragging() const { return m_drag.has_value(); }

    void draw(const Framebuffer& target) const;

private:
    std::string m_text;
    std::string m_title;
    TextLayout m_text_layout;
    TextLayout m_title_layout;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_dismissed = false;
    bool m_ok_pressed = false;
    std::optional<std::pair<int, int>> m_drag; // pointer offset within the box
};

}
