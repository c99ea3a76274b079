/*
 * Pixel assertions for gtest: each reads colours through a Pixels view, checks that the
 * coordinates lie on the picture before reading, and stops at the first difference. area_is checks
 * a rectangle by calling pixel_is on each pixel, and margins_are splits the picture into four
 * strips around an inner rectangle and hands each to area_is. A failure on a drawn frame ends with
 * where the frame was saved.
 */
#include "tests/support/pixels.h"

#include "tests/support/frame_file.h"

#include <cstdio>

namespace testing_support {

namespace {

std::string test_name()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so the saved file is named "frame".
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
}

::testing::AssertionResult off_the_picture(const Pixels& pixels, const char* what, int x, int y)
{
    platform::PixelRect b = pixels.bounds();
    return ::testing::AssertionFailure() << what << " (" << x << ", " << y << ") lies outside the " << b.width() << " x " << b.height() << " picture";
}

}

std::string Pixels::saved() const
{
    // A view of a stored image keeps no frame, so nothing is saved and the message gets no suffix.
    if (!m_frame)
        return {};
    return "; frame saved as " + save_frame_file(*m_frame, test_name());
}

std::string hex(std::uint32_t rgb)
{
    char text[16];
    // Only the low 24 bits are printed, so 0xFF123456 becomes "#123456".
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

::testing::AssertionResult pixel_is(const Pixels& pixels, int x, int y, std::uint32_t expected_rgb)
{
    if (!pixels.bounds().contains(x, y))
        return off_the_picture(pixels, "pixel", x, y);
    std::uint32_t actual = pixels.rgb(x, y);
    // The expected colour is masked too, so its alpha byte never matters.
    if (actual == (expected_rgb & 0xFFFFFFu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << hex(actual) << ", expected " << hex(expected_rgb) << pixels.saved();
}

::testing::AssertionResult area_is(const Pixels& pixels, const platform::PixelRect& rect, std::uint32_t expected_rgb)
{
    if (rect.empty())
        return ::testing::AssertionFailure() << "the rectangle from (" << rect.left << ", " << rect.top << ") to (" << rect.right << ", " << rect.bottom << ") is empty";
    // Since the rectangle is not empty, checking its top-left and bottom-right pixels puts all of
    // it on the picture: on 800 x 600, {0, 0, 800, 600} checks (0, 0) and (799, 599).
    if (!pixels.bounds().contains(rect.left, rect.top))
        return off_the_picture(pixels, "the rectangle's corner", rect.left, rect.top);
    if (!pixels.bounds().contains(rect.right - 1, rect.bottom - 1))
        return off_the_picture(pixels, "the rectangle's corner", rect.right - 1, rect.bottom - 1);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (auto result = pixel_is(pixels, x, y, expected_rgb); !result)
                return result;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult margins_are(const Pixels& pixels, const platform::PixelRect& inside, std::uint32_t expected_rgb)
{
    const platform::PixelRect all = pixels.bounds();
    struct Margin {
        const char* name;
        platform::PixelRect rect;
    };
    // The strips run the picture's full width or height, so they overlap at the corners.
    const Margin margins[] = {
        { "left margin", { 0, 0, inside.left, all.bottom } },
        { "right margin", { inside.right, 0, all.right, all.bottom } },
        { "top margin", { 0, 0, all.right, inside.top } },
        { "bottom margin", { 0, inside.bottom, all.right, all.bottom } },
    };
    for (const Margin& margin : margins) {
        if (auto result = area_is(pixels, margin.rect, expected_rgb); !result)
            return result << " (" << margin.name << ")";
    }
    return ::testing::AssertionSuccess();
}

}
