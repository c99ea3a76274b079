#pragma once

#include "platform/backend.h"

#include <memory>

namespace platform {

// The real window on Windows: one borderless, topmost window covering the
// primary monitor and kept off the taskbar. Screens are layers drawn into a
// frame of the whole display, which also answers the system's requests to
// paint the window again.
class Win32Backend final : public Backend {
public:
    // Null, with one line on stderr, when the window cannot be made.
    static std::unique_ptr<Win32Backend> open(const char* caption);
    ~Win32Backend() override;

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
    explicit Win32Backend(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}
