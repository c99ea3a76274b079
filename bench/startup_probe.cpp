// Start-up and click latency of the real program, seen from outside as a
// person sees it: the probe starts the program on the current X display and
// polls the root window until the menu's pixels are there; then it clicks
// through the pixel test with xdotool and times each change of colour.
// It reads the program's peak resident memory with the menu shown.
//
// Usage: startup_probe path/to/lumetra [starts, default 10]
// DISPLAY must name a server of 1920 x 1080 (bench/startup_probe.sh starts one).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    int x;
    int y;
    unsigned long rgb;
};

unsigned long pixel_at(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    unsigned long const value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

bool all_match(Display* display, const std::vector<Probe>& probes)
{
    return std::all_of(probes.begin(), probes.end(), [&](const Probe& p) { return pixel_at(display, p.x, p.y) == p.rgb; });
}

// Polls until every probe shows its colour; the time it took, or nothing after 5 s.
std::optional<Clock::time_point> wait_for(Display* display, const std::vector<Probe>& probes)
{
    auto const give_up = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < give_up) {
        if (all_match(display, probes))
            return Clock::now();
    }
    return std::nullopt;
}

pid_t spawn(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return child;
}

long peak_rss_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

double ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void report(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-40s min %7.2f  median %7.2f  max %7.2f ms  (%zu runs)\n", what, values.front(), values[values.size() / 2], values.back(), values.size());
}

// The menu is up: the logo's orange bar, the white page, the quit picture's orange K.
constexpr unsigned long k_not_black = ~0ul;

const std::vector<Probe> k_menu { { 28, 30, 0xFF9A00 }, { 300, 120, 0xFFFFFF } };

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: startup_probe path/to/lumetra [starts]\n", stderr);
        return 2;
    }
    int const starts = argc > 2 ? std::atoi(argv[2]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("startup_probe: no X display\n", stderr);
        return 1;
    }
    int const width = DisplayWidth(display, DefaultScreen(display));
    int const height = DisplayHeight(display, DefaultScreen(display));
    std::printf("display %d x %d\n", width, height);

    std::vector<double> first_frame;
    std::vector<double> rss;
    for (int run = 0; run < starts; ++run) {
        // Start each run from a black root, so a frame left by the run before cannot count.
        XSetWindowBackground(display, DefaultRootWindow(display), BlackPixel(display, DefaultScreen(display)));
        XClearWindow(display, DefaultRootWindow(display));
        XSync(display, False);
        if (all_match(display, k_menu)) {
            std::fputs("startup_probe: the menu's pixels show before the program starts\n", stderr);
            return 1;
        }
        auto const started = Clock::now();
        pid_t const child = spawn({ argv[1] });
        if (child < 0) {
            std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[1]);
            return 1;
        }
        auto const shown = wait_for(display, k_menu);
        if (!shown) {
            std::fputs("startup_probe: the menu did not show within 5 s\n", stderr);
            end(child);
            return 1;
        }
        first_frame.push_back(ms(*shown - started));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rss.push_back(static_cast<double>(peak_rss_kib(child)) / 1024.0);
        if (run + 1 < starts)
            end(child);
        else {
            // The last run stays for the clicks: the pixel test's five steps.
            int const arrow_x = width / 2 - 334 + 644;
            struct Step {
                const char* what;
                int x, y;
                Probe expect;
            };
            Step const steps[] = {
                { "open Pixely", 130, 405, { 28, 30, 0xFFFFFF } },
                { "arrow: black field", arrow_x, 244, { 10, 10, 0x000000 } },
                // The panel returns on black: any colour but black at a point of the banner.
                { "click: panel on black", width / 2, height - 40, { width / 2 - 334 + 300, 252, k_not_black } },
                { "arrow: white field", arrow_x, 244, { 10, 10, 0xFFFFFF } },
                { "click: red field", width / 2, height - 40, { 10, 10, 0xFF0000 } },
                { "click: the menu", width / 2, height - 40, { 28, 30, 0xFF9A00 } },
            };
            std::vector<double> after_delivery;
            std::vector<double> with_xdotool;
            for (const Step& step : steps) {
                Probe const expect = step.expect;
                // The pointer goes first; only the click itself is timed.
                int status = 0;
                waitpid(spawn({ "xdotool", "mousemove", std::to_string(step.x), std::to_string(step.y) }), &status, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                auto const asked = Clock::now();
                pid_t const clicker = spawn({ "xdotool", "click", "--delay", "0", "1" });
                waitpid(clicker, &status, 0);
                auto const delivered = Clock::now();
                std::optional<Clock::time_point> seen;
                if (expect.rgb == k_not_black)
                    seen = [&]() -> std::optional<Clock::time_point> {
                        auto const give_up = Clock::now() + std::chrono::seconds(5);
                        while (Clock::now() < give_up)
                            if (pixel_at(display, expect.x, expect.y) != 0x000000)
                                return Clock::now();
                        return std::nullopt;
                    }();
                else
                    seen = wait_for(display, { expect });
                if (!seen) {
                    std::fprintf(stderr, "startup_probe: step '%s' showed no change within 5 s\n", step.what);
                    end(child);
                    return 1;
                }
                after_delivery.push_back(ms(*seen - delivered));
                with_xdotool.push_back(ms(*seen - asked));
                std::printf("  %-24s %6.2f ms after the click was delivered (%6.2f ms with xdotool)\n", step.what, ms(*seen - delivered), ms(*seen - asked));
            }
            report("click delivered to colour presented", after_delivery);
            end(child);
        }
    }
    report("process start to first menu frame", first_frame);
    std::sort(rss.begin(), rss.end());
    std::printf("%-40s min %7.2f  max %7.2f MiB\n", "peak RSS with the menu shown", rss.front(), rss.back());
    XCloseDisplay(display);
    return 0;
}
