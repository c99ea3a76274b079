#include "tests/support/program_texts.h"

#include "tests/support/harness.h"

#include "app/Menu.h"
#include "platform/message_box.h"
#include "screens/colour/Pixely.h"
#include "screens/pattern/Ostrost.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace testing_support {

namespace {

using namespace platform;

struct ScreenCase {
    const char* screen;
    std::optional<PictureId> entry; // the menu picture that opens it; none for the menu itself
    // Moves the screen on as a user does until its labels show the texts it
    // sets while it runs, and names those labels; none for a screen that
    // sets no text of its own.
    std::function<std::vector<const Label*>(Program&, Screen&)> later_texts;
};

const ScreenCase k_screens[] = {
    { "Menu", std::nullopt, nullptr },
    { "Barvy", Menu::Image4, nullptr },
    { "Geometrie", Menu::Image5, nullptr },
    { "Zdroj", Menu::Image6, nullptr },
    { "Zkreslení", Menu::Image7, nullptr },
    { "Pixely", Menu::Image8,
        [](Program& program, Screen& screen) {
            // The arrow shows the black field; a click on it brings the panel back with its second text.
            program.click_control(screen.control(Pixely::Label3));
            program.click_at(1, 1);
            return std::vector<const Label*> { &screen.control(Pixely::Label2) };
        } },
    { "Ostrost", Menu::Image9,
        [](Program& program, Screen& screen) {
            // A click on the text moves on to the lines and their text.
            program.click_control(screen.control(Ostrost::Label1));
            return std::vector<const Label*> { &screen.control(Ostrost::Label1) };
        } },
    { "Konvergence", Menu::Image10, nullptr },
};

}

void for_each_label_text(const std::function<void(const LabelText&)>& visit)
{
    for (const ScreenCase& c : k_screens) {
        SCOPED_TRACE(c.screen);
        Program program({ 800, 600 });
        if (c.entry)
            program.click_control(program.menu().control(*c.entry));
        Screen* screen = program.top();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->name(), c.screen);

        int texts = 0;
        std::map<const Label*, std::string> design_texts;
        for (const auto& item : screen->controls()) {
            if (item->kind() != ControlKind::Label)
                continue;
            const auto& label = static_cast<const Label&>(*item);
            design_texts[&label] = label.caption();
            if (label.caption().empty())
                continue;
            ++texts;
            visit({ c.screen, label, false });
        }
        EXPECT_GT(texts, 0) << "no label with text";

        if (!c.later_texts)
            continue;
        for (const Label* label : c.later_texts(program, *screen)) {
            ASSERT_EQ(program.top(), screen) << "the screen closed while it was moved on";
            EXPECT_NE(label->caption(), design_texts[label]) << label->name() << " still shows its design's text";
            visit({ c.screen, *label, true });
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
