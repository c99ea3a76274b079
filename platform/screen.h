#pragma once

#include "platform/controls.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Desktop;

// A box in twips; a line stores its end points (x1, y1, x2, y2) here instead.
struct Box {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
};

// The picture of a design row: a plain pointer, or a shared picture that the
// control then keeps alive for as long as it exists.
struct PictureRef {
    const Image* image = nullptr;
    std::shared_ptr<const Image> owner;

    PictureRef() = default;
    PictureRef(const Image* plain)
        : image(plain)
    {
    }
    PictureRef(std::shared_ptr<const Image> shared)
        : image(shared.get())
        , owner(std::move(shared))
    {
    }
};

enum class DesignKind {
    Label,
    Picture,
    Line,
    Timer,
};

// One row of a screen's design, in stored order: the first row lies on top
// and takes the click.
struct ControlDesign {
    std::string_view name;
    DesignKind kind = DesignKind::Label;
    Box box;
    std::string_view caption = {};
    Colour colour = colours::black;
    FontSpec font = {};
    PictureRef picture = {};
    bool stretched = false;
    bool visible = true;
    Pointer pointer = Pointer::Arrow;
    Milliseconds interval { 0 };
};

// The stored properties of a screen itself.
struct ScreenDesign {
    std::string_view name; // the screen's own name, for messages about its design
    std::string_view caption;
    Colour background = colours::white;
    Twips design_width = 0;
    Twips design_height = 0;
    Pointer pointer = Pointer::Arrow;
    const Image* icon = nullptr;
};

// A top-level screen: maximised, borderless, drawn by the layer. Subclasses
// are built from their design and answer events in their handlers.
class Screen {
public:
    Screen(Desktop& desktop, const ScreenDesign& design, std::span<const ControlDesign> controls);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Desktop& desktop() const { return m_desktop; }
    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    const Image* icon() const { return m_icon; }
    Twips design_width() const { return m_design_width; }
    Twips design_height() const { return m_design_height; }

    Colour background() const { return m_background; }
    void set_background(Colour colour);

    // The outer size: the display's, since every screen is maximised and borderless.
    Twips width() const;
    Twips height() const;

    Pointer pointer() const { return m_pointer; }
    void set_pointer(Pointer pointer);

    Screen* owner() const { return m_owner; }
    // Brings the owner (the screen this one was shown above) to the front again.
    void show_owner();
    bool is_open() const { return m_open; }

    // Destroys the screen's controls and timers; the owner is seen again. The
    // handler that calls it runs on.
    void close();

    // Controls in stored order.
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    const std::vector<std::unique_ptr<Timer>>& timers() const { return m_timers; }

    // The topmost visible control at a pixel, or null for the screen itself.
    Control* control_at(int x, int y) const;

    // Events.
    virtual void on_resize() { }
    virtual void on_click() { }
    // The window manager's close command; a test screen ends as its own end does.
    virtual void on_close_command() { close(); }

    // Marks pixels of the screen as changed; they matter only while it lies on top.
    void damage(const PixelRect& rect);
    void damage_all();

protected:
    // Typed look-ups for handlers, done once when the screen is built; a name
    // that the design does not hold is a programming error and stops the program.
    Label& label(std::string_view name) const;
    Picture& picture(std::string_view name) const;
    Line& line(std::string_view name) const;
    Timer& timer(std::string_view name) const;

private:
    Control& find(std::string_view name, ControlKind kind) const;

    Desktop& m_desktop;
    std::string m_name;
    std::string m_caption;
    Colour m_background;
    Twips m_design_width;
    Twips m_design_height;
    Pointer m_pointer;
    const Image* m_icon;
    Screen* m_owner = nullptr;
    bool m_open = true;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Timer>> m_timers;

    friend class Desktop;
};

// Runs a resize handler's steps in order; a step that fails is skipped and
// the next one still runs.
void each_step(std::initializer_list<std::function<Outcome()>> steps);

}
