#pragma once

// Small screens of the tests' own making on the headless back end, so that
// the window layer is tested without any of the program's pictures.

#include "tests/support/headless.h"
#include "platform/message_box.h"
#include "tests/support/frame_file.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace layer_testing {

using namespace platform;
using testing_support::area_is;
using testing_support::HeadlessBackend;
using testing_support::HeadlessDriver;
using testing_support::hex;
using testing_support::pixel_is;

inline constexpr std::uint32_t k_white = 0xFFFFFF;
inline constexpr std::uint32_t k_black = 0x000000;
inline constexpr std::uint32_t k_red = 0xFF0000; // as the frame holds it, 0x00RRGGBB
inline constexpr std::uint32_t k_green = 0x00FF00;
inline constexpr std::uint32_t k_blue = 0x0000FF;

// An opaque picture of one colour (0x00RRGGBB).
inline Image solid(int width, int height, std::uint32_t rgb)
{
    return Image::filled(width, height, 0xFF000000u | rgb);
}

// What a screen saw, kept outside it so that a test can still read it after
// the screen has closed and been destroyed.
struct Journal {
    int built = 0;
    int resizes = 0;
    int screen_clicks = 0;
    // Frames presented when the last resize came, and the width then seen.
    int frames_at_resize = -1;
    Twips width_at_resize = 0;
    std::vector<std::string> clicks; // control names, and "screen"
};

// A screen built from whatever table the test hands over before show<>().
// Each Kind is a distinct screen type, so that a test can open several.
template<int Kind>
class Scene final : public Screen {
public:
    static inline std::vector<ControlDesign> s_design;
    static inline Pointer s_pointer = Pointer::Arrow;
    static inline Journal* s_journal = nullptr;
    static inline std::function<void(Scene&)> s_on_screen_click;

    explicit Scene(Desktop& desktop)
        : Screen(desktop, { .name = "Scene", .caption = "Lumetra", .design_width = 12000, .design_height = 9000, .pointer = s_pointer }, s_design)
        , m_journal(s_journal)
        , m_on_screen_click(s_on_screen_click)
    {
        if (m_journal)
            ++m_journal->built;
        for (const auto& control : controls()) {
            Control* target = control.get();
            control->on_click = [this, target] {
                if (m_journal)
                    m_journal->clicks.push_back(target->name());
            };
        }
    }

    void on_resize() override
    {
        if (!m_journal)
            return;
        ++m_journal->resizes;
        m_journal->width_at_resize = width();
        m_journal->frames_at_resize = static_cast<const HeadlessBackend&>(desktop().backend()).presented();
    }

    void on_click() override
    {
        if (m_journal) {
            ++m_journal->screen_clicks;
            m_journal->clicks.emplace_back("screen");
        }
        if (m_on_screen_click)
            m_on_screen_click(*this);
    }

    Control& at(std::string_view name) const
    {
        for (const auto& control : controls()) {
            if (control->name() == name)
                return *control;
        }
        throw std::runtime_error("no control " + std::string(name) + " in the test's design");
    }
    Label& label_named(std::string_view name) const { return dynamic_cast<Label&>(at(name)); }
    Timer& timer_named(std::string_view name) const
    {
        for (const auto& timer : timers()) {
            if (timer->name() == name)
                return *timer;
        }
        throw std::runtime_error("no timer " + std::string(name) + " in the test's design");
    }

private:
    Journal* m_journal;
    std::function<void(Scene&)> m_on_screen_click;
};

// The designs are handed over through statics; every test starts them afresh.
template<int Kind>
void reset_scene()
{
    Scene<Kind>::s_design.clear();
    Scene<Kind>::s_pointer = Pointer::Arrow;
    Scene<Kind>::s_journal = nullptr;
    Scene<Kind>::s_on_screen_click = nullptr;
}

class LayerTest : public ::testing::Test {
protected:
    LayerTest()
    {
        reset_scene<0>();
        reset_scene<1>();
        reset_scene<2>();
    }

    template<int Kind = 0>
    Scene<Kind>& open(std::vector<ControlDesign> design, Screen* owner = nullptr, Journal* journal = nullptr)
    {
        Scene<Kind>::s_design = std::move(design);
        Scene<Kind>::s_journal = journal;
        Scene<Kind>& screen = desktop().template show<Scene<Kind>>(owner);
        desktop().render_if_needed();
        return screen;
    }

    Desktop& desktop() { return m_driver.desktop(); }
    HeadlessBackend& backend() { return m_driver.backend(); }
    HeadlessDriver& driver() { return m_driver; }

    // The frame last drawn, as the pixel assertions read it.
    testing_support::Pixels frame() const { return const_cast<HeadlessDriver&>(m_driver).backend().frame(); }
    // The colour of one pixel of it; a pixel off the frame fails the test
    // and reads as no colour the frame can hold.
    std::uint32_t pixel(int x, int y) const
    {
        if (!frame().bounds().contains(x, y)) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the frame";
            return 0xFF000000u;
        }
        return frame().rgb(x, y);
    }

    // Redraws the whole frame now, whether or not anything changed.
    void redraw() { desktop().render(); }

    // Saves the frame for a look after a failure; returns its path.
    std::string save_frame() const
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
        return testing_support::save_frame_file(const_cast<HeadlessDriver&>(m_driver).backend().frame(), name);
    }

    // Runs each step when the message box's nested loop next waits for input;
    // a step reads what it needs and queues the events of the next move. Once
    // the last step has run, the box goes when its input runs out.
    void while_box_open(std::vector<std::function<void()>> steps)
    {
        m_steps.assign(steps.begin(), steps.end());
        backend().set_idle_hook([this] {
            if (m_steps.empty())
                return;
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
            // With nothing queued the box would be let go; a step that only
            // looks must not end it before the next step has run.
            if (!m_steps.empty())
                queue(Event { Event::Type::Exposed });
        });
    }
    bool steps_left() const { return !m_steps.empty(); }

    void queue(const Event& event) { backend().queue(event); }
    void queue_mouse(Event::Type type, int x, int y) { queue({ type, x, y }); }
    void queue_drag(int from_x, int from_y, int to_x, int to_y)
    {
        queue_mouse(Event::Type::MouseMove, from_x, from_y);
        queue_mouse(Event::Type::MouseDown, from_x, from_y);
        queue_mouse(Event::Type::MouseMove, (from_x + to_x) / 2, (from_y + to_y) / 2);
        queue_mouse(Event::Type::MouseMove, to_x, to_y);
        queue_mouse(Event::Type::MouseUp, to_x, to_y);
    }
    void queue_click(int x, int y)
    {
        queue_mouse(Event::Type::MouseMove, x, y);
        queue_mouse(Event::Type::MouseDown, x, y);
        queue_mouse(Event::Type::MouseUp, x, y);
    }

private:
    HeadlessDriver m_driver { Size { 800, 600 } };
    std::deque<std::function<void()>> m_steps;
};

}
