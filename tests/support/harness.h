#pragma once

// The program on the headless back end, driven like a user would drive it,
// and assertions on whole frames.

#include "app/Menu.h"
#include "app/Program.h"
#include "tests/support/headless.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A control of a screen by its design constant (Menu::Image4), or, for tests
// that walk several screens alike, by name (any kind; throws when missing).
template<typename C>
C& control(const platform::Screen& screen, platform::ControlId<C> id)
{
    return screen.control(id);
}
platform::Control& control(const platform::Screen& screen, std::string_view name);

// The program started on a display of the given size, the menu laid out and drawn.
class Program {
public:
    explicit Program(platform::Size display = { 800, 600 });

    HeadlessDriver& driver() { return m_driver; }
    platform::Desktop& desktop() { return m_driver.desktop(); }
    HeadlessBackend& backend() { return m_driver.backend(); }

    Menu& menu() const;
    // The open screen of this kind, or null.
    template<typename S>
    S* find() const
    {
        for (platform::Screen* screen : m_driver_desktop().open_screens()) {
            if (auto* found = dynamic_cast<S*>(screen))
                return found;
        }
        return nullptr;
    }
    platform::Screen* top() const { return m_driver_desktop().top_screen(); }

    // Clicks a menu entry as a user does and returns the test screen it
    // brought up on top; throws when it did not.
    template<typename S>
    S& open_from_menu(platform::PictureId entry)
    {
        click_control(menu().control(entry));
        S* opened = find<S>();
        if (!opened || top() != opened)
            throw std::runtime_error(std::string(entry.name) + " did not open its test on top of the menu");
        return *opened;
    }

    // A click at the centre of a control of the top screen (which must be visible there).
    void click_control(const platform::Control& control);
    // Centre pixel of a control as drawn.
    static std::pair<int, int> centre_of(const platform::Control& control);

    void click_at(int x, int y) { m_driver.click_at(x, y); }
    void advance(platform::Milliseconds span) { m_driver.advance(span); }
    void resize(int width, int height) { m_driver.resize({ width, height }); }
    std::uint32_t pixel(int x, int y) const { return m_driver.pixel(x, y); }
    // The whole display, as the frame covers it.
    platform::PixelRect whole() const { return const_cast<HeadlessDriver&>(m_driver).backend().frame().bounds(); }
    // The frame last drawn, as the pixel assertions read it.
    operator Pixels() const { return const_cast<HeadlessDriver&>(m_driver).backend().frame(); }

    // Writes the current frame as a PPM under the build folder; returns its path.
    std::string save_frame(const std::string& name) const;

private:
    platform::Desktop& m_driver_desktop() const { return const_cast<HeadlessDriver&>(m_driver).desktop(); }
    HeadlessDriver m_driver;
};

// A place a test clicks, named for the failure message.
struct ClickPlace {
    const char* what;
    std::pair<int, int> at;
};
// Clicks each place in turn and runs the check after each click, under the place's name.
void click_each(Program& program, std::span<const ClickPlace> places, const std::function<void()>& check);

// A frame kept to compare a later one with: 0x00RRGGBB, row by row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
Frame snapshot(const Program& program);
// Expects the current frame to equal an earlier one, reporting the first pixel that differs.
::testing::AssertionResult frame_is(const Program& program, const Frame& expected);
// Expects a picture drawn at its own size with its top-left corner at (left, top),
// over the part of it that lies on the frame.
::testing::AssertionResult image_is(const Program& program, const platform::Image& image, int left, int top);

platform::Label& label_of(const platform::Screen& screen, std::string_view name);
platform::Picture& picture_of(const platform::Screen& screen, std::string_view name);

}
