#include "platform/x11/x11_backend.h"

#include "platform/x11/x11_presenter.h"
#include "platform/x11/x11_shell.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <poll.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

struct X11Backend::State {
    Display* display = nullptr;
    Window root = 0;
    Window window = 0;
    Atom wm_protocols = 0;
    Atom wm_delete_window = 0;
    Size size;
    std::unique_ptr<X11Presenter> presenter;
    PixelRect exposed; // the areas of a run of Expose events so far
    ::Cursor arrow = 0;
    ::Cursor custom = 0;
    Pointer pointer = Pointer::Arrow;
    Colormap colormap = 0; // ours, where the window's visual needs one
    bool icon_set = false;
    bool mapped = false;
    Clock::time_point map_asked;
    Opener opener { "xdg-open" };
};

namespace {

constexpr const char* k_cannot_draw = "lumetra: the display's colour format is not one this program can draw in\n";

int display_gone(Display*)
{
    std::fputs("lumetra: the connection to the display was lost\n", stderr);
    std::_Exit(1);
}

// Every atom the back end names, asked for together in one round trip the
// first time one is needed, rather than one round trip each at start.
constexpr const char* k_atom_names[] = {
    "UTF8_STRING",
    "_NET_WM_NAME",
    "_MOTIF_WM_HINTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_BYPASS_COMPOSITOR",
    "_NET_WM_PID",
    "_NET_WM_ICON",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
};

Atom atom(Display* display, const char* name)
{
    constexpr int count = static_cast<int>(std::size(k_atom_names));
    // Atoms belong to the server and outlive any one connection to it.
    static Display* interned_on = nullptr;
    static Atom atoms[count];
    if (interned_on != display && XInternAtoms(display, const_cast<char**>(k_atom_names), count, False, atoms))
        interned_on = display;
    for (int i = 0; interned_on == display && i < count; ++i) {
        if (std::strcmp(name, k_atom_names[i]) == 0)
            return atoms[i];
    }
    return XInternAtom(display, name, False);
}

// The area the program covers: the primary monitor where the server tells of
// monitors, else the whole screen.
XRectangle display_bounds(Display* display, Window root)
{
    XRectangle bounds { 0, 0, static_cast<unsigned short>(DisplayWidth(display, DefaultScreen(display))), static_cast<unsigned short>(DisplayHeight(display, DefaultScreen(display))) };
    int event_base = 0, error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base))
        return bounds;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (monitors && count > 0) {
        XRRMonitorInfo* chosen = &monitors[0];
        for (int i = 0; i < count; ++i) {
            if (monitors[i].primary)
                chosen = &monitors[i];
        }
        if (chosen->width > 0 && chosen->height > 0)
            bounds = { static_cast<short>(chosen->x), static_cast<short>(chosen->y), static_cast<unsigned short>(chosen->width), static_cast<unsigned short>(chosen->height) };
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return bounds;
}

// Waits up to timeout_ms (-1: without end) for input from the display. An
// opener of web addresses that ended meanwhile wakes the wait too and is
// reaped here, so that waiting costs nothing while the program is idle.
int wait_for_input(Display* display, Opener& opener, int timeout_ms)
{
    pollfd fds[] = { { ConnectionNumber(display), POLLIN, 0 }, { opener.wake_fd(), POLLIN, 0 } };
    int ready = poll(fds, 2, timeout_ms);
    if (ready > 0 && fds[1].revents != 0)
        opener.reap();
    return ready;
}

// Window managers that know no full-screen state place and size the window
// from these hints: at the display's corner, in its size and no other, as a
// user would have asked. The window's own corner is what is placed (static
// gravity), so a manager that frames it anyway puts the frame off the display.
void set_size_hints(Display* display, Window window, const XRectangle& bounds)
{
    XSizeHints hints {};
    hints.flags = USPosition | USSize | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    hints.x = bounds.x;
    hints.y = bounds.y;
    hints.width = hints.min_width = hints.max_width = bounds.width;
    hints.height = hints.min_height = hints.max_height = bounds.height;
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(display, window, &hints);
}

void set_properties(Display* display, Window window, const char* caption)
{
    XStoreName(display, window, caption);
    Atom utf8 = atom(display, "UTF8_STRING");
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(caption), static_cast<int>(std::strlen(caption)));

    char name[] = "lumetra";
    char class_name[] = "Lumetra";
    XClassHint class_hint { name, class_name };
    XSetClassHint(display, window, &class_hint);

    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);

    // No border and no title bar.
    long motif[5] = { 2 /* decorations given */, 0, 0 /* none */, 0, 0 };
    Atom motif_hints = atom(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif_hints, motif_hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);

    // Full screen from the moment it is mapped, so that no panel covers it,
    // and kept off the taskbar and the pager.
    Atom states[] = { atom(display, "_NET_WM_STATE_FULLSCREEN"), atom(display, "_NET_WM_STATE_SKIP_TASKBAR"), atom(display, "_NET_WM_STATE_SKIP_PAGER") };
    XChangeProperty(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(states), 3);
    Atom normal = atom(display, "_NET_WM_WINDOW_TYPE_NORMAL");
    XChangeProperty(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&normal), 1);
    long bypass = 1;
    XChangeProperty(display, window, atom(display, "_NET_WM_BYPASS_COMPOSITOR"), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&bypass), 1);
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
}

// The visual the window is made with, and the colormap it needs where that
// is not the screen's default.
struct WindowVisual {
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0; // 0: the parent's
};

// Direct colour looks every channel up in the colormap: ours holds straight
// ramps, so that the pixel values mean what they do in true colour.
Colormap ramp_colormap(Display* display, Window root, const XVisualInfo& info)
{
    Colormap colormap = XCreateColormap(display, root, info.visual, AllocAll);
    std::vector<XColor> colours;
    for (auto [mask, flag] : { std::pair { info.red_mask, DoRed }, std::pair { info.green_mask, DoGreen }, std::pair { info.blue_mask, DoBlue } }) {
        int const shift = std::countr_zero(mask);
        unsigned long const top = mask >> shift;
        for (unsigned long i = 0; i <= top; ++i) {
            XColor colour {};
            colour.pixel = i << shift;
            auto const level = static_cast<unsigned short>(i * 65535 / top);
            colour.red = colour.green = colour.blue = level;
            colour.flags = static_cast<char>(flag);
            colours.push_back(colour);
        }
    }
    XStoreColors(display, colormap, colours.data(), static_cast<int>(colours.size()));
    return colormap;
}

// The screen's default visual where the program can draw on it, else the
// best other one the screen offers; nothing where none will do.
std::optional<WindowVisual> window_visual(Display* display, int screen)
{
    XVisualInfo pattern {};
    pattern.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask, &pattern, &count);
    Visual* const default_visual = DefaultVisual(display, screen);
    std::vector<XVisualInfo> infos;
    for (int i = 0; i < count; ++i) {
        if (found[i].visual == default_visual)
            infos.insert(infos.begin(), found[i]);
        else
            infos.push_back(found[i]);
    }
    if (found)
        XFree(found);
    std::vector<VisualOffer> offers;
    for (const XVisualInfo& info : infos) {
        VisualOffer::Kind const kind = info.c_class == TrueColor ? VisualOffer::Kind::TrueColour
            : info.c_class == DirectColor                          ? VisualOffer::Kind::DirectColour
                                                                   : VisualOffer::Kind::Palette;
        offers.push_back({ kind, info.depth,
            { static_cast<std::uint32_t>(info.red_mask), static_cast<std::uint32_t>(info.green_mask), static_cast<std::uint32_t>(info.blue_mask) } });
    }
    auto const chosen = choose_visual(offers);
    if (!chosen)
        return std::nullopt;
    const XVisualInfo& info = infos[*chosen];
    WindowVisual result { info.visual, info.depth, 0 };
    Window const root = RootWindow(display, screen);
    if (info.c_class == DirectColor)
        result.colormap = ramp_colormap(display, root, info);
    else if (info.visual != default_visual)
        result.colormap = XCreateColormap(display, root, info.visual, AllocNone);
    return result;
}

}

std::unique_ptr<X11Backend> X11Backend::open(const char* caption)
{
    XSetIOErrorHandler(display_gone);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        std::fprintf(stderr, "lumetra: no display to show the program on (cannot open display \"%s\")\n", name ? name : "");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->display = display;
    state->root = DefaultRootWindow(display);
    XRectangle bounds = display_bounds(display, state->root);
    state->size = { bounds.width, bounds.height };

    auto const visual = window_visual(display, DefaultScreen(display));
    if (!visual) {
        std::fputs(k_cannot_draw, stderr);
        XCloseDisplay(display);
        return nullptr;
    }
    XSetWindowAttributes attributes {};
    attributes.background_pixmap = None; // every pixel is ours to draw; no flash of a background first
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
    unsigned long attribute_mask = CWBackPixmap | CWEventMask;
    if (visual->colormap) {
        // A window of another visual than its parent's needs a colormap and a border pixel of its own.
        attributes.colormap = visual->colormap;
        attributes.border_pixel = 0;
        attribute_mask |= CWColormap | CWBorderPixel;
        state->colormap = visual->colormap;
    }
    state->window = XCreateWindow(display, state->root, bounds.x, bounds.y, bounds.width, bounds.height, 0, visual->depth, InputOutput,
        visual->visual, attribute_mask, &attributes);
    set_properties(display, state->window, caption);
    set_size_hints(display, state->window, bounds);
    state->wm_protocols = atom(display, "WM_PROTOCOLS");
    state->wm_delete_window = atom(display, "WM_DELETE_WINDOW");
    XSetWMProtocols(display, state->window, &state->wm_delete_window, 1);
    // A change of the display's size shows on the root window.
    XSelectInput(display, state->root, StructureNotifyMask);

    state->arrow = XCreateFontCursor(display, XC_left_ptr);
    XDefineCursor(display, state->window, state->arrow);
    state->presenter = X11Presenter::create(display, state->window);
    if (!state->presenter) {
        std::fputs(k_cannot_draw, stderr);
        XCloseDisplay(display);
        return nullptr;
    }
    XMapRaised(display, state->window);
    XFlush(display);
    state->map_asked = Clock::now();
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(state)));
}

X11Backend::X11Backend(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

X11Backend::~X11Backend()
{
    m_state->presenter.reset();
    if (m_state->custom)
        XFreeCursor(m_state->display, m_state->custom);
    XFreeCursor(m_state->display, m_state->arrow);
    XDestroyWindow(m_state->display, m_state->window);
    if (m_state->colormap)
        XFreeColormap(m_state->display, m_state->colormap);
    XCloseDisplay(m_state->display);
}

Size X11Backend::display_size() const
{
    return m_state->size;
}

std::optional<Event> X11Backend::wait_event(std::optional<Clock::time_point> deadline)
{
    State& s = *m_state;
    for (;;) {
        while (XPending(s.display)) {
            XEvent e;
            XNextEvent(s.display, &e);
            switch (e.type) {
            case ButtonPress:
            case ButtonRelease:
                if (e.xbutton.button != Button1 || e.xbutton.window != s.window)
                    continue;
                return Event { e.type == ButtonPress ? Event::Type::MouseDown : Event::Type::MouseUp, e.xbutton.x, e.xbutton.y };
            case MotionNotify:
                return Event { Event::Type::MouseMove, e.xmotion.x, e.xmotion.y };
            case KeyPress: {
                KeySym key = XLookupKeysym(&e.xkey, 0);
                if (key == XK_Return || key == XK_KP_Enter)
                    return Event { Event::Type::KeyDown, 0, 0, Key::Enter };
                if (key == XK_F4 && (e.xkey.state & Mod1Mask))
                    return Event { Event::Type::CloseCommand };
                continue;
            }
            case Expose: {
                s.mapped = true; // whatever order the map and its Expose events come in
                // The server tells of the areas one by one; they are drawn together after the last.
                s.exposed = bounding_box(s.exposed, { e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height });
                if (e.xexpose.count > 0 || s.exposed.empty())
                    continue;
                Event exposed { Event::Type::Exposed };
                exposed.area = s.exposed;
                s.exposed = {};
                return exposed;
            }
            case MapNotify:
                if (e.xmap.window != s.window)
                    continue;
                s.mapped = true;
                // Keys (Enter in the message box, Alt+F4) must reach the
                // program also where no window manager hands out the focus.
                XSetInputFocus(s.display, s.window, RevertToParent, CurrentTime);
                // What to draw comes with the Expose events that follow.
                continue;
            case ConfigureNotify:
                if (e.xconfigure.window == s.root) {
                    // The display changed its size: cover it again, whether or not a window manager does.
                    XRectangle bounds = display_bounds(s.display, s.root);
                    set_size_hints(s.display, s.window, bounds);
                    XMoveResizeWindow(s.display, s.window, bounds.x, bounds.y, bounds.width, bounds.height);
                    continue;
                }
                if (e.xconfigure.window == s.window && (e.xconfigure.width != s.size.width || e.xconfigure.height != s.size.height)) {
                    s.size = { e.xconfigure.width, e.xconfigure.height };
                    return Event { Event::Type::DisplayResized, s.size.width, s.size.height };
                }
                continue;
            case ClientMessage:
                if (e.xclient.message_type == s.wm_protocols && static_cast<Atom>(e.xclient.data.l[0]) == s.wm_delete_window)
                    return Event { Event::Type::CloseCommand };
                continue;
            default:
                continue;
            }
        }
        // A window manager that is still starting can lose the request to map
        // the window; until the window shows, it is asked again now and then.
        if (!s.mapped) {
            constexpr auto k_map_retry = std::chrono::milliseconds(250);
            if (Clock::now() >= s.map_asked + k_map_retry) {
                XMapRaised(s.display, s.window);
                XFlush(s.display);
                s.map_asked = Clock::now();
            }
            Clock::time_point retry = s.map_asked + k_map_retry;
            if (!deadline || retry < *deadline) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(retry - Clock::now()).count();
                wait_for_input(s.display, s.opener, static_cast<int>(std::max<long>(left, 1)));
                continue;
            }
        }
        int timeout = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(*deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            // Wake a millisecond early and finish the wait finely, so ticks land on time.
            timeout = left.count() > 2000 ? static_cast<int>(left.count() / 1000 - 1) : 0;
            if (timeout == 0) {
                if (wait_for_input(s.display, s.opener, 0) <= 0)
                    std::this_thread::sleep_for(std::min(left, std::chrono::microseconds(200)));
                continue;
            }
        }
        if (wait_for_input(s.display, s.opener, timeout) < 0 && errno != EINTR)
            return Event { Event::Type::BackendLost };
    }
}

void X11Backend::present(const Update& update, const std::function<void(const Framebuffer&)>& paint)
{
    // Until the window shows, nothing drawn would stay: its Expose events ask for all of it then.
    if (!m_state->mapped)
        return;
    m_state->presenter->present(update, paint);
}

void X11Backend::set_pointer(Pointer pointer)
{
    State& s = *m_state;
    s.pointer = pointer;
    XDefineCursor(s.display, s.window, pointer == Pointer::Custom && s.custom ? s.custom : s.arrow);
    XFlush(s.display);
}

void X11Backend::set_custom_cursor(const Cursor& cursor)
{
    State& s = *m_state;
    const Image& image = cursor.entry.image;
    XcursorImage* xcursor = XcursorImageCreate(image.width, image.height);
    if (!xcursor)
        return;
    xcursor->xhot = static_cast<XcursorDim>(cursor.hot_x);
    xcursor->yhot = static_cast<XcursorDim>(cursor.hot_y);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // The cursor library takes premultiplied alpha.
        std::uint32_t p = image.pixels[i];
        std::uint32_t a = p >> 24;
        auto scale = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        xcursor->pixels[i] = (a << 24) | scale(16) | scale(8) | scale(0);
    }
    if (s.custom)
        XFreeCursor(s.display, s.custom);
    s.custom = XcursorImageLoadCursor(s.display, xcursor);
    XcursorImageDestroy(xcursor);
    set_pointer(s.pointer);
}

void X11Backend::set_window_icon(std::span<const Image> sizes)
{
    State& s = *m_state;
    if (s.icon_set)
        return;
    s.icon_set = true;
    // _NET_WM_ICON: for each size, width, height, then the pixels as
    // 0xAARRGGBB, each in a long. The desktop picks the size it shows, so a
    // task list gets the 16-pixel drawing rather than the large one shrunk.
    std::vector<unsigned long> data;
    for (const Image& icon : sizes) {
        data.push_back(static_cast<unsigned long>(icon.width));
        data.push_back(static_cast<unsigned long>(icon.height));
        for (std::uint32_t p : icon.pixels)
            data.push_back(p);
    }
    XChangeProperty(s.display, s.window, atom(s.display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(s.display);
}

void X11Backend::open_url(std::string_view address)
{
    m_state->opener.open(address);
}

void X11Backend::end_program()
{
    // At once: the X server takes the window away with the connection.
    XFlush(m_state->display);
    std::fflush(nullptr);
    std::_Exit(0);
}

}
