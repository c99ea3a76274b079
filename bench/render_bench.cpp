// Drawing and presenting one whole frame on the headless back end, at the
// display sizes that matter: a full-HD panel and a 4K one. Every case puts the
// program in its state through the same clicks a user makes, then redraws.

#include "app/Program.h"
#include "platform/headless/headless_driver.h"

#include <benchmark/benchmark.h>

namespace {

using platform::HeadlessDriver;
using platform::Size;

Size size_of(const benchmark::State& state)
{
    return { static_cast<int>(state.range(0)), static_cast<int>(state.range(1)) };
}

// The arrow of an instruction panel whose banner is centred on the display
// (668 pixels wide) and whose arrow target lies at +632..656, +120..144.
int arrow_x(Size display) { return display.width / 2 - 334 + 644; }

void draw_frames(benchmark::State& state, HeadlessDriver& driver, std::uint32_t expected_at_centre)
{
    Size const display = size_of(state);
    if (driver.pixel(display.width / 2, display.height - 20) != expected_at_centre) {
        state.SkipWithError("the program is not in the state this case draws");
        return;
    }
    for (auto _ : state) {
        driver.desktop().damage_all();
        driver.desktop().render_if_needed();
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Pixely's black field: one plain colour over the whole display.
void plain_colour(benchmark::State& state)
{
    HeadlessDriver driver(size_of(state));
    start_program(driver.desktop());
    driver.advance(platform::Milliseconds(0)); // the first frame, as the event loop draws it
    driver.click_at(130, 405); // the menu's "KONTROLA PIXELŮ" entry
    driver.click_at(arrow_x(size_of(state)), 112 + 132);
    draw_frames(state, driver, 0x000000);
}

// The menu with its pictures and its advisory text.
void menu(benchmark::State& state)
{
    HeadlessDriver driver(size_of(state));
    start_program(driver.desktop());
    driver.advance(platform::Milliseconds(0)); // the first frame, as the event loop draws it
    draw_frames(state, driver, 0xFFFFFF);
}

// Konvergence: the line pattern over the banner, with the panel's labels.
void konvergence(benchmark::State& state)
{
    HeadlessDriver driver(size_of(state));
    start_program(driver.desktop());
    driver.advance(platform::Milliseconds(0)); // the first frame, as the event loop draws it
    driver.click_at(140, 509); // the menu's "CHYBA KONVERGENCE" entry
    if (driver.pixel(28, 30) != 0xFFFFFF) {
        state.SkipWithError("Konvergence did not open over the menu");
        return;
    }
    draw_frames(state, driver, 0xFFFFFF);
}

}

BENCHMARK(plain_colour)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
BENCHMARK(menu)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
BENCHMARK(konvergence)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
