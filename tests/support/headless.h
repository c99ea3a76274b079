#pragma once

// The back end the tests and benchmarks drive: an offscreen framebuffer, a
// virtual clock that only moves when told, and events that the test injects.
// It lives with the tests, not in the window layer: no build of the program
// runs on it, and what it does when its input runs out is a test's choice.

#include "platform/backend.h"
#include "platform/desktop.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class HeadlessBackend final : public platform::Backend {
public:
    explicit HeadlessBackend(platform::Size display);

    platform::Size display_size() const override { return m_display; }
    platform::Clock::time_point now() const override { return m_now; }
    std::optional<platform::Event> wait_event(std::optional<platform::Clock::time_point> deadline) override;
    void present(const platform::Update& update, const std::function<void(const platform::Framebuffer&)>& paint) override;
    void set_pointer(platform::Pointer pointer) override { m_pointer = pointer; }
    void set_custom_cursor(const platform::Cursor& cursor) override { m_cursor = &cursor; }
    void set_window_icon(std::span<const platform::Image> sizes) override { m_icon = sizes; }
    void open_url(std::string_view address) override { m_opened.emplace_back(address); }
    void end_program() override { m_ended = true; }

    // What a test drives and reads.
    void queue(const platform::Event& event) { m_queue.push_back(event); }
    // Called when a loop finds the queue empty; it may queue more. Once it
    // queues nothing, the back end answers as a user who presses Enter, which
    // ends the message box's nested loop.
    void set_idle_hook(std::function<void()> hook) { m_idle_hook = std::move(hook); }
    void set_now(platform::Clock::time_point now) { m_now = now; }
    // While the driver moves the clock on to a time, an empty queue lets the
    // clock run to the next deadline, but no further than that time, and
    // waits end there with no event.
    void set_time_limit(std::optional<platform::Clock::time_point> limit) { m_limit = limit; }
    void set_display(platform::Size display) { m_display = display; }
    platform::Framebuffer frame() const;
    std::uint32_t pixel(int x, int y) const { return frame().pixel(x, y); }
    platform::Pointer pointer() const { return m_pointer; }
    const platform::Cursor* custom_cursor() const { return m_cursor; }
    std::span<const platform::Image> window_icon() const { return m_icon; }
    bool ended() const { return m_ended; }
    int presented() const { return m_presented; }
    // What the last frame presented: the fills, then the drawn areas.
    const platform::Update& last_update() const { return m_last_update; }
    // The web addresses handed to the browser, in order.
    const std::vector<std::string>& opened_urls() const { return m_opened; }

private:
    platform::Size m_display;
    platform::Clock::time_point m_now;
    std::optional<platform::Clock::time_point> m_limit;
    std::vector<std::uint32_t> m_pixels;
    platform::Size m_frame_size;
    std::deque<platform::Event> m_queue;
    std::function<void()> m_idle_hook;
    platform::Pointer m_pointer = platform::Pointer::Arrow;
    const platform::Cursor* m_cursor = nullptr;
    std::span<const platform::Image> m_icon;
    bool m_ended = false;
    int m_presented = 0;
    platform::Update m_last_update;
    std::vector<std::string> m_opened;
};

// Drives a desktop on the headless back end as a user would, one event at a
// time, drawing after each like the real event loop does.
class HeadlessDriver {
public:
    explicit HeadlessDriver(platform::Size display);

    platform::Desktop& desktop() { return m_desktop; }
    HeadlessBackend& backend() { return m_backend; }

    void click_at(int x, int y);
    void mouse_down(int x, int y);
    void mouse_move(int x, int y);
    void mouse_up(int x, int y);
    void press(platform::Key key);
    void close_command();
    void resize(platform::Size display);
    // Lets the span pass on the virtual clock, running the desktop's own
    // loop: it wakes at each deadline, fires every timer then due in the
    // order of their deadlines and draws, as it does on the real clock.
    void advance(platform::Milliseconds span);
    // The program could not run for the span (the system was busy): the
    // clock jumps on at once, and the loop wakes late, once, with every
    // timer due in the span due together.
    void stall(platform::Milliseconds span);
    platform::Clock::time_point now() const { return m_backend.now(); }

    std::uint32_t pixel(int x, int y) const { return m_backend.pixel(x, y); }

private:
    void send(const platform::Event& event);
    // Runs the loop for at least one turn, until the clock reaches the target.
    void run_to(platform::Clock::time_point target);

    HeadlessBackend m_backend;
    platform::Desktop m_desktop;
};

}
