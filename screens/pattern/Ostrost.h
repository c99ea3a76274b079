#pragma once

#include "screens/common/CornerLayout.h"
#include "screens/common/TestScreen.h"

// Sharpness from the centre out to the corners, in three stages stepped by
// clicks on the text: icons in the corners and the centre, two thin lines,
// then a message box that the user drags about the display.
class Ostrost final : public TestScreen {
public:
    explicit Ostrost(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LineId Line2 { 0, "Line2" };
    static constexpr platform::LineId Line1 { 1, "Line1" };
    static constexpr platform::LabelId Label1 { 2, "Label1" };
    static constexpr platform::PictureId Image5 { 3, "Image5" };
    static constexpr platform::PictureId Image4 { 4, "Image4" };
    static constexpr platform::PictureId Image3 { 5, "Image3" };
    static constexpr platform::PictureId Image2 { 6, "Image2" };
    static constexpr platform::PictureId Image1 { 7, "Image1" };

    static constexpr std::string_view k_first_instruction = "Zkontrolujte, zda ikony v rozích obrazovky jsou stejně ostré, jako ikona uprostřed. Obecně platí, že obraz je nejlépe zaostřen u středu obrazovky a směrem ke krajům obrazovky se ostrost zhoršuje. Pokud je vidět rozdíl ostrosti v těchto ikonách, je monitor špatně navržen. Klikněte na tento nápis pro pokračování.";
    static constexpr std::string_view k_second_instruction = "Na ploše jsou nyní dvě tenké čáry. Vodorovná a svislá. Obě čáry musí být tenké a ostré. Pokud se v okolí čar zobrazuje jiná než černá, resp. bílá barva, není monitor dobře navržený. Klikněte na text pro pokračování.";
    static constexpr std::string_view k_question = "Jsou okraje tohoto okna ostré? Nejsou obrysové čáry křivé? Posouvejte toto okno po obrazovce, zajeďte s ním i do rohů. Všude by měly být obrysové hrany ostré. Pro ukončení testu klikněte na OK nebo stiskněte Enter.";
    static constexpr std::string_view k_question_title = "Test ostrosti monitoru";

    void on_resize() override;

private:
    void step();

    platform::Line& m_line1;
    platform::Line& m_line2;
    platform::Label& m_label1;
    platform::Picture& m_image1;
    CornerPictures m_corners; // Image2 to Image5
};
