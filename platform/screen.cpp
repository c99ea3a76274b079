/*
 * Builds a screen's controls and timers from its design table and passes the screen's changes on
 * to its Desktop. The constructor creates one control or timer per design row and records one Row
 * per row in the same order. checked_row can then check a ControlId's index and name against the
 * table. Damage reaches the desktop only while the screen is open and on top. close destroys the
 * controls and timers and has the whole desktop redrawn.
 */
#include "platform/screen.h"

#include "platform/desktop.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

Screen::Screen(Desktop& desktop, const ScreenDesign& design, std::span<const ControlDesign> controls)
    : m_desktop(desktop)
    , m_name(design.name)
    , m_caption(design.caption)
    , m_background(design.background)
    , m_design_width(design.design_width)
    , m_design_height(design.design_height)
    , m_pointer(design.pointer)
    , m_icon(design.icon)
{
    for (const ControlDesign& row : controls) {
        std::string name(row.id.name);
        switch (row.id.kind) {
        case ControlKind::Label: {
            auto label = std::make_unique<Label>(*this, name);
            label->set_font(row.font);
            label->set_colour(row.colour);
            label->set_size(row.box.width, row.box.height);
            (void)label->set_caption(std::string(row.caption));
            m_controls.push_back(std::move(label));
            break;
        }
        case ControlKind::Picture: {
            // A picture row without an image stops the program while the screen is built, naming
            // the control and the screen.
            if (!row.picture.image) {
                std::fprintf(stderr, "lumetra: %s of %s has no picture\n", name.c_str(), m_name.c_str());
                std::abort();
            }
            auto picture = std::make_unique<Picture>(*this, name);
            picture->set_image(row.picture.image, row.stretched, row.box.width, row.box.height);
            // Keeping the owner holds a shared picture alive for as long as the control exists.
            picture->keep(row.picture.owner);
            m_controls.push_back(std::move(picture));
            break;
        }
        case ControlKind::Line: {
            auto line = std::make_unique<Line>(*this, name);
            line->set_ends(row.ends);
            m_controls.push_back(std::move(line));
            break;
        }
        case ControlKind::Timer:
            m_timers.push_back(std::make_unique<Timer>(*this, name, row.interval));
            m_rows.push_back({ nullptr, m_timers.back().get() });
            // The common tail below is skipped because m_controls.back() would be the previous
            // control, not this timer.
            continue;
        }
        Control& control = *m_controls.back();
        // A line's position comes from its ends, not from the box.
        if (row.id.kind != ControlKind::Line) {
            control.m_left = row.box.left;
            control.m_top = row.box.top;
        }
        control.m_visible = row.visible;
        control.m_pointer = row.pointer;
        // The address stays valid as m_controls grows, because the vector moves the unique_ptrs,
        // not the controls themselves.
        m_rows.push_back({ &control, nullptr });
    }
}

Screen::~Screen() = default;

void Screen::set_background(Colour colour)
{
    // Setting the colour it already has does not cause a redraw.
    if (m_background != colour) {
        m_background = colour;
        damage_all();
    }
}

Twips Screen::width() const
{
    // Every screen is maximised, so its size is the display's size converted to twips.
    return to_twips(m_desktop.display_size().width);
}

Twips Screen::height() const
{
    return to_twips(m_desktop.display_size().height);
}

void Screen::set_pointer(Pointer pointer)
{
    if (m_pointer != pointer) {
        m_pointer = pointer;
        pointer_changed();
    }
}

void Screen::pointer_changed()
{
    m_desktop.update_pointer();
}

void Screen::show_owner()
{
    // A screen with no owner does nothing here.
    if (m_owner)
        m_desktop.bring_to_front(*m_owner);
}

void Screen::close()
{
    // A second close returns at once.
    if (!m_open)
        return;
    // m_open is cleared first, which would make the screen's own damage_all do nothing. That is
    // why the last step calls the desktop's damage_all directly.
    m_open = false;
    for (auto& control : m_controls)
        control->destroy();
    for (auto& timer : m_timers)
        timer->destroy();
    // Whatever lies beneath shows again.
    m_desktop.damage_all();
}

Control* Screen::control_at(int x, int y) const
{
    // The first control in stored order that accepts the hit wins; it is the one draw_screen draws
    // last.
    for (const auto& control : m_controls) {
        if (control->hit(x, y))
            return control.get();
    }
    return nullptr;
}

void Screen::damage(const PixelRect& rect)
{
    // Damage from a screen that is covered or closed is dropped.
    if (m_open && m_desktop.top_screen() == this)
        m_desktop.damage(rect);
}

void Screen::damage_all()
{
    if (m_open && m_desktop.top_screen() == this)
        m_desktop.damage_all();
}

const Screen::Row& Screen::checked_row(std::size_t index, RowId expected) const
{
    if (index < m_rows.size()) {
        const Row& row = m_rows[index];
        // Timer rows match on kind Timer and name; control rows match on their control's kind and
        // name.
        if (row.timer ? expected.kind == ControlKind::Timer && row.timer->name() == expected.name
                      : row.control->kind() == expected.kind && row.control->name() == expected.name)
            return row;
    }
    // An index past the table or a row with a different name or kind ends the program with the
    // screen's name and the row's index.
    std::fprintf(stderr, "lumetra: the design of %s does not hold %.*s at row %zu\n", m_name.c_str(), static_cast<int>(expected.name.size()), expected.name.data(), index);
    std::abort();
}

void each_step(std::initializer_list<std::function<Outcome()>> steps)
{
    // Each result is discarded, so a failing step never stops the ones after it.
    for (const auto& step : steps)
        (void)step();
}

}
