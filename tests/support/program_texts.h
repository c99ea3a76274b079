#pragma once

// The texts the program draws, found by walking through it as a user does,
// for the tests that check something of every one of them.

#include "platform/controls.h"
#include "platform/text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A label that shows one of the program's texts.
struct LabelText {
    std::string_view screen;
    const platform::Label& label;
    bool later; // a text the screen sets while it runs, not its design's caption
};

// Opens each screen from the menu on an 800 x 600 display and hands every
// label that shows text to visit: once with its design's caption, and again
// with each text the screen sets into it later.
void for_each_label_text(const std::function<void(const LabelText&)>& visit);

// A text with the font and the width it is laid out at.
struct ProgramText {
    std::string where;
    std::string text;
    platform::FontSpec font;
    int max_width = 0;
};

// Every text the program draws: the labels' (as above) and the message box's.
std::vector<ProgramText> program_texts();

}
