/*
 * Drives the program on the headless back end and checks whole frames. Program starts the program
 * and renders once, and clicks land on the centre of a control's pixel rectangle. snapshot,
 * frame_is and image_is compare the current frame's 0x00RRGGBB pixels with a kept frame or a
 * picture, and at the first differing pixel they hand over to pixel_is for the failure message.
 * Controls are looked up by name in a screen's control list.
 */
#include "tests/support/harness.h"

#include "tests/support/frame_file.h"

#include <cstdio>

namespace testing_support {

Program::Program(platform::Size display)
    : m_driver(display)
{
    // Rendering right after start lets a test read pixels without sending an event first.
    start_program(m_driver.desktop());
    m_driver.desktop().render_if_needed();
}

Menu& Program::menu() const
{
    Menu* found = find<Menu>();
    if (!found)
        throw std::runtime_error("the menu is not open");
    return *found;
}

std::pair<int, int> Program::centre_of(const platform::Control& control)
{
    platform::PixelRect r = control.pixel_rect();
    // Integer halves of the edges: a rectangle from left 10 to right 21 gives x 15.
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

void Program::click_control(const platform::Control& control)
{
    auto [x, y] = centre_of(control);
    m_driver.click_at(x, y);
}

std::string Program::save_frame(const std::string& name) const
{
    return save_frame_file(const_cast<HeadlessDriver&>(m_driver).backend().frame(), name);
}

Frame snapshot(const Program& program)
{
    platform::Framebuffer frame = const_cast<Program&>(program).backend().frame();
    // Alpha is masked off as the frame is kept, so a later frame is compared by colour only.
    Frame kept { frame.width, frame.height, {} };
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            kept.pixels.push_back(frame.pixel(x, y) & 0xFFFFFF);
    }
    return kept;
}

::testing::AssertionResult frame_is(const Program& program, const Frame& expected)
{
    platform::Framebuffer frame = const_cast<Program&>(program).backend().frame();
    if (frame.width != expected.width || frame.height != expected.height)
        return ::testing::AssertionFailure() << "the frame is " << frame.width << " x " << frame.height << ", expected " << expected.width << " x " << expected.height;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Row-major index: with width 800, pixel (3, 2) is entry 2 * 800 + 3 = 1603.
            std::uint32_t wanted = expected.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)];
            if ((frame.pixel(x, y) & 0xFFFFFF) != wanted)
                return pixel_is(program, x, y, wanted);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult image_is(const Program& program, const platform::Image& image, int left, int top)
{
    platform::Framebuffer frame = const_cast<Program&>(program).backend().frame();
    // Only the part of the picture that lies on the frame is compared. A picture at left -14 on a
    // frame starting at x 0 is checked from picture column 14.
    platform::PixelRect on_frame = platform::intersect(frame.bounds(), { left, top, left + image.width, top + image.height });
    if (on_frame.empty())
        return ::testing::AssertionFailure() << "the picture at (" << left << ", " << top << ") lies wholly outside the frame";
    for (int y = on_frame.top; y < on_frame.bottom; ++y) {
        for (int x = on_frame.left; x < on_frame.right; ++x) {
            std::uint32_t wanted = image.at(x - left, y - top) & 0xFFFFFF;
            if ((frame.pixel(x, y) & 0xFFFFFF) != wanted)
                return pixel_is(program, x, y, wanted) << " (picture pixel " << (x - left) << ", " << (y - top) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

platform::Control& control(const platform::Screen& screen, std::string_view name)
{
    // Controls are searched in stored order, so with duplicate names the first one wins.
    for (const auto& c : screen.controls()) {
        if (c->name() == name)
            return *c;
    }
    throw std::runtime_error("no control " + std::string(name) + " on " + screen.name());
}

platform::Label& label_of(const platform::Screen& screen, std::string_view name)
{
    // dynamic_cast on a reference throws std::bad_cast when the named control is not a Label.
    return dynamic_cast<platform::Label&>(control(screen, name));
}

platform::Picture& picture_of(const platform::Screen& screen, std::string_view name)
{
    return dynamic_cast<platform::Picture&>(control(screen, name));
}

void click_each(Program& program, std::span<const ClickPlace> places, const std::function<void()>& check)
{
    for (const ClickPlace& place : places) {
        // SCOPED_TRACE adds the place's name to any failure the check reports for that click.
        SCOPED_TRACE(place.what);
        program.click_at(place.at.first, place.at.second);
        check();
    }
}

}
