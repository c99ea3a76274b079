// Every text the program shows in a label must fit its fixed box with the
// bundled faces: no word broken or running past the right edge, and no line
// cut off at the bottom, since the box never grows.

#include "tests/support/program_texts.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LabelText;
using testing_support::for_each_label_text;

namespace {

::testing::AssertionResult fits_its_box(const Label& label)
{
    const TextLayout& layout = label.layout();
    PixelRect box = label.pixel_rect();
    if (!layout.words_fit)
        return ::testing::AssertionFailure() << label.name() << ": a word does not fit the " << box.width() << "-pixel width";
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].width > box.width())
            return ::testing::AssertionFailure() << label.name() << ": line " << i + 1 << " is " << layout.lines[i].width << " pixels wide in a box of " << box.width();
    }
    if (layout.needed_height() > box.height())
        return ::testing::AssertionFailure() << label.name() << ": " << layout.lines.size() << " lines of " << layout.line_height << " pixels need " << layout.needed_height() << " pixels in a box of " << box.height();
    return ::testing::AssertionSuccess();
}

TEST(LabelsFit, EveryTextFitsItsBoxOnEveryScreen)
{
    for_each_label_text([](const LabelText& shown) {
        EXPECT_TRUE(fits_its_box(shown.label)) << (shown.later ? "with its later text" : "");
    });
}

}
