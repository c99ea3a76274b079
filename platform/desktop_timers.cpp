#include "platform/desktop.h"

namespace platform {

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

}
