#pragma once

#include "screens/common/InstructionPanel.h"
#include "screens/common/TestScreen.h"

// Uniformity of plain colours: after the start click the whole screen is
// white, blue, green, red and black for three seconds each, then white with
// the grey-scale chart, and then the screen closes itself.
class Barvy final : public TestScreen {
public:
    explicit Barvy(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::TimerId Timer1 { 0, "Timer1" };
    static constexpr platform::LabelId Label3 { 1, "Label3" };
    static constexpr platform::LabelId Label2 { 2, "Label2" };
    static constexpr platform::LabelId Label1 { 3, "Label1" };
    static constexpr platform::PictureId Image2 { 4, "Image2" };
    static constexpr platform::PictureId Image1 { 5, "Image1" };

    static constexpr std::string_view k_instruction = "Po kliknutí na zelenou šipku se budou na monitoru střídat různé barvy v intervalu 3s. Zkontrolujte, zda jsou všude stejně intenzivní (ve středu obrazovky musí být stejný odstín, jako v rozích). Na konci je zobrazeno pole s barevným přechodem z bílé do černé barvy (barvy se musí plynule měnit a v každém horizontálním místě musí být rozeznatelná jiná barva) a dvě pole - bílá - 5% šedá a černá až 90% šedá (opět musí být znatelný rozdíl v barvách obou konců obou pruhů).";

    void on_resize() override;

private:
    void start();
    void tick();

    platform::Timer& m_timer1;
    platform::Picture& m_image1;
    InstructionPanel m_panel;
};
