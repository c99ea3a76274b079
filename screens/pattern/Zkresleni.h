#pragma once

#include "screens/common/TestScreen.h"

// One short text, black on white, whose letter edges must show no colour but
// black; any click returns to the menu.
class Zkreslení final : public TestScreen {
public:
    explicit Zkreslení(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LabelId Label1 { 0, "Label1" };

    static constexpr std::string_view k_text = "Tento text by měl být ostře čitelný, to znamená, že by se u hran písmen neměla vyskytovat žádná jiná barva než černá. Klikněte kamkoliv pro návrat do menu.";

    void on_resize() override;
    void on_click() override { close(); }

private:
    platform::Label& m_label1;
};
