#pragma once

// Compares what a screen drew with the stored picture of one of its picture
// controls, pixel for pixel, so that a picture drawn a pixel off, scaled, or
// under a control it should lie over fails with the first pixel that differs.

#include "tests/support/harness.h"

#include "platform/image.h"

#include <algorithm>

namespace testing_support {

// Whether a control stored above `picture` draws over this display pixel.
inline bool covered_from_above(const platform::Screen& screen, const platform::Control& picture, int x, int y)
{
    for (const auto& above : screen.controls()) {
        if (above.get() == &picture)
            return false;
        if (!above->visible())
            continue;
        if (above->kind() == platform::ControlKind::Label && static_cast<const platform::Label&>(*above).caption().empty())
            continue; // an empty transparent label draws nothing
        platform::PixelRect rect = above->pixel_rect();
        if (above->kind() == platform::ControlKind::Line) {
            const auto& line = static_cast<const platform::Line&>(*above);
            int x1 = platform::to_pixel(line.ends().x1), x2 = platform::to_pixel(line.ends().x2);
            int y1 = platform::to_pixel(line.ends().y1), y2 = platform::to_pixel(line.ends().y2);
            rect = { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1 };
        }
        if (rect.contains(x, y))
            return true;
    }
    return false;
}

// Expects every display pixel of an unstretched picture to show its stored
// picture one to one from the box's top-left pixel; a transparent pixel shows
// the screen's background. Pixels that a control stored above covers, and
// pixels off the display, are not looked at.
inline ::testing::AssertionResult drawn_as_stored(const Program& program, const platform::Screen& screen, const platform::Picture& picture)
{
    const platform::Image* image = picture.image();
    if (!image)
        return ::testing::AssertionFailure() << picture.name() << " holds no picture";
    platform::PixelRect box = picture.pixel_rect();
    platform::Size display = const_cast<Program&>(program).desktop().display_size();
    for (int y = std::max(box.top, 0); y < std::min(box.top + image->height, display.height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.left + image->width, display.width); ++x) {
            if (covered_from_above(screen, picture, x, y))
                continue;
            std::uint32_t stored = image->at(x - box.left, y - box.top);
            std::uint32_t expected = platform::alpha_of(stored) == 0 ? screen.background().xrgb() : (stored & 0xFFFFFFu);
            if (auto result = pixel_is(program, x, y, expected); !result)
                return result << " (" << picture.name() << " pixel " << x - box.left << ", " << y - box.top << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// At 640 x 480 the instruction panel's banner (10020 twips) is wider than
// the display: it lies centred, (9600 - 10020) / 2 twips left of the edge,
// with 14 pixels off each side, the arrow target on the display, and what
// shows of it is its stored picture.
inline void expect_panel_overhangs_640(const Program& program, const platform::Screen& screen, const platform::Picture& banner, const platform::Control& target, platform::Twips banner_top)
{
    EXPECT_DOUBLE_EQ(banner.left(), -210);
    EXPECT_DOUBLE_EQ(banner.top(), banner_top);
    EXPECT_EQ(banner.pixel_rect().left, -14);
    EXPECT_EQ(banner.pixel_rect().right, 654);
    EXPECT_DOUBLE_EQ(target.left(), -210 + 9480);
    EXPECT_EQ(target.pixel_rect().left, -14 + 632);
    EXPECT_TRUE(drawn_as_stored(program, screen, banner));
}

}
