#pragma once

#include "platform/backend.h"

#include <memory>

namespace platform {

// The real window on an X11 display: one borderless window covering the
// display, in the full-screen state and kept off the taskbar. Screens are
// layers drawn into it, only where they changed.
class X11Backend final : public Backend {
public:
    // Null, with one line on stderr, when there is no display to open.
    static std::unique_ptr<X11Backend> open(const char* caption);
    ~X11Backend() override;

    Size display_size() const override;
    Clock::time_point now() const override { return Clock::now(); }
    std::optional<Event> wait_event(std::optional<Clock::time_point> deadline) override;
    void present(const Update& update, const std::function<void(const Framebuffer&)>& paint) override;
    void set_pointer(Pointer pointer) override;
    void set_custom_cursor(const Cursor& cursor) override;
    void set_window_icon(std::span<const Image> sizes) override;
    void open_url(std::string_view address) override;
    [[noreturn]] void end_program() override;

    struct State;

private:
    explicit X11Backend(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}
