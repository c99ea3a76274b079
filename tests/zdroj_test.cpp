// The power-supply test: after the start click the whole screen turns black
// and white once a second; the tenth tick closes it and the menu is seen.

#include "screens/colour/Zdroj.h"
#include "tests/support/drawn_picture.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Colour;
using testing_support::area_is;
using testing_support::control;
using testing_support::Program;

Zdroj& open_zdroj(Program& program)
{
    return program.open_from_menu<Zdroj>(Menu::Image6);
}

// Opens the test and clicks its start target: the run starts now.
Zdroj& start_zdroj(Program& program)
{
    Zdroj& zdroj = open_zdroj(program);
    program.click_control(control(zdroj, Zdroj::Label3));
    return zdroj;
}

// What the screen shows after each tick of one run, from the start click.
struct Seen {
    bool open;
    Colour background;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    if (!seen.open)
        *out << "closed";
    else
        *out << "0x" << std::hex << seen.background.bgr << std::dec;
}

// The ticks, a second apart, until the running test closes itself: how far
// it has counted shows only in when it ends.
int ticks_until_closed(Program& program, const Zdroj& zdroj)
{
    for (int ticks = 1; ticks <= 20; ++ticks) {
        program.advance(1000ms);
        if (program.find<Zdroj>() != &zdroj)
            return ticks;
    }
    return -1;
}

std::vector<Seen> run_once(Program& program)
{
    Zdroj& zdroj = start_zdroj(program);
    std::vector<Seen> seen;
    for (int tick = 1; tick <= 10; ++tick) {
        program.advance(1000ms);
        if (program.find<Zdroj>() != &zdroj) {
            seen.push_back({ false, {} });
            break;
        }
        seen.push_back({ true, zdroj.background() });
    }
    return seen;
}

TEST(Zdroj, AlternatesNineTimesAndClosesOnTheTenthTick)
{
    Program program({ 800, 600 });
    const testing_support::Frame menu = testing_support::snapshot(program);
    Zdroj& zdroj = start_zdroj(program);
    for (const char* name : { "Label1", "Label2", "Label3", "Image2" })
        EXPECT_FALSE(control(zdroj, name).visible()) << name;
    EXPECT_TRUE(area_is(program, program.whole(), 0xFFFFFF));

    for (int tick = 1; tick <= 9; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        program.advance(999ms);
        EXPECT_TRUE(area_is(program, program.whole(), tick % 2 == 1 ? 0xFFFFFF : 0x000000)) << "a tick came early";
        program.advance(1ms);
        ASSERT_EQ(program.find<Zdroj>(), &zdroj);
        EXPECT_TRUE(area_is(program, program.whole(), tick % 2 == 1 ? 0x000000 : 0xFFFFFF));
    }

    // Black is the last colour; the tenth tick closes the screen with no further colour.
    program.advance(999ms);
    ASSERT_EQ(program.find<Zdroj>(), &zdroj);
    EXPECT_EQ(zdroj.background(), platform::colours::black);
    program.advance(1ms);
    EXPECT_EQ(program.find<Zdroj>(), nullptr);
    EXPECT_EQ(program.top(), &program.menu());
    EXPECT_FALSE(program.desktop().next_deadline().has_value()) << "a timer outlived its screen";
    EXPECT_TRUE(testing_support::frame_is(program, menu));
}

TEST(Zdroj, ASecondRunIsTheSameAsTheFirst)
{
    Program program({ 800, 600 });
    const std::vector<Seen> first = run_once(program);
    const std::vector<Seen> second = run_once(program);

    std::vector<Seen> expected;
    for (int tick = 1; tick <= 9; ++tick)
        expected.push_back({ true, tick % 2 == 1 ? platform::colours::black : platform::colours::white });
    expected.push_back({ false, {} });
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST(Zdroj, ClicksDuringTheRunChangeNothing)
{
    Program program({ 800, 600 });
    Zdroj& zdroj = open_zdroj(program);
    const auto target = Program::centre_of(control(zdroj, Zdroj::Label3));
    const auto heading = Program::centre_of(control(zdroj, Zdroj::Label1));
    const auto text = Program::centre_of(control(zdroj, Zdroj::Label2));
    program.click_control(control(zdroj, Zdroj::Label3));
    program.advance(3000ms);

    const testing_support::ClickPlace places[] = {
        { "where the start target was", target },
        { "where the heading was", heading },
        { "where the instruction text was", text },
        { "the bare screen", { 400, 500 } },
    };
    testing_support::click_each(program, places, [&] {
        EXPECT_EQ(zdroj.background(), platform::colours::black);
        EXPECT_FALSE(control(zdroj, Zdroj::Image2).visible());
    });
    program.advance(1000ms);
    EXPECT_EQ(zdroj.background(), platform::colours::white);
    // Still the tenth tick from the start click ends it.
    EXPECT_EQ(ticks_until_closed(program, zdroj), 6);
}

TEST(Zdroj, AResizeDuringTheRunChangesNeitherColourNorCount)
{
    Program program({ 800, 600 });
    Zdroj& zdroj = start_zdroj(program);
    program.advance(4000ms);

    program.resize(1024, 768);
    EXPECT_TRUE(area_is(program, program.whole(), 0xFFFFFF));
    // The hidden panel is laid out again, and stays hidden.
    EXPECT_DOUBLE_EQ(control(zdroj, Zdroj::Image2).left(), 2670);
    EXPECT_DOUBLE_EQ(control(zdroj, Zdroj::Image2).top(), 840);
    EXPECT_FALSE(control(zdroj, Zdroj::Image2).visible());

    program.advance(1000ms);
    ASSERT_EQ(program.find<Zdroj>(), &zdroj);
    EXPECT_TRUE(area_is(program, program.whole(), 0x000000));
    EXPECT_EQ(ticks_until_closed(program, zdroj), 5);
}

TEST(Zdroj, WaitingBeforeTheStartClickNeverTicks)
{
    Program program({ 800, 600 });
    Zdroj& zdroj = open_zdroj(program);
    program.advance(std::chrono::minutes(10));
    ASSERT_EQ(program.find<Zdroj>(), &zdroj);
    EXPECT_EQ(zdroj.background(), platform::colours::white);
    EXPECT_TRUE(control(zdroj, Zdroj::Image2).visible());
    EXPECT_TRUE(testing_support::pixel_is(program, 0, 0, 0xFFFFFF));

    // The first tick still comes a second after the start click, not earlier.
    program.click_control(control(zdroj, Zdroj::Label3));
    program.advance(999ms);
    EXPECT_EQ(zdroj.background(), platform::colours::white);
    program.advance(1ms);
    EXPECT_EQ(zdroj.background(), platform::colours::black);
    EXPECT_EQ(ticks_until_closed(program, zdroj), 9);
}

TEST(Zdroj, At640By480ThePanelOverhangsBothSidesAndTheRunCoversTheWholeDisplay)
{
    Program program({ 640, 480 });
    Zdroj& zdroj = open_zdroj(program);
    testing_support::expect_panel_overhangs_640(program, zdroj, control(zdroj, Zdroj::Image2), control(zdroj, Zdroj::Label3), 840);

    program.click_control(control(zdroj, Zdroj::Label3));
    EXPECT_TRUE(area_is(program, { 0, 0, 640, 480 }, 0xFFFFFF));
    program.advance(1000ms);
    EXPECT_TRUE(area_is(program, { 0, 0, 640, 480 }, 0x000000));
    EXPECT_EQ(ticks_until_closed(program, zdroj), 9);
}

}
