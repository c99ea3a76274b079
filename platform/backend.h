#pragma once

// The one seam between the window layer and what shows it: the real window
// (X11 on Linux, Win32 on Windows), or the headless back end that the tests
// and benchmarks drive. Screens never see it.

#include "platform/decode.h"
#include "platform/framebuffer.h"
#include "platform/units.h"
#include "platform/update.h"

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

enum class Pointer {
    Arrow,
    Custom, // the program's one custom cursor
};

enum class Key {
    Enter,
    Other,
};

struct Event {
    enum class Type {
        MouseDown, // left button
        MouseUp,
        MouseMove,
        KeyDown,
        DisplayResized, // width, height: the display's new size in pixels
        CloseCommand, // the window manager's close, Alt+F4
        Exposed, // area: the part of the window to draw again (empty: all of it)
        BackendLost, // the display went away
    };
    Type type = Type::MouseMove;
    int x = 0;
    int y = 0;
    Key key = Key::Other;
    PixelRect area {};
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual Size display_size() const = 0;
    virtual Clock::time_point now() const = 0;

    // The next event; std::nullopt once deadline has passed with none.
    virtual std::optional<Event> wait_event(std::optional<Clock::time_point> deadline) = 0;

    // Shows one change as one batch: the fills first, each on the display
    // side where the display can, then every drawn area, whose pixels paint
    // draws into a framebuffer over that area (or one band of it at a time).
    // A back end that lost what it showed (a new window, a new size) paints
    // all of it instead.
    virtual void present(const Update& update, const std::function<void(const Framebuffer&)>& paint) = 0;

    virtual void set_pointer(Pointer pointer) = 0;
    virtual void set_custom_cursor(const Cursor& cursor) = 0;
    // The window icon: one drawing at each size it has, largest first.
    virtual void set_window_icon(std::span<const Image> sizes) = 0;

    // Hands a web address to the system's browser and returns at once. Nothing
    // comes back: a missing browser or a refused address changes nothing.
    virtual void open_url(std::string_view address) = 0;

    // Ends the process at once with status 0. The headless back end only records it.
    virtual void end_program() = 0;
};

}
