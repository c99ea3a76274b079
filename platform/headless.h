#pragma once

// The back end for tests: an offscreen framebuffer, a virtual clock that only
// moves when told, and events that the test injects.

#include "platform/backend.h"
#include "platform/desktop.h"

#include <deque>
#include <functional>
#include <vector>

namespace platform {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Size display);

    Size display_size() const override { return m_display; }
    Clock::time_point now() const override { return m_now; }
    std::optional<Event> wait_event(std::optional<Clock::time_point> deadline) override;
    void present(const Update& update, const std::function<void(const Framebuffer&)>& paint) override;
    void set_pointer(Pointer pointer) override { m_pointer = pointer; }
    void set_custom_cursor(const Cursor& cursor) override { m_cursor = &cursor; }
    void set_window_icon(const Image& icon) override { m_icon = &icon; }
    std::uintptr_t window_handle() const override { return 0x1000; }
    void end_program() override { m_ended = true; }

    // What a test drives and reads.
    void queue(const Event& event) { m_queue.push_back(event); }
    // Called when a nested loop (the message box) finds the queue empty; it may queue more.
    void set_idle_hook(std::function<void()> hook) { m_idle_hook = std::move(hook); }
    void set_now(Clock::time_point now) { m_now = now; }
    void set_display(Size display) { m_display = display; }
    Framebuffer frame() const;
    std::uint32_t pixel(int x, int y) const { return frame().pixel(x, y); }
    Pointer pointer() const { return m_pointer; }
    const Cursor* custom_cursor() const { return m_cursor; }
    const Image* window_icon() const { return m_icon; }
    bool ended() const { return m_ended; }
    int presented() const { return m_presented; }
    // What the last frame presented: the fills, then the drawn areas.
    const Update& last_update() const { return m_last_update; }

private:
    Size m_display;
    Clock::time_point m_now;
    std::vector<std::uint32_t> m_pixels;
    Size m_frame_size;
    std::deque<Event> m_queue;
    std::function<void()> m_idle_hook;
    Pointer m_pointer = Pointer::Arrow;
    const Cursor* m_cursor = nullptr;
    const Image* m_icon = nullptr;
    bool m_ended = false;
    int m_presented = 0;
    Update m_last_update;
};

// Drives a desktop on the headless back end as a user would, one event at a
// time, drawing after each like the real event loop does.
class HeadlessDriver {
public:
    explicit HeadlessDriver(Size display);

    Desktop& desktop() { return m_desktop; }
    HeadlessBackend& backend() { return m_backend; }

    void click_at(int x, int y);
    void mouse_down(int x, int y);
    void mouse_move(int x, int y);
    void mouse_up(int x, int y);
    void press(Key key);
    void close_command();
    void resize(Size display);
    // Moves the virtual clock on, firing every timer due in the span in order, then draws.
    void advance(Milliseconds span);
    Clock::time_point now() const { return m_backend.now(); }

    std::uint32_t pixel(int x, int y) const { return m_backend.pixel(x, y); }

private:
    void send(const Event& event);

    HeadlessBackend m_backend;
    Desktop m_desktop;
};

}
