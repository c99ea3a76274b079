#pragma once

// The window layer's root: the open screens in their stacking order, event
// dispatch, timers, the modal message box and drawing. One user-interface
// thread runs it; every handler runs to its end before the next event.
//
// Its parts live where a reader would look for them: the screen stack in
// desktop.cpp, events and the pointer in desktop_input.cpp, timers in
// desktop_timers.cpp, and the event loop with drawing and the modal box in
// desktop_loop.cpp.

#include "platform/backend.h"
#include "platform/screen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class MessageBox;

class Desktop {
public:
    explicit Desktop(Backend& backend);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Backend& backend() const { return m_backend; }
    Size display_size() const { return m_display; }

    // Shows a screen modeless above its owner. A screen of this kind that is
    // not open is built from its design first; an open one comes to the front.
    template<typename S>
    S& show(Screen* owner = nullptr)
    {
        static_assert(std::is_base_of_v<Screen, S>);
        for (auto& screen : m_screens) {
            if (screen->is_open()) {
                if (auto* existing = dynamic_cast<S*>(screen.get())) {
                    bring_to_front(*existing);
                    return *existing;
                }
            }
        }
        auto created = std::make_unique<S>(*this);
        S& result = *created;
        open(std::move(created), owner);
        return result;
    }
    // Ends the program at once, with every screen.
    void end_program();
    bool ended() const { return m_ended; }

    // The modal message box: text, title, a question icon and one OK button.
    // Returns when the user presses OK or Enter; meanwhile other events run
    // in a nested loop and clicks outside the box do nothing.
    void message_box(std::string_view text, std::string_view title);
    const MessageBox* open_message_box() const { return m_message_box.get(); }

    // Open screens, bottom first.
    std::vector<Screen*> open_screens() const;
    Screen* top_screen() const;

    // Handles one event from the back end.
    void dispatch(const Event& event);
    // Fires, in order of their deadlines, every timer due by now.
    void fire_due_timers(Clock::time_point now);
    std::optional<Clock::time_point> next_deadline() const;
    // Presents what changed since the last frame, if anything did.
    void render_if_needed();
    // Presents the whole display again, whether or not anything changed.
    void render();
    // Draws what the display shows over the framebuffer's area: the top
    // screen with its controls, and the message box over it.
    void paint(const Framebuffer& target) const;
    // The event loop: waits for the next event or timer, handles it, fires
    // the timers that are due and draws, until done() holds or the program
    // ends. The program runs in it, and the message box runs a nested one.
    void run_until(const std::function<bool()>& done);

    // The pointer the display shows at the last mouse position.
    Pointer current_pointer() const { return m_current_pointer; }

    // Marks an area of the display as no longer showing what the layer holds.
    void damage(const PixelRect& rect) { m_damage.add(rect); }
    void damage_all() { m_damage.add_all(m_display); }
    // What the next frame presents.
    const Damage& pending_damage() const { return m_damage; }

    // Hands a web address to the system's browser through the back end.
    void open_url(std::string_view address) { m_backend.open_url(address); }

private:
    void open(std::unique_ptr<Screen> screen, Screen* owner);
    void bring_to_front(Screen& screen);
    void resize_all();
    void collect_closed();
    void update_pointer();
    void handle_mouse(const Event& event);
    // The areas the top screen's visible controls and the message box draw over.
    std::vector<PixelRect> covering() const;

    Backend& m_backend;
    Size m_display;
    std::vector<std::unique_ptr<Screen>> m_screens; // bottom first
    std::unique_ptr<MessageBox> m_message_box;
    bool m_ended = false;
    Damage m_damage;
    int m_dispatch_depth = 0;
    int m_mouse_x = -1;
    int m_mouse_y = -1;
    // The control (or screen, as null) under the button when it went down.
    std::optional<Control*> m_pressed;
    Screen* m_pressed_screen = nullptr;
    Pointer m_current_pointer = Pointer::Arrow;

    friend class Screen;
};

}
