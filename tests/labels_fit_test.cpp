// Every text the program shows in a label must fit its fixed box with the
// bundled faces: no word broken or running past the right edge, and no line
// cut off at the bottom, since the box never grows.

#include "tests/support/harness.h"

#include "screens/colour/Pixely.h"
#include "screens/pattern/Ostrost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using testing_support::Program;
using testing_support::control;
using testing_support::label_of;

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
    if (layout.height() > box.height())
        return ::testing::AssertionFailure() << label.name() << ": " << layout.lines.size() << " lines of " << layout.line_height << " pixels need " << layout.height() << " pixels in a box of " << box.height();
    return ::testing::AssertionSuccess();
}

struct Caption {
    std::string_view label;
    std::string_view text;
};

struct ScreenCase {
    const char* screen;
    std::string_view entry; // the menu picture that opens it; empty for the menu itself
    std::vector<Caption> later_captions; // texts the test sets into a label while it runs
};

const ScreenCase k_screens[] = {
    { "Menu", {}, {} },
    { "Barvy", "Image4", {} },
    { "Geometrie", "Image5", {} },
    { "Zdroj", "Image6", {} },
    { "Zkreslení", "Image7", {} },
    { "Pixely", "Image8", { { "Label2", Pixely::k_second_instruction } } },
    { "Ostrost", "Image9", { { "Label1", Ostrost::k_second_instruction } } },
    { "Konvergence", "Image10", {} },
};

TEST(LabelsFit, EveryTextFitsItsBoxOnEveryScreen)
{
    for (const ScreenCase& c : k_screens) {
        SCOPED_TRACE(c.screen);
        Program program({ 800, 600 });
        if (!c.entry.empty())
            program.click_control(control(program.menu(), c.entry));
        Screen* screen = program.top();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->name(), c.screen);

        int texts = 0;
        for (const auto& item : screen->controls()) {
            if (item->kind() != ControlKind::Label)
                continue;
            const auto& label = static_cast<const Label&>(*item);
            if (label.caption().empty())
                continue;
            ++texts;
            EXPECT_TRUE(fits_its_box(label));
        }
        EXPECT_GT(texts, 0) << "no label with text";

        for (const Caption& later : c.later_captions) {
            Label& label = label_of(*screen, later.label);
            ASSERT_TRUE(label.set_caption(std::string(later.text)).ok());
            EXPECT_TRUE(fits_its_box(label)) << "with its later text";
        }
    }
}

}
