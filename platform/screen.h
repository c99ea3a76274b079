#pragma once

#include "platform/controls.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Desktop;

// A control's box in twips: its top-left corner and its size.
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

// What a row of a design is: its name and its kind.
struct RowId {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
};

template<typename C>
constexpr ControlKind kind_of()
{
    if constexpr (std::is_same_v<C, Label>)
        return ControlKind::Label;
    else if constexpr (std::is_same_v<C, Picture>)
        return ControlKind::Picture;
    else if constexpr (std::is_same_v<C, Line>)
        return ControlKind::Line;
    else {
        static_assert(std::is_same_v<C, Timer>, "a design row is a label, a picture, a line or a timer");
        return ControlKind::Timer;
    }
}

// A row of a screen's design as its code names it: the row's place in the
// stored order, its name and, in the type, its kind. A screen declares one
// constant for each row, so that a misspelt name or a label taken for a
// picture is a compile error, and reaches its controls through them.
template<typename C>
struct ControlId {
    std::size_t index;
    std::string_view name;

    constexpr operator RowId() const { return { name, kind_of<C>() }; }
};
using LabelId = ControlId<Label>;
using PictureId = ControlId<Picture>;
using LineId = ControlId<Line>;
using TimerId = ControlId<Timer>;

// One row of a screen's design, in stored order: the first row lies on top
// and takes the click.
struct ControlDesign {
    RowId id;
    Box box; // for a line, its ends below instead
    LineEnds ends = {};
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
    std::span<const Image> icon; // the window icon at each of its sizes, largest first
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
    std::span<const Image> icon() const { return m_icon; }
    Twips design_width() const { return m_design_width; }
    Twips design_height() const { return m_design_height; }

    Colour background() const { return m_background; }
    void set_background(Colour colour);

    // The outer size: the display's, since every screen is maximised and borderless.
    Twips width() const;
    Twips height() const;

    Pointer pointer() const { return m_pointer; }
    // The pointer shows over the screen at once; nothing is drawn again.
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

    // A row of the design by its constant.
    template<typename C>
    C& control(ControlId<C> id) const
    {
        const Row& row = checked_row(id.index, id);
        if constexpr (std::is_same_v<C, Timer>)
            return *row.timer;
        else
            return static_cast<C&>(*row.control);
    }

    // Events.
    virtual void on_resize() { }
    virtual void on_click() { }
    // The window manager's close command; a test screen ends as its own end does.
    virtual void on_close_command() { close(); }

    // Marks pixels of the screen as changed; they matter only while it lies on top.
    void damage(const PixelRect& rect);
    void damage_all();
    // Shows the pointer the screen or a control now asks for.
    void pointer_changed();

private:
    // What a row of the design made.
    struct Row {
        Control* control = nullptr;
        Timer* timer = nullptr;
    };
    // The row at a constant's place; a design table out of step with the
    // screen's constants stops the program when the screen is first built.
    const Row& checked_row(std::size_t index, RowId expected) const;

    Desktop& m_desktop;
    std::string m_name;
    std::string m_caption;
    Colour m_background;
    Twips m_design_width;
    Twips m_design_height;
    Pointer m_pointer;
    std::span<const Image> m_icon;
    Screen* m_owner = nullptr;
    bool m_open = true;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<Row> m_rows; // the design's rows, in stored order

    friend class Desktop;
};

// Runs a resize handler's steps in order; a step that fails is skipped and
// the next one still runs.
void each_step(std::initializer_list<std::function<Outcome()>> steps);

}
