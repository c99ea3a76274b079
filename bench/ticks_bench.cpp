// Whether the timed tests keep time on the real clock: the screens run on a
// back end whose clock is the system's steady clock and whose waits really
// sleep, and the benchmark reports how far the last tick lands from where it
// belongs (10 s after the start click for the power-supply test, 18 s for the
// colour sequence).

#include "app/Program.h"
#include "platform/headless/headless_driver.h"
#include "screens/colour/Barvy.h"
#include "screens/colour/Zdroj.h"

#include <benchmark/benchmark.h>

#include <thread>

using namespace platform;
using platform::HeadlessDriver;

namespace {

// Runs the desktop's loop as the real one does, waiting on the steady clock.
class RealClockLoop {
public:
    explicit RealClockLoop(HeadlessDriver& driver)
        : m_driver(driver)
    {
    }

    // Waits for timers and fires them until the screen has closed; returns when it closed.
    Clock::time_point run_until_closed(const Screen& screen)
    {
        Desktop& desktop = m_driver.desktop();
        while (screen.is_open()) {
            auto deadline = desktop.next_deadline();
            if (!deadline)
                break;
            // Sleep to a millisecond before the deadline, then finish the wait finely, as the SDL loop does.
            std::this_thread::sleep_until(*deadline - std::chrono::milliseconds(1));
            while (Clock::now() < *deadline) { }
            Clock::time_point now = Clock::now();
            m_driver.backend().set_now(now);
            desktop.fire_due_timers(now);
            desktop.render_if_needed();
            if (!screen.is_open())
                return now;
        }
        return Clock::now();
    }

private:
    HeadlessDriver& m_driver;
};

template<typename S>
void run_timed_test(benchmark::State& state, std::chrono::milliseconds expected)
{
    for (auto _ : state) {
        HeadlessDriver driver({ 1920, 1080 });
        driver.backend().set_now(Clock::now());
        start_program(driver.desktop());
        Screen& screen = driver.desktop().show<S>(driver.desktop().top_screen());
        driver.desktop().render_if_needed();
        Clock::time_point start = Clock::now();
        driver.backend().set_now(start);
        // The start click on the panel's arrow.
        for (const auto& control : screen.controls()) {
            if (control->name() == "Label3" && control->on_click)
                control->on_click();
        }
        RealClockLoop loop(driver);
        Clock::time_point closed = loop.run_until_closed(screen);
        double error_ms = std::chrono::duration<double, std::milli>(closed - start - expected).count();
        state.counters["last_tick_error_ms"] = error_ms;
        state.SetIterationTime(std::chrono::duration<double>(closed - start).count());
    }
}

void Zdroj_TenthTickOnTime(benchmark::State& state)
{
    run_timed_test<Zdroj>(state, std::chrono::milliseconds(10000));
}

void Barvy_SixthTickOnTime(benchmark::State& state)
{
    run_timed_test<Barvy>(state, std::chrono::milliseconds(18000));
}

}

BENCHMARK(Zdroj_TenthTickOnTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Barvy_SixthTickOnTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
