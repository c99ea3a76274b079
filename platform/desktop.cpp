#include "platform/desktop.h"

#include "platform/message_box.h"
#include "platform/render.h"
#include "platform/shell.h"

#include <algorithm>

namespace platform {

Desktop::Desktop(Backend& backend)
    : m_backend(backend)
    , m_display(backend.display_size())
    , m_url_opener(open_web_address)
{
    damage_all();
}

Desktop::~Desktop() = default;

void Desktop::open(std::unique_ptr<Screen> screen, Screen* owner)
{
    screen->m_owner = owner;
    Screen& opened = *screen;
    m_screens.push_back(std::move(screen));
    if (opened.icon())
        m_backend.set_window_icon(*opened.icon());
    // Shown maximised: the first resize lays it out before it is first drawn.
    opened.on_resize();
    damage_all();
    update_pointer();
}

void Desktop::show(Screen& screen)
{
    bring_to_front(screen);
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

void Desktop::update_pointer()
{
    Pointer pointer = Pointer::Arrow;
    if (!m_message_box) {
        if (Screen* top = top_screen()) {
            Control* control = top->control_at(m_mouse_x, m_mouse_y);
            pointer = control && control->pointer() == Pointer::Custom ? Pointer::Custom : top->pointer();
        }
    }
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
        m_pressed = top->control_at(event.x, event.y);
        return;
    }
    if (event.type != Event::Type::MouseUp)
        return;
    // A click is a press and a release on the same control (or both on the screen itself).
    Control* target = top->control_at(event.x, event.y);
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
        if (event.area.empty())
            damage_all();
        else
            damage(event.area);
        break;
    case Event::Type::NoMoreInput:
        break;
    case Event::Type::BackendLost:
        end_program();
        break;
    }
    --m_dispatch_depth;
    if (!m_ended)
        update_pointer();
    collect_closed();
}

std::optional<Clock::time_point> Desktop::next_deadline() const
{
    std::optional<Clock::time_point> next;
    for (const auto& screen : m_screens) {
        if (!screen->is_open())
            continue;
        for (const auto& timer : screen->timers()) {
            if (auto deadline = timer->deadline(); deadline && (!next || *deadline < *next))
                next = deadline;
        }
    }
    return next;
}

void Desktop::fire_due_timers(Clock::time_point now)
{
    // Each pass fires the timer whose deadline is earliest; a tick may close
    // its screen or enable other timers, so the list is read afresh each time.
    for (;;) {
        if (m_ended)
            return;
        Timer* due = nullptr;
        for (const auto& screen : m_screens) {
            if (!screen->is_open())
                continue;
            for (const auto& timer : screen->timers()) {
                auto deadline = timer->deadline();
                if (deadline && *deadline <= now && (!due || *deadline < *due->deadline()))
                    due = timer.get();
            }
        }
        if (!due)
            return;
        due->advance_deadline(now);
        ++m_dispatch_depth;
        if (due->on_tick)
            due->on_tick();
        --m_dispatch_depth;
        if (!m_ended)
            update_pointer();
        collect_closed();
    }
}

void Desktop::paint(const Framebuffer& target) const
{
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
    m_damage.clip(m_display);
    if (m_damage.empty())
        return;
    Screen* top = top_screen();
    Update update = plan_update(m_damage, top ? top->background().xrgb() : 0x000000, covering());
    m_damage.clear();
    m_backend.present(update, [this](const Framebuffer& frame) { paint(frame); });
}

void Desktop::message_box(std::string_view text, std::string_view title)
{
    if (m_message_box || m_ended)
        return;
    m_message_box = std::make_unique<MessageBox>(std::string(text), std::string(title), m_display);
    damage(m_message_box->rect());
    update_pointer();
    render_if_needed();
    run_nested_until([&] { return m_message_box->dismissed(); });
    damage(m_message_box->rect());
    m_message_box.reset();
    update_pointer();
}

void Desktop::run_nested_until(const std::function<bool()>& done)
{
    while (!done() && !m_ended) {
        std::optional<Event> event = m_backend.wait_event(next_deadline());
        if (event) {
            if (event->type == Event::Type::NoMoreInput) {
                // Nothing will ever answer the box (a test ran out of input): let it go.
                if (m_message_box)
                    m_message_box->dismiss();
            } else {
                dispatch(*event);
            }
        }
        fire_due_timers(m_backend.now());
        render_if_needed();
    }
}

int Desktop::run()
{
    render_if_needed();
    while (!m_ended && top_screen()) {
        std::optional<Event> event = m_backend.wait_event(next_deadline());
        if (event) {
            if (event->type == Event::Type::NoMoreInput)
                break;
            dispatch(*event);
        }
        fire_due_timers(m_backend.now());
        render_if_needed();
    }
    return 0;
}

void Desktop::open_url(std::uintptr_t parent, std::string_view operation, std::string_view url, std::string_view parameters)
{
    if (m_url_opener)
        m_url_opener(parent, operation, url, parameters);
}

}
