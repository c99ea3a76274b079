/*
 * Feeds synthetic input to a Desktop over the headless back end: each event is dispatched, timers
 * due at the current virtual time fire, and the desktop draws if it needs to. The clock moves only
 * through run_to, which runs the desktop's own loop under the backend's time limit.
 */
#include "platform/headless/headless_driver.h"

#include <utility>

namespace platform {

HeadlessDriver::HeadlessDriver(Size display)
    : m_backend(display)
    , m_desktop(m_backend)
{
}

void HeadlessDriver::send(const Event& event)
{
    m_desktop.dispatch(event);
    m_desktop.fire_due_timers(m_backend.now());
    m_desktop.render_if_needed();
}

void HeadlessDriver::mouse_down(int x, int y)
{
    send({ Event::Type::MouseDown, x, y });
}

void HeadlessDriver::mouse_move(int x, int y)
{
    send({ Event::Type::MouseMove, x, y });
}

void HeadlessDriver::mouse_up(int x, int y)
{
    send({ Event::Type::MouseUp, x, y });
}

void HeadlessDriver::click_at(int x, int y)
{
    // The move comes first, so the press and release land where the pointer already is.
    mouse_move(x, y);
    mouse_down(x, y);
    mouse_up(x, y);
}

void HeadlessDriver::press(Key key)
{
    send({ Event::Type::KeyDown, 0, 0, key });
}

void HeadlessDriver::close_command()
{
    send({ Event::Type::CloseCommand });
}

void HeadlessDriver::resize(Size display)
{
    m_backend.set_display(display);
    send({ Event::Type::DisplayResized, display.width, display.height });
}

void HeadlessDriver::advance(Milliseconds span)
{
    run_to(m_backend.now() + span);
}

void HeadlessDriver::stall(Milliseconds span)
{
    // The clock jumps before the loop runs, so its single wake finds every timer in the span due
    // at once.
    m_backend.set_now(m_backend.now() + span);
    run_to(m_backend.now());
}

void HeadlessDriver::run_to(Clock::time_point target)
{
    m_backend.set_time_limit(target);
    bool turned = false;
    // std::exchange makes the first check false, so the loop turns at least once even when the
    // target is already reached, as in stall.
    m_desktop.run_until([&] { return std::exchange(turned, true) && m_backend.now() >= target; });
    m_backend.set_time_limit(std::nullopt);
    // A tick that ended the program stops the loop early; the time still passes.
    if (m_backend.now() < target)
        m_backend.set_now(target);
}

}
