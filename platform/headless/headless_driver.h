#pragma once

// A desktop on the headless back end, driven as a user would drive it: one
// event at a time, drawing after each as the real event loop does, with the
// virtual clock moved on through the desktop's own loop.

#include "platform/desktop.h"
#include "platform/headless/headless_backend.h"

namespace platform {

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
    // Lets the span pass on the virtual clock, running the desktop's own
    // loop: it wakes at each deadline, fires every timer then due in the
    // order of their deadlines and draws, as it does on the real clock.
    void advance(Milliseconds span);
    // The program could not run for the span (the system was busy): the
    // clock jumps on at once, and the loop wakes late, once, with every
    // timer due in the span due together.
    void stall(Milliseconds span);
    Clock::time_point now() const { return m_backend.now(); }

    std::uint32_t pixel(int x, int y) const { return m_backend.pixel(x, y); }

private:
    void send(const Event& event);
    // Runs the loop for at least one turn, until the clock reaches the target.
    void run_to(Clock::time_point target);

    HeadlessBackend m_backend;
    Desktop m_desktop;
};

}
