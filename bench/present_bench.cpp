// Drawing a plain full-screen colour and showing it on a real X server, as a
// colour change does: the renderer fills each strip and the strips go to the
// window through shared memory. Needs DISPLAY (run under Xvfb at the size
// to measure); without one the case is skipped.

#include "platform/render.h"
#include "platform/x11/x11_strips.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

namespace {

void X11_PlainColourFrame(benchmark::State& state)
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
    auto strips = platform::X11Strips::create(display, window);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        colour ^= 0xFFFFFF;
        strips->draw_frame(width, height, [&](const platform::Framebuffer& frame) { platform::fill_rect(frame, frame.bounds(), colour); });
        // Until the server has put the last strip on the window.
        XSync(display, False);
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    strips.reset();
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}

BENCHMARK(X11_PlainColourFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
