/*
 * Implements the headless back end. When the queue is empty, wait_event moves the virtual clock
 * instead of sleeping, first within a driver's time limit, and otherwise through the idle hook and
 * the out-of-input answer. present replays each Update into a packed pixel vector, filling first
 * and then painting each drawn area clipped to the frame.
 */
#include "platform/headless/headless_backend.h"

#include "platform/render.h"

namespace platform {

HeadlessBackend::HeadlessBackend(Size display)
    : m_display(display)
    , m_now(Clock::time_point {} + std::chrono::hours(1))
    , m_pixels(static_cast<std::size_t>(display.width) * static_cast<std::size_t>(display.height), 0)
    , m_frame_size(display)
{
}

std::optional<Event> HeadlessBackend::wait_event(std::optional<Clock::time_point> deadline)
{
    // Under a time limit an empty queue never reaches the idle hook. The clock moves, never
    // backwards, to the earlier of the deadline and the limit: at 10 ms, with a deadline of 40 ms
    // and a limit of 100 ms, it moves to 40 ms.
    if (m_queue.empty() && m_limit) {
        Clock::time_point wake = deadline && *deadline < *m_limit ? *deadline : *m_limit;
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
        return m_out_of_input ? m_out_of_input() : std::nullopt;
    }
    Event event = m_queue.front();
    m_queue.pop_front();
    return event;
}

void HeadlessBackend::present(const Update& update, const std::function<void(const Framebuffer&)>& paint)
{
    m_last_update = update;
    // The frame takes the new size only here, so frame() keeps the old size, matching the pixel
    // vector, until the next present.
    if (m_frame_size != m_display) {
        // A frame of a new size holds nothing yet: all of it is drawn.
        m_frame_size = m_display;
        m_pixels.assign(static_cast<std::size_t>(m_display.width) * static_cast<std::size_t>(m_display.height), 0);
        m_last_update = { {}, { frame().bounds() } };
    }
    const Framebuffer whole = frame();
    for (const Fill& fill : m_last_update.fills)
        fill_rect(whole, fill.rect, fill.xrgb);
    for (const PixelRect& rect : m_last_update.drawn) {
        PixelRect area = intersect(rect, whole.bounds());
        if (!area.empty())
            paint({ whole.row(area.top) + area.left, area.width(), area.height(), whole.stride, area.top, area.left });
    }
    ++m_presented;
}

Framebuffer HeadlessBackend::frame() const
{
    // The const_cast lets a const backend hand out a writable Framebuffer; the stride equals the
    // width because rows are packed.
    return { const_cast<std::uint32_t*>(m_pixels.data()), m_frame_size.width, m_frame_size.height, m_frame_size.width };
}

}
