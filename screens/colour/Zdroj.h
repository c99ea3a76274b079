#pragma once

#include "screens/common/InstructionPanel.h"
#include "screens/common/TestScreen.h"

#include <cstdint>

// A CRT's high-voltage supply: after the start click the screen alternates
// between black and white once a second and closes itself on the tenth tick.
class Zdroj final : public TestScreen {
public:
    explicit Zdroj(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::TimerId Timer1 { 0, "Timer1" };
    static constexpr platform::LabelId Label1 { 1, "Label1" };
    static constexpr platform::LabelId Label2 { 2, "Label2" };
    static constexpr platform::LabelId Label3 { 3, "Label3" };
    static constexpr platform::PictureId Image2 { 4, "Image2" };

    static constexpr std::string_view k_instruction = "Po kliknutí na zelenou šipku se bude na monitoru střídat černá barva s bílou. Pokud je zdroj vysokého napětí vašeho monitoru stabilní, nebude se obraz při přechodu z černé barvy do bílé zmenšovat. Tento test platí pouze na CRT (klasické) monitory. LCD panely zdroj vysokého napětí nemají. Šíře obrazu při zobrazené černé barvě může být špatně vidět, proto se zkuste zaměřit na světlejší okraje rohů obrazovky, kde byste mohli změny při přechodu barev postřehnout.";

    void on_resize() override;

private:
    void start();
    void tick();

    platform::Timer& m_timer1;
    InstructionPanel m_panel;
    // The ticks of the running test.
    std::int16_t cyklus = 0;
};
