/*
 * An SDL2 display back end that draws in software. open checks for an X11 or Wayland display,
 * starts SDL video and creates one borderless window over display 0's bounds. On X11 it also
 * installs an exit-on-lost-connection handler. State owns the window, cursors, icon and a staging
 * surface, and the destructor frees them all before SDL_Quit. Each frame runs begin_frame, then
 * the layer draws into the returned Framebuffer, then present; a size change reported by
 * wait_event clears the surface so the next begin_frame fetches it again.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace platform {

struct SdlBackend::State {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr; // the window's own surface, valid until its size changes
    SDL_Surface* staging = nullptr; // our frame when the window's pixel format is not 0x00RRGGBB
    // Memory behind the staging surface, which is created over data(); it is only reassigned after
    // that surface has been freed.
    std::vector<std::uint32_t> staging_pixels;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* custom = nullptr;
    SDL_Surface* icon = nullptr;
    // The last pointer chosen, applied again when a new custom cursor arrives.
    Pointer pointer = Pointer::Arrow;
    // Set by the first present, the only one that asks for full-screen desktop mode.
    bool fullscreen_asked = false;
};

namespace {

// Installed as Xlib's I/O error handler. It reports the lost connection and ends the process at
// once with status 1, without destructors or exit handlers.
int display_gone(Display*)
{
    std::fputs("lumetra: the connection to the display was lost\n", stderr);
    std::_Exit(1);
}

// Copies an Image into a new ARGB8888 surface whose caller must free it. Rows are stepped by pitch
// rather than width, since SDL may pad them. Returns null when SDL cannot create the surface.
SDL_Surface* surface_from(const Image& image)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image.width; ++x)
            row[x] = image.at(x, y);
    }
    return surface;
}

}

std::unique_ptr<SdlBackend> SdlBackend::open(const char* caption)
{
    // Software drawing straight into the window surface: the default would
    // load an OpenGL stack that costs time at start and on every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Keeps the window shown when focus moves away.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Closing the window then yields only the window event that wait_event turns into
    // CloseCommand.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "1");
    // A click that brings focus is also delivered as a button event.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without a display SDL would fall back to a console or off-screen driver
    // that nobody can see, and its probes print lines of their own first.
    const char* x11_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((!x11_display || !*x11_display) && (!wayland_display || !*wayland_display)) {
        std::fputs("lumetra: no display to show the program on (DISPLAY is not set)\n", stderr);
        return nullptr;
    }
    // Only a desktop's display will do: an unreachable X server must fail here,
    // not fall through to a driver that shows nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11_display && *x11_display ? "x11" : "wayland");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "lumetra: no display to show the program on (%s)\n", SDL_GetError());
        return nullptr;
    }
    SDL_Rect bounds {};
    // A zero-sized display would give a window with nothing to draw, so it fails here like a
    // missing one.
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        std::fprintf(stderr, "lumetra: the display reports no size (%s)\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // Borderless at the display's bounds first; the full-screen state follows the
    // first frame, since asking for it at creation waits on the window manager.
    state->window = SDL_CreateWindow(caption, bounds.x, bounds.y, bounds.w, bounds.h,
        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_INPUT_FOCUS);
    if (!state->window) {
        std::fprintf(stderr, "lumetra: the window cannot be opened (%s)\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only an X11 window gets the handler; under Wayland this step is skipped.
    if (SDL_GetWindowWMInfo(state->window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSetIOErrorHandler(display_gone);
    // A null arrow is tolerated: set_pointer then sets no cursor at all.
    state->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

// Staging is freed while its pixel vector still exists, and every SDL object before SDL_Quit. The
// window surface is SDL's own and is not freed here.
SdlBackend::~SdlBackend()
{
    if (m_state->staging)
        SDL_FreeSurface(m_state->staging);
    if (m_state->icon)
        SDL_FreeSurface(m_state->icon);
    if (m_state->custom)
        SDL_FreeCursor(m_state->custom);
    if (m_state->arrow)
        SDL_FreeCursor(m_state->arrow);
    SDL_DestroyWindow(m_state->window);
    SDL_Quit();
}

// The window's current size, which follows the full-screen switch and later resizes rather than
// the bounds read at open.
Size SdlBackend::display_size() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_state->window, &width, &height);
    return { width, height };
}

// Returns the next event the layer uses, or nullopt once the deadline passes with none; without a
// deadline it blocks. Events of no use are dropped and the loop goes on.
std::optional<Event> SdlBackend::wait_event(std::optional<Clock::time_point> deadline)
{
    for (;;) {
        SDL_Event e;
        int got;
        if (!deadline) {
            got = SDL_WaitEvent(&e);
        } else {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(*deadline - Clock::now());
            if (left.count() <= 0) {
                got = SDL_PollEvent(&e);
                if (!got)
                    return std::nullopt;
            } else if (left.count() > 2000) {
                // Wake a millisecond early and finish the wait finely, so ticks land on time.
                got = SDL_WaitEventTimeout(&e, static_cast<int>(left.count() / 1000 - 1));
            } else {
                got = SDL_PollEvent(&e);
                if (!got) {
                    std::this_thread::sleep_for(std::min(left, std::chrono::microseconds(200)));
                    continue;
                }
            }
            // A timed wait that ended empty recomputes the time left, so only the deadline check
            // decides when to give up.
            if (!got)
                continue;
        }
        // Reached only without a deadline: SDL_WaitEvent returns 0 on error.
        if (!got)
            return Event { Event::Type::BackendLost };
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                continue;
            return Event { e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp, e.button.x, e.button.y };
        case SDL_MOUSEMOTION:
            return Event { Event::Type::MouseMove, e.motion.x, e.motion.y };
        case SDL_KEYDOWN:
            // Enter and keypad Enter both become Key::Enter and Alt+F4 becomes a close command;
            // every other key is dropped.
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                return Event { Event::Type::KeyDown, 0, 0, Key::Enter };
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT))
                return Event { Event::Type::CloseCommand };
            continue;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The old surface is invalid at the new size. Clearing it also makes a present
                // before the next begin_frame do nothing.
                m_state->surface = nullptr;
                return Event { Event::Type::DisplayResized, e.window.data1, e.window.data2 };
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                return Event { Event::Type::Exposed };
            case SDL_WINDOWEVENT_CLOSE:
                return Event { Event::Type::CloseCommand };
            default:
                continue;
            }
        case SDL_QUIT:
            return Event { Event::Type::Quit };
        default:
            continue;
        }
    }
}

Framebuffer SdlBackend::begin_frame()
{
    State& s = *m_state;
    s.surface = SDL_GetWindowSurface(s.window);
    // Without a window surface the layer gets an empty Framebuffer.
    if (!s.surface)
        return {};
    // Both formats hold a pixel as 32 bits with red in bits 16 to 23, so the layer draws straight
    // into the locked surface. The stride is the pitch in pixels.
    if (s.surface->format->format == SDL_PIXELFORMAT_RGB888 || s.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_LockSurface(s.surface);
        return { static_cast<std::uint32_t*>(s.surface->pixels), s.surface->w, s.surface->h, s.surface->pitch / 4 };
    }
    // Staging is rebuilt only when the window size changes; for 1920 by 1080 that is 2073600
    // zeroed pixels.
    if (!s.staging || s.staging->w != s.surface->w || s.staging->h != s.surface->h) {
        // assign may move the vector's memory, which the old surface points into, so that surface
        // is freed first.
        if (s.staging)
            SDL_FreeSurface(s.staging);
        s.staging_pixels.assign(static_cast<std::size_t>(s.surface->w) * static_cast<std::size_t>(s.surface->h), 0);
        s.staging = SDL_CreateRGBSurfaceWithFormatFrom(s.staging_pixels.data(), s.surface->w, s.surface->h, 32, s.surface->w * 4, SDL_PIXELFORMAT_RGB888);
    }
    // Staging rows are unpadded, so the stride equals the width.
    return { s.staging_pixels.data(), s.surface->w, s.surface->h, s.surface->w };
}

void SdlBackend::present()
{
    State& s = *m_state;
    if (!s.surface)
        return;
    // This repeats begin_frame's format test. The surface locked there is unlocked here, and
    // staging is blitted, with SDL converting formats, only in the other case.
    if (s.staging && s.surface->format->format != SDL_PIXELFORMAT_RGB888 && s.surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        SDL_BlitSurface(s.staging, nullptr, s.surface, nullptr);
    else
        SDL_UnlockSurface(s.surface);
    SDL_UpdateWindowSurface(s.window);
    if (!s.fullscreen_asked) {
        // The full-screen state keeps desktop panels off the program; asked for
        // once the first frame is up, so that start-up does not wait on it.
        s.fullscreen_asked = true;
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SdlBackend::set_pointer(Pointer pointer)
{
    m_state->pointer = pointer;
    // Custom falls back to the arrow until a custom cursor exists. The choice is still stored, so
    // a later custom cursor takes effect.
    SDL_Cursor* cursor = pointer == Pointer::Custom && m_state->custom ? m_state->custom : m_state->arrow;
    if (cursor)
        SDL_SetCursor(cursor);
}

void SdlBackend::set_custom_cursor(const Cursor& cursor)
{
    SDL_Surface* surface = surface_from(cursor.entry.image);
    if (!surface)
        return;
    if (m_state->custom)
        SDL_FreeCursor(m_state->custom);
    // If creation fails, custom stays null and set_pointer shows the arrow.
    m_state->custom = SDL_CreateColorCursor(surface, cursor.hot_x, cursor.hot_y);
    SDL_FreeSurface(surface);
    // Applies the stored choice again, so a custom cursor on show is replaced by the new one.
    set_pointer(m_state->pointer);
}

void SdlBackend::set_window_icon(const Image& icon)
{
    // Set once: later calls are ignored, and the surface is kept for the window's life.
    if (m_state->icon)
        return;
    m_state->icon = surface_from(icon);
    if (m_state->icon)
        SDL_SetWindowIcon(m_state->window, m_state->icon);
}

std::uintptr_t SdlBackend::window_handle() const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_state->window, &info) && info.subsystem == SDL_SYSWM_X11)
        return static_cast<std::uintptr_t>(info.info.x11.window);
    // Without X11 this is SDL's own window id, not a system handle.
    return static_cast<std::uintptr_t>(SDL_GetWindowID(m_state->window));
}

void SdlBackend::end_program()
{
    // At once: the X server takes the window away with the connection.
    std::fflush(nullptr);
    std::_Exit(0);
}

}
