/*
 * Implements the windowless controls a screen draws and the timers it runs. Each change to how a
 * control looks goes through change(), which reports the control's drawn rectangle as damaged to
 * the screen before and after the edit, so both the old and the new pixels are redrawn. Setters
 * that can be refused return an Outcome: the position setters first check that the control has not
 * been destroyed, then that the value is finite and within range. Labels cache their wrapped text
 * and rebuild it when their drawn width changes, and timers keep an absolute deadline that
 * advance_deadline moves along a fixed grid of intervals.
 */
#include "platform/controls.h"

#include "platform/desktop.h"
#include "platform/screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Positions beyond this are absurd for any display and are refused.
constexpr Twips k_max_position = 1.0e8;

// NaN must be refused before the range test, because fabs of NaN compares false against the limit
// and would pass; for example 2.0e8 fails the second test and -5.0e7 passes both.
Outcome check_position(Twips value)
{
    if (!std::isfinite(value))
        return Outcome::failed("the position is not a finite number");
    if (std::fabs(value) > k_max_position)
        return Outcome::failed("the position lies beyond any display");
    return Outcome::done();
}

}

Control::Control(Screen& screen, std::string name, ControlKind kind)
    : m_screen(screen)
    , m_name(std::move(name))
    , m_kind(kind)
{
}

Outcome Control::check_alive() const
{
    if (m_destroyed)
        return Outcome::failed("the control has been destroyed with its screen");
    return Outcome::done();
}

// Hidden or destroyed controls report no damage, since they put no pixels on the screen.
void Control::damage_drawn()
{
    if (m_visible && !m_destroyed)
        m_screen.damage(drawn_rect());
}

void Control::set_pointer(Pointer pointer)
{
    // Only a real change notifies the screen, so setting the same pointer again costs nothing.
    if (m_pointer != pointer) {
        m_pointer = pointer;
        m_screen.pointer_changed();
    }
}

Outcome Control::set_visible(bool visible)
{
    if (auto alive = check_alive(); !alive)
        return alive;
    // damage_drawn skips hidden controls, so the flag is forced on for that one call. Showing
    // damages what was hidden, and hiding damages what is about to vanish, and only then does the
    // flag take its new value.
    if (m_visible != visible) {
        // Shown or hidden, it covers the same pixels.
        m_visible = true;
        damage_drawn();
        m_visible = visible;
    }
    return Outcome::done();
}

Outcome Control::set_left(Twips left)
{
    if (auto alive = check_alive(); !alive)
        return alive;
    if (auto valid = check_position(left); !valid)
        return valid;
    // Setting the same position again requests no redraw.
    if (m_left != left)
        change([&] { m_left = left; });
    return Outcome::done();
}

Outcome Control::set_top(Twips top)
{
    if (auto alive = check_alive(); !alive)
        return alive;
    if (auto valid = check_position(top); !valid)
        return valid;
    if (m_top != top)
        change([&] { m_top = top; });
    return Outcome::done();
}

Label::Label(Screen& screen, std::string name)
    : Control(screen, std::move(name), ControlKind::Label)
{
}

Outcome Label::set_caption(std::string caption)
{
    if (auto alive = check_alive(); !alive)
        return alive;
    // The caption is replaced and damage is reported even when the text is unchanged. Dropping the
    // cached layout makes the next layout() call wrap the new text.
    change([&] {
        m_caption = std::move(caption);
        m_layout.reset();
    });
    return Outcome::done();
}

void Label::set_colour(Colour colour)
{
    change([&] { m_colour = colour; });
}

void Label::set_font(const FontSpec& font)
{
    change([&] {
        m_font = font;
        m_layout.reset();
    });
}

void Label::set_size(Twips width, Twips height)
{
    // The layout is dropped here as well, even though layout() also rebuilds whenever the pixel
    // width differs.
    change([&] {
        m_width = width;
        m_height = height;
        m_layout.reset();
    });
}

const TextLayout& Label::layout() const
{
    // Wrapped to the width the box is drawn at, which a move by half a pixel
    // can change by one; a width rounded on its own could run into the cut.
    int width = pixel_rect().width();
    // The layout is rebuilt when it is absent or was made for another pixel width. For example, a
    // label whose edges round to 100 pixels at one left and to 101 at another is wrapped again
    // after the move.
    if (!m_layout || m_layout_width != width) {
        m_layout = layout_text(m_font, m_caption, width);
        m_layout_width = width;
    }
    return *m_layout;
}

Picture::Picture(Screen& screen, std::string name)
    : Control(screen, std::move(name), ControlKind::Picture)
{
}

void Picture::set_image(const Image* image, bool stretched, Twips box_width, Twips box_height)
{
    change([&] {
        m_image = image;
        m_stretched = stretched;
        m_width = box_width;
        m_height = box_height;
    });
}

// Without an image, or when stretched, the box size from set_image is used. Otherwise the image's
// own pixel size, converted to twips, wins and the box is ignored.
Twips Picture::width() const
{
    if (m_stretched || !m_image)
        return m_width;
    return to_twips(m_image->width);
}

Twips Picture::height() const
{
    if (m_stretched || !m_image)
        return m_height;
    return to_twips(m_image->height);
}

Line::Line(Screen& screen, std::string name)
    : Control(screen, std::move(name), ControlKind::Line)
{
}

void Line::set_ends(const LineEnds& ends)
{
    change([&] { m_ends = ends; });
}

PixelRect Line::drawn_rect() const
{
    // Every pixel from one end up to the other, which the box of both ends holds.
    int x1 = to_pixel(m_ends.x1), y1 = to_pixel(m_ends.y1), x2 = to_pixel(m_ends.x2), y2 = to_pixel(m_ends.y2);
    // The larger coordinates get one added so that the far end pixel is covered. For example, ends
    // at pixels (10, 5) and (4, 20) give {4, 5, 11, 21}.
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1 };
}

Timer::Timer(Screen& screen, std::string name, Milliseconds interval)
    : m_screen(screen)
    , m_name(std::move(name))
    , m_interval(interval)
{
}

Outcome Timer::set_enabled(bool enabled)
{
    if (m_destroyed)
        return Outcome::failed("the timer has been destroyed with its screen");
    // A zero or negative interval is refused for enabling and disabling alike; with it,
    // advance_deadline's loop could never pass now.
    if (m_interval.count() <= 0)
        return Outcome::failed("the timer has no interval");
    // Enabling a running timer keeps its deadline, so its ticking is not restarted.
    if (enabled == this->enabled())
        return Outcome::done();
    if (enabled)
        m_deadline = m_screen.desktop().backend().now() + m_interval;
    else
        m_deadline.reset();
    return Outcome::done();
}

void Timer::advance_deadline(Clock::time_point now)
{
    // For example, with a 100 ms interval, a deadline at 1000 and now at 1350, the loop steps
    // through 1100, 1200 and 1300 and stops at 1400. At least one step is always taken, even when
    // now is before the deadline.
    if (!m_deadline)
        return;
    // Ticks missed while the program could not run are dropped, not made up in a burst.
    do
        *m_deadline += m_interval;
    while (*m_deadline <= now);
}

}
