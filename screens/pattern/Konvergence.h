#pragma once

#include "screens/common/InstructionPanel.h"
#include "screens/common/TestScreen.h"

// Fine black line and grid fields that must look sharp and deep black, under
// the instruction panel; the panel's arrow returns to the menu.
class Konvergence final : public TestScreen {
public:
    explicit Konvergence(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LabelId Label1 { 0, "Label1" };
    static constexpr platform::LabelId Label2 { 1, "Label2" };
    static constexpr platform::LabelId Label3 { 2, "Label3" };
    static constexpr platform::PictureId Image1 { 3, "Image1" };
    static constexpr platform::PictureId Image2 { 4, "Image2" };

    static constexpr std::string_view k_instruction = "Zde je zobrazeno několik čtverečků s různými výplněmi - horizontální čáry, vertikální čáry, malé čtverečky a velké čtverečky. Všechny čáry by měly vypadat ostře. V okolí čar by se neměla vyskytovat jiná než bílá barva, čáry by měli být sytě černé (nikoli šedé). Nemělo by se stát - a pokud se tak stane, je monitor špatně zkalibrován (navržen) - aby jedna čára splývala s druhou, popř. k ní byla přitisknutá. Pro ukončení testu klikněte na zelenou šipku.";

    void on_resize() override;

private:
    platform::Picture& m_image1;
    InstructionPanel m_panel;
};
