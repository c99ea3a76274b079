/*
 * Turns back-end events into effects on the desktop and keeps the shown pointer shape up to date.
 * dispatch counts its nesting in m_dispatch_depth, hands mouse events to handle_mouse, and after
 * each event refreshes the pointer and collects closed screens. When a handler opens the message
 * box, the events of its nested loop run at depth one or more, so closed screens are freed only
 * after the outer handler returns. While the box is open it takes all mouse input, and Enter or
 * the close command dismisses it.
 */
#include "platform/desktop.h"

#include "platform/message_box.h"

namespace platform {

void Desktop::update_pointer()
{
    // Stays Arrow whenever the message box is open or no screen is open.
    Pointer pointer = Pointer::Arrow;
    if (!m_message_box) {
        if (Screen* top = top_screen()) {
            Control* control = top->control_at(m_mouse_x, m_mouse_y);
            // A control's Custom pointer wins over the screen's; any other control pointer falls
            // back to the screen's.
            pointer = control && control->pointer() == Pointer::Custom ? Pointer::Custom : top->pointer();
        }
    }
    // The back end is told only when the shape changes.
    if (pointer != m_current_pointer) {
        m_current_pointer = pointer;
        m_backend.set_pointer(pointer);
    }
}

void Desktop::handle_mouse(const Event& event)
{
    m_mouse_x = event.x;
    m_mouse_y = event.y;
    if (m_message_box) {
        // Modal: only the box takes the mouse.
        bool changed = false;
        // The box's area before the event is kept, so a box that moves gets both its old and its
        // new area redrawn.
        PixelRect before = m_message_box->rect();
        if (event.type == Event::Type::MouseDown)
            changed = m_message_box->mouse_down(event.x, event.y);
        else if (event.type == Event::Type::MouseMove)
            changed = m_message_box->mouse_move(event.x, event.y, m_display);
        else if (event.type == Event::Type::MouseUp)
            changed = m_message_box->mouse_up(event.x, event.y);
        if (changed) {
            damage(before);
            damage(m_message_box->rect());
        }
        return;
    }
    Screen* top = top_screen();
    if (!top)
        return;
    if (event.type == Event::Type::MouseDown) {
        m_pressed_screen = top;
        // Holds null when the press lands on the screen itself; because the optional is still set,
        // this differs from having no press.
        m_pressed = top->control_at(event.x, event.y);
        return;
    }
    if (event.type != Event::Type::MouseUp)
        return;
    // A click is a press and a release on the same control (or both on the screen itself).
    Control* target = top->control_at(event.x, event.y);
    // For example, a press on a button and a release on the screen give a null target against a
    // stored button, so no click fires.
    bool same = m_pressed_screen == top && m_pressed.has_value() && *m_pressed == target;
    m_pressed_screen = nullptr;
    m_pressed.reset();
    if (!same)
        return;
    if (target) {
        if (target->on_click)
            target->on_click();
    } else {
        top->on_click();
    }
}

void Desktop::dispatch(const Event& event)
{
    if (m_ended)
        return;
    ++m_dispatch_depth;
    switch (event.type) {
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
    case Event::Type::MouseMove:
        handle_mouse(event);
        break;
    case Event::Type::KeyDown:
        if (m_message_box && event.key == Key::Enter)
            m_message_box->dismiss();
        break;
    case Event::Type::DisplayResized:
        // Ignores sizes that are not positive or that equal the current one, so such events cause
        // no relayout.
        if (event.x > 0 && event.y > 0 && Size { event.x, event.y } != m_display) {
            m_display = { event.x, event.y };
            resize_all();
        }
        break;
    case Event::Type::CloseCommand:
        if (m_message_box)
            m_message_box->dismiss();
        else if (Screen* top = top_screen())
            top->on_close_command();
        break;
    case Event::Type::Exposed:
        // An empty area means the whole display must be redrawn.
        if (event.area.empty())
            damage_all();
        else
            damage(event.area);
        break;
    case Event::Type::BackendLost:
        end_program();
        break;
    }
    --m_dispatch_depth;
    if (!m_ended)
        update_pointer();
    // Runs after the depth is lowered, so only the outermost dispatch, at depth 0, frees closed
    // screens.
    collect_closed();
}

}
