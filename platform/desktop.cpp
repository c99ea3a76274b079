/*
 * Keeps the stack of screens, bottom first, and changes it: it opens a screen at the top, raises a
 * screen together with the screens it owns, closes all of them when the program ends, and drops
 * closed ones. Closed screens stay in the stack, skipped by open_screens and top_screen, until
 * collect_closed removes them. collect_closed does nothing while a handler runs, so pointers that
 * handler holds stay valid. Opening or raising a screen damages the whole display and refreshes
 * the pointer shape.
 */
#include "platform/desktop.h"

#include "platform/message_box.h"

#include <algorithm>

namespace platform {

Desktop::Desktop(Backend& backend)
    : m_backend(backend)
    , m_display(backend.display_size())
{
    // So that the first frame presents the whole display.
    damage_all();
}

Desktop::~Desktop() = default;

void Desktop::open(std::unique_ptr<Screen> screen, Screen* owner)
{
    screen->m_owner = owner;
    Screen& opened = *screen;
    // Pushed last, so it becomes the top screen.
    m_screens.push_back(std::move(screen));
    if (!opened.icon().empty())
        m_backend.set_window_icon(opened.icon());
    // Shown maximised: the first resize lays it out before it is first drawn.
    opened.on_resize();
    damage_all();
    update_pointer();
}

void Desktop::bring_to_front(Screen& screen)
{
    if (!screen.is_open())
        return;
    auto it = std::find_if(m_screens.begin(), m_screens.end(), [&](auto& s) { return s.get() == &screen; });
    if (it == m_screens.end())
        return;
    // A screen owned by another always stays above its owner, so the owned ones come along.
    std::vector<std::unique_ptr<Screen>> moved;
    moved.push_back(std::move(*it));
    m_screens.erase(it);
    // Only screens owned directly by this one come along; they keep their relative order and are
    // stacked above it.
    for (auto owned = m_screens.begin(); owned != m_screens.end();) {
        if ((*owned)->is_open() && (*owned)->owner() == &screen) {
            moved.push_back(std::move(*owned));
            owned = m_screens.erase(owned);
        } else {
            ++owned;
        }
    }
    for (auto& s : moved)
        m_screens.push_back(std::move(s));
    damage_all();
    update_pointer();
}

void Desktop::end_program()
{
    // Set before the screens are closed, so dispatch, drawing and timers stop from now on.
    m_ended = true;
    for (auto& screen : m_screens)
        screen->close();
    m_backend.end_program();
}

std::vector<Screen*> Desktop::open_screens() const
{
    std::vector<Screen*> out;
    for (const auto& screen : m_screens) {
        if (screen->is_open())
            out.push_back(screen.get());
    }
    return out;
}

Screen* Desktop::top_screen() const
{
    for (auto it = m_screens.rbegin(); it != m_screens.rend(); ++it) {
        if ((*it)->is_open())
            return it->get();
    }
    return nullptr;
}

void Desktop::collect_closed()
{
    if (m_dispatch_depth > 0)
        return;
    // A press on a screen that has closed is forgotten before the screen is freed, so a later
    // release is never compared with a freed screen.
    if (m_pressed_screen && !m_pressed_screen->is_open()) {
        m_pressed_screen = nullptr;
        m_pressed.reset();
    }
    std::erase_if(m_screens, [](auto& screen) { return !screen->is_open(); });
}

void Desktop::resize_all()
{
    for (Screen* screen : open_screens())
        screen->on_resize();
    if (m_message_box)
        m_message_box->fit(m_display);
    damage_all();
}

}
