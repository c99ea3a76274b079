/*
 * Stands in for a window and event source. HeadlessBackend keeps a pixel buffer, a virtual clock
 * that starts an hour past the clock's epoch, and an event queue. HeadlessDriver hands each user
 * action to the desktop as one event, then fires due timers and renders. Time moves only through
 * run_to, which sets a limit so that wait_event advances the clock instead of waiting.
 */
#include "tests/support/headless.h"

#include "platform/render.h"

#include <utility>

namespace testing_support {

HeadlessBackend::HeadlessBackend(platform::Size display)
    : m_display(display)
    , m_now(platform::Clock::time_point {} + std::chrono::hours(1))
    , m_pixels(static_cast<std::size_t>(display.width) * static_cast<std::size_t>(display.height), 0)
    , m_frame_size(display)
{
}

std::optional<platform::Event> HeadlessBackend::wait_event(std::optional<platform::Clock::time_point> deadline)
{
    // Under a time limit, an empty queue moves the clock to the nearer of deadline and limit,
    // never backwards, and returns no event so the loop can test its stop condition. With now at
    // 0, a deadline of 30 and a limit of 50, the clock goes to 30.
    if (m_queue.empty() && m_limit) {
        platform::Clock::time_point wake = deadline && *deadline < *m_limit ? *deadline : *m_limit;
        if (wake > m_now)
            m_now = wake;
        return std::nullopt;
    }
    if (m_queue.empty() && m_idle_hook)
        m_idle_hook();
    if (m_queue.empty()) {
        // Waiting on the virtual clock: jump to the deadline, as the real clock would get there.
        if (deadline && *deadline > m_now)
            m_now = *deadline;
        // Nothing more will come: a loop still waiting is the message box's.
        return platform::Event { platform::Event::Type::KeyDown, 0, 0, platform::Key::Enter };
    }
    platform::Event event = m_queue.front();
    m_queue.pop_front();
    return event;
}

void HeadlessBackend::present(const platform::Update& update, const std::function<void(const platform::Framebuffer&)>& paint)
{
    m_last_update = update;
    if (m_frame_size != m_display) {
        // A frame of a new size holds nothing yet: all of it is drawn.
        m_frame_size = m_display;
        m_pixels.assign(static_cast<std::size_t>(m_display.width) * static_cast<std::size_t>(m_display.height), 0);
        m_last_update = { {}, { frame().bounds() } };
    }
    const platform::Framebuffer whole = frame();
    // Fills are applied before paints, so painted areas land over filled ones.
    for (const platform::Fill& fill : m_last_update.fills)
        platform::fill_rect(whole, fill.rect, fill.xrgb);
    // Each drawn rectangle is clipped to the frame. paint gets a view starting at the area's
    // top-left pixel with the whole frame's stride, plus the area's top and left.
    for (const platform::PixelRect& rect : m_last_update.drawn) {
        platform::PixelRect area = platform::intersect(rect, whole.bounds());
        if (!area.empty())
            paint({ whole.row(area.top) + area.left, area.width(), area.height(), whole.stride, area.top, area.left });
    }
    ++m_presented;
}

platform::Framebuffer HeadlessBackend::frame() const
{
    return { const_cast<std::uint32_t*>(m_pixels.data()), m_frame_size.width, m_frame_size.height, m_frame_size.width };
}

HeadlessDriver::HeadlessDriver(platform::Size display)
    : m_backend(display)
    , m_desktop(m_backend)
{
}

void HeadlessDriver::send(const platform::Event& event)
{
    m_desktop.dispatch(event);
    // After every event, the timers due at the current virtual time fire and then one render
    // follows, so the test reads the frame the event led to.
    m_desktop.fire_due_timers(m_backend.now());
    m_desktop.render_if_needed();
}

void HeadlessDriver::mouse_down(int x, int y)
{
    send({ platform::Event::Type::MouseDown, x, y });
}

void HeadlessDriver::mouse_move(int x, int y)
{
    send({ platform::Event::Type::MouseMove, x, y });
}

void HeadlessDriver::mouse_up(int x, int y)
{
    send({ platform::Event::Type::MouseUp, x, y });
}

void HeadlessDriver::click_at(int x, int y)
{
    // A click is three separate events, each followed by its own timers and render.
    mouse_move(x, y);
    mouse_down(x, y);
    mouse_up(x, y);
}

void HeadlessDriver::press(platform::Key key)
{
    send({ platform::Event::Type::KeyDown, 0, 0, key });
}

void HeadlessDriver::close_command()
{
    send({ platform::Event::Type::CloseCommand });
}

void HeadlessDriver::resize(platform::Size display)
{
    m_backend.set_display(display);
    send({ platform::Event::Type::DisplayResized, display.width, display.height });
}

void HeadlessDriver::advance(platform::Milliseconds span)
{
    run_to(m_backend.now() + span);
}

void HeadlessDriver::stall(platform::Milliseconds span)
{
    // Unlike advance, the clock jumps first, so every timer due within span sees one late clock
    // reading instead of being reached step by step.
    m_backend.set_now(m_backend.now() + span);
    run_to(m_backend.now());
}

void HeadlessDriver::run_to(platform::Clock::time_point target)
{
    m_backend.set_time_limit(target);
    bool turned = false;
    // std::exchange makes the first check false, so the loop turns at least once even when the
    // clock is already at the target.
    m_desktop.run_until([&] { return std::exchange(turned, true) && m_backend.now() >= target; });
    m_backend.set_time_limit(std::nullopt);
    // A tick that ended the program stops the loop early; the time still passes.
    if (m_backend.now() < target)
        m_backend.set_now(target);
}

}
