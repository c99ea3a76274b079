#pragma once

// The one window kind of every screen: maximised over the whole display,
// borderless, white, captioned "Lumetra", off the taskbar. Only the design
// size, the controls, the window icon and the screen's own pointer differ.

#include "platform/desktop.h"
#include "platform/screen.h"

#include <span>
#include <string_view>

namespace fonts {
// The label face: bold, 13 pixels (9.75 points at 96 dpi), smoothed in grey only.
inline constexpr platform::FontSpec label { platform::Face::Bold, 13, platform::Smoothing::Greyscale };
}

struct TestScreenDesign {
    std::string_view name;
    platform::Twips width = 0;
    platform::Twips height = 0;
    platform::Pointer pointer = platform::Pointer::Arrow;
    std::span<const platform::Image> icon; // every size, largest first
};

class TestScreen : public platform::Screen {
public:
    static constexpr std::string_view k_caption = "Lumetra";

    TestScreen(platform::Desktop& desktop, const TestScreenDesign& design, std::span<const platform::ControlDesign> controls)
        : Screen(desktop, { .name = design.name, .caption = k_caption, .background = platform::colours::white, .design_width = design.width, .design_height = design.height, .pointer = design.pointer, .icon = design.icon }, controls)
    {
    }
};
