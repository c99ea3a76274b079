// Showing a change on a real X server: a plain full-screen colour, which goes
// as one fill the server makes, and the same area drawn pixel by pixel, which
// goes through the presenter's buffers band by band. Needs DISPLAY (run under
// Xvfb at the size to measure); without one the cases are skipped.

#include "platform/render.h"
#include "platform/x11/x11_presenter.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

namespace {

void present_whole_display(benchmark::State& state, bool as_fill)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    auto presenter = platform::X11Presenter::create(display, window);
    std::uint32_t colour = 0;
    const platform::PixelRect all { 0, 0, width, height };
    for (auto _ : state) {
        colour ^= 0xFFFFFF;
        platform::Update update;
        if (as_fill)
            update.fills.push_back({ all, colour });
        else
            update.drawn.push_back(all);
        presenter->present(update, [&](const platform::Framebuffer& frame) { platform::fill_rect(frame, frame.bounds(), colour); });
        // Until the server has put the whole change on the window.
        XSync(display, False);
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    presenter.reset();
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void X11_PlainColourAsFill(benchmark::State& state)
{
    present_whole_display(state, true);
}

void X11_PlainColourDrawn(benchmark::State& state)
{
    present_whole_display(state, false);
}

}

BENCHMARK(X11_PlainColourAsFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(X11_PlainColourDrawn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
