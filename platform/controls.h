#pragma once

#include "platform/backend.h"
#include "platform/text.h"
#include "platform/units.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Screen;

// What a row of a screen's design makes. Timers are rows of the design too,
// though they draw nothing and take no clicks.
enum class ControlKind {
    Label,
    Picture,
    Line,
    Timer,
};

// A line's two end points, in twips from the screen's top-left corner.
struct LineEnds {
    Twips x1 = 0;
    Twips y1 = 0;
    Twips x2 = 0;
    Twips y2 = 0;
};

// A windowless control drawn by its screen. Positions are twips from the
// screen's top-left corner. Once its screen has closed, every step on it fails.
class Control {
public:
    Control(Screen& screen, std::string name, ControlKind kind);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    ControlKind kind() const { return m_kind; }

    bool visible() const { return m_visible; }
    Outcome set_visible(bool visible);

    Twips left() const { return m_left; }
    Twips top() const { return m_top; }
    virtual Twips width() const { return m_width; }
    virtual Twips height() const { return m_height; }
    Outcome set_left(Twips left);
    Outcome set_top(Twips top);

    Pointer pointer() const { return m_pointer; }
    // The pointer shows over the control at once; nothing is drawn again.
    void set_pointer(Pointer pointer);

    // The pixels it covers, for drawing and for clicks alike.
    PixelRect pixel_rect() const { return to_pixel_rect(left(), top(), width(), height()); }
    // The pixels its drawing may touch.
    virtual PixelRect drawn_rect() const { return pixel_rect(); }
    // Whether a click at this pixel lands on it (visible and inside).
    virtual bool hit(int x, int y) const { return m_visible && pixel_rect().contains(x, y); }

    std::function<void()> on_click;

    bool destroyed() const { return m_destroyed; }
    void destroy() { m_destroyed = true; }

protected:
    Outcome check_alive() const;
    // Runs a change of how it looks, marking what it covered before and after as changed.
    template<typename Change>
    void change(Change&& apply)
    {
        damage_drawn();
        apply();
        damage_drawn();
    }
    void damage_drawn();
    Screen& m_screen;
    Twips m_width = 0;
    Twips m_height = 0;

private:
    std::string m_name;
    ControlKind m_kind;
    bool m_visible = true;
    bool m_destroyed = false;
    Twips m_left = 0;
    Twips m_top = 0;
    Pointer m_pointer = Pointer::Arrow;

    friend class Screen;
};

class Label final : public Control {
public:
    Label(Screen& screen, std::string name);

    const std::string& caption() const { return m_caption; }
    Outcome set_caption(std::string caption);
    Colour colour() const { return m_colour; }
    void set_colour(Colour colour);
    const FontSpec& font() const { return m_font; }
    void set_font(const FontSpec& font);
    void set_size(Twips width, Twips height);

    // Its caption broken into lines within its box.
    const TextLayout& layout() const;

private:
    std::string m_caption;
    Colour m_colour = colours::black;
    FontSpec m_font;
    mutable std::optional<TextLayout> m_layout;
    mutable int m_layout_width = 0; // the drawn width the layout was made for
};

class Picture final : public Control {
public:
    Picture(Screen& screen, std::string name);

    const Image* image() const { return m_image; }
    // A picture that is not stretched takes its image's size; a stretched one keeps its box.
    void set_image(const Image* image, bool stretched, Twips box_width, Twips box_height);
    // Keeps a shared picture alive for as long as the control exists.
    void keep(std::shared_ptr<const Image> owner) { m_owner = std::move(owner); }
    bool stretched() const { return m_stretched; }
    Twips width() const override;
    Twips height() const override;

private:
    const Image* m_image = nullptr;
    std::shared_ptr<const Image> m_owner;
    bool m_stretched = false;
};

class Line final : public Control {
public:
    Line(Screen& screen, std::string name);

    void set_ends(const LineEnds& ends);
    const LineEnds& ends() const { return m_ends; }
    // Lines take no clicks.
    bool hit(int, int) const override { return false; }
    PixelRect drawn_rect() const override;

private:
    LineEnds m_ends;
};

// A timer of its screen: once enabled, it ticks every interval, the first
// tick one interval later, on absolute deadlines so that ticks do not drift.
class Timer {
public:
    Timer(Screen& screen, std::string name, Milliseconds interval);

    const std::string& name() const { return m_name; }
    Milliseconds interval() const { return m_interval; }
    bool enabled() const { return m_deadline.has_value(); }
    Outcome set_enabled(bool enabled);
    std::optional<Clock::time_point> deadline() const { return m_deadline; }

    std::function<void()> on_tick;

    void destroy() { m_destroyed = true; m_deadline.reset(); }
    bool destroyed() const { return m_destroyed; }
    // Moves the deadline on past now, keeping to the grid of intervals.
    void advance_deadline(Clock::time_point now);

private:
    Screen& m_screen;
    std::string m_name;
    Milliseconds m_interval;
    std::optional<Clock::time_point> m_deadline;
    bool m_destroyed = false;
};

}
