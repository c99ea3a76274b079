/*
 * Lays out, sizes, places, drives and draws a message box with an icon, wrapped text, a title bar
 * and one OK button. The constructor fits the box to the icon and text row, the title and the
 * button, then centres it on the display. The mouse handlers drag the box by its title bar and
 * press, cancel or dismiss through the button. They report whether anything shown changed, and
 * draw paints from the current position and pressed state.
 */
#include "platform/message_box.h"

#include "platform/render.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int k_title_height = 22;
constexpr int k_margin = 14;
constexpr int k_icon_size = 32;
constexpr int k_button_width = 88;
constexpr int k_button_height = 26;

constexpr std::uint32_t k_face = 0xF0F0F0;
constexpr std::uint32_t k_outline = 0x000000;
constexpr std::uint32_t k_title_bar = 0x1C3C8C;
constexpr std::uint32_t k_title_text = 0xFFFFFF;
constexpr std::uint32_t k_button_face = 0xE1E1E1;
constexpr std::uint32_t k_button_pressed = 0xC8C8C8;
constexpr std::uint32_t k_icon_disc = 0x1E5AC8;

}

MessageBox::MessageBox(std::string text, std::string title, Size display)
    : m_text(std::move(text))
    , m_title(std::move(title))
{
    m_text_layout = layout_text(k_text_font, m_text, k_max_text_width);
    // The title gets a limit of 1 << 20 pixels, and only its first line's width is used below.
    m_title_layout = layout_text(k_title_font, m_title, 1 << 20);
    int text_width = 0;
    for (const auto& line : m_text_layout.lines)
        text_width = std::max(text_width, line.width);
    int title_width = m_title_layout.lines.empty() ? 0 : m_title_layout.lines.front().width;
    // The width is the largest of the icon-and-text row, the title and the button, each with its
    // margins. Text 200 pixels wide gives 14 + 32 + 14 + 200 + 14 = 274, which beats a 150-pixel
    // title's 178 and the button's 116.
    m_width = std::max({ k_margin + k_icon_size + k_margin + text_width + k_margin, title_width + 2 * k_margin, k_button_width + 2 * k_margin });
    int body = std::max(k_icon_size, m_text_layout.height());
    // With text 48 pixels high, body is 48 and the height is 22 + 14 + 48 + 14 + 26 + 14 = 138.
    m_height = k_title_height + k_margin + body + k_margin + k_button_height + k_margin;
    // The box is centred first, then clamped exactly as any later move is.
    move_to((display.width - m_width) / 2, (display.height - m_height) / 2, display);
}

PixelRect MessageBox::title_bar() const
{
    return { m_x, m_y, m_x + m_width, m_y + k_title_height };
}

PixelRect MessageBox::ok_button() const
{
    int left = m_x + (m_width - k_button_width) / 2;
    int top = m_y + m_height - k_margin - k_button_height;
    return { left, top, left + k_button_width, top + k_button_height };
}

void MessageBox::move_to(int x, int y, Size display)
{
    // The box goes anywhere on the display, right into its corners, but never off it.
    m_x = std::clamp(x, 0, std::max(0, display.width - m_width));
    m_y = std::clamp(y, 0, std::max(0, display.height - m_height));
}

bool MessageBox::mouse_down(int x, int y)
{
    if (title_bar().contains(x, y)) {
        // Stores where in the box the grab landed, so later moves keep that point under the
        // pointer.
        m_drag = std::make_pair(x - m_x, y - m_y);
        return false;
    }
    // Returns true only here, when the button's pressed look changes.
    if (ok_button().contains(x, y)) {
        m_ok_pressed = true;
        return true;
    }
    return false;
}

bool MessageBox::mouse_move(int x, int y, Size display)
{
    if (!m_drag)
        return false;
    int old_x = m_x, old_y = m_y;
    move_to(x - m_drag->first, y - m_drag->second, display);
    return old_x != m_x || old_y != m_y;
}

bool MessageBox::mouse_up(int x, int y)
{
    // Any release ends a drag. A press on the button dismisses only if it is released over the
    // button. Released elsewhere, the press is cancelled, but the button still redraws as raised,
    // hence true.
    m_drag.reset();
    if (!m_ok_pressed)
        return false;
    m_ok_pressed = false;
    if (ok_button().contains(x, y))
        m_dismissed = true;
    return true;
}

void MessageBox::draw(const Framebuffer& target) const
{
    PixelRect box = rect();
    fill_rect(target, box, k_face);
    fill_rect(target, title_bar(), k_title_bar);
    outline_rect(target, box, k_outline);
    // A one-pixel line on the title bar's bottom row separates it from the body.
    fill_rect(target, { box.left, box.top + k_title_height - 1, box.right, box.top + k_title_height }, k_outline);
    PixelRect title_clip { box.left + 1, box.top + 1, box.right - 1, box.top + k_title_height - 1 };
    draw_text(target, title_clip, k_title_font, m_title_layout, box.left + 8, box.top + (k_title_height - m_title_layout.line_height) / 2, Colour::from_rgb(k_title_text));

    // The question icon: a disc with a question mark, hard-edged so its outline stays crisp.
    int icon_x = box.left + k_margin, icon_y = box.top + k_title_height + k_margin;
    PixelRect icon_clip { icon_x, icon_y, icon_x + k_icon_size, icon_y + k_icon_size };
    PixelRect clip = intersect(icon_clip, target.bounds());
    for (int y = clip.top; y < clip.bottom; ++y) {
        for (int x = clip.left; x < clip.right; ++x) {
            // Pixel offsets 0 to 31 from the icon's corner centre on 15.5, so the disc of radius
            // 15.5 fills the 32-pixel square. The loop only visits the clipped area, so the direct
            // row writes stay inside the target.
            double dx = x - icon_x - 15.5, dy = y - icon_y - 15.5;
            if (dx * dx + dy * dy <= 15.5 * 15.5)
                target.row(y)[x] = k_icon_disc;
        }
    }
    TextLayout mark = layout_text(k_mark_font, k_mark, k_icon_size);
    int mark_width = mark.lines.empty() ? 0 : mark.lines.front().width;
    draw_text(target, icon_clip, k_mark_font, mark, icon_x + (k_icon_size - mark_width) / 2, icon_y + (k_icon_size - mark.line_height) / 2, colours::white);

    int text_x = icon_x + k_icon_size + k_margin;
    // The text clip ends at the button's top, so text cannot run into the button row.
    PixelRect text_clip { text_x, icon_y, box.right - k_margin + 1, ok_button().top };
    draw_text(target, text_clip, k_text_font, m_text_layout, text_x, icon_y, colours::black);

    PixelRect button = ok_button();
    // The pressed colour shows only while the mouse is held down after pressing on the button.
    fill_rect(target, button, m_ok_pressed ? k_button_pressed : k_button_face);
    outline_rect(target, button, k_outline);
    TextLayout ok = layout_text(k_text_font, k_button_caption, k_button_width);
    int ok_width = ok.lines.empty() ? 0 : ok.lines.front().width;
    draw_text(target, button, k_text_font, ok, button.left + (k_button_width - ok_width) / 2, button.top + (k_button_height - ok.line_height) / 2, colours::black);
}

}
