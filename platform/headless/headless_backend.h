#pragma once

// The third back end beside X11 and Win32: an offscreen frame, a clock that
// moves only when told, and events queued by whoever drives it. Nothing is
// shown and nothing waits; the benchmarks, the README's picture of the menu
// and the tests draw the program through it.

#include "platform/backend.h"

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    void set_window_icon(std::span<const Image> sizes) override { m_icon = sizes; }
    void open_url(std::string_view address) override { m_opened.emplace_back(address); }
    void end_program() override { m_ended = true; }

    // The input: events wait in a queue until a loop asks for the next one.
    void queue(const Event& event) { m_queue.push_back(event); }
    // Called when a wait finds the queue empty; it may queue more.
    void set_idle_hook(std::function<void()> hook) { m_idle_hook = std::move(hook); }
    // What a wait gets when even the idle hook queued nothing. Without an
    // answer it gets no event, as at the end of a real wait in which nothing
    // happened, so a loop that waits for input it will never get (a message
    // box with no one to dismiss it) turns for ever: whoever opens one says
    // here what answers it.
    void set_out_of_input(std::function<std::optional<Event>()> answer) { m_out_of_input = std::move(answer); }

    // The clock.
    void set_now(Clock::time_point now) { m_now = now; }
    // While a driver moves the clock on to a time, an empty queue lets the
    // clock run to the next deadline, but no further than that time, and
    // waits end there with no event.
    void set_time_limit(std::optional<Clock::time_point> limit) { m_limit = limit; }

    void set_display(Size display) { m_display = display; }

    // What it shows.
    Framebuffer frame() const;
    std::uint32_t pixel(int x, int y) const { return frame().pixel(x, y); }
    Pointer pointer() const { return m_pointer; }
    const Cursor* custom_cursor() const { return m_cursor; }
    std::span<const Image> window_icon() const { return m_icon; }
    bool ended() const { return m_ended; }
    int presented() const { return m_presented; }
    // What the last frame presented: the fills, then the drawn areas.
    const Update& last_update() const { return m_last_update; }
    // The web addresses handed to the browser, in order.
    const std::vector<std::string>& opened_urls() const { return m_opened; }

private:
    Size m_display;
    Clock::time_point m_now;
    std::optional<Clock::time_point> m_limit;
    std::vector<std::uint32_t> m_pixels;
    Size m_frame_size;
    std::deque<Event> m_queue;
    std::function<void()> m_idle_hook;
    std::function<std::optional<Event>()> m_out_of_input;
    Pointer m_pointer = Pointer::Arrow;
    const Cursor* m_cursor = nullptr;
    std::span<const Image> m_icon;
    bool m_ended = false;
    int m_presented = 0;
    Update m_last_update;
    std::vector<std::string> m_opened;
};

}
