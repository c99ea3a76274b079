#include "tests/support/program_texts.h"

#include "tests/support/harness.h"

#include "platform/message_box.h"
#include "screens/colour/Pixely.h"
#include "screens/pattern/Ostrost.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

using namespace platform;

struct Caption {
    std::string_view label;
    std::string_view text;
};

struct ScreenCase {
    const char* screen;
    std::string_view entry; // the menu picture that opens it; empty for the menu itself
    std::vector<Caption> later_captions; // texts the screen sets into a label while it runs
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

}

void for_each_label_text(const std::function<void(const LabelText&)>& visit)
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
            visit({ c.screen, label, false });
        }
        EXPECT_GT(texts, 0) << "no label with text";

        for (const Caption& later : c.later_captions) {
            Label& label = label_of(*screen, later.label);
            ASSERT_TRUE(label.set_caption(std::string(later.text)).ok());
            visit({ c.screen, label, true });
        }
    }
}

std::vector<ProgramText> program_texts()
{
    std::vector<ProgramText> texts;
    for_each_label_text([&](const LabelText& shown) {
        std::string where = std::string(shown.screen) + " " + shown.label.name() + (shown.later ? " (later text)" : "");
        texts.push_back({ std::move(where), shown.label.caption(), shown.label.font(), shown.label.pixel_rect().width() });
    });
    // Ostrost asks its question in the program's one message box.
    constexpr int k_one_line = 1 << 20;
    texts.push_back({ "message box text", std::string(Ostrost::k_question), MessageBox::k_text_font, MessageBox::k_max_text_width });
    texts.push_back({ "message box title", std::string(Ostrost::k_question_title), MessageBox::k_title_font, k_one_line });
    texts.push_back({ "message box mark", std::string(MessageBox::k_mark), MessageBox::k_mark_font, k_one_line });
    texts.push_back({ "message box button", std::string(MessageBox::k_button_caption), MessageBox::k_text_font, k_one_line });
    return texts;
}

}
