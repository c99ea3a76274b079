// Timers under the virtual clock: the first tick one interval after enabling,
// ticks on a fixed grid, and a timer that dies with its screen.

#include "tests/layer_scene.h"

namespace {

using namespace layer_testing;
using namespace std::chrono_literals;

class Timers : public LayerTest {
protected:
    Scene<0>& open_timers(Milliseconds first, Milliseconds second = 0ms)
    {
        std::vector<ControlDesign> design { { .id = { "Timer1", ControlKind::Timer }, .interval = first } };
        if (second.count() > 0)
            design.push_back({ .id = { "Timer2", ControlKind::Timer }, .interval = second });
        return open(std::move(design));
    }

    // One timer, recorded and enabled; the test's time starts now.
    Timer& start_one(Milliseconds interval)
    {
        Timer& timer = open_timers(interval).timer_named("Timer1");
        record(timer);
        m_start = backend().now();
        EXPECT_TRUE(timer.set_enabled(true));
        return timer;
    }

    // Two timers, both recorded and enabled together; the test's time starts now.
    Scene<0>& start_two(Milliseconds first, Milliseconds second)
    {
        auto& screen = open_timers(first, second);
        record(screen.timer_named("Timer1"));
        record(screen.timer_named("Timer2"));
        m_start = backend().now();
        EXPECT_TRUE(screen.timer_named("Timer1").set_enabled(true));
        EXPECT_TRUE(screen.timer_named("Timer2").set_enabled(true));
        return screen;
    }

    // Records, per tick, the timer's name and the time since the test's start.
    void record(Timer& timer)
    {
        timer.on_tick = [this, &timer] { m_ticks.emplace_back(timer.name(), since_start()); };
    }
    Milliseconds since_start() { return std::chrono::duration_cast<Milliseconds>(backend().now() - m_start); }

    using Tick = std::pair<std::string, Milliseconds>;
    std::vector<Tick> m_ticks;
    Clock::time_point m_start = Clock::time_point {};
};

TEST_F(Timers, ATimerStaysStillUntilEnabledAndFirstTicksOneIntervalLater)
{
    auto& screen = open_timers(3000ms);
    Timer& timer = screen.timer_named("Timer1");
    record(timer);
    driver().advance(10000ms); // disabled from the design
    EXPECT_TRUE(m_ticks.empty());

    m_start = backend().now();
    ASSERT_TRUE(timer.set_enabled(true));
    driver().advance(2999ms);
    EXPECT_TRUE(m_ticks.empty());
    driver().advance(1ms);
    EXPECT_EQ(m_ticks, (std::vector<Tick> { { "Timer1", 3000ms } }));

    // Enabling an enabled timer does not restart its interval.
    driver().advance(1000ms);
    ASSERT_TRUE(timer.set_enabled(true));
    driver().advance(2000ms);
    EXPECT_EQ(m_ticks.size(), 2u);
}

TEST_F(Timers, TicksKeepToTheirGridHoweverTheClockIsAdvanced)
{
    // Ten seconds in uneven steps; every tick comes at a whole second.
    start_one(1000ms);
    for (Milliseconds step : { 7ms, 993ms, 1ms, 1499ms, 3500ms, 333ms, 667ms, 3000ms })
        driver().advance(step);
    std::vector<Tick> expected;
    for (int k = 1; k <= 10; ++k)
        expected.emplace_back("Timer1", k * 1000ms);
    EXPECT_EQ(m_ticks, expected);
}

TEST_F(Timers, ALateWakeDoesNotShiftTheTicksThatFollow)
{
    // The event loop may get to a tick late; the next tick still comes on the
    // grid, and a long stall gives one tick, not a burst to catch up.
    Timer& timer = start_one(1000ms);
    for (Milliseconds wake : { 1030ms, 2999ms, 6500ms }) {
        backend().set_now(m_start + wake);
        desktop().fire_due_timers(backend().now());
    }
    driver().advance(7000ms - since_start());
    EXPECT_EQ(m_ticks, (std::vector<Tick> { { "Timer1", 1030ms }, { "Timer1", 2999ms }, { "Timer1", 6500ms }, { "Timer1", 7000ms } }));
    ASSERT_TRUE(timer.deadline().has_value());
    EXPECT_EQ(*timer.deadline() - m_start, 8000ms);
}

TEST_F(Timers, DisablingStopsTheTicksAndEnablingAgainStartsAFreshInterval)
{
    Timer& timer = start_one(1000ms);
    driver().advance(2500ms);
    ASSERT_TRUE(timer.set_enabled(false));
    EXPECT_FALSE(timer.enabled());
    driver().advance(5000ms);
    EXPECT_EQ(m_ticks.size(), 2u);
    ASSERT_TRUE(timer.set_enabled(true)); // at 7500 ms
    driver().advance(1000ms);
    ASSERT_EQ(m_ticks.size(), 3u);
    EXPECT_EQ(m_ticks.back().second, 8500ms);
}

TEST_F(Timers, TwoTimersFireInTheOrderOfTheirDeadlines)
{
    start_two(300ms, 250ms);
    driver().advance(1000ms); // in one step: the order must still be by deadline
    EXPECT_EQ(m_ticks, (std::vector<Tick> {
                           { "Timer2", 250ms },
                           { "Timer1", 300ms },
                           { "Timer2", 500ms },
                           { "Timer1", 600ms },
                           { "Timer2", 750ms },
                           { "Timer1", 900ms },
                           { "Timer2", 1000ms },
                       }));
}

TEST_F(Timers, AfterAStallEveryDueTimerFiresOnceInTheOrderOfItsDeadline)
{
    // Woken late, the loop finds several timers due at once: the one whose
    // deadline came first fires first, each fires once, and the next ticks
    // come back on their grids.
    start_two(300ms, 250ms);
    driver().stall(1000ms);
    EXPECT_EQ(m_ticks, (std::vector<Tick> { { "Timer2", 1000ms }, { "Timer1", 1000ms } }));
    driver().advance(300ms);
    EXPECT_EQ(m_ticks, (std::vector<Tick> {
                           { "Timer2", 1000ms },
                           { "Timer1", 1000ms },
                           { "Timer1", 1200ms },
                           { "Timer2", 1250ms },
                       }));
}

TEST_F(Timers, ClosingTheScreenInItsOwnTickStopsTheTimerAndTheHandlerRunsOn)
{
    auto& screen = open_timers(1000ms);
    Timer& timer = screen.timer_named("Timer1");
    int ticks = 0;
    bool ran_to_the_end = false;
    Outcome after_close = Outcome::done();
    timer.on_tick = [&] {
        if (++ticks < 3)
            return;
        screen.close();
        after_close = timer.set_enabled(true);
        ran_to_the_end = true;
    };
    ASSERT_TRUE(timer.set_enabled(true));
    driver().advance(10000ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(ran_to_the_end);
    EXPECT_FALSE(after_close.ok()) << "a timer of a closed screen was enabled again";
    EXPECT_EQ(desktop().top_screen(), nullptr);
    EXPECT_FALSE(desktop().next_deadline().has_value());
}

TEST_F(Timers, ATimerOfAnotherScreenTicksOnWhenOneScreenCloses)
{
    auto& below = open_timers(700ms);
    auto& above = open<1>({ { .id = { "Timer1", ControlKind::Timer }, .interval = 500ms } }, &below);
    int below_ticks = 0, above_ticks = 0;
    below.timer_named("Timer1").on_tick = [&] { ++below_ticks; };
    above.timer_named("Timer1").on_tick = [&] {
        if (++above_ticks == 2)
            above.close();
    };
    ASSERT_TRUE(below.timer_named("Timer1").set_enabled(true));
    ASSERT_TRUE(above.timer_named("Timer1").set_enabled(true));
    driver().advance(3500ms);
    EXPECT_EQ(above_ticks, 2);
    EXPECT_EQ(below_ticks, 5);
    EXPECT_EQ(desktop().top_screen(), &below);
}

TEST_F(Timers, WhatATickPaintsIsDrawn)
{
    // What a tick paints is on the display before the next tick comes.
    auto& screen = open_timers(1000ms);
    const Colour sequence[] = { colours::blue, colours::green, colours::red, colours::black };
    std::size_t step = 0;
    screen.timer_named("Timer1").on_tick = [&] {
        if (step < std::size(sequence))
            screen.set_background(sequence[step++]);
    };
    ASSERT_TRUE(screen.timer_named("Timer1").set_enabled(true));
    for (Colour colour : sequence) {
        driver().advance(1000ms);
        EXPECT_TRUE(pixel_is(frame(), 400, 300, colour.xrgb()));
    }
}

}
