// The real program measured from outside, as a person meets it, side by side
// with the reference client (bench/reference_client.c), the least an X client
// can do for the same work, on the same X server in the same run:
//
//   start   process start to the first complete first frame: every point of a
//           grid over the display shows its settled colour (the menu; the
//           reference's white fill); CPU time and peak memory once settled
//   change  a full-screen colour change: click sent to the new colour at the
//           centre and at all four corners (the pixel test's fields; the
//           reference's click to fill)
//   walk    peak resident memory over start and a walk through all seven tests
//           (the reference: start and seven clicks)
//   idle    context switches over 10 s on the menu and on a static test
//   libs    shared libraries mapped into the process
//
// Clicks go through the XTest extension, the way a pointer's clicks reach the
// server; pixels are read back from the root window. Runs of the two programs
// alternate where they can, so that a load drifting on a shared machine falls
// on both alike. Figures are medians with the range beside them.
//
// Usage: startup_probe --lumetra PATH --reference PATH [--runs N] [--walks N]
//                      [--what start,change,walk,idle,libs]
// DISPLAY names the server to measure on (bench/startup_probe.sh starts one).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so each measured program inherits the probe's environment, DISPLAY
// included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Durations are reported in fractional milliseconds: 1500 microseconds becomes 1.5.
double ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// ---- The display ---------------------------------------------------------

// A pixel's colour as 0xRRGGBB at 8 bits a channel, whatever the depth.
struct Channel {
    // Position of the mask's lowest set bit and the run of set bits above it; both zero stand for
    // a visual without that channel.
    int shift = 0;
    int bits = 0;
};

// Finds the lowest set bit of the mask, then counts the set bits above it; for a 5-6-5 green mask
// 0x07E0 this gives shift 5 and bits 6.
Channel channel_of(unsigned long mask)
{
    Channel c;
    if (!mask)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    while ((mask >> (c.shift + c.bits)) & 1)
        ++c.bits;
    return c;
}

// One connection to the X server with the root window's size, depth and channel layout, read once
// at open; every pixel read and colour conversion below uses these.
struct Server {
    Display* display = nullptr;
    Window root = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    Channel red, green, blue;

    // On failure the display stays null and the other fields stay zero; main checks the display
    // before anything else.
    static Server open()
    {
        Server s;
        s.display = XOpenDisplay(nullptr);
        if (!s.display)
            return s;
        int const screen = DefaultScreen(s.display);
        s.root = DefaultRootWindow(s.display);
        s.width = DisplayWidth(s.display, screen);
        s.height = DisplayHeight(s.display, screen);
        s.depth = DefaultDepth(s.display, screen);
        Visual const* visual = DefaultVisual(s.display, screen);
        s.red = channel_of(visual->red_mask);
        s.green = channel_of(visual->green_mask);
        s.blue = channel_of(visual->blue_mask);
        return s;
    }

    // Widens or narrows one channel to 8 bits: wider channels keep their top 8 bits, narrower ones
    // are shifted up and their top bits repeated into the gap, so full scale stays full scale; 31
    // in 5 bits gives 248 | 7 = 255.
    static unsigned to8(unsigned long pixel, Channel c)
    {
        if (c.bits == 0)
            return 0;
        unsigned long const value = (pixel >> c.shift) & ((1ul << c.bits) - 1);
        return static_cast<unsigned>(c.bits >= 8 ? value >> (c.bits - 8) : (value << (8 - c.bits)) | (value >> (2 * c.bits - 8 > 0 ? 2 * c.bits - 8 : 0)));
    }
    // The reverse of to8: 8 bits spread over a wider channel by repeating the top bits below, or
    // cut to their top bits for a narrower one; 255 becomes 1020 | 3 = 1023 in a 10-bit channel
    // and 31 in a 5-bit one.
    static unsigned long from8(unsigned value, Channel c)
    {
        if (c.bits == 0)
            return 0;
        unsigned long const scaled = c.bits >= 8 ? (static_cast<unsigned long>(value) << (c.bits - 8)) | (value >> (16 - c.bits)) : value >> (8 - c.bits);
        return scaled << c.shift;
    }
    // Packs the three channels of a raw pixel as 0xRRGGBB.
    unsigned rgb(unsigned long pixel) const { return to8(pixel, red) << 16 | to8(pixel, green) << 8 | to8(pixel, blue); }
    // What a colour becomes on this display: at depth 16 it loses bits.
    unsigned shown_as(unsigned rgb_value) const
    {
        // A round trip through the display's own pixel format, so comparisons with read-back
        // pixels hold at any depth; with 5 bits of red, 0x12 becomes 0x10.
        return rgb(from8(rgb_value >> 16 & 0xFF, red) | from8(rgb_value >> 8 & 0xFF, green) | from8(rgb_value & 0xFF, blue));
    }

    // One pixel of the root window, as the screen shows it with whatever windows lie on top; a
    // failed read gives 0xFFFFFFFF, which no packed colour equals.
    unsigned pixel(int x, int y) const
    {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFFu;
        unsigned const value = rgb(XGetPixel(image, 0, 0));
        XDestroyImage(image);
        return value;
    }

    // The whole display, one colour a pixel, row by row.
    std::vector<unsigned> grab() const
    {
        // Row-major: the pixel at x, y sits at y * width + x.
        std::vector<unsigned> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // In bands, so that a large display never needs one huge request.
        int const band = std::max(1, (4 << 20) / (width * 4));
        for (int top = 0; top < height; top += band) {
            int const rows = std::min(band, height - top);
            XImage* image = XGetImage(display, root, 0, top, static_cast<unsigned>(width), static_cast<unsigned>(rows), AllPlanes, ZPixmap);
            // A band that cannot be read is left at zero, which reads as black.
            if (!image)
                continue;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = rgb(XGetPixel(image, x, y));
            XDestroyImage(image);
        }
        return pixels;
    }

    // Gives the root a black background and repaints it, then waits for the server, so the next
    // measurement starts from a black display with no earlier picture left on the root.
    void clear_root_black() const
    {
        XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
        XClearWindow(display, root);
        XSync(display, False);
    }
};

// ---- Clicks through XTest --------------------------------------------------

// libXtst is opened at run time: the benchmark then needs no development
// package beyond what the program's build needs.
struct XTest {
    using FakeButton = int (*)(Display*, unsigned, int, unsigned long);
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
    // Filled by load; the click, motion and key helpers call through them unchecked, so main loads
    // them before any measurement.
    FakeButton button = nullptr;
    FakeMotion motion = nullptr;
    FakeKey key = nullptr;

    // Resolves the three XTest calls by name; true only when the library and all three symbols are
    // found.
    bool load()
    {
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!library)
            return false;
        button = reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent"));
        motion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
        key = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
        return button && motion && key;
    }
};

// Shared by every helper that moves the pointer, clicks or presses a key.
XTest g_pointer;

void move_to(const Server& s, int x, int y)
{
    // Screen -1 asks XTest for the current screen and delay 0 sends the event at once; XSync
    // returns once the server has taken it.
    g_pointer.motion(s.display, -1, x, y, 0);
    XSync(s.display, False);
    // The motion is handled before the click comes, so the click alone is timed.
    std::this_thread::sleep_for(milliseconds(60));
}

// Presses and releases the left button where the pointer is; returns when the
// press was sent.
Clock::time_point click(const Server& s)
{
    // Taken before the press is sent, so the measured span includes the request's trip to the
    // server.
    auto const sent = Clock::now();
    // Button 1 down and up with no delay between them, so the program sees one whole click.
    g_pointer.button(s.display, 1, True, 0);
    g_pointer.button(s.display, 1, False, 0);
    XSync(s.display, False);
    return sent;
}

Clock::time_point click_at(const Server& s, int x, int y)
{
    // move_to's 60 ms pause lies before the time this returns.
    move_to(s, x, y);
    return click(s);
}

void press_return(const Server& s)
{
    // The keycode for Return depends on the server's keyboard map, so it is looked up each time.
    unsigned const code = XKeysymToKeycode(s.display, XK_Return);
    g_pointer.key(s.display, code, True, 0);
    g_pointer.key(s.display, code, False, 0);
    XSync(s.display, False);
}

// ---- The program under measurement ---------------------------------------

struct Process {
    // name labels the report rows and the error file; path is the executable that is spawned.
    std::string name;
    std::string path;
    pid_t pid = -1;
    // The child's standard error goes to this file, so errors() can quote it when the child ends
    // early.
    std::string errors_file;
    std::optional<int> ended; // exit status once it has ended

    bool start()
    {
        // Named after the probe's own pid and the program's name, so two probes running at once do
        // not share a file; each start truncates it.
        errors_file = "/tmp/startup_probe-" + std::to_string(getpid()) + "-" + name + ".err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 in the child is opened on the file before the program runs, readable by its
        // owner only.
        posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv { path.data(), nullptr };
        // Cleared before the spawn so a status from the previous run does not mark this one as
        // ended.
        ended.reset();
        // The argument list holds only the path, and an empty argument list is what makes
        // answer_command_line start the program instead of exiting.
        int const failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }

    // Polls without blocking; once the child is reaped its status is kept, since a pid can be
    // waited for only once. A death by signal is recorded as 128 plus the signal number, as shells
    // report it: SIGTERM gives 143.
    bool running()
    {
        if (ended)
            return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }

    // Only the first line of the error file, enough for a one-line report; empty when the file is
    // missing or empty.
    std::string errors() const
    {
        std::ifstream in(errors_file);
        std::string line;
        std::getline(in, line);
        return line;
    }

    // Ends a running child with SIGTERM and waits for it, then removes its error file; setting
    // ended makes later running() calls return false without waiting again.
    void stop()
    {
        if (running()) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        std::remove(errors_file.c_str());
        ended = 0;
    }

    // Summed over the process's threads.
    long status_field(const char* field) const
    {
        long sum = 0;
        // Each thread has its own status file under the task directory.
        std::string const tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        // -1 when the task directory cannot be opened, as once the process is gone.
        if (!dir)
            return -1;
        // Lines are matched by prefix, rfind at position 0, and the number after the field name is
        // added up over all threads.
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream status(tasks + "/" + entry->d_name + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind(field, 0) == 0)
                    sum += std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
        }
        closedir(dir);
        return sum;
    }

    // VmHWM is the resident high-water mark in kB; skipping its six-character prefix and dividing
    // by 1024 gives MiB, so 20480 kB is 20.00 MiB. -1 when the line is not found.
    double peak_rss_mib() const
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return static_cast<double>(std::strtol(line.c_str() + 6, nullptr, 10)) / 1024.0;
        return -1;
    }

    // Both kinds of switches over all threads, so every wake-up counts however it came about.
    long context_switches() const { return status_field("voluntary_ctxt_switches:") + status_field("nonvoluntary_ctxt_switches:"); }

    // CPU time so far, from the scheduler's own count (nanoseconds, all threads).
    double cpu_ms() const
    {
        // The first field of schedstat is read; if the file cannot be read the value stays 0.
        std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
        double on_cpu_ns = 0;
        in >> on_cpu_ns;
        return on_cpu_ns / 1e6;
    }

    std::vector<std::string> libraries() const
    {
        // A file mapping names the file from the first slash to the end of the line; only base
        // names containing .so are kept, and the set drops the many mappings of one library and
        // sorts the names.
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::set<std::string> found;
        std::string line;
        while (std::getline(maps, line)) {
            auto const slash = line.find('/');
            if (slash == std::string::npos)
                continue;
            std::string const file = line.substr(slash);
            auto const base = file.substr(file.rfind('/') + 1);
            if (base.find(".so") != std::string::npos)
                found.insert(base);
        }
        return { found.begin(), found.end() };
    }
};

// Why a program could not be measured, for the report; empty while all is well.
std::string g_trouble;

// Polls until the test holds; false after the timeout or when the program has ended.
bool wait_until(Process& process, const std::function<bool()>& test, milliseconds timeout, const std::string& what)
{
    // The test is checked before the process, so a condition already met counts even if the
    // program has just ended. The loop does not sleep; every pixel test waits for a reply from the
    // server, so each round takes at least one round trip.
    auto const give_up = Clock::now() + timeout;
    while (Clock::now() < give_up) {
        if (test())
            return true;
        if (!process.running()) {
            // running() has just set ended, so its status can be quoted with the child's first
            // error line.
            g_trouble = process.name + " ended with status " + std::to_string(*process.ended) + " while waiting for " + what + ": " + process.errors();
            return false;
        }
    }
    // Reached only when the time ran out with the program still running.
    g_trouble = process.name + ": " + what + " did not show within " + std::to_string(timeout.count()) + " ms";
    return false;
}

bool wait_pixel(const Server& s, Process& p, int x, int y, unsigned rgb, const std::string& what, milliseconds timeout = milliseconds(5000))
{
    // The wanted colour is first turned into what this display can show, so a 16-bit display still
    // matches.
    unsigned const want = s.shown_as(rgb);
    return wait_until(p, [&] { return s.pixel(x, y) == want; }, timeout, what);
}

bool wait_changed(const Server& s, Process& p, int x, int y, unsigned from, const std::string& what)
{
    // Succeeds as soon as the pixel shows anything but the old colour.
    unsigned const was = s.shown_as(from);
    return wait_until(p, [&] { return s.pixel(x, y) != was; }, milliseconds(5000), what);
}

// ---- Figures --------------------------------------------------------------

struct Series {
    std::vector<double> values;

    void add(double v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    // Median of a sorted copy, so the stored order is kept; an even count averages the middle two:
    // 1, 2, 3, 4 gives 2.5.
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        std::size_t const n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    // Median, then range and count, as 12.3 ms (11.0-14.2, 10); a dash stands for a figure with no
    // values.
    std::string text(const char* unit, int decimals = 1) const
    {
        if (values.empty())
            return "-";
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.*f %s (%.*f-%.*f, %zu)", decimals, median(), unit, decimals, min(), decimals, max(), values.size());
        return buffer;
    }
};

// One markdown table row per figure; the ratio is lumetra's median over the reference's, so 30 ms
// against 20 ms is 1.50x, with a dash when either side has no values or the reference's median is
// zero. Flushed at once so rows show while the next measurement runs.
void row(const char* figure, const Series& lumetra, const Series& reference, const char* unit, int decimals = 1)
{
    std::string ratio = "-";
    if (!lumetra.empty() && !reference.empty() && reference.median() > 0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2fx", lumetra.median() / reference.median());
        ratio = buffer;
    }
    std::printf("| %s | %s | %s | %s |\n", figure, lumetra.text(unit, decimals).c_str(), reference.text(unit, decimals).c_str(), ratio.c_str());
    std::fflush(stdout);
}

// ---- Where things are on the program's screens -------------------------------

// Twips to a pixel edge as the program places it: 15 twips a pixel, a half up.
int px(long twips)
{
    // Doubling and adding 15 before dividing by 30 is twips / 15 rounded half up: 8 twips gives 31
    // / 30 = 1 pixel, 7 gives 29 / 30 = 0. Negative values round down through the second branch,
    // so -8 gives -1.
    long const scaled = twips * 2 + 15;
    return static_cast<int>(scaled >= 0 ? scaled / 30 : -((-scaled + 29) / 30));
}

// A menu entry's box as the menu's design lists it, in twips.
struct Entry {
    const char* name;
    int left, top, width, height; // twips
    // The box's centre in pixels, where the click lands: for Barvy, 840 / 15 + 1425 / 30 = 56 + 47
    // = 103 across and 184 + 11 = 195 down.
    int x() const { return left / 15 + width / 30; }
    int y() const { return top / 15 + height / 30; }
};

// The same boxes as the menu's design rows Image4 to Image10; if an entry moves in the menu, its
// row here must move with it.
constexpr Entry k_barvy { "Barvy", 840, 2760, 1425, 345 };
constexpr Entry k_zdroj { "Zdroj", 840, 4320, 1575, 330 };
constexpr Entry k_pixely { "Pixely", 840, 5880, 2235, 405 };
constexpr Entry k_geometrie { "Geometrie", 840, 3480, 2580, 405 };
constexpr Entry k_konvergence { "Konvergence", 840, 7440, 2685, 390 };
constexpr Entry k_ostrost { "Ostrost", 840, 6720, 2145, 360 };
constexpr Entry k_zkresleni { "Zkresleni", 840, 5040, 2700, 420 };

// The colour the menu shows at pixel 28, 30, inside its logo; that colour there means the menu is
// up, and white there means a test covers it.
constexpr unsigned k_logo = 0xFF9A00;
constexpr int k_logo_x = 28, k_logo_y = 30;

// Left edge of the instruction panel's banner centred on the display: half the width in twips less
// 5010 twips, which is 334 pixels; at width 1920, 14400 - 5010 = 9390 twips gives pixel 626, the
// same as 960 - 334.
int banner_left(const Server& s) { return px(static_cast<long>(s.width) * 15 / 2 - 5010); }

bool menu_shown(const Server& s, Process& p, const std::string& what, milliseconds timeout = milliseconds(5000))
{
    return wait_pixel(s, p, k_logo_x, k_logo_y, k_logo, what, timeout);
}

bool open_test(const Server& s, Process& p, const Entry& entry)
{
    // A short pause lets the menu settle before the click; success is the logo pixel turning
    // white.
    std::this_thread::sleep_for(milliseconds(100));
    click_at(s, entry.x(), entry.y());
    return wait_pixel(s, p, k_logo_x, k_logo_y, 0xFFFFFF, std::string(entry.name) + " opened over the menu");
}

// ---- start ----------------------------------------------------------------

struct Point {
    // A sampled position and the colour the settled screen shows there.
    int x, y;
    unsigned rgb;
};

// The points that tell the settled first screen from a black display, the
// lowest first: the program draws from the top down, so the last of a frame
// to arrive lies at the bottom.
std::optional<std::vector<Point>> settled_points(const Server& s, Process& p, const std::function<bool()>& first_seen)
{
    // A first run only to learn what the settled screen looks like; the timed runs come later in
    // measure_start.
    if (!p.start() || !wait_until(p, first_seen, milliseconds(10000), "the first screen"))
        return std::nullopt;
    std::vector<unsigned> before = s.grab();
    // Grabs every 300 ms until two grabs agree, at most 20 times, about 6 s; if the screen never
    // settles, the last grab is used.
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(milliseconds(300));
        std::vector<unsigned> now = s.grab();
        if (now == before)
            break;
        before = std::move(now);
    }
    p.stop();
    std::vector<Point> points;
    auto const add = [&](int x, int y) {
        unsigned const rgb = before[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
        // Black points are left out: they already match the cleared root, so they could not tell
        // the program's frame from an empty display.
        if (rgb != 0)
            points.push_back({ x, y, rgb });
    };
    // Centres of a 16 by 9 grid of cells: at width 1920 the columns fall at 60, 180 and so on up
    // to 1860.
    constexpr int k_columns = 16, k_rows = 9;
    for (int row = 0; row < k_rows; ++row)
        for (int column = 0; column < k_columns; ++column)
            add((2 * column + 1) * s.width / (2 * k_columns), (2 * row + 1) * s.height / (2 * k_rows));
    // The four corners and the centre as well, so a frame that stops short of an edge is not taken
    // as complete.
    add(0, 0);
    add(s.width - 1, 0);
    add(0, s.height - 1);
    add(s.width - 1, s.height - 1);
    add(s.width / 2, s.height / 2);
    // Lowest first, so all_of in measure_start stops at the first point still missing, which is
    // most often a low one, and each poll costs fewer reads.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.y > b.y; });
    return points;
}

struct StartFigures {
    // Time to the complete first frame, CPU time and peak memory, one value a run.
    Series first_frame, cpu, rss;
};

bool measure_start(const Server& s, Process& p, const std::vector<Point>& points, StartFigures& figures)
{
    // Black first, so no earlier picture can satisfy the check.
    s.clear_root_black();
    auto const all_shown = [&] {
        return std::all_of(points.begin(), points.end(), [&](const Point& point) { return s.pixel(point.x, point.y) == point.rgb; });
    };
    // If the points already show before the program starts, the figure would measure nothing.
    if (all_shown()) {
        g_trouble = "the first screen's points show before " + p.name + " starts";
        return false;
    }
    // The clock starts before the spawn, so the figure includes process creation and loading.
    auto const started = Clock::now();
    if (!p.start()) {
        g_trouble = "cannot start " + p.path;
        return false;
    }
    if (!wait_until(p, all_shown, milliseconds(10000), "the complete first frame")) {
        p.stop();
        return false;
    }
    figures.first_frame.add(ms(Clock::now() - started));
    // The 300 ms the CPU row's label names, then CPU time and peak memory are read while the
    // process still runs.
    std::this_thread::sleep_for(milliseconds(300));
    figures.cpu.add(p.cpu_ms());
    figures.rss.add(p.peak_rss_mib());
    p.stop();
    return true;
}

// ---- change ---------------------------------------------------------------

struct ChangeFigures {
    // Click to the centre, and click to the last of the five points.
    Series centre, whole;
};

// Times one full-screen change to the colour, from the click sent to the
// colour at the centre and at the last of the four corners.
bool timed_change(const Server& s, Process& p, int x, int y, unsigned colour, ChangeFigures& figures)
{
    // The centre comes first in the list, so at[0] gives the click-to-centre time; the whole-frame
    // time is the latest of all five points.
    unsigned const want = s.shown_as(colour);
    Point const corners[] = { { s.width / 2, s.height / 2, want }, { 0, 0, want }, { s.width - 1, 0, want }, { 0, s.height - 1, want }, { s.width - 1, s.height - 1, want } };
    // Each point keeps only the first time it shows the colour, so later polls do not move its
    // time.
    bool seen[5] = {};
    Clock::time_point at[5];
    // A pause for the previous change to settle, then the pointer is moved before the timed click
    // so the motion is not counted.
    std::this_thread::sleep_for(milliseconds(150));
    move_to(s, x, y);
    auto const sent = click(s);
    auto const done = [&] {
        bool all = true;
        for (int i = 0; i < 5; ++i) {
            if (!seen[i] && s.pixel(corners[i].x, corners[i].y) == want) {
                seen[i] = true;
                at[i] = Clock::now();
            }
            all = all && seen[i];
        }
        return all;
    };
    if (!wait_until(p, done, milliseconds(5000), "a full-screen change"))
        return false;
    figures.centre.add(ms(at[0] - sent));
    figures.whole.add(ms(*std::max_element(at, at + 5) - sent));
    return true;
}

bool measure_change_lumetra(const Server& s, Process& p, int changes, ChangeFigures& figures)
{
    if (!p.start() || !menu_shown(s, p, "the menu", milliseconds(10000)))
        return false;
    // The arrow sits at the same offset from the banner's left as render_bench places it; the
    // field spot is near the bottom at the centre.
    int const arrow_x = banner_left(s) + 644, arrow_y = 112 + 132;
    int const field_x = s.width / 2, field_y = s.height - 50;
    int done = 0;
    // Three changes a round, so the count rounds up to a multiple of three: 10 runs make 4 rounds
    // and 12 changes.
    while (done < changes) {
        if (!open_test(s, p, k_pixely))
            return false;
        // The arrow: the panel goes and the field turns black.
        if (!timed_change(s, p, arrow_x, arrow_y, 0x000000, figures))
            return false;
        // A click on black brings the panel back (not a full-screen change).
        click_at(s, field_x, field_y);
        // A point inside the panel: once it is no longer black, the panel is back and the arrow
        // can be clicked.
        if (!wait_changed(s, p, banner_left(s) + 300, 112 + 140, 0x000000, "the panel on black"))
            return false;
        if (!timed_change(s, p, arrow_x, arrow_y, 0xFFFFFF, figures))
            return false;
        // A click on the white field turns it red, the third timed change.
        if (!timed_change(s, p, field_x, field_y, 0xFF0000, figures))
            return false;
        done += 3;
        std::this_thread::sleep_for(milliseconds(100));
        // A click on the red field closes Pixely and brings back the menu's logo.
        click_at(s, field_x, field_y);
        if (!menu_shown(s, p, "the menu after Pixely"))
            return false;
    }
    p.stop();
    return true;
}

bool measure_change_reference(const Server& s, Process& p, int changes, ChangeFigures& figures)
{
    if (!p.start() || !wait_pixel(s, p, s.width / 2, s.height / 2, 0xFFFFFF, "the white fill", milliseconds(10000)))
        return false;
    // The reference's colours after white, by turns.
    unsigned const colours[] = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
    // Cycles black, red, green, blue, the order the reference client takes after white, so each
    // click's expected colour matches its fill.
    for (int i = 0; i < changes; ++i)
        if (!timed_change(s, p, s.width / 2, s.height - 50, colours[i % 4], figures))
            return false;
    p.stop();
    return true;
}

// ---- walk -----------------------------------------------------------------

struct WalkFigures {
    // Peak memory with the first screen up, and again after the whole walk.
    Series menu, walked;
};

// Every test opened from the menu, run through its steps and closed, as
// tests/xvfb/walk_test.sh walks them (without its checks).
bool walk_lumetra(const Server& s, Process& p, WalkFigures& figures)
{
    if (!p.start() || !menu_shown(s, p, "the menu", milliseconds(10000)))
        return false;
    // The first peak memory is read after a 300 ms pause, before any test has run.
    std::this_thread::sleep_for(milliseconds(300));
    figures.menu.add(p.peak_rss_mib());
    int const bx = banner_left(s);
    int const w = s.width, h = s.height;
    auto const step = [&](int x, int y) {
        std::this_thread::sleep_for(milliseconds(100));
        click_at(s, x, y);
    };
    // The menu's return after a test, with a longer timeout for the tests that run on their own.
    auto const back = [&](const char* after, milliseconds timeout = milliseconds(5000)) { return menu_shown(s, p, std::string("the menu after ") + after, timeout); };

    // The colour sequence and the power-supply test end on their own.
    if (!open_test(s, p, k_barvy))
        return false;
    // Each test's panel has its arrow at the same offset from the banner's left and at a height of
    // its own: 40 + 132 here, 56 + 132 for Zdroj and 112 + 132 for Pixely.
    step(bx + 644, 40 + 132);
    // 30 s for the colour sequence to run its course and return to the menu.
    if (!back("Barvy", milliseconds(30000)))
        return false;
    if (!open_test(s, p, k_zdroj))
        return false;
    step(bx + 644, 56 + 132);
    if (!back("Zdroj", milliseconds(20000)))
        return false;

    if (!open_test(s, p, k_pixely))
        return false;
    step(bx + 644, 112 + 132);
    // The arrow clears the panel and shows the black field, seen at pixel 10, 10.
    if (!wait_pixel(s, p, 10, 10, 0x000000, "Pixely's black field"))
        return false;
    // From here a click on black brings the panel back, the arrow gives white, a click gives red,
    // and a last click returns to the menu.
    step(w / 2, h - 50);
    if (!wait_changed(s, p, bx + 300, 112 + 140, 0x000000, "Pixely's panel on black"))
        return false;
    step(bx + 644, 112 + 132);
    if (!wait_pixel(s, p, 10, 10, 0xFFFFFF, "Pixely's white field"))
        return false;
    step(w / 2, h - 50);
    if (!wait_pixel(s, p, 10, 10, 0xFF0000, "Pixely's red field"))
        return false;
    step(w / 2, h - 50);
    if (!back("Pixely"))
        return false;

    if (!open_test(s, p, k_geometrie))
        return false;
    // A click near the bottom closes Geometrie.
    step(w / 2, h - 40);
    if (!back("Geometrie"))
        return false;

    if (!open_test(s, p, k_konvergence))
        return false;
    // The arrow closes Konvergence and returns to the menu.
    step(bx + 644, 132);
    if (!back("Konvergence"))
        return false;

    if (!open_test(s, p, k_ostrost))
        return false;
    // The first click near the top shows a black vertical line through 600, 300; the second brings
    // up a message box, which Return closes.
    step(w / 2, 100);
    if (!wait_pixel(s, p, 600, 300, 0x000000, "Ostrost's vertical line"))
        return false;
    step(w / 2, 100);
    // The message box comes up centred on the display.
    if (!wait_changed(s, p, w / 2, h / 2, 0xFFFFFF, "Ostrost's message box"))
        return false;
    std::this_thread::sleep_for(milliseconds(100));
    press_return(s);
    if (!back("Ostrost"))
        return false;

    if (!open_test(s, p, k_zkresleni))
        return false;
    // A click near the bottom-left corner closes Zkreslení.
    step(40, h - 40);
    if (!back("Zkresleni"))
        return false;

    std::this_thread::sleep_for(milliseconds(300));
    // VmHWM only grows, so this is the highest point of the whole walk.
    figures.walked.add(p.peak_rss_mib());
    p.stop();
    return true;
}

bool walk_reference(const Server& s, Process& p, WalkFigures& figures)
{
    if (!p.start() || !wait_pixel(s, p, s.width / 2, s.height / 2, 0xFFFFFF, "the white fill", milliseconds(10000)))
        return false;
    std::this_thread::sleep_for(milliseconds(300));
    figures.menu.add(p.peak_rss_mib());
    unsigned const colours[] = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
    // Seven clicks to match the seven tests, each colour waited for at the centre before the next
    // click.
    for (int i = 0; i < 7; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        click_at(s, s.width / 2, s.height - 50);
        if (!wait_pixel(s, p, s.width / 2, s.height / 2, colours[i % 4], "the reference's next colour"))
            return false;
    }
    std::this_thread::sleep_for(milliseconds(300));
    figures.walked.add(p.peak_rss_mib());
    p.stop();
    return true;
}

// ---- idle -----------------------------------------------------------------

long switches_over(const Process& p, std::chrono::seconds span)
{
    // Counts before and after the span; the difference is what the idle program did in it.
    long const before = p.context_switches();
    std::this_thread::sleep_for(span);
    return p.context_switches() - before;
}

struct IdleFigures {
    // On the first screen, then on a still picture: Geometrie for the program, black for the
    // reference.
    Series first, still_test;
};

bool idle_lumetra(const Server& s, Process& p, IdleFigures& figures, std::chrono::seconds span)
{
    if (!p.start() || !menu_shown(s, p, "the menu", milliseconds(10000)))
        return false;
    // Out of the way, so that no motion arrives while it is counted.
    move_to(s, s.width - 1, s.height / 2);
    // A second's pause lets the move and any redraw settle before the count starts.
    std::this_thread::sleep_for(milliseconds(1000));
    figures.first.add(static_cast<double>(switches_over(p, span)));
    // Geometrie: circles and a text that never change.
    if (!open_test(s, p, k_geometrie))
        return false;
    // Moved again after the click that opened the test, then the same pause and count.
    move_to(s, s.width - 1, s.height / 2);
    std::this_thread::sleep_for(milliseconds(1000));
    figures.still_test.add(static_cast<double>(switches_over(p, span)));
    p.stop();
    return true;
}

bool idle_reference(const Server& s, Process& p, IdleFigures& figures, std::chrono::seconds span)
{
    if (!p.start() || !wait_pixel(s, p, s.width / 2, s.height / 2, 0xFFFFFF, "the white fill", milliseconds(10000)))
        return false;
    move_to(s, s.width - 1, s.height / 2);
    std::this_thread::sleep_for(milliseconds(1000));
    figures.first.add(static_cast<double>(switches_over(p, span)));
    // A click at the right edge, where the pointer was moved, turns the reference black, its still
    // picture to compare with Geometrie.
    click(s);
    if (!wait_pixel(s, p, s.width / 2, s.height / 2, 0x000000, "the black fill"))
        return false;
    std::this_thread::sleep_for(milliseconds(1000));
    figures.still_test.add(static_cast<double>(switches_over(p, span)));
    p.stop();
    return true;
}

// ---- libs -----------------------------------------------------------------

std::optional<std::vector<std::string>> libraries_of(const Server& s, Process& p, const std::function<bool()>& shown)
{
    // Read 300 ms after the first screen shows, so only libraries mapped by then are listed, none
    // a later test might add.
    if (!p.start() || !wait_until(p, shown, milliseconds(10000), "the first screen"))
        return std::nullopt;
    std::this_thread::sleep_for(milliseconds(300));
    auto libraries = p.libraries();
    p.stop();
    (void)s;
    return libraries;
}

void print_libraries(const char* who, const std::optional<std::vector<std::string>>& libraries)
{
    if (!libraries) {
        // A dash row when the program could not be measured.
        std::printf("| %s | - |\n", who);
        return;
    }
    std::string list;
    for (const auto& name : *libraries)
        list += (list.empty() ? "" : " ") + name;
    // The count, then the base names separated by spaces.
    std::printf("| %s | %zu | %s |\n", who, libraries->size(), list.c_str());
}

// ---- Reporting -----------------------------------------------------------

void trouble(const char* what)
{
    // Cleared after printing, so the next failure's reason is not mixed with this one.
    std::printf("%s: not measured: %s\n", what, g_trouble.c_str());
    std::fflush(stdout);
    g_trouble.clear();
}

// A measurement that failed is reported and its program ended; true when it succeeded.
bool measured(bool ok, Process& p, const char* what)
{
    if (!ok) {
        // The program is stopped so the next measurement starts without it on screen.
        p.stop();
        trouble(what);
    }
    return ok;
}

}

int main(int argc, char** argv)
{
    Process lumetra { "lumetra" };
    Process reference { "reference" };
    int runs = 10;
    int walks = 3;
    std::string what = "start,change,walk,idle,libs";
    // Options come in name-value pairs; runs and walks are at least 1, so a value atoi cannot read
    // counts as 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string const option = argv[i];
        if (option == "--lumetra")
            lumetra.path = argv[i + 1];
        else if (option == "--reference")
            reference.path = argv[i + 1];
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--walks")
            walks = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--what")
            what = argv[i + 1];
        else {
            std::fprintf(stderr, "startup_probe: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (lumetra.path.empty() || reference.path.empty()) {
        std::fputs("usage: startup_probe --lumetra PATH --reference PATH [--runs N] [--walks N] [--what start,change,walk,idle,libs]\n", stderr);
        return 2;
    }
    // The list is wrapped in commas so a part matches only whole: ",start,change," contains
    // ",change," but not ",art,".
    auto const wanted = [&](const char* part) { return ("," + what + ",").find(std::string(",") + part + ",") != std::string::npos; };
    Server const s = Server::open();
    if (!s.display) {
        std::fputs("startup_probe: no X display\n", stderr);
        return 1;
    }
    if (!g_pointer.load()) {
        std::fputs("startup_probe: libXtst.so.6 (the XTest extension's library) cannot be loaded\n", stderr);
        return 1;
    }
    // The size and depth head the report, since every figure depends on them.
    std::printf("display %d x %d, depth %d\n\n", s.width, s.height, s.depth);
    std::printf("| figure | lumetra: median (min-max, runs) | reference | ratio |\n|---|---|---|---|\n");
    std::fflush(stdout);

    // First-screen tests for the settle step and the libs part: the logo pixel for the program,
    // the centre turning white for the reference.
    auto const menu_up = [&] { return s.pixel(k_logo_x, k_logo_y) == s.shown_as(k_logo); };
    auto const white_up = [&] { return s.pixel(s.width / 2, s.height / 2) == s.shown_as(0xFFFFFF); };

    if (wanted("start")) {
        s.clear_root_black();
        // Each program's settled points are learned once; every timed run compares against them.
        auto const menu_points = settled_points(s, lumetra, menu_up);
        if (!menu_points)
            trouble("start (lumetra)");
        s.clear_root_black();
        auto const white_points = settled_points(s, reference, white_up);
        if (!white_points)
            trouble("start (reference)");
        StartFigures l, r;
        bool l_ok = menu_points.has_value(), r_ok = white_points.has_value();
        // Runs alternate between the two programs; once a program fails, && skips its later runs,
        // and a missing point list is never read because its flag starts false.
        for (int run = 0; run < runs; ++run) {
            l_ok = l_ok && measured(measure_start(s, lumetra, *menu_points, l), lumetra, "start (lumetra)");
            r_ok = r_ok && measured(measure_start(s, reference, *white_points, r), reference, "start (reference)");
        }
        row("process start to the complete first frame", l.first_frame, r.first_frame, "ms");
        row("CPU until settled (first frame + 300 ms)", l.cpu, r.cpu, "ms");
        row("peak RSS, first screen settled", l.rss, r.rss, "MiB", 2);
    }
    if (wanted("change")) {
        ChangeFigures l, r;
        // One session each, with runs as the number of changes.
        measured(measure_change_lumetra(s, lumetra, runs, l), lumetra, "change (lumetra)");
        measured(measure_change_reference(s, reference, runs, r), reference, "change (reference)");
        row("full-screen colour change, click to centre", l.centre, r.centre, "ms", 2);
        row("full-screen colour change, click to whole frame", l.whole, r.whole, "ms", 2);
    }
    if (wanted("walk")) {
        WalkFigures l, r;
        bool l_ok = true, r_ok = true;
        // Walks alternate between the programs as the start runs do.
        for (int run = 0; run < walks; ++run) {
            l_ok = l_ok && measured(walk_lumetra(s, lumetra, l), lumetra, "walk (lumetra)");
            r_ok = r_ok && measured(walk_reference(s, reference, r), reference, "walk (reference)");
        }
        row("peak RSS, menu shown", l.menu, r.menu, "MiB", 2);
        row("peak RSS, after all seven tests (reference: 7 clicks)", l.walked, r.walked, "MiB", 2);
    }
    if (wanted("idle")) {
        IdleFigures l, r;
        // The span the idle rows name.
        auto const span = std::chrono::seconds(10);
        measured(idle_lumetra(s, lumetra, l, span), lumetra, "idle (lumetra)");
        measured(idle_reference(s, reference, r, span), reference, "idle (reference)");
        row("context switches in 10 s, menu (reference: white)", l.first, r.first, "", 0);
        row("context switches in 10 s, Geometrie (reference: black)", l.still_test, r.still_test, "", 0);
    }
    if (wanted("libs")) {
        auto const l = libraries_of(s, lumetra, menu_up);
        if (!l)
            trouble("libs (lumetra)");
        auto const r = libraries_of(s, reference, white_up);
        if (!r)
            trouble("libs (reference)");
        std::printf("\n| shared libraries mapped | count | files |\n|---|---|---|\n");
        print_libraries("lumetra", l);
        print_libraries("reference", r);
    }
    XCloseDisplay(s.display);
    return 0;
}
