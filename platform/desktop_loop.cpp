/*
 * Runs the event loop and turns collected damage into frames. run_until waits for an event or the
 * next timer deadline, dispatches the event, fires due timers and presents damage, until its
 * condition holds or the program ends. message_box runs this loop nested until the box is
 * dismissed. render_if_needed hands the back end an update planned from the damage, the top
 * screen's background and the areas the controls and the box cover; the back end then calls paint
 * for each framebuffer area it needs.
 */
#include "platform/desktop.h"

#include "platform/message_box.h"
#include "platform/render.h"

namespace platform {

void Desktop::paint(const Framebuffer& target) const
{
    // With no open screen, the area is filled black.
    if (Screen* top = top_screen())
        draw_screen(target, *top);
    else
        fill_rect(target, target.bounds(), 0x000000);
    if (m_message_box)
        m_message_box->draw(target);
}

std::vector<PixelRect> Desktop::covering() const
{
    std::vector<PixelRect> out;
    if (Screen* top = top_screen()) {
        for (const auto& control : top->controls()) {
            if (control->visible())
                out.push_back(control->drawn_rect());
        }
    }
    if (m_message_box)
        out.push_back(m_message_box->rect());
    return out;
}

void Desktop::render()
{
    damage_all();
    render_if_needed();
}

void Desktop::render_if_needed()
{
    if (m_ended)
        return;
    // Damage outside the display is dropped before planning.
    m_damage.clip(m_display);
    if (m_damage.empty())
        return;
    Screen* top = top_screen();
    Update update = plan_update(m_damage, top ? top->background().xrgb() : 0x000000, covering());
    // Cleared before presenting, so only damage added after this point is left for the next frame.
    m_damage.clear();
    m_backend.present(update, [this](const Framebuffer& frame) { paint(frame); });
}

void Desktop::run_until(const std::function<bool()>& done)
{
    // Draws once before waiting, so pending damage shows even if done() already holds.
    render_if_needed();
    while (!m_ended && !done()) {
        if (std::optional<Event> event = m_backend.wait_event(next_deadline()))
            dispatch(*event);
        fire_due_timers(m_backend.now());
        render_if_needed();
    }
}

void Desktop::message_box(std::string_view text, std::string_view title)
{
    // A second box while one is open, or any box after the program has ended, returns at once
    // without being shown.
    if (m_message_box || m_ended)
        return;
    m_message_box = std::make_unique<MessageBox>(std::string(text), std::string(title), m_display);
    damage(m_message_box->rect());
    update_pointer();
    run_until([&] { return m_message_box->dismissed(); });
    // The box's area is damaged again so the screen below it is redrawn once the box goes.
    damage(m_message_box->rect());
    m_message_box.reset();
    update_pointer();
}

}
